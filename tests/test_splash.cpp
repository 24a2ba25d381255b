// test_splash.cpp -- the opening logo part: bands added into the colour strip, the strip of each
// phase at its boundary times, the decoders' placement of a stream in every display mode, and
// frames of the real frame loop composed and dumped while the logo part runs.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>
#include "dp_splashkor.h"
#include "kor_tinymenu_vol.h"
#include "korlogo.h"
#include "main.h"
#include "window_util.h"

namespace {

auto* s_pEnv = ::testing::AddGlobalTestEnvironment(new KOR_TestLibraryEnv);

constexpr int kLen = KOR_SPLASH_STRIP_ENTRIES;

typedef std::vector<u8> STRIP;

STRIP StripAt(u32 t)
{
    STRIP s(kLen * 3, 0);
    KOR_DP_SplashKor_BuildStrip(s.data(), t);
    return s;
}

// One strip entry as blue, green, red.
KOR_TEST_BGR Entry(const STRIP& s, int i)
{
    return {s[3 * i], s[3 * i + 1], s[3 * i + 2]};
}

u16 Pixel565(int b, int g, int r, int I)
{
    return (u16)(((b * I) >> 7) | (((g * I) >> 1) & 0x7E0) | (((r * I) << 4) & 0xF800));
}

u16 Token(int I, int cls, int base)
{
    return (u16)(I << 12 | cls << 8 | base);
}

// ---------------------------------------------------------------------------------------------
// Bands.

TEST(ColorStrip, ClosingStepFadesTheFirstEntriesAtTimeZero)
{
    // Sweep 0 at t = 0 lies wholly left of entry 0; only its closing fade from blue 64 acts.
    const COLORSTRIP_KEY sweep[4] = {{0, 64}, {3300, 96 * 0x010001}, {6600, (127 << 16) | (31 << 8) | 255}, {10000, 64}};
    STRIP s(kLen * 3, 0);
    KOR_DP_SplashKor_DrawColorStrip(s.data(), kLen, -150, 150, sweep, 4);
    EXPECT_EQ(Entry(s, 0), (KOR_TEST_BGR{64, 0, 0}));
    EXPECT_EQ(Entry(s, 1), (KOR_TEST_BGR{43, 0, 0}));
    EXPECT_EQ(Entry(s, 2), (KOR_TEST_BGR{22, 0, 0}));
    for (int i = 3; i < kLen; i++)
        ASSERT_EQ(Entry(s, i), (KOR_TEST_BGR{0, 0, 0})) << "entry " << i;
}

TEST(ColorStrip, BandEndingLeftOfTheStripIsNotSmearedAcrossIt)
{
    const COLORSTRIP_KEY white[2] = {{0, 0xFFFFFF}, {10000, 0xFFFFFF}};
    STRIP s(kLen * 3, 0);
    KOR_DP_SplashKor_DrawColorStrip(s.data(), kLen, -500, 100, white, 2);
    // The closing fade from x = -400 to entry 1 leaves only its last steps, (255 - 255j/401).
    EXPECT_EQ(Entry(s, 0), (KOR_TEST_BGR{1, 1, 1}));
    for (int i = 2; i < kLen; i++)
        ASSERT_EQ(Entry(s, i), (KOR_TEST_BGR{0, 0, 0})) << "entry " << i;
}

TEST(ColorStrip, EmptyAndOffStripBandsDrawNothing)
{
    const COLORSTRIP_KEY white[2] = {{0, 0xFFFFFF}, {10000, 0xFFFFFF}};
    struct Case { int start, width; };
    for (Case c : {Case{100, 0}, Case{kLen - 1, 50}, Case{kLen + 20, 50}, Case{3, 0}}) {
        STRIP s(kLen * 3, 0);
        KOR_DP_SplashKor_DrawColorStrip(s.data(), kLen, c.start, c.width, white, 2);
        EXPECT_EQ(s, STRIP(kLen * 3, 0)) << "start " << c.start << " width " << c.width;
    }
    STRIP s(kLen * 3, 0);
    KOR_DP_SplashKor_DrawColorStrip(s.data(), kLen, 10, 100, white, -1);
    EXPECT_EQ(s, STRIP(kLen * 3, 0)) << "negative key count";
    // An empty band left of entry n - 1 still gets its closing fade from the last key's colour.
    KOR_DP_SplashKor_DrawColorStrip(s.data(), kLen, 0, 0, white, 2);
    EXPECT_EQ(Entry(s, 0), (KOR_TEST_BGR{255, 255, 255}));
    EXPECT_EQ(Entry(s, 1), (KOR_TEST_BGR{0, 0, 0})) << "two keys: the fade ends at entry 1";
}

TEST(ColorStrip, BandPartlyLeftOfEntryZeroKeepsItsTrueRamp)
{
    const COLORSTRIP_KEY ramp[2] = {{0, 0x000000}, {10000, 0xFFFFFF}};
    STRIP s(kLen * 3, 0);
    KOR_DP_SplashKor_DrawColorStrip(s.data(), kLen, -10, 20, ramp, 2);
    for (int i = 0; i < 10; i++) {
        int v = 255 * (i + 10) / 20;
        EXPECT_EQ(Entry(s, i), (KOR_TEST_BGR{v, v, v})) << "entry " << i;
    }
    // The segment stops short of its end colour, and the closing fade ends left of it.
    EXPECT_EQ(Entry(s, 10), (KOR_TEST_BGR{0, 0, 0}));
}

TEST(ColorStrip, LastEntryIsNeverWrittenByAKey)
{
    const COLORSTRIP_KEY white[2] = {{0, 0xFFFFFF}, {10000, 0xFFFFFF}};
    STRIP s(kLen * 3, 0);
    KOR_DP_SplashKor_DrawColorStrip(s.data(), kLen, 1000, 2000, white, 2);
    EXPECT_EQ(Entry(s, kLen - 2), (KOR_TEST_BGR{255, 255, 255}));
    EXPECT_EQ(Entry(s, kLen - 1), (KOR_TEST_BGR{0, 0, 0}));
}

TEST(ColorStrip, AddingSaturatesAndNeverWraps)
{
    const COLORSTRIP_KEY grey[2] = {{0, 0xC8C8C8}, {10000, 0xC8C8C8}};
    STRIP s(kLen * 3, 0);
    KOR_DP_SplashKor_DrawColorStrip(s.data(), kLen, 0, 100, grey, 2);
    EXPECT_EQ(Entry(s, 50), (KOR_TEST_BGR{200, 200, 200}));
    KOR_DP_SplashKor_DrawColorStrip(s.data(), kLen, 0, 100, grey, 2);
    EXPECT_EQ(Entry(s, 50), (KOR_TEST_BGR{255, 255, 255}));
    KOR_DP_SplashKor_DrawColorStrip(s.data(), kLen, 0, 100, grey, 2);
    EXPECT_EQ(Entry(s, 50), (KOR_TEST_BGR{255, 255, 255}));
}

TEST(ColorStrip, OrderOfBandsDoesNotMatter)
{
    const COLORSTRIP_KEY a[4] = {{0, 0x200000}, {3300, 0x400000}, {6600, 0xC03000}, {10000, 0xFF6000}};
    const COLORSTRIP_KEY b[4] = {{0, 0xFFFFFF}, {3300, 0xFFFF00}, {6600, 0xFF0000}, {10000, 0x400000}};
    STRIP s1(kLen * 3, 0), s2(kLen * 3, 0);
    KOR_DP_SplashKor_DrawColorStrip(s1.data(), kLen, 100, 300, a, 4);
    KOR_DP_SplashKor_DrawColorStrip(s1.data(), kLen, 250, 400, b, 4);
    KOR_DP_SplashKor_DrawColorStrip(s2.data(), kLen, 250, 400, b, 4);
    KOR_DP_SplashKor_DrawColorStrip(s2.data(), kLen, 100, 300, a, 4);
    EXPECT_EQ(s1, s2);
    EXPECT_NE(s1, STRIP(kLen * 3, 0));
}

// ---------------------------------------------------------------------------------------------
// The strip of each phase.

TEST(SplashStrip, TimeZeroHoldsOnlyTheSweeps)
{
    STRIP s = StripAt(0);
    EXPECT_EQ(Entry(s, 0), (KOR_TEST_BGR{64, 0, 0}));
    EXPECT_EQ(Entry(s, 1), (KOR_TEST_BGR{43, 0, 0}));
    EXPECT_EQ(Entry(s, 2), (KOR_TEST_BGR{22, 0, 0}));
    // Sweep 1 (s = 5000) starts its first band at entry 35 with blue 32.
    EXPECT_EQ(Entry(s, 34), (KOR_TEST_BGR{0, 0, 0}));
    EXPECT_EQ(Entry(s, 35), (KOR_TEST_BGR{32, 0, 0}));
}

TEST(SplashStrip, FireStartsAtFiveHundred)
{
    // At 500 ms the fire pair meets at entry a + 241 = 247, where the falling band starts with
    // its brightest key; at 499 nothing lies between the sweeps' bands.
    STRIP before = StripAt(499), at = StripAt(500);
    for (int i = 110; i < 336; i++)
        ASSERT_EQ(Entry(before, i), (KOR_TEST_BGR{0, 0, 0})) << "entry " << i;
    EXPECT_EQ(Entry(at, 247), (KOR_TEST_BGR{0, 0x60, 0xFF}));
    EXPECT_EQ(Entry(at, 246).b, 0);
    EXPECT_GT(Entry(at, 246).r, 0xC0);
}

TEST(SplashStrip, FlamePairJoinsAtEightHundredAndOne)
{
    // Both pairs meet at entry 264 (a = 23); the flame's white saturates the fire's orange.
    EXPECT_EQ(Entry(StripAt(800), 264), (KOR_TEST_BGR{0, 0x60, 0xFF}));
    EXPECT_EQ(Entry(StripAt(801), 264), (KOR_TEST_BGR{255, 255, 255}));
}

TEST(SplashStrip, SweepsEndAfterFiveThousandThreeHundredNinetyNine)
{
    // Near entry 0 only the sweeps bring blue: the flame's left band is red to yellow there.
    int blue5399 = 0, blue5400 = 0;
    STRIP a = StripAt(5399), b = StripAt(5400);
    for (int i = 0; i < 85; i++)
        blue5399 += Entry(a, i).b, blue5400 += Entry(b, i).b;
    EXPECT_GT(blue5399, 0);
    EXPECT_EQ(blue5400, 0);
    EXPECT_GT(Entry(b, 100).r, 0) << "the fire still burns at 5400";
}

TEST(SplashStrip, WhitePhaseAndEdge)
{
    struct Case { u32 t; int firstWhite; };
    // 5401..7300 all white; the edge at -100 (7301) still leaves every entry white; at 8000 the
    // edge is at 61 and its ramp reaches white 27 entries later; at 10000 it is at 523.
    for (Case c : {Case{5401, 0}, Case{7300, 0}, Case{7301, 0}, Case{8000, 61 + 27}, Case{10000, 523 + 27}}) {
        STRIP s = StripAt(c.t);
        for (int i = c.firstWhite; i < kLen - 1; i++)
            ASSERT_EQ(Entry(s, i), (KOR_TEST_BGR{255, 255, 255})) << "t " << c.t << " entry " << i;
        if (c.firstWhite > 0) {
            int e = c.firstWhite - 27;
            for (int i = 0; i <= e; i++)
                ASSERT_EQ(Entry(s, i), (KOR_TEST_BGR{0, 0, 0})) << "t " << c.t << " entry " << i;
            int v = 255 / 27;
            EXPECT_EQ(Entry(s, e + 1), (KOR_TEST_BGR{v, v, v})) << "t " << c.t;
        }
    }
    // The white band stops short of the strip's last entry.
    EXPECT_EQ(Entry(StripAt(6000), kLen - 1), (KOR_TEST_BGR{0, 0, 0}));
}

// ---------------------------------------------------------------------------------------------
// Decoders.

class SplashVideo : public ::testing::Test {
protected:
    void SetUp() override { KOR_TestPlainDisplay(); }
    u16 At(u32 byteOffset) const
    {
        u16 v;
        memcpy(&v, g_GP2X_VIDEO_BASE_PTR + byteOffset, 2);
        return v;
    }
};

// Pixels at row 0 columns 19, 20, 339 and 340 and at row 1 columns 0 and 359; the skips between
// them run past the row ends.
const u16 s_tinyStream[] = {19, 0xF000, 0xF000, 318, 0xF000, 0xF000, 19, 0xF000, 358, 0xF000, 0};

TEST_F(SplashVideo, TinyStreamPlacedIn360PixelRows)
{
    STRIP s(kLen * 3, 0);
    s[0] = s[1] = s[2] = 255;
    const u32 off = 0x100000;
    EXPECT_EQ(KOR_DrawSingleSegment(0, off, s_tinyStream, s.data(), kLen), 1);
    const u16 white = 0xEF7D;  // 29, 59, 29: a full channel at intensity 15
    for (int p : {19, 20, 339, 340, 360, 719})
        EXPECT_EQ(At(off + 2 * p), white) << "position " << p;
    for (int p : {18, 21, 338, 341, 359, 361, 718, 720})
        EXPECT_EQ(At(off + 2 * p), 0) << "position " << p;
}

TEST_F(SplashVideo, TinyStreamCroppedTo320PixelRows)
{
    STRIP s(kLen * 3, 0);
    s[0] = s[1] = s[2] = 255;
    const u32 off = 0x100000;
    EXPECT_EQ(KOR_DrawSingleSegment(1, off, s_tinyStream, s.data(), kLen), 1);
    EXPECT_EQ(At(off + 2 * 0), 0xEF7D) << "column 20 lands in the row's first pixel";
    EXPECT_EQ(At(off + 2 * 319), 0xEF7D) << "column 339 in its last";
    // Columns 19 and 340 and row 1's columns 0 and 359 are cut; nothing lies before the row.
    for (int p : {-1, 1, 318, 320, 321, 639})
        EXPECT_EQ(At(off + 2 * p), 0) << "pixel " << p;
}

TEST_F(SplashVideo, PixelTokenScalesItsStripEntry)
{
    STRIP s(kLen * 3, 0);
    // Class 14 base 10 reads entry ((10 + 256) x 85) >> 8 = 88; class 0 has no offset.
    s[3 * 88 + 0] = 200, s[3 * 88 + 1] = 100, s[3 * 88 + 2] = 50;
    const u16 stream[] = {Token(9, 14, 10), Token(0, 14, 10), Token(15, 0, 0), 0};
    KOR_DrawSingleSegment(0, 0x100000, stream, s.data(), kLen);
    EXPECT_EQ(At(0x100000), Pixel565(200, 100, 50, 9));
    EXPECT_EQ(At(0x100002), 0) << "intensity 0 writes black";
    EXPECT_EQ(At(0x100004), 0) << "entry 0 is black";
}

TEST_F(SplashVideo, OddOffsetIsAlignedDown)
{
    STRIP s(kLen * 3, 0);
    s[0] = s[1] = s[2] = 255;
    const u16 stream[] = {Token(15, 15, 0), 0};
    KOR_DrawSingleSegment(0, 0x100001, stream, s.data(), kLen);
    EXPECT_EQ(At(0x100000), 0xEF7D);
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR[0x100002], 0);
}

