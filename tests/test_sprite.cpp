// Affine sprite blitter (placement, mirroring, scaling, clipping, alpha), the raster fill and the
// CRT intro's roll and traces.
#include <gtest/gtest.h>
#include "dp_testCode.h"
#include "main_trig.h"
#include <vector>

namespace {

const int FW = 160, FH = 120, GUARD = 2048;
const u32 SENTINEL = 0xDEADBEEF, BACK = 0x00102030;

struct Frame {
    std::vector<u32> mem = std::vector<u32>(GUARD + FW * FH + GUARD, SENTINEL);
    Frame(u32 fill = BACK) { std::fill(mem.begin() + GUARD, mem.begin() + GUARD + FW * FH, fill); }
    u32* px() { return mem.data() + GUARD; }
    u32& at(int x, int y) { return px()[y * FW + x]; }
    bool guardsIntact()
    {
        for (int i = 0; i < GUARD; i++)
            if (mem[i] != SENTINEL || mem[GUARD + FW * FH + i] != SENTINEL)
                return false;
        return true;
    }
    int changed(u32 fill = BACK)
    {
        int n = 0;
        for (int i = 0; i < FW * FH; i++)
            n += px()[i] != fill;
        return n;
    }
};

// An opaque w x h sprite whose pixels name their own place.
std::vector<u32> NamedSprite(int w, int h)
{
    std::vector<u32> s(w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            s[y * w + x] = 0xFF000000u | (u32)(x + 1) << 8 | (u32)(y + 1);
    return s;
}

}  // namespace

TEST(AdvSprite, UnscaledCopyPutsTheCentrePixelOnTheCentre) {
    const int w = 7, h = 5;
    auto spr = NamedSprite(w, h);
    Frame f;
    Draw_AdvSprite(f.px(), 40, 30, spr.data(), w, h, 16384, 0, 0, 16384);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            EXPECT_EQ(f.at(40 - 3 + x, 30 - 2 + y), spr[y * w + x] & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(f.changed(), w * h);  // zero b and c widen only the box; the source test limits it
    EXPECT_TRUE(f.guardsIntact());
}

TEST(AdvSprite, NegativeColumnStepMirrorsLeftToRight) {
    const int w = 8, h = 4;
    auto spr = NamedSprite(w, h);
    Frame f;
    Draw_AdvSprite(f.px(), 80, 60, spr.data(), w, h, -16384, 0, 0, 16384);
    // Frame column 80 + dx samples sprite column 4 - dx (the position runs backwards).
    for (int y = 0; y < h; y++)
        for (int dx = -3; dx <= 4; dx++)
            EXPECT_EQ(f.at(80 + dx, 58 + y), spr[y * w + (4 - dx)] & 0xFFFFFF) << dx << "," << y;
    EXPECT_EQ(f.changed(), w * h);
}

TEST(AdvSprite, HalfStepsDrawTwiceTheSize) {
    const int w = 4, h = 4;
    auto spr = NamedSprite(w, h);
    Frame f;
    Draw_AdvSprite(f.px(), 50, 50, spr.data(), w, h, 8192, 0, 0, 8192);
    EXPECT_EQ(f.changed(), 8 * 8);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            EXPECT_EQ(f.at(46 + x, 46 + y), spr[(y / 2) * w + x / 2] & 0xFFFFFF) << x << "," << y;
}

TEST(AdvSprite, ClippedAtEveryEdgeAndNothingWhenOutside) {
    const int w = 30, h = 20;
    auto spr = NamedSprite(w, h);
    struct Case { int cx, cy; int want; };
    for (Case c : {Case{0, 0, 15 * 10}, Case{159, 119, 16 * 11}, Case{-14, 60, 1 * 20}, Case{80, 130, 0},
                   Case{80, 129, 30 * 1}, Case{-200, 60, 0}, Case{80, 500, 0}, Case{100000, -100000, 0}}) {
        Frame f;
        Draw_AdvSprite(f.px(), c.cx, c.cy, spr.data(), w, h, 16384, 0, 0, 16384);
        EXPECT_EQ(f.changed(), c.want) << c.cx << "," << c.cy;
        EXPECT_TRUE(f.guardsIntact()) << c.cx << "," << c.cy;
    }
    // A turning, shrinking sprite on the edges never writes outside the frame.
    for (int ang = 0; ang < 4096; ang += 97)
        for (int cx : {-20, 0, 80, 159, 175}) {
            Frame f;
            int K = 9000 + ang * 3;
            int ca = _intcosFast(K, ang, 4096), sa = _intsinFast(K, ang, 4096);
            Draw_AdvSprite(f.px(), cx, cx % 120, spr.data(), w, h, ca, sa, -sa, ca);
            ASSERT_TRUE(f.guardsIntact()) << ang << " " << cx;
        }
}

TEST(AdvSprite, AlphaBlendWorkedValues) {
    struct Case { u32 sprite, under, want; };
    for (Case c : {Case{0x00FFFFFF, 0x00123456, 0x00123456},   // alpha 0 leaves the frame
                   Case{0xFF89ABCD, 0x00123456, 0x0089ABCD},   // alpha 255 copies exactly
                   Case{0x01FFFFFF, 0x00FFFFFF, 0x00787A78},   // alpha 1 over white
                   Case{0x80FFFFFF, 0x00000000, 0x003C3E3C},   // white of alpha 128 over black
                   Case{0xFEFFFFFF, 0x00000000, 0x00787A78}}) {  // alpha 254 over black
        Frame f(c.under);
        const u32 spr[9] = {c.sprite, c.sprite, c.sprite, c.sprite, c.sprite, c.sprite, c.sprite, c.sprite, c.sprite};
        Draw_AdvSprite(f.px(), 10, 10, spr, 3, 3, 16384, 0, 0, 16384);
        EXPECT_EQ(f.at(10, 10), c.want) << std::hex << c.sprite << " over " << c.under;
        EXPECT_EQ(f.changed(c.under), c.want != c.under ? 9 : 0);
    }
}

TEST(Raster, FillsRowsAndCutsAtTheBottom) {
    const u32 colours[5] = {1, 2, 3, 4, 5};
    struct Case { int y, n; int rows; };
    for (Case c : {Case{10, 5, 5}, Case{117, 5, 3}, Case{119, 5, 1}, Case{20, 0, 0}, Case{120, 5, 0}}) {
        Frame f;
        Draw_Raster(f.px(), c.y, colours, c.n);
        EXPECT_EQ(f.changed(), c.rows * FW) << c.y << " " << c.n;
        for (int i = 0; i < c.rows; i++)
            EXPECT_EQ(f.at(i * 13 % FW, c.y + i), colours[i]);
        EXPECT_TRUE(f.guardsIntact());
    }
}

class CrtIntro : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        KOR_BuildSinCosTables();
        // Each picture row carries its number in column 5, which no trace crosses.
        for (int y = 0; y < FH; y++)
            for (int x = 0; x < FW; x++)
                g_CRT[y * FW + x] = 0x00010000u * (u32)(y + 1) | 0x0000AA00u;
    }
    // Picture row shown in each frame row (-1 for black), read from column 5.
    static std::vector<int> ShownRows(int t)
    {
        Frame f(SENTINEL);
        Draw_CRT(f.px(), t);
        EXPECT_EQ(f.changed(SENTINEL), FW * FH) << "the intro overwrites every pixel";
        std::vector<int> rows;
        for (int y = 0; y < FH; y++) {
            u32 p = f.at(5, y);
            rows.push_back(p == 0 ? -1 : (int)(p >> 16) - 1);
        }
        return rows;
    }
    // The roll offset r from the worked rule: (3500 sin + 4200) mod 140, still after the first
    // second except during the first 121 ms of every 950.
    static int Roll(int t)
    {
        int r = (_intsinFast(3500, t, 7000) + 4200) % 140;
        return (t > 1000 && t % 950 > 120) ? 0 : r;
    }
};

