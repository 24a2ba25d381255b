// Main effects part: its init, the frame hand-off through the three buffers against the real
// command queue (no emulation thread runs: the test plays the second processor by reading the
// queued words and raising the done flag), the timeline's boundaries, the TV noise and Rand920.
#include <gtest/gtest.h>
#include "dp_testCode.h"
#include "intro.h"
#include "kor_lowLevel.h"
#include "main940t.h"
#include "main_trig.h"
#include "scene_util.h"
#include "xray.h"
#include <algorithm>
#include <cstring>
#include <vector>

// The X library keeps a few strings of its own for the life of the program: not ours to report
// under the leak checker (read only in sanitizer builds).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11.so\nleak:libSDL-1.2.so\n";
}

namespace {

const int FW = 160, FH = 120;
const u32 SENTINEL = 0x5A5A5A5A;

DUALCORE_SHARED_MEM* Mem() { return KOR_SharedMem(); }
u32* Src(int n) { return Mem()->SrcFrame[n].pixels; }
u8* Video() { return g_GP2X_VIDEO_BASE_PTR; }

// The commands queued since the queue was last emptied.
std::vector<u32> Queued()
{
    std::vector<u32> v;
    for (u32 i = 0; i < g_dualCoreItemHdr.ulPendingCount; i++)
        v.push_back(g_ulDualCoreMsg[(g_dualCoreItemHdr.ulReadIndex + i) % DUALCORE_QUEUE_CAPACITY]);
    return v;
}

// The second processor finishing its command.
void Done() { Mem()->ulCmdDone = 1; }

[[maybe_unused]] const auto* const s_env = ::testing::AddGlobalTestEnvironment(new KOR_SceneLibraryEnv);

class Sequencer : public ::testing::Test {
protected:
    void SetUp() override
    {
        KOR_LowLevelAPI_InitDualCoreQueue();
        KOR_DP_TestCode_Reset();
        KOR_DP_TestCode_Init(DISPLAY_MODE_LCD);
        KOR_LowLevelAPI_InitDualCoreQueue();  // forget Init's command 0
    }
    // One frame in which the second processor has finished: the result of Paint.
    int frame(u32 t)
    {
        if (g_dualCoreItemHdr.ulPendingCount > 900)
            KOR_LowLevelAPI_InitDualCoreQueue();
        Done();
        return KOR_DP_TestCode_Paint(t, 186500, DISPLAY_MODE_LCD);
    }
    u32 lastCommand() { return Queued().empty() ? 0xFFFFFFFF : Queued().back(); }
};

}  // namespace

// The noise seed and the generator's seed run on for the whole program, so these worked values
// hold only for the program's first calls: these two tests come first.
TEST(NoiseAndRandom, FirstNoiseFrameFromSeedZero) {
    std::vector<u32> buf(FW * FH + 64, SENTINEL);
    Draw_Noise(buf.data(), 0);
    // The walk from table byte 0: 121 (odd, two pixels), 29 (odd), 39 (odd), 182: the table's
    // bytes 0, 3, 6 and 7 of 121, 51, 49, 29, 68, 236, 39, 182.
    const u32 want[7] = {121, 121, 29, 29, 39, 39, 182};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(buf[i], want[i] * 0x010101u) << "pixel " << i;
    for (int i = 0; i < FW * FH; i++) {
        u32 v = buf[i] & 255;
        ASSERT_EQ(buf[i], v * 0x010101u) << "grey expected at " << i;
    }
    for (int i = FW * FH; i < FW * FH + 64; i++)
        ASSERT_EQ(buf[i], SENTINEL) << "written past the frame";
    // The seed after that frame is 11 again: at t = 0 it becomes 22 and the table starts 22 x 11.
    Draw_Noise(buf.data(), 0);
    EXPECT_EQ(buf[0], 242u * 0x010101u);
}

TEST(NoiseAndRandom, Rand920FirstResults) {
    const u32 want[4] = {19941, 60333, 58338, 11479};
    for (u32 w : want)
        EXPECT_EQ(Rand920(), w);
    for (int i = 0; i < 10000; i++)
        ASSERT_LT(Rand920(), 65535u);
}

TEST(NoiseAndRandom, NoiseNeverWritesPastTheFrame) {
    std::vector<u32> buf(FW * FH + 4, SENTINEL);
    for (u32 t = 0; t < 3000; t += 3) {
        Draw_Noise(buf.data(), t);
        ASSERT_EQ(buf[FW * FH], SENTINEL) << t;
    }
}