TEST_F(SplashVideo, MultiSegmentWritesScaledBytes)
{
    u8 strip[3 * 8] = {};
    strip[3 * 2] = 100, strip[3 * 2 + 1] = 160, strip[3 * 2 + 2] = 255;
    // Level 8 halves; bits 12..15 are ignored; a skip advances 3 bytes a position; scale 256
    // makes the base the entry.
    const u16 stream[] = {0xF802, 2, 0x0C02, 0};
    EXPECT_EQ(KOR_DrawMultiSegment(0x100000, stream, strip, 0xFF000100), 1);
    const u8* v = g_GP2X_VIDEO_BASE_PTR + 0x100000;
    EXPECT_EQ(v[0], 50);
    EXPECT_EQ(v[1], 80);
    EXPECT_EQ(v[2], 127);
    for (int i = 3; i < 9; i++)
        EXPECT_EQ(v[i], 0) << "byte " << i;
    EXPECT_EQ(v[9], 100 * 12 >> 4);
    EXPECT_EQ(v[11], 255 * 12 >> 4);
}

// ---------------------------------------------------------------------------------------------
// The part's frames in frame buffer 0.

// Logo positions (row, column) and intensities, decoded from the stream.
struct LOGO_PIXEL { int row, col, I; };
std::vector<LOGO_PIXEL> LogoPixels()
{
    std::vector<LOGO_PIXEL> v;
    int pos = 0;
    for (const u16* t = g_pKorLogo; *t; t++) {
        if (*t < 0x600)
            pos += *t;
        else
            v.push_back({pos / 360, pos % 360, *t >> 12}), pos++;
    }
    return v;
}

