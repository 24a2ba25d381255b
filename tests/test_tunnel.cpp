// Vector tunnel: the lines' colours by depth and time, the fade in and out, the credits masks
// (which picture, how strong, where the threshold lets them through), the frame's bounds, and
// the scene with its credits on screen.
#include "scene_util.h"
#include "credits.h"

namespace {

[[maybe_unused]] const auto* const s_env = ::testing::AddGlobalTestEnvironment(new S2_LibraryEnv);

KOR_GuardedFrame Tunnel(int t, u32 fill = 0)
{
    KOR_GuardedFrame f = KOR_NewFrame(fill);
    Draw_Vectors(f.data(), t);
    EXPECT_TRUE(f.guardsIntact()) << "t " << t;
    return f;
}

// Pixels that the credits pass could not have touched at time t with picture pic (mask at or
// below the row's threshold) hold tunnel colours only.
bool MaskedOut(const u8* pic, int t, int x, int y)
{
    return pic[(y * 160 + x) * 3] <= _intcos(40, t + 60 * y, 800) + 40;
}

}  // namespace

TEST(Tunnel, StartsBlackOnBlack) {
    KOR_GuardedFrame f = Tunnel(0, 0);
    for (int i = 0; i < 160 * 120; i++)
        ASSERT_EQ(f[i], 0u) << "pixel " << i;
}

TEST(Tunnel, LineColoursFollowDepthAndTime) {
    // The brightest line colour of a frame is that of depth step 0; the darkest of step 13.
    struct Case { int t; u32 nearest; u32 farthest; };
    // t = 999: levels 79 and 254; t = 8000 (zoff 0): 0x0050FF to 0x001646; t = 11501: green
    // steps up to 127.
    for (Case c : {Case{999, 0x004FFE, 0}, Case{8000, 0x0050FF, 0x001646}, Case{11501, 0x007FFE, 0}}) {
        KOR_GuardedFrame f = Tunnel(c.t, 0);
        u32 maxBlue = 0, minBlue = 255, atMax = 0, atMin = 0;
        for (int y = 0; y < 120; y++)
            for (int x = 0; x < 160; x++) {
                const u32 p = f[y * 160 + x];
                if (p == 0 || (c.t >= 1000 && c.t <= 11500 && !MaskedOut(BMP_CREDITS3, c.t, x, y)))
                    continue;
                ASSERT_EQ(p >> 16, 0u) << "no red in the tunnel, t " << c.t;
                if ((p & 255) > maxBlue)
                    maxBlue = p & 255, atMax = p;
                if ((p & 255) < minBlue)
                    minBlue = p & 255, atMin = p;
            }
        EXPECT_EQ(atMax, c.nearest) << "t " << c.t;
        if (c.farthest) {
            EXPECT_EQ(atMin, c.farthest) << "t " << c.t;
        }
    }
}

TEST(Tunnel, FadesOutAndStaysDarkPastItsEnd) {
    // Levels reach 0 at 12,000; later times hold them there instead of going negative.
    for (int t : {12000, 12100, 13000, 20000}) {
        KOR_GuardedFrame f = Tunnel(t, 0);
        for (int i = 0; i < 160 * 120; i++)
            ASSERT_EQ(f[i], 0u) << "t " << t << " pixel " << i;
    }
}

TEST(Tunnel, CreditsPictureAndStrengthFollowTime) {
    // Over a grey picture: pixels whitened (red above the grey's) lie where the expected
    // picture's mask beats the row's threshold; the whitening is w = a (m0 - th) >> 8 at full
    // strength a = 256.
    const u32 GREY = 0x404040;
    struct Case { int t; const u8* pic; int a; };
    const Case cases[] = {
        {2000, BMP_CREDITS, 256},   {3000, BMP_CREDITS, 256},   {4000, BMP_CREDITS, 256},
        {6500, BMP_CREDITS2, 256},  {10000, BMP_CREDITS3, 256},
        {11400, BMP_CREDITS3, 256 * (4000 - 3400) / 1000},
        {11500, BMP_CREDITS3, 0},  // the fourth slot begins: it shows the last picture
        {4500, BMP_CREDITS2, 0},    // the second picture starts from nothing
        {1000, BMP_CREDITS, 0},
    };
    for (const Case& c : cases) {
        KOR_GuardedFrame f = Tunnel(c.t, GREY);
        int white = 0, checked = 0;
        for (int y = 0; y < 120; y++) {
            const int th = _intcos(40, c.t + 60 * y, 800) + 40;
            for (int x = 0; x < 160; x++) {
                const u32 p = f[y * 160 + x];
                const int m = c.pic[(y * 160 + x) * 3] - th;
                if ((p >> 16) > 0x40) {
                    white++;
                    ASSERT_GT(m, 0) << "t " << c.t << " at " << x << "," << y;
                }
                // A grey pixel off the lines: unchanged where masked out, else the exact mix.
                if ((p >> 16) != 0 && (p & 0xFF) == (p >> 16) && ((p >> 8) & 0xFF) == (p >> 16)) {
                    const u32 w = m > 0 ? (u32)(c.a * m) >> 8 : 0;
                    const u32 want = m > 0 ? (255 * w + 0x40 * (255 - w)) >> 8 : 0x40;
                    ASSERT_EQ(p >> 16, want) << "t " << c.t << " at " << x << "," << y;
                    checked++;
                }
            }
        }
        if (c.a > 64) {
            EXPECT_GT(white, 400) << "t " << c.t;
        } else {
            EXPECT_EQ(white, 0) << "t " << c.t;
        }
        EXPECT_GT(checked, 10000) << "t " << c.t;
    }
}

TEST(Tunnel, EveryFrameStaysInsideItsFrame) {
    for (int t = 0; t < 12500; t += 37)
        Tunnel(t, 0x00FF0000);
}

TEST(CreditsPictures, GreyMasksWithNames) {
    for (const u8* pic : {BMP_CREDITS, BMP_CREDITS2, BMP_CREDITS3}) {
        int strong = 0;
        for (int i = 0; i < 160 * 120; i++) {
            ASSERT_EQ(pic[i * 3], pic[i * 3 + 1]);
            ASSERT_EQ(pic[i * 3], pic[i * 3 + 2]);
            strong += pic[i * 3] > 200;
        }
        EXPECT_GT(strong, 800);
    }
    EXPECT_NE(memcmp(BMP_CREDITS, BMP_CREDITS2, sizeof(BMP_CREDITS)), 0);
    EXPECT_NE(memcmp(BMP_CREDITS2, BMP_CREDITS3, sizeof(BMP_CREDITS)), 0);
}

// Last: the tunnel with its first credits through the second processor and the compositor.
TEST(TunnelRealFrames, LinesAndCreditsOnScreen) {
    const std::vector<u8> shot = S2_ShownAt(148500 + 3000);
    ASSERT_EQ(shot.size(), 320u * 240u * 3u);
    const std::vector<u32> pic = KOR_ScenePicture([](u32* f) { Draw_Vectors(f, 3000); });
    EXPECT_GT(S2_ScreenShows(shot, pic.data()), 0.97);
    // Mostly dark, with white letters.
    int white = 0, dark = 0;
    for (int i = 0; i < 320 * 240; i++) {
        const u8* p = &shot[i * 3];
        white += p[0] > 150 && p[1] > 150 && p[2] > 150;
        dark += p[0] < 30 && p[1] < 30 && p[2] < 30;
    }
    EXPECT_GT(white, 1000);
    EXPECT_GT(dark, 320 * 240 / 2);
}