TEST(Init, OutputSizePerDisplayMode) {
    struct Case { int mode; u32 w, h, n; };
    for (Case c : {Case{DISPLAY_MODE_LCD, 320, 240, 76800}, Case{DISPLAY_MODE_TV_PAL, 360, 288, 103680},
                   Case{DISPLAY_MODE_TV_NTSC, 360, 240, 86400}, Case{7, 360, 240, 86400}}) {
        KOR_LowLevelAPI_InitDualCoreQueue();
        Mem()->ulCmdDone = 1;
        KOR_DP_TestCode_Init(c.mode);
        EXPECT_EQ(Mem()->ulWidth, c.w) << c.mode;
        EXPECT_EQ(Mem()->ulHeight, c.h) << c.mode;
        EXPECT_EQ(Mem()->ulPixelCount, c.n) << c.mode;
        EXPECT_EQ(Mem()->ulCmdDone, 0u);
        EXPECT_EQ(Mem()->ulBufferIndex, 2u);
        EXPECT_EQ(Queued(), std::vector<u32>{DUALCORE_CMD_INIT_TV});
    }
}

TEST(Init, ClearsBuffersExpandsTheMonitorAndBuildsTheBallLevels) {
    memset(Video() + FRAME_BUFFER_OFFSET(0), 0x77, FRAME_BUFFER_STEP * 3);
    for (int n = 0; n < 3; n++)
        std::fill(Src(n), Src(n) + FW * FH, SENTINEL);
    KOR_DP_TestCode_Init(DISPLAY_MODE_TV_PAL);
    for (int n = 0; n < 3; n++) {
        const u8* fb = Video() + FRAME_BUFFER_OFFSET(n);
        for (int i = 0; i < 360 * 288 * 2; i++)
            ASSERT_EQ(fb[i], 0) << "frame buffer " << n << " byte " << i;
        for (int i = 0; i < FW * FH; i++)
            ASSERT_EQ(Src(n)[i], 0u) << "source frame " << n;
    }
    for (int i = 0; i < FW * FH; i++)
        ASSERT_EQ(g_CRT[i], CRT[i * 3] | (u32)CRT[i * 3 + 1] << 8 | (u32)CRT[i * 3 + 2] << 16) << i;
    // Each set: a table of level pointers at its start, the records from 0x1000 on.
    for (int k = 0; k < 6; k++) {
        u8* set = Mem()->BallMipLevels[k];
        u32** levels = (u32**)set;
        ASSERT_EQ((u8*)levels[0], set + 0x1000) << "set " << k;
        ASSERT_NE(levels[27], nullptr) << "set " << k;
        EXPECT_EQ(levels[27][0], 32u) << "set " << k;
        EXPECT_EQ(levels[0][0], 4u) << "set " << k;
    }
    KOR_LowLevelAPI_InitDualCoreQueue();
}

TEST_F(Sequencer, SkipsEveryFrameWhileTheSecondProcessorIsBusy) {
    KOR_SetRGBStartAddress(0x1234);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(KOR_DP_TestCode_Paint(100 + 16 * i, 186500, DISPLAY_MODE_LCD), 0) << i;
    EXPECT_EQ(Mem()->ulCmdDone, 0u);
    EXPECT_EQ(Mem()->ulBufferIndex, 2u);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(g_ulRGBVideoMemOffset, 0x1234u & ~3u) << "the shown buffer stays";
}

TEST_F(Sequencer, FirstPaintLeavesOnlyRegionFive) {
    for (u32 r = 1; r <= 5; r++)
        KOR_SetRGBRegionOperation(r, 1, 1, 2, 7, 1, 2, 3, 4);
    KOR_DP_TestCode_Paint(0, 186500, DISPLAY_MODE_LCD);  // busy: still sets the regions up
    EXPECT_EQ(g_bTestCodeFirstPaint, 1);
    for (int r = 0; r < 4; r++) {
        EXPECT_EQ(g_RGBLayerRegion[r].bEnable, 0u) << r + 1;
        EXPECT_EQ(g_RGBLayerRegion[r].bShow, 0u) << r + 1;
        EXPECT_EQ(g_RGBLayerRegion[r].mode, 0) << r + 1;
        EXPECT_EQ(g_RGBLayerRegion[r].alpha, 0) << r + 1;
    }
    EXPECT_EQ(g_RGBLayerRegion[4].bEnable, 1u);
    EXPECT_EQ(g_RGBLayerRegion[4].bShow, 1u);
    // Not again until the next Reset.
    KOR_SetRGBRegionOperation(2, 1, 1, 0, 0, 0, 0, 0, 0);
    frame(16);
    EXPECT_EQ(g_RGBLayerRegion[1].bEnable, 1u);
    KOR_DP_TestCode_Reset();
    EXPECT_EQ(g_bTestCodeFirstPaint, 0);
    frame(32);
    EXPECT_EQ(g_RGBLayerRegion[1].bEnable, 0u);
}