TEST_F(CrtIntro, StandsStillAtTheStartAndBetweenRolls) {
    for (int t : {0, 1100, 2200, 3990}) {
        auto rows = ShownRows(t);
        for (int y = 0; y < FH; y++)
            ASSERT_EQ(rows[y], y) << "t = " << t;
    }
}

TEST_F(CrtIntro, RollShowsABlackBarOfTwentyRows) {
    bool saw21 = false, sawHigh = false;
    for (int t = 0; t < 4000; t++) {
        int r = Roll(t);
        if (r == 0 || (t % 7 != 0 && r != 21))
            continue;
        auto rows = ShownRows(t);
        for (int y = 0; y < FH; y++) {
            int want = y <= r - 21 ? y + 140 - r : (y < r ? -1 : y - r);
            ASSERT_EQ(rows[y], want) << "t = " << t << " r = " << r << " row " << y;
        }
        if (r == 21) {
            saw21 = true;
            EXPECT_EQ(rows[0], 119);
            EXPECT_EQ(rows[20], -1);
            EXPECT_EQ(rows[21], 0);
        }
        sawHigh |= r > 120;
    }
    EXPECT_TRUE(sawHigh) << "a roll beyond 120 rows was expected in the first second";
    EXPECT_TRUE(saw21) << "no frame rolled by exactly 21 rows";
}

TEST_F(CrtIntro, ThreeTracesStartAtTheirCommonPoint) {
    Frame f;
    Draw_CRT(f.px(), 0);  // r = 0
    int red = 0, green = 0, blue = 0;
    for (int i = 0; i < FW * FH; i++) {
        red += f.px()[i] == 0xFF0000;
        green += f.px()[i] == 0x00FF00;
        blue += f.px()[i] == 0x0000FF;
    }
    EXPECT_GT(red, 25);
    EXPECT_GT(green, 25);
    EXPECT_GT(blue, 80);
    // All traces start at (140, 40); blue is drawn last and owns it.
    EXPECT_EQ(f.at(140, 40), 0x0000FFu);
    // Near point 2, around (75, 51), the traces pass within a few rows.
    int near = 0;
    for (int y = 44; y <= 58; y++)
        near += f.at(75, y) == 0xFF0000 || f.at(75, y) == 0x00FF00 || f.at(75, y) == 0x0000FF;
    EXPECT_GE(near, 1);
}
