// Closing scene: the stars seeded from the shared generator and stepped by their rules, the
// mountain strip and its wrap, the striped ground, the towers, ship and terminal, the closing
// bars and the switch-off line (also past its end), the frame's bounds, and the last pictures
// of the presentation on screen.
#include "scene_util.h"
#include "finale.h"
#include <map>

namespace {

[[maybe_unused]] const auto* const s_env = ::testing::AddGlobalTestEnvironment(new S2_LibraryEnv);

KOR_GuardedFrame Finale(int t)
{
    KOR_GuardedFrame f = KOR_NewFrame(0x12345678);
    Draw_BuckRogers(f.data(), t);
    EXPECT_TRUE(f.guardsIntact()) << "t " << t;
    return f;
}

// The main processor's generator as the stars see it: its own copy of the seed.
struct Generator {
    u32 seed = 17;
    s32 next()
    {
        seed *= 1173;
        return (s32)(seed % 65535);
    }
};

struct Star {
    s32 x, y, z;
};

std::vector<Star> Stars()
{
    const s32* p = KOR_DP_BuckRogers_Stars();
    std::vector<Star> v(48);
    for (int i = 0; i < 48; i++)
        v[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
    return v;
}

}  // namespace

// First, while the generator is still at its initial seed (the test program draws from it
// nowhere else before this test).
TEST(FinaleStars, SeededFromTheSharedGeneratorAndSteppedByTheirRules) {
    Generator gen;
    std::vector<Star> want(48);
    for (Star& s : want) {
        s.x = gen.next() - 32767;
        s.y = gen.next() - 32767;
        s.z = gen.next();
    }
    // The first star: draws 19,941, 60,333 and 58,338, then one step up and nearer.
    EXPECT_EQ(want[0].x, -12826);
    EXPECT_EQ(want[0].y, 27566);
    EXPECT_EQ(want[0].z, 58338);

    int reseeded = 0, kept = 0, offKept = 0;
    for (int frame = 0; frame < 700; frame++) {
        const int t = frame * 33;  // 0 .. 23,067: all within the scene
        std::map<int, u32> plotted;
        for (Star& s : want) {
            const s32 z0 = s.z;
            s.z -= 100;
            s.y -= 20;
            s32 d = ((z0 + 3996) >> 6) + 400;
            d = d == 0 ? 1 : d;
            const s32 sx = (((d / 2 + 2 * s.x) / d) + 160) >> 1, sy = (((d / 2 + 2 * s.y) / d) + 120) >> 1;
            if (sx >= 0 && sx < 160 && sy >= 0 && sy < 120) {
                plotted[sy * 160 + sx] = (u32)std::clamp(255 - 255 * d / 1024, 16, 255) * 0x010101;
                kept++;
            } else if (s.z <= 4095 || sx < -80 || sx > 240 || sy < -80 || sy > 200) {
                s.x = gen.next() - 32767;
                s.y = gen.next() - 32767;
                s.z = gen.next() + 4096;
                reseeded++;
            } else {
                offKept++;
            }
        }
        KOR_GuardedFrame f = Finale(t);
        const std::vector<Star> got = Stars();
        for (int i = 0; i < 48; i++) {
            ASSERT_EQ(got[i].x, want[i].x) << "star " << i << " frame " << frame;
            ASSERT_EQ(got[i].y, want[i].y) << "star " << i << " frame " << frame;
            ASSERT_EQ(got[i].z, want[i].z) << "star " << i << " frame " << frame;
        }
        if (frame == 0) {
            EXPECT_EQ(got[0].y, 27546);
        }
        // Stars high in the sky, away from the ship: their grey, or the terminal's ink over them.
        for (const auto& [pos, grey] : plotted) {
            const int x = pos % 160, y = pos / 160;
            if (y < 45 && (x < 42 || x > 118)) {
                ASSERT_TRUE(f[pos] == grey || f[pos] == 0x30FF30u) << x << "," << y << " frame " << frame;
            }
        }
    }
    EXPECT_GT(reseeded, 48);
    EXPECT_GT(kept, 1000);
    EXPECT_GT(offKept, 0) << "stars off the picture within the margins ride on";
}

TEST(Finale, StripedGroundRunsTowardsTheViewer) {
    struct Case { int row, t; u32 want; };
    // Row 119 (i = 0): (2t) / 400; row 68 (i = 51): (2601 + 2550 + 2t) / 400.
    const Case cases[] = {
        {119, 0, 0x709030},   {119, 199, 0x709030}, {119, 200, 0xC0DD00}, {119, 400, 0x709030},
        {68, 0, 0x709030},    {68, 24, 0x709030},   {68, 25, 0xC0DD00},   {68, 224, 0xC0DD00}, {68, 225, 0x709030},
    };
    for (const Case& c : cases) {
        KOR_GuardedFrame f = KOR_NewFrame(0x12345678);
        Draw_RasterLandScape(f.data(), c.t);
        EXPECT_TRUE(f.guardsIntact());
        for (int x = 0; x < 160; x++)
            ASSERT_EQ(f[c.row * 160 + x], c.want) << "row " << c.row << " t " << c.t;
        for (int i = 0; i < 68 * 160; i++)
            ASSERT_EQ(f[i], 0x12345678u) << "rows above the ground untouched";
    }
}

TEST(Finale, MountainStripWrapsAroundItsFoot) {
    // Row 67 is the strip's opaque bottom row; at these times the ship is high, so apart from
    // the towers' columns the row shows the strip shifted by mx, wrapping at the seam.
    for (int t : {2000, 6000}) {
        const int mx = 80 - _intsinFast(70, t, 10000);
        std::vector<bool> tower(160, false);
        for (int k = 0; k < 6; k++) {
            const int q = (((k >> 1) * 4096) / 3 + t) % 4096, s = (q / 16) * (q / 16);
            const int scale = std::max(106496 - 3 * s, 28672);
            const int y = 172 - ((65536 - s) * 110) / 65536;
            const int x = ((k & 1) ? 30 : 130) - _intsinFast(20, 3500 * k / 6 + t, 10000);
            const int half = 18 * 16384 / scale + 1, halfH = 50 * 16384 / scale + 1;
            if (y + halfH >= 67 && y - halfH <= 67)
                for (int c = std::max(0, x - half); c <= std::min(159, x + half); c++)
                    tower[c] = true;
        }
        KOR_GuardedFrame f = Finale(t);
        int compared = 0;
        for (int x = 0; x < 160; x++) {
            if (tower[x])
                continue;
            const int col = ((x - mx + 80) % 160 + 160) % 160;
            ASSERT_EQ(f[67 * 160 + x], MOUNTAIN[21 * 160 + col] & 0xFFFFFF) << "t " << t << " column " << x;
            compared++;
        }
        EXPECT_GT(compared, 80) << "t " << t;
    }
}

TEST(Finale, ShipAndTerminalOverTheScene) {
    // The red fins and nose of the ship near its centre; the green text of the closing terminal.
    KOR_GuardedFrame f = Finale(20000);
    const int cx = _intcosFast(20, 20000, 10000) + 80, cy = _intcosFast(20, 20000, 4000) + 60;
    int red = 0, green = 0;
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 160; x++) {
            const u32 p = f[y * 160 + x];
            if (std::abs(x - cx) < 20 && std::abs(y - cy) < 14)
                red += (p >> 16) > 150 && ((p >> 8) & 255) < 90;
            green += p == 0x30FF30;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 200);
}

