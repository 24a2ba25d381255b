// X-ray mix and checker distortion: the keyed picture, the mix at its first and last times, the
// channel routing and the lighten rule on a one-pixel picture, the copies' time windows, the
// checker's tints, row pairs and brightness, and both scenes on the real screen.
#include "scenes2_util.h"
#include "xray.h"
#include <set>

namespace {

[[maybe_unused]] const auto* const s_env = ::testing::AddGlobalTestEnvironment(new S2_LibraryEnv);

int Ch(u32 p, int c) { return (int)((p >> (16 - 8 * c)) & 255); }

// The light wave of copy c over the key values at time t, as the mix defines it.
int Curve(int c, int t, int key)
{
    const int v = _intsinFast(192, t + 40 * key, 3000 - 250 * c) + 64;
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// A key whose curve, at time t, is at least lo for every copy in the mask and at most hi for
// the others (-1 when none is).
int KeyWhere(int t, unsigned mask, int lo, int hi = 255)
{
    for (int k = 0; k < 256; k++) {
        bool ok = true;
        for (int c = 0; c < 4; c++)
            ok = ok && ((mask >> c) & 1 ? Curve(c, t, k) >= lo : Curve(c, t, k) <= hi);
        if (ok)
            return k;
    }
    return -1;
}

// A 160x120 picture, so that no copy scrolls (amplitude 0), empty but for the given pixels.
struct OnePixel {
    std::vector<u32> pic = std::vector<u32>(S2_FW * S2_FH, 0);
    void set(int x, int y, u32 p) { pic[y * S2_FW + x] = p; }
};

// Frame pixels that are not black.
std::vector<int> Lit(S2_Frame& f)
{
    std::vector<int> v;
    for (int i = 0; i < S2_FW * S2_FH; i++)
        if (f.px()[i])
            v.push_back(i);
    return v;
}

}  // namespace

TEST(XrayPicture, EmptyPixelsAreZeroAndTheKeyGrowsDownAndRight) {
    int empty = 0, lo = 255, hi = 0;
    for (int y = 0; y < (int)XRAYM_HEIGHT; y++)
        for (int x = 0; x < (int)XRAYM_WIDTH; x++) {
            const u32 p = XRAYM[y * 160 + x];
            if (!(p & 0xFFFFFF)) {
                ASSERT_EQ(p, 0u) << "an empty pixel carries a key at " << x << "," << y;
                empty++;
                continue;
            }
            const int k = (int)(p >> 24);
            lo = std::min(lo, k), hi = std::max(hi, k);
            if (x + 1 < 160 && XRAYM[y * 160 + x + 1]) {
                const int r = (int)(XRAYM[y * 160 + x + 1] >> 24);
                ASSERT_TRUE(r >= k && r - k <= 2) << "key steps right of " << x << "," << y;
            }
            if (y + 1 < (int)XRAYM_HEIGHT && XRAYM[(y + 1) * 160 + x]) {
                const int d = (int)(XRAYM[(y + 1) * 160 + x] >> 24);
                ASSERT_TRUE(d >= k && d - k <= 2) << "key steps below " << x << "," << y;
            }
        }
    EXPECT_LT(lo, 80);
    EXPECT_GT(hi, 200);
    EXPECT_GT(empty, 160 * 218 / 5) << "air around the hand";
    EXPECT_LT(empty, 160 * 218 * 4 / 5);
}

TEST(XrayMix, BlackAtTheStartAndTheFlatBaseAtTheEnd) {
    S2_Frame f;
    Draw_LighterMixImages(f.px(), 0, XRAYM, 218);
    for (int i = 0; i < S2_FW * S2_FH; i++)
        ASSERT_EQ(f.px()[i], 0u) << i;
    Draw_LighterMixImages(f.px(), 10999, XRAYM, 218);
    for (int i = 0; i < S2_FW * S2_FH; i++)
        ASSERT_EQ(f.px()[i], 0x5F6F5Fu) << i;
    EXPECT_EQ(f.touchedGuard(), -1);
    // Between them the hand shows: dark air, bright bones.
    Draw_LighterMixImages(f.px(), 5000, XRAYM, 218);
    int dark = 0, bright = 0;
    for (int i = 0; i < S2_FW * S2_FH; i++) {
        const u32 p = f.px()[i];
        dark += p == 0;
        bright += Ch(p, 0) + Ch(p, 1) + Ch(p, 2) > 400;
    }
    EXPECT_GT(dark, 1000);
    EXPECT_GT(bright, 500);
}

TEST(XrayMix, EachCopyRoutesItsChannelsFromItsOwnPlace) {
    const int t = 5000;  // every copy at full weight
    struct Case { int x, y, first, second, third; };  // where it shows; channels brightest first
    // Copy 0 as it is; copy 1 mirrored, green and blue swapped; copy 2 upside down, red and blue
    // swapped; copy 3 turned both ways.
    const Case cases[4] = {{10, 20, 0, 1, 2}, {149, 20, 0, 2, 1}, {10, 99, 2, 1, 0}, {149, 99, 0, 1, 2}};
    for (int c = 0; c < 4; c++) {
        // The light waves of the four copies never all stand high at once: a key for this copy.
        const int key = KeyWhere(t, 1u << c, 96, 255);
        ASSERT_GE(key, 0) << "copy " << c;
        OnePixel one;
        one.set(10, 20, (u32)key << 24 | 200 << 16 | 100 << 8 | 50);
        S2_Frame f;
        Draw_LighterMixImages(f.px(), t, one.pic.data(), 120);
        const u32 p = f.at(cases[c].x, cases[c].y);
        EXPECT_GT(Ch(p, cases[c].first), Ch(p, cases[c].second)) << "copy " << c;
        EXPECT_GT(Ch(p, cases[c].second), Ch(p, cases[c].third)) << "copy " << c;
        // Each channel is its value times the weight and the curve, over 65536.
        const int k = 255 * Curve(c, t, key);
        EXPECT_EQ(Ch(p, cases[c].first), (200 * k) >> 16) << "copy " << c;
        EXPECT_EQ(Ch(p, cases[c].third), (50 * k) >> 16) << "copy " << c;
        for (int i : Lit(f)) {
            const int x = i % S2_FW, y = i / S2_FW;
            EXPECT_TRUE((x == 10 || x == 149) && (y == 20 || y == 99)) << "copy " << c << " lit " << x << "," << y;
        }
    }
}

TEST(XrayMix, CopiesMixByTheirBrightestChannel) {
    const int t = 5000;
    // Copy 0 at (10, 20) reads (10, 20); copy 3 there reads (149, 99).
    const int k0 = KeyWhere(t, 0x1, 96), k3 = KeyWhere(t, 0x8, 96);
    ASSERT_GE(k0, 0);
    ASSERT_GE(k3, 0);
    const u32 a = (u32)k0 << 24 | 200 << 16 | 40 << 8 | 90, b = (u32)k3 << 24 | 60 << 16 | 150 << 8 | 90;
    S2_Frame fa, fb, both;
    OnePixel pa, pb, pab;
    pa.set(10, 20, a);
    pb.set(149, 99, b);
    pab.set(10, 20, a);
    pab.set(149, 99, b);
    Draw_LighterMixImages(fa.px(), t, pa.pic.data(), 120);
    Draw_LighterMixImages(fb.px(), t, pb.pic.data(), 120);
    Draw_LighterMixImages(both.px(), t, pab.pic.data(), 120);
    ASSERT_NE(fa.at(10, 20), 0u);
    ASSERT_NE(fb.at(10, 20), 0u);
    for (int c = 0; c < 3; c++)
        EXPECT_EQ(Ch(both.at(10, 20), c), std::max(Ch(fa.at(10, 20), c), Ch(fb.at(10, 20), c))) << "channel " << c;
    EXPECT_NE(both.at(10, 20), fa.at(10, 20)) << "not one copy over the other";
    EXPECT_NE(both.at(10, 20), fb.at(10, 20));
}

TEST(XrayMix, EmptyPixelsAndUnlitKeysAddNothing) {
    for (int t : {500, 3000, 5000, 9500}) {
        OnePixel one;
        for (int k = 0; k < 256; k++)
            one.set(k % 160, 10 + k / 160, (u32)k << 24);  // keys without colour
        S2_Frame f;
        Draw_LighterMixImages(f.px(), t, one.pic.data(), 120);
        EXPECT_TRUE(Lit(f).empty()) << "t = " << t;
    }
    // At 1500 only copy 0 has a weight: a key its curve leaves at 0 stays dark at full weight.
    const int t = 1500;
    int unlit = -1, lit = -1;
    for (int k = 0; k < 256; k++) {
        if (Curve(0, t, k) == 0 && unlit < 0)
            unlit = k;
        if (Curve(0, t, k) > 100 && lit < 0)
            lit = k;
    }
    ASSERT_GE(unlit, 0);
    ASSERT_GE(lit, 0);
    OnePixel one;
    one.set(30, 40, (u32)unlit << 24 | 0xFFFFFF);
    one.set(60, 40, (u32)lit << 24 | 0xFFFFFF);
    S2_Frame f;
    Draw_LighterMixImages(f.px(), t, one.pic.data(), 120);
    EXPECT_EQ(f.at(30, 40), 0u);
    EXPECT_NE(f.at(60, 40), 0u);
}

TEST(XrayMix, EachCopyShowsOnlyInItsTimeWindow) {
    struct Case { int copy, x, y, t; bool shows; };
    // The pixel at (10, 20) shows through copy 0 there, copy 1 at (149, 20), copy 2 at (10, 99)
    // and copy 3 at (149, 99).
    const int px[4] = {10, 149, 10, 149}, py[4] = {20, 20, 99, 99};
    for (Case c : {Case{0, 0, 0, 0, false}, Case{0, 0, 0, 300, true}, Case{0, 0, 0, 10200, true},
                   Case{1, 0, 0, 1999, false}, Case{1, 0, 0, 2000, false}, Case{1, 0, 0, 2300, true},
                   Case{1, 0, 0, 9800, true}, Case{1, 0, 0, 10001, false}, Case{2, 0, 0, 2999, false},
                   Case{2, 0, 0, 3300, true}, Case{2, 0, 0, 8700, true}, Case{2, 0, 0, 9001, false},
                   Case{3, 0, 0, 3499, false}, Case{3, 0, 0, 3800, true}, Case{3, 0, 0, 7700, true},
                   Case{3, 0, 0, 8001, false}}) {
        const int key = KeyWhere(c.t, 1u << c.copy, 200);
        ASSERT_GE(key, 0) << c.t;
        OnePixel one;
        one.set(10, 20, (u32)key << 24 | 0xFFFFFF);
        S2_Frame f;
        Draw_LighterMixImages(f.px(), c.t, one.pic.data(), 120);
        // Before 10000 the base is black; after it, a copy shows only above the base.
        const u32 base = f.at(80, 60);
        EXPECT_EQ(f.at(px[c.copy], py[c.copy]) != base, c.shows) << "copy " << c.copy << " at t = " << c.t;
    }
}

TEST(XrayMix, ShortPictureGivesTheBaseAlone) {
    std::vector<u32> pic(160 * 100, 0xFFFFFFFF);
    S2_Frame f;
    Draw_LighterMixImages(f.px(), 5000, pic.data(), 100);
    for (int i = 0; i < S2_FW * S2_FH; i++)
        ASSERT_EQ(f.px()[i], 0u);
    EXPECT_EQ(f.touchedGuard(), -1);
}

namespace {

const u32 CHECKER[8] = {0xAEEEAE, 0xAECEEE, 0xEECE9E, 0xEEAEEE, 0x355535, 0x354555, 0x554535, 0x554555};

u32 Shade(u32 col, int v)
{
    return (u32)((Ch(col, 0) * v) >> 8) << 16 | (u32)((Ch(col, 1) * v) & 0xFF00) | (u32)((Ch(col, 2) * v) >> 8);
}

}  // namespace

TEST(Checker, StartsTintedTowardsTheMixsEndColour) {
    S2_Frame f;
    Draw_CheckerDistorsion(f.px(), 0);
    for (int y = 0; y < S2_FH; y++)
        for (int x = 0; x < S2_FW; x++) {
            const u32 p = f.at(x, y);
            // About 0x5F6F5F at the row's brightness: red and blue alike, green 0x6F/0x5F of them.
            ASSERT_LE(std::abs(Ch(p, 0) - Ch(p, 2)), 1) << x << "," << y;
            ASSERT_NEAR(Ch(p, 1), Ch(p, 0) * 111.0 / 95.0, 2.5) << x << "," << y;
            ASSERT_GE(Ch(p, 0), 0x5F * 63 / 256 - 1);
        }
    EXPECT_EQ(f.touchedGuard(), -1);
}

TEST(Checker, EndsOnTheFlatBlue) {
    S2_Frame f;
    Draw_CheckerDistorsion(f.px(), 13999);
    for (int i = 0; i < S2_FW * S2_FH; i++) {
        const u32 p = f.px()[i];
        ASSERT_LE(std::abs(Ch(p, 0) - 0x3C), 3) << i;
        ASSERT_LE(std::abs(Ch(p, 1) - 0x6E), 3) << i;
        ASSERT_LE(std::abs(Ch(p, 2) - 0xEE), 3) << i;
    }
}

TEST(Checker, RowsTakeALightColourAndItsDarkPartnerAtOneBrightness) {
    for (int t : {1000, 2500, 4000, 7777, 11000, 12500}) {
        S2_Frame f;
        Draw_CheckerDistorsion(f.px(), t);
        EXPECT_EQ(f.touchedGuard(), -1);
        std::set<int> pairsSeen;
        for (int y = 0; y < S2_FH; y++) {
            std::set<u32> colours;
            for (int x = 0; x < S2_FW; x++)
                colours.insert(f.at(x, y));
            ASSERT_EQ(colours.size(), 2u) << "t " << t << " row " << y;
            bool found = false;
            for (int m = 0; m < 4 && !found; m++)
                for (int v = 63; v <= 255 && !found; v++) {
                    const std::set<u32> want = {Shade(CHECKER[m], v), Shade(CHECKER[m + 4], v)};
                    if (want == colours)
                        found = true, pairsSeen.insert(m);
                }
            ASSERT_TRUE(found) << "t " << t << " row " << y << ": not a pair of the table";
        }
        EXPECT_GE(pairsSeen.size(), 2u) << "the bands move through the pairs, t = " << t;
    }
}

TEST(Checker, NeverWritesOutsideTheFrame) {
    for (int t = 0; t < 14000; t += 97) {
        S2_Frame f;
        Draw_CheckerDistorsion(f.px(), t);
        ASSERT_EQ(f.touchedGuard(), -1) << t;
        for (int i = 0; i < S2_FW * S2_FH; i++)
            ASSERT_NE(f.px()[i], S2_SENTINEL) << "t " << t << ": every pixel drawn";
    }
}

// Last: they start the emulation thread. Both scenes as they reach the screen through the
// second processor's TV filter and the compositor.
TEST(RealFrames, TheScreenShowsTheXrayMix) {
    const std::vector<u8> screen = S2_ShownAt(61500 + 5000);
    ASSERT_EQ(screen.size(), 320u * 240u * 3u);
    S2_Frame ref, other;
    Draw_LighterMixImages(ref.px(), 5000, XRAYM, 218);
    Draw_LighterMixImages(other.px(), 7000, XRAYM, 218);
    EXPECT_GT(S2_ScreenShows(screen, ref.px()), 0.99);
    EXPECT_LT(S2_ScreenShows(screen, other.px()), 0.95);
}

TEST(RealFrames, TheScreenShowsTheCheckerDistortion) {
    const std::vector<u8> screen = S2_ShownAt(88500 + 6000);
    ASSERT_EQ(screen.size(), 320u * 240u * 3u);
    S2_Frame ref, other;
    Draw_CheckerDistorsion(ref.px(), 6000);
    Draw_CheckerDistorsion(other.px(), 6300);
    EXPECT_GT(S2_ScreenShows(screen, ref.px()), 0.99);
    EXPECT_LT(S2_ScreenShows(screen, other.px()), 0.95);
}