TEST_F(Sequencer, ThreeBuffersRotate) {
    struct Step { u32 index, shown; int drawn; };
    const Step steps[6] = {{0, 0x285400, 1}, {1, 0x220000, 2}, {2, 0x252A00, 0},
                           {0, 0x285400, 1}, {1, 0x220000, 2}, {2, 0x252A00, 0}};
    for (int s = 0; s < 6; s++) {
        for (int n = 0; n < 3; n++)
            std::fill(Src(n), Src(n) + FW * FH, SENTINEL);
        size_t before = Queued().size();
        ASSERT_EQ(frame(1000 + 16 * s), 1) << s;
        EXPECT_EQ(Mem()->ulBufferIndex, steps[s].index) << s;
        EXPECT_EQ(g_ulRGBVideoMemOffset, steps[s].shown) << s;
        EXPECT_EQ(Mem()->ulCmdDone, 0u) << "cleared before the command is queued";
        EXPECT_EQ(Queued().size(), before + 1) << "one command per shown frame";
        EXPECT_EQ(lastCommand(), (u32)DUALCORE_CMD_TV_FX) << s;
        // Only the frame being drawn changes: the one under conversion and the third are left.
        for (int n = 0; n < 3; n++) {
            bool touched = false;
            for (int i = 0; i < FW * FH && !touched; i++)
                touched = Src(n)[i] != SENTINEL;
            EXPECT_EQ(touched, n == steps[s].drawn) << "step " << s << " source frame " << n;
        }
    }
}

TEST_F(Sequencer, CrtPicturesAreConvertedByDoubling) {
    struct Step { u32 t; u32 cmdQueued; };
    // Each call queues the conversion chosen by the picture of the call before it.
    for (Step s : {Step{2999, DUALCORE_CMD_TV_FX},   // before: nothing special
                   Step{3000, DUALCORE_CMD_TV_FX},   // after noise at 2999
                   Step{3100, DUALCORE_CMD_HD60},    // after the CRT at 3000
                   Step{3896, DUALCORE_CMD_HD60},    // after the CRT at 3100; draws noise
                   Step{3990, DUALCORE_CMD_TV_FX},   // after noise at 3896
                   Step{6680, DUALCORE_CMD_TV_FX},   // after noise at 3990; draws the CRT
                   Step{6684, DUALCORE_CMD_HD60},    // draws noise
                   Step{7000, DUALCORE_CMD_TV_FX},   // the terminal
                   Step{7016, DUALCORE_CMD_TV_FX}}) {
        ASSERT_EQ(frame(s.t), 1);
        EXPECT_EQ(lastCommand(), s.cmdQueued) << "t = " << s.t;
    }
}

TEST_F(Sequencer, NoiseWindowsWithinTheCrtIntro) {
    // Which intro frames are noise, read from the conversion that the next frame queues.
    std::vector<std::pair<u32, u32>> windows;
    frame(2999);
    for (u32 t = 3000; t <= 7000; t++) {
        frame(t);
        const bool noise = lastCommand() == DUALCORE_CMD_TV_FX;  // what frame t - 1 drew
        const u32 drawn = t - 1;
        if (drawn < 3000)
            continue;
        if (noise) {
            if (!windows.empty() && windows.back().second == drawn - 1)
                windows.back().second = drawn;
            else
                windows.push_back({drawn, drawn});
        }
    }
    const std::vector<std::pair<u32, u32>> want = {{3896, 3991}, {5195, 5293}, {6678, 6679}, {6684, 6785}};
    EXPECT_EQ(windows, want);
}

