// Gear room: the room picture and the gear sprites (sizes, tooth counts, hubs), the curtains and
// the window at the scene's own times, gears reaching in from outside the window, and the scene
// on the real screen.
#include "scenes2_util.h"
#include "gears.h"

namespace {

[[maybe_unused]] const auto* const s_env = ::testing::AddGlobalTestEnvironment(new S2_LibraryEnv);

const u32 CURTAIN = 0x607060, EDGE = 0xFFFFFF;

u32 Room(int x, int y)
{
    const u8* p = BMP_GEARSROOM + (y * 480 + x) * 3;
    return p[0] | (u32)p[1] << 8 | (u32)p[2] << 16;
}

struct Sprite {
    const char* name;
    const u32* px;
    int size, teeth;
};

const Sprite SPRITES[6] = {{"GEAR7", GEAR7, 24, 7},     {"GEAR9", GEAR9, 32, 9},     {"GEAR13", GEAR13, 40, 13},
                           {"GEAR13B", GEAR13B, 40, 13}, {"GEAR19", GEAR19, 52, 19}, {"GEAR31", GEAR31, 80, 31}};

double Alpha(const Sprite& s, double x, double y)
{
    // Between the four nearest pixel centres.
    x -= 0.5, y -= 0.5;
    const int ix = (int)std::floor(x), iy = (int)std::floor(y);
    double sum = 0;
    for (int k = 0; k < 4; k++) {
        const int xx = ix + (k & 1), yy = iy + (k >> 1);
        const double w = ((k & 1) ? x - ix : 1 - (x - ix)) * ((k >> 1) ? y - iy : 1 - (y - iy));
        if (xx >= 0 && yy >= 0 && xx < s.size && yy < s.size)
            sum += w * (s.px[yy * s.size + xx] >> 24);
    }
    return sum;
}

// Solid runs along a circle about the hub, entered above 160 and left below 100.
int RunsAt(const Sprite& s, double r)
{
    const double c = s.size / 2.0;
    int k0 = 0;
    while (k0 < 3600 && Alpha(s, c + r * std::cos(k0 * M_PI / 1800), c + r * std::sin(k0 * M_PI / 1800)) >= 100)
        k0++;
    if (k0 == 3600)
        return 0;  // solid all round
    int runs = 0, on = 0;
    for (int k = k0; k < k0 + 3600; k++) {
        const double al = Alpha(s, c + r * std::cos(k * M_PI / 1800), c + r * std::sin(k * M_PI / 1800));
        if (!on && al > 160)
            on = 1, runs++;
        else if (on && al < 100)
            on = 0;
    }
    return runs;
}

}  // namespace

TEST(GearSprites, ToothCountsMatchTheirNames) {
    for (const Sprite& s : SPRITES) {
        // The most runs that any circle about the hub crosses: the teeth (the web's lightening
        // holes are fewer).
        int most = 0;
        for (double r = s.size / 4.0; r < s.size / 2.0; r += 0.25)
            most = std::max(most, RunsAt(s, r));
        EXPECT_EQ(most, s.teeth) << s.name;
    }
}

TEST(GearSprites, HubsSitAtTheCentrePixel) {
    for (const Sprite& s : SPRITES) {
        const int w = s.size, h = s.size;
        EXPECT_EQ(s.px[(h >> 1) * w + (w >> 1)] >> 24, 255u) << s.name << ": the hub is solid";
        double sx = 0, sy = 0, sa = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const double a = s.px[y * w + x] >> 24;
                sx += a * (x + 0.5), sy += a * (y + 0.5), sa += a;
            }
        // The blit turns a sprite about the corner of pixel (w>>1, h>>1): the gear's centre.
        EXPECT_NEAR(sx / sa, w / 2.0, 0.3) << s.name;
        EXPECT_NEAR(sy / sa, h / 2.0, 0.3) << s.name;
        // Anti-aliased: partly covered pixels along the outline; clear corners.
        int partial = 0;
        for (int i = 0; i < w * h; i++) {
            const u32 a = s.px[i] >> 24;
            partial += a > 0 && a < 255;
            if (!a) {
                ASSERT_EQ(s.px[i], 0u) << s.name << " pixel " << i;
            }
        }
        EXPECT_GT(partial, s.teeth * 4) << s.name;
        EXPECT_EQ(s.px[0], 0u) << s.name;
    }
}