TEST(Finale, BarsCloseAndTheLineShrinksToADot) {
    // 25,299: b = 59; rows 0..58 and 61..119 black, row 60 at 250 grey, row 59 the scene.
    KOR_GuardedFrame bars = Finale(25299);
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 160; x++) {
            const u32 p = bars[y * 160 + x];
            if (y == 60) {
                ASSERT_EQ(p, 0xFAFAFAu) << x;
            } else if (y != 59) {
                ASSERT_EQ(p, 0u) << x << "," << y;
            }
        }
    int scene = 0;
    for (int x = 0; x < 160; x++)
        scene += bars[59 * 160 + x] != 0;
    EXPECT_GT(scene, 100);

    // The line: columns 1..159 white at 25,300; one white pixel at 25,650; nearly black at
    // 25,651; white again at 26,000; and the white dot stays for later times.
    struct Case { int t, x0, x1; u32 grey; };
    const Case cases[] = {
        {25300, 1, 159, 0xFFFFFF}, {25650, 80, 80, 0xFFFFFF}, {25651, 80, 80, 0x030303},
        {26000, 80, 80, 0xFFFFFF}, {26001, 80, 80, 0xFFFFFF}, {26500, 80, 80, 0xFFFFFF},
        {27350, 80, 80, 0xFFFFFF}, {40000, 80, 80, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        KOR_GuardedFrame f = Finale(c.t);
        for (int y = 0; y < 120; y++)
            for (int x = 0; x < 160; x++) {
                const bool on = y == 60 && x >= c.x0 && x <= c.x1;
                ASSERT_EQ(f[y * 160 + x], on ? c.grey : 0u) << "t " << c.t << " at " << x << "," << y;
            }
    }
    // While the dot fades back in its grey only grows.
    u32 last = 0;
    for (int t = 25651; t <= 26000; t += 7) {
        KOR_GuardedFrame f = Finale(t);
        const u32 p = f[60 * 160 + 80];
        ASSERT_EQ(p, (p & 255) * 0x010101u) << "t " << t;
        ASSERT_GE(p, last) << "t " << t;
        last = p;
    }
}