TEST_F(Sequencer, TimelineBoundaries) {
    auto drawn = [&](u32 t) {
        frame(t);
        return Src((Mem()->ulBufferIndex + 1) % 3);
    };
    std::vector<u32> ref(FW * FH);
    auto same = [&](const u32* a) { return memcmp(a, ref.data(), sizeof(u32) * FW * FH) == 0; };
    auto onlyColours = [&](const u32* a, u32 c0, u32 c1) {
        for (int i = 0; i < FW * FH; i++)
            if (a[i] != c0 && a[i] != c1)
                return false;
        return true;
    };

    // Terminal: blue, with white text, alone up to 29,499; the title's first strip shows at 29,659.
    const u32* f = drawn(29499);
    EXPECT_TRUE(onlyColours(f, 0x0000FF, 0xFFFFFF));
    f = drawn(29500);
    EXPECT_TRUE(onlyColours(f, 0x0000FF, 0xFFFFFF)) << "u = 0: no strip has dropped in yet";
    f = drawn(29700);
    EXPECT_FALSE(onlyColours(f, 0x0000FF, 0xFFFFFF));
    EXPECT_EQ(f[119 * FW + 159], 0x0000FFu) << "the last strip still shows the terminal";

    f = drawn(34000);
    std::fill(ref.begin(), ref.end(), SENTINEL);
    Draw_Title(ref.data(), 34000);
    EXPECT_TRUE(same(f)) << "the title alone";

    struct Scene { u32 t; void (*draw)(u32*); };
    const Scene scenes[] = {
        {61500, [](u32* p) { Draw_LighterMixImages(p, 0, XRAYM, 218); }},
        {72499, [](u32* p) { Draw_LighterMixImages(p, 10999, XRAYM, 218); }},
        {72500, [](u32* p) { Draw_Gears(p, 0); }},
        {88499, [](u32* p) { Draw_Gears(p, 15999); }},
        {88500, [](u32* p) { Draw_CheckerDistorsion(p, 0); }},
        {102499, [](u32* p) { Draw_CheckerDistorsion(p, 13999); }},
        {102500, [](u32* p) { Draw_Greetings(p, 0); }},
        {148499, [](u32* p) { Draw_Greetings(p, 45999); }},
        {148500, [](u32* p) { memset(p, 0, FW * FH * 4); Draw_Vectors(p, 0); }},
        {160499, [](u32* p) { memset(p, 0, FW * FH * 4); Draw_Vectors(p, 11999); }},
    };
    for (const Scene& s : scenes) {
        // The same scene drawn here over what the sequencer's frame held before.
        const u32* next = Src((Mem()->ulBufferIndex + 2) % 3);
        std::vector<u32> mine(next, next + FW * FH);
        f = drawn(s.t);
        s.draw(mine.data());
        EXPECT_TRUE(memcmp(mine.data(), f, sizeof(u32) * FW * FH) == 0) << "t = " << s.t;
    }
    // The ball cube at its first frame over the title, and the finale at its time 0 and at its
    // end: each covers the whole picture.
    for (u32 t : {41500u, 160500u, 186499u}) {
        for (int n = 0; n < 3; n++)
            std::fill(Src(n), Src(n) + FW * FH, SENTINEL);
        f = drawn(t);
        EXPECT_EQ(std::count(f, f + FW * FH, SENTINEL), 0) << t;
    }
}

TEST(TestRoutines, StarFieldFlipsAndDrawsStraightIntoTheFrameBuffers) {
    const u32 shown[4] = {0x220000, 0x252A00, 0x285400, 0x220000};
    for (int n = 0; n < 3; n++)
        memset(Video() + FRAME_BUFFER_OFFSET(n), 0xEE, FRAME_BUFFER_STEP);
    for (int call = 0; call < 4; call++) {
        EXPECT_EQ(TestCode_StarField(1000 + 16 * call, 0, DISPLAY_MODE_LCD), 1);
        EXPECT_EQ(g_ulRGBVideoMemOffset, shown[call]) << call;
        const u16* fb = (const u16*)(Video() + FRAME_BUFFER_OFFSET((call + 1) % 3));
        int stars = 0;
        for (int i = 0; i < 320 * 240; i++) {
            if (fb[i] == 0x0009)
                continue;
            int b = fb[i] & 31;
            ASSERT_EQ(fb[i], (u16)(b << 11 | b << 6 | b)) << i;
            ASSERT_GE(b, 4);
            stars++;
        }
        EXPECT_GT(stars, 0);
        EXPECT_EQ(fb[320 * 240], 0xEEEE) << "the picture is 320x240 in the LCD mode";
    }
}

