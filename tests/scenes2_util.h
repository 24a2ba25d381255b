// scenes2_util.h -- helpers of the tests of the ball cube, X-ray mix, gear room and checker
// distortion: the library started once, frames with guard words around them, the ball levels, and
// pictures of the real part as they reach the screen through the second processor and the dump.
// Header only.
#pragma once
#include <gtest/gtest.h>
#include "balls.h"
#include "dp_scenes2.h"
#include "dp_testCode.h"
#include "env_util.h"
#include "kor_lowLevel.h"
#include "main940t.h"
#include "main_trig.h"
#include <SDL.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

constexpr int S2_FW = 160, S2_FH = 120;
constexpr int S2_GUARD = 512;           // words before and after the frame
constexpr u32 S2_SENTINEL = 0xA5C3E1F7;  // top byte set: no scene writes it

// The library (window, shared block, queue) for the whole program, and the sine tables.
class S2_LibraryEnv : public ::testing::Environment {
public:
    void SetUp() override
    {
        KOR_TestEnvMustStart(KOR_InitLowLevelAPI("Zyla scenes test") == KOR_OK, "KOR_InitLowLevelAPI");
        precalc_sincos();
    }
    void TearDown() override { KOR_FreeLowLevelAPI(0); }
};

// A 160x120 frame with guard words on both sides that no drawing may touch.
struct S2_Frame {
    std::vector<u32> buf = std::vector<u32>(S2_FW * S2_FH + 2 * S2_GUARD, S2_SENTINEL);
    u32* px() { return buf.data() + S2_GUARD; }
    u32 at(int x, int y) { return px()[y * S2_FW + x]; }
    void fill(u32 v) { std::fill(px(), px() + S2_FW * S2_FH, v); }
    // Index of the first guard word that was written, -1 when both guards are intact.
    int touchedGuard() const
    {
        for (int i = 0; i < S2_GUARD; i++) {
            if (buf[i] != S2_SENTINEL)
                return i;
            if (buf[S2_GUARD + S2_FW * S2_FH + i] != S2_SENTINEL)
                return S2_GUARD + S2_FW * S2_FH + i;
        }
        return -1;
    }
};

// The six ball sets built into the shared block as the part's init builds them.
static inline void S2_BuildBallLevels()
{
    static const u32* const balls[6] = {BALL3D, BALL3D2, BALL3D3, BALL3D4, BALL3D5, BALL3D6};
    for (int k = 0; k < 6; k++) {
        u8* set = KOR_SharedMem()->BallMipLevels[k];
        Compute_Mipmap((u32**)set, (u32*)(set + BALL_MIP_RECORDS), balls[k], 32, 32, BALL_MIP_COUNT,
                       BALL_MIP_MIN, BALL_MIP_MAX, BALL_MIP_MIN, BALL_MIP_MAX);
    }
}

// The 320x240 screen of one frame dump, rows top to bottom, bytes blue, green, red.
static inline std::vector<u8> S2_ReadDump(const std::string& path)
{
    std::vector<u8> pix;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return pix;
    std::vector<u8> file(54 + 320 * 240 * 3);
    size_t n = fread(file.data(), 1, file.size(), f);
    fclose(f);
    if (n != file.size() || file[0] != 'B' || file[1] != 'M')
        return pix;
    pix.resize(320 * 240 * 3);
    for (int r = 0; r < 240; r++)  // stored bottom-up
        memcpy(&pix[r * 960], &file[54 + (239 - r) * 960], 960);
    return pix;
}

// Plays the real part (init, emulation thread, TV filter, compositor) until the picture drawn
// at part time t is on screen, then dumps the window's screen once and reads it back.
static inline std::vector<u8> S2_ShownAt(u32 t)
{
    char dir[] = "/tmp/kor_s2_XXXXXX";
    if (!mkdtemp(dir))
        return {};
    const std::string prefix = std::string(dir) + "/frame";
    KOR_SetDisplayMode(DISPLAY_MODE_LCD, 16);
    KOR_LowLevelAPI_InitDualCoreQueue();
    KOR_DP_TestCode_Reset();
    KOR_DP_TestCode_Init(DISPLAY_MODE_LCD);
    if (KOR_DualCoreStart(nullptr, 0) != KOR_OK)
        return {};
    for (u32 k = 0; k < 3; k++) {
        for (int wait = 0; wait < 3000 && KOR_SharedMem()->ulCmdDone == 0; wait++)
            SDL_Delay(1);
        EXPECT_EQ(KOR_DP_TestCode_Paint(t + 16 * k, 186500, DISPLAY_MODE_LCD), 1) << "second processor stuck";
    }
    const int id = g_nDiskWriteFrameID;
    KOR_SaveOnDisk(1, prefix.c_str());
    KOR_LowLevelAPI_SoftRender();
    KOR_SaveOnDisk(0, prefix.c_str());
    KOR_DualCoreStop();
    KOR_LowLevelAPI_InitDualCoreQueue();
    char name[512];
    snprintf(name, sizeof(name), "%s_%.6d.bmp", prefix.c_str(), id);
    std::vector<u8> pix = S2_ReadDump(name);
    if (getenv("KOR_S2_KEEP_DUMP"))
        rename(name, getenv("KOR_S2_KEEP_DUMP"));
    remove(name);
    rmdir(dir);
    return pix;
}

// Share of the screen's pixels (0..1) that show the 160x120 picture as the second processor's
// TV filter turns it into the LCD frame: the same map pass run here on the picture, its 5-6-5
// pixels compared with the dump's within one step of five bits.
static inline double S2_ScreenShows(const std::vector<u8>& screen, const u32* picture)
{
    DUALCORE_SHARED_MEM* pMem = KOR_SharedMem();
    const u32 ulSaved = pMem->ulBufferIndex;
    std::vector<u32> saved(pMem->SrcFrame[0].pixels, pMem->SrcFrame[0].pixels + S2_FW * S2_FH);
    memcpy(pMem->SrcFrame[0].pixels, picture, sizeof(u32) * S2_FW * S2_FH);
    pMem->ulBufferIndex = 0;
    std::vector<u8> video(KOR_VIDEO_MEM_SIZE);
    PassFx940(pMem, video.data());
    pMem->ulBufferIndex = ulSaved;
    memcpy(pMem->SrcFrame[0].pixels, saved.data(), sizeof(u32) * S2_FW * S2_FH);
    const u16* fb = (const u16*)(video.data() + FRAME_BUFFER_OFFSET(0));
    int same = 0;
    for (int i = 0; i < 320 * 240; i++) {
        const u16 p = fb[i];
        const int want[3] = {(p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3};
        const u8* q = &screen[i * 3];
        same += std::abs(q[2] - want[0]) <= 8 && std::abs(q[1] - want[1]) <= 8 && std::abs(q[0] - want[2]) <= 8;
    }
    return same / (320.0 * 240.0);
}

// Mean colour (red, green, blue) of a screen rectangle, ends exclusive.
static inline void S2_ScreenMean(const std::vector<u8>& screen, int x0, int y0, int x1, int y1, double rgb[3])
{
    rgb[0] = rgb[1] = rgb[2] = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            for (int c = 0; c < 3; c++)
                rgb[c] += screen[(y * 320 + x) * 3 + 2 - c];
    for (int c = 0; c < 3; c++)
        rgb[c] /= (double)(x1 - x0) * (y1 - y0);
}