class SplashPart : public SplashVideo {
protected:
    void SetUp() override
    {
        SplashVideo::SetUp();
        memset(g_GP2X_VIDEO_BASE_PTR + KOR_SPLASH_FB_OFFSET, 0x5A, KOR_SPLASH_FB_CLEAR_BYTES + 16);
        KOR_DP_SplashKor_Init(0);
    }
    u16 Fb(int row, int col, int stride) const
    {
        return At(KOR_SPLASH_FB_OFFSET + 2 * (row * stride + col));
    }
};

TEST_F(SplashPart, EntryPointsReturnTheirContract)
{
    EXPECT_EQ(KOR_DP_SplashKor_Reset(), 1);
    EXPECT_EQ(KOR_DP_SplashKor_Init(12), 1);
    EXPECT_EQ(g_bKorLogoInit, 0);
    EXPECT_EQ(KOR_DP_SplashKor_Paint(0, 10100, 0), 0);
    EXPECT_EQ(g_bKorLogoInit, 1);
    EXPECT_EQ(KOR_DP_SplashKor_Paint(6000, 10100, 0), 0);
    EXPECT_EQ(KOR_DP_SplashKor_Paint(10050, 10100, 0), 0);
}

TEST_F(SplashPart, WhitePhaseDrawsExactlyTheLogoInEachMode)
{
    struct Case { int mode, top, stride, firstCol, lastCol; };
    std::vector<LOGO_PIXEL> logo = LogoPixels();
    ASSERT_EQ(logo.size(), 3399u);
    for (Case c : {Case{0, 92, 320, 20, 339}, Case{12, 92, 360, 0, 359}, Case{26, 108, 360, 0, 359}}) {
        memset(g_GP2X_VIDEO_BASE_PTR + KOR_SPLASH_FB_OFFSET, 0x5A, KOR_SPLASH_FB_CLEAR_BYTES);
        KOR_DP_SplashKor_Init(c.mode);
        KOR_SetRGBStartAddress(0);
        KOR_DP_SplashKor_Paint(6000, 10100, c.mode);
        EXPECT_EQ(g_ulRGBVideoMemOffset, (u32)KOR_SPLASH_FB_OFFSET) << "mode " << c.mode;
        std::vector<u16> want(KOR_SPLASH_FB_CLEAR_BYTES / 2, 0);
        for (const LOGO_PIXEL& p : logo)
            if (p.col >= c.firstCol && p.col <= c.lastCol)
                want[(c.top + p.row) * c.stride + p.col - c.firstCol] = Pixel565(255, 255, 255, p.I);
        int nDiff = 0, nFirst = -1;
        for (size_t i = 0; i < want.size(); i++)
            if (At(KOR_SPLASH_FB_OFFSET + 2 * (u32)i) != want[i])
                nDiff++, nFirst = nFirst < 0 ? (int)i : nFirst;
        EXPECT_EQ(nDiff, 0) << "mode " << c.mode << ", first difference at pixel " << nFirst;
    }
}