TEST(Finale, EveryFrameStaysInsideItsFrame) {
    for (int t = 0; t < 27000; t += 41)
        Finale(t);
}

TEST(FinalePictures, SpritesHaveSoftEdgesAndTheStripTiles) {
    for (int x = 0; x < 160; x++) {
        EXPECT_EQ(MOUNTAIN[21 * 160 + x] >> 24, 255u) << "the foot meets the ground at column " << x;
        EXPECT_EQ(MOUNTAIN[x], 0u) << "sky above the peaks at column " << x;
    }
    struct Sprite { const u32* p; int n; };
    for (Sprite s : {Sprite{TOWER, 36 * 100}, Sprite{SPACESHIP, 48 * 30}, Sprite{MOUNTAIN, 160 * 22}}) {
        int opaque = 0, soft = 0;
        for (int i = 0; i < s.n; i++) {
            opaque += (s.p[i] >> 24) == 255;
            soft += (s.p[i] >> 24) > 0 && (s.p[i] >> 24) < 255;
        }
        EXPECT_GT(opaque, s.n / 8);
        EXPECT_GT(soft, 20);
    }
}

// Last: the scene and the presentation's very last picture through the second processor.
TEST(FinaleRealFrames, SceneAndSwitchOffOnScreen) {
    const std::vector<u8> scene = S2_ShownAt(160500 + 9000);
    ASSERT_EQ(scene.size(), 320u * 240u * 3u);
    // The same picture but for the stars, which have moved on by a step or two since.
    const std::vector<u32> pic = KOR_ScenePicture([](u32* f) { Draw_BuckRogers(f, 9000); });
    EXPECT_GT(S2_ScreenShows(scene, pic.data()), 0.95);
    double sky[3], ground[3];
    S2_ScreenMean(scene, 40, 20, 280, 60, sky);
    S2_ScreenMean(scene, 40, 180, 280, 230, ground);
    EXPECT_GT(sky[2], sky[0] + 15) << "dark blue sky";
    EXPECT_GT(ground[1], ground[2] + 60) << "green and yellow ground";

    // The end of the presentation, part time 186,499: black but for the dot in the middle.
    const std::vector<u8> end = S2_ShownAt(186499);
    ASSERT_EQ(end.size(), 320u * 240u * 3u);
    const std::vector<u32> last = KOR_ScenePicture([](u32* f) { Draw_BuckRogers(f, 25999); });
    EXPECT_GT(S2_ScreenShows(end, last.data()), 0.99);
    int bright = 0, far = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            const u8* p = &end[(y * 320 + x) * 3];
            const bool lit = p[0] > 60 || p[1] > 60 || p[2] > 60;
            bright += lit;
            far += lit && (std::abs(x - 160) > 30 || std::abs(y - 120) > 30);
        }
    EXPECT_GE(bright, 1);
    EXPECT_LT(bright, 40);
    EXPECT_EQ(far, 0);
}
