// Greetings sea: the flat colours of its opening, the headline's brightness, the silhouettes'
// entry, the sky fade and gradient, when and where the names are written, the ships' laps, the
// fade to black, the pictures' stated properties, and the scene on screen.
#include "scene_util.h"
#include "greets.h"

namespace {

[[maybe_unused]] const auto* const s_env = ::testing::AddGlobalTestEnvironment(new S2_LibraryEnv);

const u32 BLUE = 0x3C6EEE;

// Frame of the scene at time t, the guard bands checked.
KOR_GuardedFrame Greets(int t)
{
    KOR_GuardedFrame f = KOR_NewFrame(0x12345678);
    Draw_Greetings(f.data(), t);
    EXPECT_TRUE(f.guardsIntact()) << "t " << t;
    return f;
}

// Rows 0..50 lie above every wave band and below nothing but the names and ship A's rigging.
const int SKY_CLEAR = 51;

}  // namespace

TEST(GreetsPictures, SheetsHaveTheirStatedLayout) {
    EXPECT_EQ(sizeof(BMP_GREETSMSG), 490u * 120u * 3u);
    EXPECT_EQ(sizeof(BMP_GREETS), 120u * 50u);
    EXPECT_EQ(sizeof(SHIP), 8u * 14000u * 4u);
    for (int k = 0; k < 8; k++) {
        int first = 999, last = -1;
        for (int r = 0; r < 6; r++)
            for (int c = 0; c < 120; c++)
                if (BMP_GREETS[(6 * k + r) * 120 + c]) {
                    first = std::min(first, c);
                    last = std::max(last, c);
                }
        EXPECT_EQ(first, 3) << "name " << k;
        EXPECT_LT(last, nGreetWidth[k]) << "name " << k;
    }
    for (int i = 48 * 120; i < 50 * 120; i++)
        ASSERT_EQ(BMP_GREETS[i], 0) << "rows 48 and 49 blank";
    // Soft edges: every ship frame has opaque pixels and pixels between transparent and opaque.
    for (int f = 0; f < 8; f++) {
        int opaque = 0, soft = 0;
        for (int i = 0; i < 14000; i++) {
            const u32 a = SHIP[f * 14000 + i] >> 24;
            opaque += a == 255;
            soft += a > 0 && a < 255;
        }
        EXPECT_GT(opaque, 1000) << "frame " << f;
        EXPECT_GT(soft, 200) << "frame " << f;
    }
}

TEST(Greets, SkyGradientTable) {
    struct Case { int row; u32 want; };
    for (Case c : {Case{0, 0xA7A9FF}, Case{4, 0xA7A9FF}, Case{5, 0xA9AEFF}, Case{40, 0xFFFF79}, Case{58, 0x8686DF}})
        EXPECT_EQ(ulSkyGradient[c.row], c.want) << "row " << c.row;
    EXPECT_EQ(sizeof(ulSkyGradient) / sizeof(ulSkyGradient[0]), 59u);
}

TEST(Greets, OpensOnTheFlatBlue) {
    // Band 4 is 18,000 rows down and the headline has brightness 0: nothing but the blue.
    KOR_GuardedFrame f = Greets(0);
    for (int i = 0; i < 160 * 120; i++)
        ASSERT_EQ(f[i], BLUE) << "pixel " << i;
}