TEST_F(SplashPart, FrameBufferIsClearedOnlyAtTheFirstPaint)
{
    KOR_DP_SplashKor_Paint(0, 10100, 0);
    EXPECT_EQ(Fb(0, 0, 320), 0);
    EXPECT_EQ(Fb(323, 359, 360), 0) << "the whole 360x288 picture";
    EXPECT_EQ(At(KOR_SPLASH_FB_OFFSET + KOR_SPLASH_FB_CLEAR_BYTES), 0x5A5A) << "and no further";
    // A skipped position keeps what it holds from then on.
    memset(g_GP2X_VIDEO_BASE_PTR + KOR_SPLASH_FB_OFFSET, 0x11, 2);
    KOR_DP_SplashKor_Paint(100, 10100, 0);
    EXPECT_EQ(Fb(0, 0, 320), 0x1111);
}

TEST_F(SplashPart, LogoIsBlackFromTheEdgePassing)
{
    std::vector<LOGO_PIXEL> logo = LogoPixels();
    auto lit = [&](u32 t) {
        KOR_DP_SplashKor_Paint(t, 10100, 12);
        int n = 0;
        for (const LOGO_PIXEL& p : logo)
            n += Fb(92 + p.row, p.col, 360) != 0;
        return n;
    };
    EXPECT_GT(lit(9000), 0);
    EXPECT_GT(lit(9600), 0) << "entries 440..460 still lit";
    for (u32 t : {9727u, 9900u, 10000u})
        EXPECT_EQ(lit(t), 0) << "t " << t;
}

