// scene_util.h -- helpers of the scene tests: the library started once with the sine tables in
// the shared block, source frames with guard bands around them, and the real path of a picture
// to the screen (the part's Paint, the emulation thread, the compositor and the frame dump).
// Header only.
#pragma once
#include <gtest/gtest.h>
#include "dp_testCode.h"
#include "kor_lowLevel.h"
#include "main940t.h"
#include "main_trig.h"
#include <SDL.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

class KOR_SceneLibraryEnv : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_EQ(KOR_InitLowLevelAPI("Zyla scene test"), KOR_OK);
        precalc_sincos();
    }
    void TearDown() override { KOR_FreeLowLevelAPI(0); }
};

// A buffer of n elements between two guard bands of a sentinel: a drawing routine that writes
// outside its surface changes a guard.
template <typename PIX>
class KOR_Guarded {
public:
    static constexpr int GUARD = 4096;
    KOR_Guarded(size_t n, PIX fill, PIX sentinel = (PIX)0x5A5A5A5A5A5A5A5Aull)
        : m_n(n), m_sentinel(sentinel), m_buf(n + 2 * GUARD, sentinel)
    {
        std::fill(m_buf.begin() + GUARD, m_buf.begin() + GUARD + n, fill);
    }
    PIX* data() { return m_buf.data() + GUARD; }
    PIX& operator[](size_t i) { return m_buf[GUARD + i]; }
    const PIX& operator[](size_t i) const { return m_buf[GUARD + i]; }
    size_t size() const { return m_n; }
    // True when both guard bands are untouched.
    bool guardsIntact() const
    {
        for (int i = 0; i < GUARD; i++)
            if (m_buf[i] != m_sentinel || m_buf[GUARD + m_n + i] != m_sentinel)
                return false;
        return true;
    }

private:
    size_t m_n;
    PIX m_sentinel;
    std::vector<PIX> m_buf;
};

typedef KOR_Guarded<u32> KOR_GuardedFrame;
static inline KOR_GuardedFrame KOR_NewFrame(u32 fill = 0) { return KOR_GuardedFrame(160 * 120, fill); }

// One dumped frame: 320x240, rows top to bottom, 3 bytes blue, green, red; empty when missing.
static inline std::vector<u8> KOR_ReadDump(const std::string& path)
{
    std::vector<u8> pix;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return pix;
    std::vector<u8> file(54 + 320 * 240 * 3);
    const size_t n = fread(file.data(), 1, file.size(), f);
    fclose(f);
    if (n != file.size() || file[0] != 'B' || file[1] != 'M')
        return pix;
    pix.resize(320 * 240 * 3);
    for (int r = 0; r < 240; r++)  // stored bottom-up
        memcpy(&pix[r * 960], &file[54 + (239 - r) * 960], 960);
    return pix;
}

// Runs the main effects part with the real second-processor thread and the frame dump.
class KOR_RealFrames {
public:
    KOR_RealFrames()
    {
        char dir[] = "/tmp/kor_scene_XXXXXX";
        m_dir = mkdtemp(dir) ? dir : "/tmp";
        KOR_SetDisplayMode(DISPLAY_MODE_LCD, 16);
        KOR_LowLevelAPI_InitDualCoreQueue();
        KOR_DP_TestCode_Reset();
        KOR_DP_TestCode_Init(DISPLAY_MODE_LCD);
        m_bStarted = KOR_DualCoreStart(nullptr, 0) == KOR_OK;
    }
    ~KOR_RealFrames()
    {
        KOR_DualCoreStop();
        KOR_LowLevelAPI_InitDualCoreQueue();
        rmdir(m_dir.c_str());
    }
    bool started() const { return m_bStarted; }

    // Paints until the picture drawn at part time t is on screen, then dumps the composed window.
    std::vector<u8> shownAt(u32 t)
    {
        for (u32 k = 0; k < 3; k++) {
            for (int wait = 0; wait < 4000 && KOR_SharedMem()->ulCmdDone == 0; wait++)
                SDL_Delay(1);
            EXPECT_EQ(KOR_DP_TestCode_Paint(t + 16 * k, 186500, DISPLAY_MODE_LCD), 1) << "second processor stuck";
        }
        for (int wait = 0; wait < 4000 && KOR_SharedMem()->ulCmdDone == 0; wait++)
            SDL_Delay(1);
        const std::string prefix = m_dir + "/frame";
        const int id = g_nDiskWriteFrameID;
        KOR_SaveOnDisk(1, prefix.c_str());
        KOR_LowLevelAPI_SoftRender();
        KOR_SaveOnDisk(0, prefix.c_str());
        char name[600];
        snprintf(name, sizeof(name), "%s_%.6d.bmp", prefix.c_str(), id);
        std::vector<u8> pix = KOR_ReadDump(name);
        remove(name);
        return pix;
    }

private:
    std::string m_dir;
    bool m_bStarted = false;
};

// Mean of one channel (0 blue, 1 green, 2 red) over a rectangle of a dump.
static inline double KOR_DumpMean(const std::vector<u8>& pix, int x0, int y0, int x1, int y1, int ch)
{
    double sum = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            sum += pix[(y * 320 + x) * 3 + ch];
    return sum / ((x1 - x0) * (y1 - y0));
}