TEST(Greets, HeadlineDarkensTheBlueInItsColumnsOnly) {
    // At full brightness the headline darkens pixels of columns 24..134 by v = p >> 2 or p >> 3,
    // at most 63, and colours nothing outside them. Rows 60..95 lie below the first silhouette
    // and above the rising band; the second silhouette has not arrived.
    KOR_GuardedFrame f = Greets(1500);
    int dark = 0, strong = 0;
    for (int y = 60; y < 96; y++)
        for (int x = 0; x < 160; x++) {
            const u32 p = f[y * 160 + x];
            if (p == BLUE)
                continue;
            ASSERT_TRUE(x >= 24 && x <= 134) << x << "," << y;
            const int v = 238 - (int)(p & 255);
            ASSERT_GT(v, 0);
            ASSERT_LE(v, 63);
            ASSERT_EQ(p, (u32)std::max(0, 60 - v) << 16 | (u32)(110 - v) << 8 | (u32)(238 - v)) << x << "," << y;
            dark++;
            strong += v > 31;  // only the bright stripes' shift of 2 goes past 31
        }
    EXPECT_GT(dark, 500);
    EXPECT_GT(strong, 20);
    // Brightness 0 at 6,000, both silhouettes gone, the bands still low: rows 0..50 are flat.
    KOR_GuardedFrame g = Greets(6000);
    for (int i = 0; i < SKY_CLEAR * 160; i++)
        ASSERT_EQ(g[i], BLUE) << "pixel " << i;
}

TEST(Greets, FirstSilhouetteEntersFromTheRight) {
    // The first sheet column with ink decides when column 159 first darkens: x0 = 245 - t / 14.
    int firstInk = -1;
    for (int c = 7; c <= 153 && firstInk < 0; c++)
        for (int r = 30; r < 90; r++)
            if (BMP_GREETSMSG[(r * 490 + c) * 3] >> 1) {
                firstInk = c;
                break;
            }
    ASSERT_GE(firstInk, 7);
    const int x0 = 159 - (firstInk - 7);
    const int tEnter = (245 - x0) * 14;
    KOR_GuardedFrame before = Greets(tEnter - 1), at = Greets(tEnter);
    int changed = 0;
    for (int y = 0; y < 60; y++) {
        ASSERT_EQ(before[y * 160 + 159], BLUE) << "row " << y;
        const u32 a = BMP_GREETSMSG[((30 + y) * 490 + firstInk) * 3] >> 1;
        const u32 want = a ? ((0x3C * (256 - a)) >> 8) << 16 | ((0x6E * (256 - a)) >> 8) << 8 | ((0xEE * (256 - a)) >> 8)
                           : BLUE;
        EXPECT_EQ(at[y * 160 + 159], want) << "row " << y;
        changed += a != 0;
    }
    EXPECT_GT(changed, 0);
}

TEST(Greets, SkyFadesIntoTheGradient) {
    // One step short at 7,999 (f = 255), the gradient itself from 8,000.
    KOR_GuardedFrame late = Greets(7999), sea = Greets(8000);
    for (int i = 0; i < SKY_CLEAR; i++) {
        const u32 g = ulSkyGradient[i];
        const u32 want = ((0x3C + (g >> 16 & 255) * 255) >> 8) << 16 | ((0x6E + (g >> 8 & 255) * 255) >> 8) << 8 |
                         ((0xEE + (g & 255) * 255) >> 8);
        EXPECT_EQ(late[i * 160 + 80], want) << "row " << i;
        for (int x = 0; x < 160; x++)
            ASSERT_EQ(sea[i * 160 + x], g) << "row " << i << " column " << x;
    }
    // Below the sky the bands cover every row.
    for (int x = 0; x < 160; x++)
        for (int y = 59; y < 120; y++)
            ASSERT_NE(sea[y * 160 + x], 0x12345678u) << x << "," << y;
}

namespace {

// Black pixels in the sky must be ink of name k at the name's place on its wavy baseline.
// Returns how many there are.
int CheckNameInk(const KOR_GuardedFrame& f, int t, int k, int c0, int c1)
{
    const int left = (160 - nGreetWidth[k]) / 2;
    int n = 0;
    for (int y = 0; y < SKY_CLEAR; y++)
        for (int x = 0; x < 160; x++) {
            if (f[y * 160 + x] != 0)
                continue;
            const int c = x - left;
            const int row = y - (10 + _intcosFast(6, t + 30 * c, 2000));
            EXPECT_TRUE(c >= c0 && c < c1 && row >= 0 && row < 6 && BMP_GREETS[(6 * k + row) * 120 + c])
                << "stray black at " << x << "," << y << " t " << t;
            n++;
        }
    return n;
}

int InkOf(int k, int c0, int c1)
{
    int n = 0;
    for (int r = 0; r < 6; r++)
        for (int c = c0; c < c1; c++)
            n += BMP_GREETS[(6 * k + r) * 120 + c] != 0;
    return n;
}

}  // namespace