TEST(TestRoutines, BlurFilterShowsAGreyPatternInBufferZero) {
    EXPECT_EQ(TestCode_BlurFilter(0, 0, DISPLAY_MODE_TV_PAL), 1);
    EXPECT_EQ(g_ulRGBVideoMemOffset, 0x220000u);
    // Every pixel is one of the greys of a sum s of 0..16 weights, s x 16 limited to 255.
    std::vector<int> greyOf(65536, -1);
    for (int s = 0; s <= 16; s++) {
        int g = std::min(s * 16, 255);
        greyOf[(g & 0xF8) << 8 | (g & 0xFC) << 3 | g >> 3] = g;
    }
    const u16* fb = (const u16*)(Video() + FRAME_BUFFER_OFFSET(0));
    int dark = 0, bright = 0;
    for (int i = 0; i < 360 * 288; i++) {
        int g = greyOf[fb[i]];
        ASSERT_GE(g, 0) << "pixel " << i << " is 0x" << std::hex << fb[i];
        dark += g == 0;
        bright += g == 255;
    }
    EXPECT_GT(dark, 1000);
    EXPECT_GT(bright, 1000);
    // Row 0 sets every odd column (x AND 1): an even blur, the same at every inner column pair.
    for (int x = 8; x < 350; x += 2)
        ASSERT_EQ(fb[x], fb[8]) << x;
}

// Last, since it starts the emulation thread: the frames that reach the screen during the
// opening of the part, through the second processor, the compositor and the frame dump.
TEST(RealFrames, DumpsShowTheNoiseTheMonitorAndTheTerminal) {
    KOR_RealFrames real;
    ASSERT_TRUE(real.started());

    // Noise: grey, and every output pixel pair differs from its neighbours.
    std::vector<u8> noise = real.shownAt(1003);
    ASSERT_EQ(noise.size(), 320u * 240u * 3u);
    long jumps = 0, colourful = 0;
    for (int r = 0; r < 240; r++)
        for (int c = 0; c + 2 < 320; c += 2) {
            const u8* p = &noise[(r * 320 + c) * 3];
            jumps += std::abs(p[0] - p[6]) > 16;
            colourful += std::abs(p[0] - p[2]) > 48;
        }
    EXPECT_GT(jumps, 240 * 159 / 2) << "noise expected";
    EXPECT_LT(colourful, 240 * 159 / 20) << "the noise is grey";

    // The monitor, doubled 2x2 without the TV filter: each picture pixel in four screen pixels.
    std::vector<u8> crt = real.shownAt(4500);
    ASSERT_EQ(crt.size(), 320u * 240u * 3u);
    int close = 0;
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 160; x++) {
            const u32 want = g_CRT[y * 160 + x];
            bool ok = true;
            for (int dy = 0; dy < 2; dy++)
                for (int dx = 0; dx < 2; dx++) {
                    const u8* p = &crt[((2 * y + dy) * 320 + 2 * x + dx) * 3];
                    ok = ok && std::abs(p[0] - (int)(want & 255)) <= 8 && std::abs(p[1] - (int)((want >> 8) & 255)) <= 8 &&
                         std::abs(p[2] - (int)(want >> 16)) <= 8;
                }
            close += ok;
        }
    EXPECT_GT(close, 160 * 120 * 9 / 10) << "the CRT picture expected";

    // The terminal: mostly blue, with light text in the rows of KORVALUNE (cell row 5).
    std::vector<u8> term = real.shownAt(9000);
    ASSERT_EQ(term.size(), 320u * 240u * 3u);
    int blue = 0, light = 0;
    for (int i = 0; i < 320 * 240; i++) {
        const u8* p = &term[i * 3];
        blue += p[0] > 120 && p[1] < 100 && p[2] < 100;
    }
    for (int r = 80; r < 96; r++)
        for (int c = 2 * 53; c < 2 * 107; c++) {
            const u8* p = &term[(r * 320 + c) * 3];
            light += p[1] > 120 && p[2] > 120;
        }
    EXPECT_GT(blue, 320 * 240 * 3 / 4);
    EXPECT_GT(light, 100);
}