TEST_F(SplashPart, AfterTenSecondsNothingIsTouched)
{
    KOR_DP_SplashKor_Paint(6000, 10100, 0);
    std::vector<u8> before(g_GP2X_VIDEO_BASE_PTR + KOR_SPLASH_FB_OFFSET,
                           g_GP2X_VIDEO_BASE_PTR + KOR_SPLASH_FB_OFFSET + KOR_SPLASH_FB_CLEAR_BYTES);
    KOR_SetRGBStartAddress(0x1000);
    for (u32 t : {10001u, 10050u, 10099u})
        EXPECT_EQ(KOR_DP_SplashKor_Paint(t, 10100, 0), 0);
    EXPECT_EQ(g_ulRGBVideoMemOffset, 0x1000u);
    EXPECT_EQ(0, memcmp(before.data(), g_GP2X_VIDEO_BASE_PTR + KOR_SPLASH_FB_OFFSET, before.size()));
}

// ---------------------------------------------------------------------------------------------
// Frames of the real frame loop: the player's part table at held demo times, composed by the
// desktop back end and written out by its frame dump.

class SplashFrames : public ::testing::Test {
protected:
    static std::string s_strDir;
    DP_PART parts[KOR_PART_COUNT];
    u32 prev = 0;
    static void SetUpTestSuite() { s_strDir = KOR_TestTempDir(); }
    static void TearDownTestSuite() { rmdir(s_strDir.c_str()); }
    void SetUp() override
    {
        KOR_TestPlainDisplay();
        KOR_TMV_Vol_Initialize(1, 0);
        KOR_TMV_TinyMenu_Initialize(1, 0);
        KOR_Player_FillPartTable(parts);
        parts[0].pfnReset();
        KOR_DP_SplashKor_Init(DISPLAY_MODE_LCD);
    }
    KOR_TEST_BMP FrameAt(u32 t)
    {
        g_TMV_ABSOLUTE_TIMER_START_PAUSE = 0x40000000;
        g_TMV_ABSOLUTE_TIMER_START = 0x40000000 - t;
        const int n = g_nDiskWriteFrameID;
        std::string prefix = s_strDir + "/splash";
        KOR_SaveOnDisk(1, prefix.c_str());
        KOR_Player_FramePass(parts, KOR_PART_COUNT, DISPLAY_MODE_LCD, &prev);
        KOR_SaveOnDisk(0, prefix.c_str());
        KOR_TEST_BMP b = KOR_TestReadBMP(KOR_TestDumpName(prefix, n));
        remove(KOR_TestDumpName(prefix, n).c_str());
        return b;
    }
};
std::string SplashFrames::s_strDir;