TEST(Greets, NamesAreWrittenAndWipedInTurn) {
    struct Case { int s, k, c0, c1; };
    const Case cases[] = {
        {2000, 0, 0, 120},                       // whole
        {500, 0, 0, 120 * 500 / 1055},           // being written from the left
        {4221, 0, 120, 120},                     // wiped completely
        {4223, 1, 0, 0},                         // the second name, no column yet
        {4222 * 2 + 1500, 2, 0, 120},
        {33000, 7, 31, 120},                     // r = 3446: wiped up to column 30
        {33778, 8, 0, 0},                        // after the eighth name nothing
        {36000, 8, 0, 0},
    };
    for (const Case& c : cases) {
        const int t = 8000 + c.s;
        KOR_GuardedFrame f = Greets(t);
        const int k = std::min(c.k, 7);
        const int n = CheckNameInk(f, t, k, c.c0, c.c1);
        EXPECT_EQ(n, c.k > 7 ? 0 : InkOf(k, c.c0, c.c1)) << "s " << c.s;
    }
    // The eighth name, 44 wide, is centred at column 58: its ink lies within columns 61..101.
    KOR_GuardedFrame f = Greets(8000 + 4222 * 7 + 2000);
    for (int y = 0; y < SKY_CLEAR; y++)
        for (int x = 0; x < 160; x++) {
            if (f[y * 160 + x] == 0) {
                ASSERT_TRUE(x >= 61 && x < 102) << x;
            }
        }
}

TEST(Greets, ShipsSailTheirLapsAndStopAfterTheLast) {
    struct Case { int ship, s, x, frame; };
    const Case cases[] = {
        {0, 0, 340, 1},          {0, 11000, -100, 1},     {0, 11025, 259, 3},
        {0, 38000, -120, 7},     {0, 200000, 1400 - 8000, 7},  // the table ends: no lap past frame 7
        {1, 0, 260, 0},          {1, 7859, -132, 0},      {1, 7860, 267, 2},
        {1, 38000, -428, 6},     {1, 200000, 1472 - 10000, 6},
    };
    for (const Case& c : cases) {
        int x = 0, f = -1;
        KOR_DP_Greetings_ShipPosition(c.ship, c.s, &x, &f);
        EXPECT_EQ(x, c.x) << "ship " << c.ship << " s " << c.s;
        EXPECT_EQ(f, c.frame) << "ship " << c.ship << " s " << c.s;
    }
}

TEST(Greets, ShipASailsInTheSkyAtItsPlace) {
    // Above row 39 nothing but ship A's masts, sails and flags changes the sky (names aside):
    // the columns it touches are those of its sheet frame placed centred at its position.
    for (int s : {3000, 9000, 16000, 27000}) {
        const int t = 8000 + s;
        int x = 0, fr = 0;
        KOR_DP_Greetings_ShipPosition(0, s, &x, &fr);
        const int y = 48 + _intcosFast(2, t, 3000);
        KOR_GuardedFrame f = Greets(t);
        for (int col = 0; col < 160; col++) {
            bool want = false, got = false;
            const int sc = col - x + 100;
            for (int row = 0; row < 39; row++) {
                const int sr = row - y + 35;
                if (sc >= 0 && sc < 200 && sr >= 0 && sr < 70 && (SHIP[fr * 14000 + sr * 200 + sc] >> 24))
                    want = true;
                const u32 p = f[row * 160 + col];
                if (p != ulSkyGradient[row] && p != 0)
                    got = true;
            }
            ASSERT_EQ(got, want) << "s " << s << " column " << col;
        }
    }
}