TEST(GearRoom, CurtainsAtTheStartLeaveTwoRowsOpen) {
    EXPECT_EQ(Gears_CurtainDepth(0), 59);
    S2_Frame f;
    Draw_Gears(f.px(), 0);
    EXPECT_EQ(f.touchedGuard(), -1);
    for (int y = 0; y < S2_FH; y++) {
        const u32 want = (y <= 57 || y >= 62) ? CURTAIN : EDGE;
        for (int x = 0; x < S2_FW; x++) {
            if (y != 59 && y != 60) {
                ASSERT_EQ(f.at(x, y), want) << x << "," << y;
            }
        }
    }
    // The two open rows show the room, where no gear covers it.
    int room = 0;
    for (int x = 0; x < S2_FW; x++)
        room += f.at(x, 59) == Room(304 + x, 59);
    EXPECT_GT(room, 40);
}

TEST(GearRoom, CurtainsClosedAtTheEnd) {
    EXPECT_EQ(Gears_CurtainDepth(15999), 60);
    S2_Frame f;
    Draw_Gears(f.px(), 15999);
    for (int y = 0; y < S2_FH; y++)
        for (int x = 0; x < S2_FW; x++)
            ASSERT_EQ(f.at(x, y), (y == 59 || y == 60) ? EDGE : CURTAIN) << x << "," << y;
}

TEST(GearRoom, WindowPansAcrossTheOpenRoom) {
    struct Case { int t, column; };
    // From 304 out to 319, back across the room to 0 and again to 101 at the end.
    for (Case c : {Case{0, 304}, Case{1500, 319}, Case{12000, 0}, Case{15999, 101}})
        EXPECT_EQ(Gears_WindowColumn(c.t), c.column) << c.t;
    for (int t = 0; t < 16000; t++) {
        const int s = Gears_WindowColumn(t);
        ASSERT_TRUE(s >= 0 && s + 159 < 480) << "the window leaves the room at t = " << t;
    }
    for (int t = 1000; t <= 15000; t += 250) {
        EXPECT_EQ(Gears_CurtainDepth(t), 0) << t;
        const int s = Gears_WindowColumn(t);
        S2_Frame f;
        Draw_Gears(f.px(), t);
        EXPECT_EQ(f.touchedGuard(), -1) << t;
        // No gear reaches the top rows or the floor: there the frame is the room at the window.
        for (int y : {0, 5, 12, 112, 119})
            for (int x = 0; x < S2_FW; x++)
                ASSERT_EQ(f.at(x, y), Room(s + x, y)) << "t " << t << " at " << x << "," << y;
        // Nowhere a curtain row.
        for (int y = 0; y < S2_FH; y++) {
            int flat = 0;
            for (int x = 0; x < S2_FW; x++)
                flat += f.at(x, y) == CURTAIN || f.at(x, y) == EDGE;
            ASSERT_LT(flat, S2_FW) << "t " << t << " row " << y;
        }
    }
}

TEST(GearRoom, GearsOutsideTheWindowStillReachIn) {
    // A time at which the nineteen-tooth gear centred at room column 296 lies 6 to 14 columns
    // left of the window: its right side still shows at the frame's left edge.
    int t = 1000;
    while (t < 15000 && !(Gears_WindowColumn(t) >= 296 + 6 && Gears_WindowColumn(t) <= 296 + 14))
        t++;
    ASSERT_LT(t, 15000);
    const int s = Gears_WindowColumn(t);
    S2_Frame f;
    Draw_Gears(f.px(), t);
    int covered = 0;
    for (int y = 67 - 20; y <= 67 + 20; y++)
        for (int x = 0; x < 296 + 24 - s; x++)
            covered += f.at(x, y) != Room(s + x, y);
    EXPECT_GT(covered, 40) << "t = " << t;
}

// Last: it starts the emulation thread. The gear room as it reaches the screen through the
// second processor's TV filter and the compositor.
TEST(RealFrames, TheScreenShowsTheGearRoom) {
    const std::vector<u8> screen = S2_ShownAt(72500 + 7000);
    ASSERT_EQ(screen.size(), 320u * 240u * 3u);
    S2_Frame ref, other;
    Draw_Gears(ref.px(), 7000);
    Draw_Gears(other.px(), 7100);  // the gears turned a little further
    EXPECT_GT(S2_ScreenShows(screen, ref.px()), 0.99);
    EXPECT_LT(S2_ScreenShows(screen, other.px()), 0.99);
}