// The LCD picture's top left corner in a dump: the dump is the picture itself or the window
// with the console around it.
int ScreenX(const KOR_TEST_BMP& b) { return b.nWidth == 320 ? 0 : KOR_WIN_SCREEN_X; }
int ScreenY(const KOR_TEST_BMP& b) { return b.nHeight == 240 ? 0 : KOR_WIN_SCREEN_Y; }

// Counts the lit pixels of the screen within its rows [y0, y1).
int LitPixels(const KOR_TEST_BMP& b, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < 320; x++) {
            KOR_TEST_BGR p = KOR_TestPixel(b, ScreenX(b) + x, ScreenY(b) + y);
            n += (p.b | p.g | p.r) > 24;
        }
    return n;
}

TEST_F(SplashFrames, LogoVisibleDuringTheWhitePhase)
{
    KOR_TEST_BMP b = FrameAt(6000);
    ASSERT_TRUE(b.bRead);
    ASSERT_GE(b.nWidth, 320);
    // Locate the screen in the dump: the LCD picture is 320x240, inside the console picture in
    // the window; the logo fills rows 94..130 of it.
    int sx = ScreenX(b), sy = ScreenY(b);
    int inLogo = 0, outside = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            KOR_TEST_BGR p = KOR_TestPixel(b, sx + x, sy + y);
            bool lit = p.b > 128 && p.g > 128 && p.r > 128;
            (y >= 94 && y <= 130 ? inLogo : outside) += lit;
        }
    EXPECT_GT(inLogo, 2000) << "white letters on the logo's rows";
    EXPECT_EQ(outside, 0) << "black around the logo";
    // The logo's first pixel, row 2 column 69, lands at screen (49, 94).
    KOR_TEST_BGR first = KOR_TestPixel(b, sx + 49, sy + 94);
    EXPECT_EQ(first.b, first.r) << "white, not tinted";
    EXPECT_GT(first.g, 0);
}

TEST_F(SplashFrames, ScreenBlackOnceTheEdgeHasPassed)
{
    KOR_TEST_BMP lit = FrameAt(9000);
    ASSERT_TRUE(lit.bRead);
    EXPECT_GT(LitPixels(lit, 92, 131), 0);
    for (u32 t : {9727u, 10000u, 10099u}) {
        KOR_TEST_BMP b = FrameAt(t);
        ASSERT_TRUE(b.bRead) << "t " << t;
        EXPECT_EQ(LitPixels(b, 0, 240), 0) << "t " << t;
    }
}

}  // namespace