TEST(Greets, EndsInBlackSkyWithSinkingBands) {
    // At 44,431 the background and the sky are black (ship A's sails aside, left of column 44),
    // the bands keep their colours.
    KOR_GuardedFrame f = Greets(44431);
    for (int y = 0; y < 40; y++)
        for (int x = 44; x < 160; x++)
            ASSERT_EQ(f[y * 160 + x], 0u) << x << "," << y;
    int blue = 0;
    for (int i = 0; i < 160 * 120; i++)
        blue += f[i] == 0x0000FF || f[i] == 0x0080FF;
    EXPECT_GT(blue, 160 * 40);
    // By 45,999 band 0 has sunk 81 rows and the others 69, 57, 45 and 33: every crest lies below
    // row 120, the ships are past the left edge, and the picture is black.
    KOR_GuardedFrame e = Greets(45999);
    for (int i = 0; i < 160 * 120; i++)
        ASSERT_EQ(e[i], 0u) << "pixel " << i;
}

TEST(Greets, DrawWaveStaysInsideTheFrame) {
    // Crests far above and far below the frame: the first fills whole columns, the second
    // leaves the frame alone; neither writes outside it.
    KOR_GuardedFrame f = KOR_NewFrame(7);
    Draw_Wave(f.data(), 0, 0, -500, 8, 140, 0x0000FF);
    EXPECT_TRUE(f.guardsIntact());
    for (int i = 0; i < 160 * 120; i++)
        ASSERT_EQ(f[i], 0x0000FFu);
    KOR_GuardedFrame g = KOR_NewFrame(7);
    Draw_Wave(g.data(), 0, 0, 5000, 8, 140, 0x0000FF);
    EXPECT_TRUE(g.guardsIntact());
    for (int i = 0; i < 160 * 120; i++)
        ASSERT_EQ(g[i], 7u);
    // A crest inside: black outline pixel, colour below, untouched above.
    KOR_GuardedFrame h = KOR_NewFrame(7);
    Draw_Wave(h.data(), 1234, 777, 60, 4, 80, 0x0080FF);
    for (int x = 0; x < 160; x++) {
        int y = 0;
        while (y < 120 && h[y * 160 + x] == 7)
            y++;
        ASSERT_LT(y, 120);
        EXPECT_EQ(h[y * 160 + x], 0u) << x;
        EXPECT_GE(y, 60);
        EXPECT_LE(y, 64);
        for (int r = y + 1; r < 120; r++)
            ASSERT_EQ(h[r * 160 + x], 0x0080FFu);
    }
}

TEST(Greets, EveryFrameStaysInsideItsFrame) {
    for (int t = 0; t < 46000; t += 97)
        Greets(t);
}

// Last: the scene through the second processor, the compositor and the frame dump.
TEST(GreetsRealFrames, OpeningBlueAndTheSeaOnScreen) {
    for (int t : {100, 20000}) {
        const std::vector<u8> shot = S2_ShownAt(102500 + t);
        ASSERT_EQ(shot.size(), 320u * 240u * 3u);
        const std::vector<u32> pic = KOR_ScenePicture([t](u32* f) { Draw_Greetings(f, t); });
        EXPECT_GT(S2_ScreenShows(shot, pic.data()), 0.97) << "t " << t;
        double sky[3], sea[3];
        S2_ScreenMean(shot, 60, 20, 260, 60, sky);
        S2_ScreenMean(shot, 60, 200, 260, 230, sea);
        if (t == 100) {
            EXPECT_GT(sky[2], sky[0] + 80) << "the opening blue";
        } else {
            EXPECT_GT(sky[0], 100) << "a light sky";
            EXPECT_LT(sea[0], 40) << "a deep blue sea";
            EXPECT_GT(sea[2], 120);
        }
    }
}
