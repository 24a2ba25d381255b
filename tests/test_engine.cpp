// The second-core engine: its division helpers, the TV map it builds and the three passes that
// turn a 160x120 picture into an RGB565 frame buffer.
#include <gtest/gtest.h>
#include "main940t.h"
#include "main_trig.h"
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The shared block and video memory of one test, filled with a guard pattern.
struct Blocks {
    // The two fill patterns differ, so a guard word copied from one block into the other still
    // shows up as a change. Vectors of u32 also keep both blocks aligned for word access.
    std::vector<u32> shared = std::vector<u32>(KOR_DUALCORE_MEM_SIZE / 4, 0xA5A5A5A5u);
    std::vector<u32> video = std::vector<u32>(KOR_VIDEO_MEM_SIZE / 4, 0x5A5A5A5Au);
    DUALCORE_SHARED_MEM* mem() { return (DUALCORE_SHARED_MEM*)shared.data(); }
    u8* vid() { return (u8*)video.data(); }
    // Turns the frame buffer's byte offset into a word index. One word holds two RGB565 pixels, so
    // k counts pixel pairs rather than pixels.
    u32 word(u32 ulFrame, u32 k) { return video[(FRAME_BUFFER_OFFSET(ulFrame) >> 2) + k]; }
};

// The tables the player copies into the block before it queues work.
void FillSinCos(DUALCORE_SHARED_MEM* p)
{
    // The global tables must be built before the copies below, because the block receives a
    // snapshot of them.
    KOR_BuildSinCosTables();
    std::copy(g_SIN, g_SIN + 4096, p->lSinTable);
    std::copy(g_COS, g_COS + 4096, p->lCosTable);
}

void SetSize(DUALCORE_SHARED_MEM* p, u32 w, u32 h)
{
    p->ulWidth = w;
    p->ulHeight = h;
    // The product wraps modulo 2^32. A width of 320 with a height of 0x80000000 gives a pixel
    // count of 0, and with 0xFFFFFFFF it gives 0xFFFFFEC0.
    p->ulPixelCount = w * h;
}

void FillRandomPicture(DUALCORE_SHARED_MEM* p, u32 ulFrame, u32 ulSeed)
{
    // A fixed seed makes the picture the same on each run, so a failing word can be reproduced.
    // The mask clears the top byte, which the two map passes would otherwise take in as part of
    // red.
    std::mt19937 rng(ulSeed);
    for (u32& px : p->SrcFrame[ulFrame].pixels)
        px = rng() & 0x00FFFFFF;
}

struct Size { u32 w, h; };
// Against a doubled picture of 320x240 these give no border, side borders of 20 pixels, and
// borders of 20 and 24 pixels.
const Size kSizes[] = {{320, 240}, {360, 240}, {360, 288}};

// The block with its tables and the map built for the size.
DUALCORE_SHARED_MEM* WithMap(Blocks& b, Size s)
{
    // Tables and size have to be in the block before the map is built from them. The returned
    // pointer points into b and is valid just as long as b lives.
    DUALCORE_SHARED_MEM* p = b.mem();
    FillSinCos(p);
    SetSize(p, s.w, s.h);
    BuildTVMap940(p);
    return p;
}

// Puts the same pixel in both halves of a word, as the passes write pixels in equal pairs.
u32 Word(u32 p) { return p | p << 16; }
// Nothing is masked here, so the arguments must already fit 5, 6 and 5 bits; a green of 64 would
// land in the red field.
u32 Rgb565(u32 r5, u32 g6, u32 b5) { return r5 << 11 | g6 << 5 | b5; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Arithmetic helpers

TEST(Div940, WorkedValues) {
    struct Case { s32 a, b, want; };
    // 120 << 18 divided by 240 is exactly 131072 and becomes 131071, while 119 << 18 gives 129979.
    // These are the blue row indices on both sides of the middle of a 240-line map.
    for (Case c : {Case{7, 2, 3}, Case{-7, 2, -3}, Case{0, 5, 0}, Case{5, 7, 0},
                   Case{0x100000, 416, 2520}, Case{-4096 * 356, 360, -4050},
                   // Quotients of 2^17 and more saturate at 131071.
                   Case{131072 * 3, 3, 131071}, Case{131071 * 3, 3, 131071},
                   Case{-131072 * 3, 3, -131071}, Case{120 << 18, 240, 131071},
                   Case{119 << 18, 240, 129979},
                   // A negative divisor subtracts at every step: saturated, sign flipped.
                   Case{7, -2, -131071}, Case{-7, -2, 131071},
                   Case{12345, 0, 0x7FFFFFFF}, Case{-1, 0, 0x7FFFFFFF}})
        EXPECT_EQ(Div940(c.a, c.b), c.want) << c.a << " / " << c.b;
}

TEST(Div940, TruncatesTowardZeroBelowTheSaturation) {
    std::mt19937 rng(940);
    for (int i = 0; i < 200000; i++) {
        // The divisor runs from 1 to 32767 and the dividend from -2^24 to 2^24 - 1. A quotient can
        // reach 2^17 just when b is at most 128, so a small share of the rounds meets the
        // saturation and the rest check plain truncation.
        s32 b = (s32)(rng() % 32767) + 1;
        s32 a = (s32)(rng() % (1u << 25)) - (1 << 24);
        s32 q = a / b;
        s32 want = q >= 131072 ? 131071 : q <= -131072 ? -131071 : q;
        ASSERT_EQ(Div940(a, b), want) << a << " / " << b;
    }
}

TEST(Mod940, WorkedValues) {
    struct Case { s32 a, b, want; };
    // The result is the size of the remainder without its sign, so -7 mod 2 is 1. For 393216 mod 1
    // the quotient stops at 131071, which leaves 262145 even though the divisor is 1.
    for (Case c : {Case{7, 2, 1}, Case{-7, 2, 1}, Case{100, 7, 2}, Case{6, 3, 0}, Case{2, 9, 2},
                   Case{393216, 1, 393216 - 131071},  // the steps saturate too
                   Case{7, 0, 0x7FFFFFFF}})
        EXPECT_EQ(Mod940(c.a, c.b), c.want) << c.a << " mod " << c.b;
    std::mt19937 rng(17);
    for (int i = 0; i < 100000; i++) {
        s32 b = (s32)(rng() % 32767) + 1;
        s32 a = (s32)(rng() % (1u << 20));
        // With a below 2^20, this skips divisors of 7 or less at most.
        if (a / b >= 131072)
            continue;  // the steps end before the remainder is below b
        ASSERT_EQ(Mod940(a, b), a % b) << a << " mod " << b;
        // The negated dividend must give the same positive remainder, unlike the % operator, which
        // would return it with a minus sign.
        ASSERT_EQ(Mod940(-a, b), a % b) << -a << " mod " << b;
    }
}

TEST(Div940, ShiftsRoundTowardZero) {
    struct Case { s32 v, want12, want1, want3; };
    // The negative values separate these helpers from a bare arithmetic shift, which rounds down:
    // -4097 >> 12 is -2 but -1 is wanted, and -9 >> 3 is -2 but -1 is wanted.
    for (Case c : {Case{0, 0, 0, 0}, Case{4095, 0, 2047, 511}, Case{4096, 1, 2048, 512},
                   Case{-1, 0, 0, 0}, Case{-3, 0, -1, 0}, Case{-9, 0, -4, -1},
                   Case{-4096, -1, -2048, -512}, Case{-4097, -1, -2048, -512},
                   Case{-8191, -1, -4095, -1023}, Case{-8192, -2, -4096, -1024}}) {
        EXPECT_EQ(DivINTFL940(c.v), c.want12) << c.v;
        EXPECT_EQ(DIV2_940(c.v), c.want1) << c.v;
        EXPECT_EQ(DIV8_940(c.v), c.want3) << c.v;
    }
}

TEST(IntSin940, WorkedValues) {
    Blocks b;
    FillSinCos(b.mem());
    const s32* S = b.mem()->lSinTable;
    const s32* C = b.mem()->lCosTable;
    struct Case { const s32* table; s32 amp, num, den, want; };
    // No rounding: the largest entry 65535 gives 99 for 100, not 100.
    for (Case c : {Case{S, 100, 1, 4, 99}, Case{S, 100, 0, 1, 0}, Case{S, 100, 3, 4, -100},
                   Case{S, 100, 1, 8, 70}, Case{S, 100, 5, 4, 99}, Case{S, 100, -1, 4, -100},
                   Case{S, -100, 1, 4, -100}, Case{S, 100, 1, 0, 0},
                   Case{C, 256, 0, 4, 255}, Case{C, 256, 1, 2, -256}, Case{C, 100, 1, 0, 99}})
        EXPECT_EQ(IntTable940(c.table, c.amp, c.num, c.den), c.want)
            << (c.table == S ? "sin " : "cos ") << c.amp << " " << c.num << "/" << c.den;
}

TEST(Rand940, SeedTimes1173ModuloTwoTo32ThenModulo65535) {
    // The starts include 0, which multiplication can never leave, and values whose product wraps
    // at the first step.
    for (u32 ulStart : {0u, 1u, 17u, 0xFFFFFFFFu, 65535u, 0x12345678u}) {
        u32 ulSeed = ulStart, ulRef = ulStart;
        for (int i = 0; i < 5000; i++) {
            ulRef *= 1173u;
            u32 r = RandSeed940(&ulSeed);
            // The stored seed must stay the full 32-bit product. If the reduced return value were
            // stored instead, the sequence would drift from the reference.
            ASSERT_EQ(ulSeed, ulRef) << "start " << ulStart << " step " << i;
            ASSERT_EQ(r, ulRef % 65535u) << "start " << ulStart << " step " << i;
        }
    }
    u32 ulSeed = 1;
    EXPECT_EQ(RandSeed940(&ulSeed), 1173u);
    // 65535 * 65537: the one seed whose halves fold to exactly 65535.
    ulSeed = 2617989443u;  // times 1173 is 0xFFFFFFFF modulo 2^32
    // 0xFFFFFFFF is an exact multiple of 65535, so the remainder must come out as 0, not as 65535.
    // The state keeps the unreduced product.
    EXPECT_EQ(RandSeed940(&ulSeed), 0u);
    EXPECT_EQ(ulSeed, 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------------------------
// TV map

TEST(TVMap, WorkedEntries) {
    // In a tap, w0 holds the source index above bit 8 and the red weight below it; w1 holds blue
    // in bits 8 to 15 and green in bits 0 to 7. So 0x0006E018 is index 1760, which is row 11,
    // column 0, with a red weight of 24.
    struct Case { u32 w, h, x, y, a0, a1, b0, b1; };
    for (Case c : {Case{360, 240, 0, 0, 0x0006E018, 0x0000171B, 0x00064019, 0x0000181B},
                   Case{360, 288, 0, 0, 0x0006E018, 0x0000171B, 0x00064019, 0x0000181B},
                   Case{320, 240, 0, 0, 0x0005A81B, 0x00001A1E, 0x0005081B, 0x00001A1F},
                   Case{320, 240, 160, 120, 0x00252FE6, 0x0000D2E6, 0x002530E6, 0x0000D2E6},
                   Case{360, 240, 180, 120, 0x00252FDB, 0x0000C8DB, 0x00252FDB, 0x0000C8DB},
                   Case{360, 288, 180, 144, 0x00252FE6, 0x0000D2E6, 0x00252FE6, 0x0000D2E6}}) {
        Blocks b;
        // The map has one entry per horizontal pixel pair, hence w / 2 entries to a row and x / 2
        // within it.
        const TV_MAP_ENTRY& e = WithMap(b, {c.w, c.h})->TVMap[c.y * (c.w / 2) + c.x / 2];
        std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + " at x " +
                            std::to_string(c.x) + " y " + std::to_string(c.y);
        EXPECT_EQ(e.tapA.w0, c.a0) << where;
        EXPECT_EQ(e.tapA.w1, c.a1) << where;
        EXPECT_EQ(e.tapB.w0, c.b0) << where;
        EXPECT_EQ(e.tapB.w1, c.b1) << where;
    }
}

TEST(TVMap, WholeMapsKeepTheirRangesAndEndWhereTheyShould) {
    for (Size s : kSizes) {
        Blocks b;
        DUALCORE_SHARED_MEM* p = WithMap(b, s);
        u32 ulEntries = s.w * s.h / 2;
        s32 colMin = 1000, colMax = -1, rowMin = 1000, rowMax = -1;
        for (u32 k = 0; k < ulEntries; k++) {
            for (const TV_TAP& t : {p->TVMap[k].tapA, p->TVMap[k].tapB}) {
                u32 ulIndex = t.w0 >> 8;
                // 160 * 120 is 19200, so a larger index would read past the source picture.
                ASSERT_LT(ulIndex, 19200u) << s.w << "x" << s.h << " entry " << k;
                colMin = std::min(colMin, (s32)(ulIndex % 160));
                colMax = std::max(colMax, (s32)(ulIndex % 160));
                rowMin = std::min(rowMin, (s32)(ulIndex / 160));
                rowMax = std::max(rowMax, (s32)(ulIndex / 160));
                // No weight may carry into its neighbour's field.
                ASSERT_LE(t.w0 & 0xFF, 254u) << "red, entry " << k;
                ASSERT_LE(t.w1 & 0xFF, 254u) << "green, entry " << k;
                ASSERT_LE((t.w1 >> 8) & 0xFF, 254u) << "blue, entry " << k;
                ASSERT_EQ(t.w1 >> 16, 0u) << "entry " << k;
            }
        }
        if (s.w == 320) {
            // The LCD's columns stay clear of the limit.
            EXPECT_EQ(colMin, 8);
            EXPECT_EQ(colMax, 149);
        } else {
            EXPECT_EQ(colMin, 0);
            EXPECT_EQ(colMax, 159);
        }
        EXPECT_EQ(rowMin, 0) << s.w << "x" << s.h;
        EXPECT_EQ(rowMax, 119) << s.w << "x" << s.h;
        // Nothing beyond the map's last entry is written.
        const u32* pAfter = (const u32*)&p->TVMap[ulEntries];
        // The guard right behind the last used entry catches a build that runs on by an entry or a
        // row.
        for (u32 i = 0; i < 64; i++)
            ASSERT_EQ(pAfter[i], 0xA5A5A5A5u) << s.w << "x" << s.h << " word " << i;
    }
}

// The colour gains of a tap: green by column, red and blue by row, then the mask's green boost
// with its spill into red and blue. The brightness is the one unknown: the tap's three weights
// must all come from one brightness b in 0..255 (weight = (b * gain) >> 8, blue keeping only
// the high byte of its product).
struct Gains { s32 g, rd, bl; };

// Recomputes the gains independently of the map. With bSaturatedBlue the blue row index stops at
// 131071 as Div940 does; without it the index is the exact quotient, which serves as the
// counterexample.
Gains ExpectedGains(const s32* S, u32 w, u32 h, u32 x, u32 y, bool bSaturatedBlue)
{
    u32 n = y * (w / 2) + x / 2;
    // Across the width the index covers half a turn, so the sine rises to its peak at x = w / 2
    // and falls again. There (65535 * 254) >> 16 is 253, and adding 32 gives 285, clamped to 255.
    s32 g = std::min(255, ((S[x * 4096 / (2 * w)] * 254) >> 16) + 32);
    // The same half turn over the height, but with a peak of 221 + 32 = 253, so red needs no clamp
    // before the spill.
    s32 rd = ((S[y * 4096 / (2 * h)] * 222) >> 16) + 32;
    // The blue index makes 64 turns of 4096 entries over the full height. For 240 lines, row 119
    // gives 129979 and row 120 gives 131072, the first value the limit cuts.
    u32 q = y * 262144 / h;
    if (bSaturatedBlue)
        q = std::min(q, 131071u);
    // Blue takes the green gain before the boost below, so this line has to come first. The result
    // never falls under 40.
    s32 bl = std::max(40, ((((S[q & 4095] << 6) >> 16) + 191) * g) >> 8);
    // The mask compares the row's bits with half the pair index n, so row 0 is never boosted. A
    // boosted gain is multiplied by 67/64: 255 becomes 266.
    if ((y & (n >> 1)) != 0)
        g = (g * 67) >> 6;
    if (g > 255) {
        // What green has above 255 goes to the other two channels: from 266, both red and blue
        // gain 11 and green falls back to 255.
        rd += g - 255;
        bl += g - 255;
        g = 255;
    }
    // Red and blue are clamped after the spill, since 253 + 11 would be 264.
    return {g, std::min(rd, 255), std::min(bl, 255)};
}

bool FitsOneBrightness(const TV_TAP& t, Gains k)
{
    // Tries each brightness, because the rounding loses it and several may give the same weights.
    // With gains 255, 255 and 233 for green, red and blue, a brightness of 231 gives 230, 230 and
    // 210, the centre weights 0xE6, 0xE6 and 0xD2 of the 360x288 map.
    for (s32 b = 0; b <= 255; b++)
        if (((k.g * b) >> 8) == (s32)(t.w1 & 0xFF) && ((b * k.rd) >> 8) == (s32)(t.w0 & 0xFF) &&
            ((b * k.bl) >> 8) == (s32)((t.w1 >> 8) & 0xFF))
            return true;
    return false;
}

TEST(TVMap, WeightsFollowTheRowAndColumnGains) {
    // The blue index of the lower half is a quotient of 2^17 and more: it saturates at 131071,
    // index 4095, so every row there takes the gain (223 * g) >> 8. An exact division would
    // give other weights there.
    for (Size s : kSizes) {
        Blocks b;
        DUALCORE_SHARED_MEM* p = WithMap(b, s);
        const s32* S = p->lSinTable;
        u32 ulExactFits = 0, ulSpills = 0;
        for (u32 y = 0; y < s.h; y++)
            for (u32 x = 0; x < s.w; x += 2) {
                Gains k = ExpectedGains(S, s.w, s.h, x, y, true);
                // Apart from the spill the red gain depends on the row alone, and column 0 has too
                // little green to spill. A red gain above that of column 0 therefore marks a
                // spill.
                ulSpills += k.rd > ExpectedGains(S, s.w, s.h, 0, y, true).rd;
                const TV_MAP_ENTRY& e = p->TVMap[y * (s.w / 2) + x / 2];
                for (const TV_TAP& t : {e.tapA, e.tapB}) {
                    ASSERT_TRUE(FitsOneBrightness(t, k)) << s.w << "x" << s.h << " x " << x << " y " << y;
                    if (y > s.h / 2)
                        ulExactFits += FitsOneBrightness(t, ExpectedGains(S, s.w, s.h, x, y, false));
                }
            }
        // About w * h / 2 taps lie below the middle row. Fewer than half of them may also fit the
        // exact division, otherwise the test could not tell the two formulas apart.
        EXPECT_LT(ulExactFits, s.w * s.h / 4) << s.w << "x" << s.h;
        // Makes sure the spill branch was really exercised, so that the fits above also cover it.
        EXPECT_GT(ulSpills, 0u) << "no pair spilled green: " << s.w << "x" << s.h;
    }
}

TEST(TVMap, NoHeightLeavesTheMapAlone) {
    // Taken as signed numbers these heights are zero, the smallest s32 and -1, so none describes a
    // row to build.
    for (u32 h : {0u, 0x80000000u, 0xFFFFFFFFu}) {
        Blocks b;
        FillSinCos(b.mem());
        SetSize(b.mem(), 320, h);
        BuildTVMap940(b.mem());
        EXPECT_EQ(b.mem()->TVMap[0].tapA.w0, 0xA5A5A5A5u) << h;
        EXPECT_EQ(b.mem()->TVMap[0].tapB.w1, 0xA5A5A5A5u) << h;
    }
}

TEST(TVMap, AnOversizedOutputStopsAtTheMapsEnd) {
    Blocks b;
    FillSinCos(b.mem());
    SetSize(b.mem(), 720, 576);
    BuildTVMap940(b.mem());
    const u32* pAfter = (const u32*)&b.mem()->TVMap[TV_MAP_MAX_ENTRIES];
    const u32* pEnd = b.mem()->SrcFrame[0].pixels;
    // The last entry must have been written: the build has to fill the map to its end rather than
    // give up on a size that is too large.
    EXPECT_NE(b.mem()->TVMap[TV_MAP_MAX_ENTRIES - 1].tapB.w0, 0xA5A5A5A5u);
    for (const u32* q = pAfter; q < pEnd; q++)
        ASSERT_EQ(*q, 0xA5A5A5A5u) << "word " << (q - pAfter) << " after the map";
}

// ---------------------------------------------------------------------------------------------
// Pixel passes

namespace {

// A map whose every entry is the same pair of taps.
void FillMap(DUALCORE_SHARED_MEM* p, u32 ulIndexA, u32 wA, u32 ulIndexB, u32 wB)
{
    // Gives all three channels the same weight, which must stay within 8 bits. Index 100 with
    // weight 254 becomes w0 = 0x64FE and w1 = 0xFEFE.
    for (TV_MAP_ENTRY& e : p->TVMap) {
        e.tapA = {ulIndexA << 8 | wA, wA << 8 | wA};
        e.tapB = {ulIndexB << 8 | wB, wB << 8 | wB};
    }
}

// Every word of the frame buffer against the expected pixel of its index; the words before and
// after it, up to the neighbouring buffers, keep the guard pattern.
template <typename F>
void ExpectFrame(Blocks& b, u32 ulFrame, u32 ulWords, const char* strWhat, F expected)
{
    for (u32 k = 0; k < ulWords; k++) {
        u32 p = expected(k);
        ASSERT_EQ(b.word(ulFrame, k), p | p << 16) << strWhat << " word " << k;
    }
    u32 ulBegin = FRAME_BUFFER_OFFSET(ulFrame) >> 2;
    // Needs at least 16 words of video memory ahead of buffer 0 as well, or the unsigned index
    // would wrap.
    for (u32 i = 1; i <= 16; i++)
        ASSERT_EQ(b.video[ulBegin - i], 0x5A5A5A5Au) << strWhat << ": guard before, word " << i;
    for (u32 i = ulWords; i < FRAME_BUFFER_STEP / 4; i++)
        ASSERT_EQ(b.word(ulFrame, i), 0x5A5A5A5Au) << strWhat << ": guard after, word " << i;
}

// Red is left unmasked on purpose of the comparison: a set top byte raises it above 255, as it
// does in the map passes.
u32 Red(u32 s) { return s >> 16; }
u32 Green(u32 s) { return (s >> 8) & 255; }
u32 Blue(u32 s) { return s & 255; }

}  // namespace

TEST(PassFx, MatchesTheMapOverWholeFrames) {
    for (Size s : kSizes) {
        Blocks b;
        DUALCORE_SHARED_MEM* p = WithMap(b, s);
        FillRandomPicture(p, 1, s.w + s.h);
        p->ulBufferIndex = 1;
        PassFx940(p, b.vid());
        const u32* src = p->SrcFrame[1].pixels;
        ExpectFrame(b, 1, s.w * s.h / 2, "two taps", [&](u32 k) {
            const TV_TAP& a = p->TVMap[k].tapA;
            const TV_TAP& t = p->TVMap[k].tapB;
            u32 A = src[a.w0 >> 8], B = src[t.w0 >> 8];
            // Each product fits 16 bits and the sum of two fits 17, so a shift by 12 leaves 5 bits
            // and a shift by 11 leaves 6 for green. White with weights of 254 sums to 129540,
            // giving 31 and 63.
            u32 sr = Red(A) * (a.w0 & 255) + Red(B) * (t.w0 & 255);
            u32 sg = Green(A) * (a.w1 & 255) + Green(B) * (t.w1 & 255);
            u32 sb = Blue(A) * (a.w1 >> 8) + Blue(B) * (t.w1 >> 8);
            return Rgb565((sr >> 12) & 31, (sg >> 11) & 63, sb >> 12);
        });
    }
}

TEST(PassFxFast, MatchesTapAOverWholeFrames) {
    for (Size s : kSizes) {
        Blocks b;
        DUALCORE_SHARED_MEM* p = WithMap(b, s);
        FillRandomPicture(p, 0, s.w * s.h);
        p->ulBufferIndex = 0;
        PassFxFast940(p, b.vid());
        const u32* src = p->SrcFrame[0].pixels;
        ExpectFrame(b, 0, s.w * s.h / 2, "one tap", [&](u32 k) {
            const TV_TAP& a = p->TVMap[k].tapA;
            u32 A = src[a.w0 >> 8];
            // With a single product the shifts are one less than in the two-tap pass, which keeps
            // full brightness reachable: 255 * 254 is 64770, giving 31 after 11 bits and 63 after
            // 10.
            return Rgb565((Red(A) * (a.w0 & 255)) >> 11, (Green(A) * (a.w1 & 255)) >> 10,
                          (Blue(A) * (a.w1 >> 8)) >> 11);
        });
    }
}

TEST(PassFx, KnownPictures) {
    struct Case { const char* what; bool bFast; u32 colour, wA, wB, want; };
    // One weighted tap of two gives half brightness: 64770 >> 12 is 15 and 64770 >> 11 is 31,
    // which packs to 0x7BEF. The fast pass reaches the same 15, 31, 15 from a single weight of
    // 128, as 32640 is shifted one bit less.
    for (Case c : {Case{"white, weights 254", false, 0xFFFFFF, 254, 254, 0xFFFF},
                   Case{"white, weights 0", false, 0xFFFFFF, 0, 0, 0},
                   Case{"white, one tap weighted", false, 0xFFFFFF, 254, 0, 0x7BEF},
                   Case{"red only", false, 0xFF0000, 254, 254, 0xF800},
                   Case{"green only", false, 0x00FF00, 254, 254, 0x07E0},
                   Case{"blue only", false, 0x0000FF, 254, 254, 0x001F},
                   Case{"fast, white, weights 128", true, 0xFFFFFF, 128, 254, Rgb565(15, 31, 15)},
                   Case{"fast, white, weights 254", true, 0xFFFFFF, 254, 0, 0xFFFF},
                   Case{"fast, green only", true, 0x00FF00, 254, 0, 0x07E0}}) {
        Blocks b;
        DUALCORE_SHARED_MEM* p = b.mem();
        SetSize(p, 360, 288);
        p->ulBufferIndex = 2;
        for (u32& px : p->SrcFrame[2].pixels)
            px = c.colour;
        // Tap B points at a black pixel for the one-tap pass: it must not be read.
        p->SrcFrame[2].pixels[7] = c.bFast ? 0 : c.colour;
        FillMap(p, 100, c.wA, 7, c.wB);
        (c.bFast ? PassFxFast940 : PassFx940)(p, b.vid());
        ExpectFrame(b, 2, 360 * 288 / 2, c.what, [&](u32) { return c.want; });
    }
}

TEST(PassFx, TopByteOfASourcePixelCorruptsRed) {
    Blocks b;
    DUALCORE_SHARED_MEM* p = b.mem();
    SetSize(p, 320, 240);
    p->ulBufferIndex = 0;
    for (u32& px : p->SrcFrame[0].pixels)
        px = 0x01000000;  // red 0 but a stray top byte: red reads as 256
    FillMap(p, 5, 128, 5, 128);
    PassFx940(p, b.vid());
    // Both taps contribute 256 * 128, so the sum is 65536 and the red field becomes 16, although
    // the pixel's own red byte is 0.
    EXPECT_EQ(b.word(0, 0), Word(Rgb565(((256 * 256) >> 12) & 31, 0, 0)));
}

// The doubled picture, centred, its border mirrored without repeating the edge at half
// brightness per channel.
static u32 HD60Expected(const u32* src, u32 w, u32 h, u32 x, u32 y)
{
    // Halving undoes the doubling, and the border is counted in source pixels: 10 columns for a
    // width of 360 and 12 rows for a height of 288. Output column 0 then maps to source column
    // -10. The size must be at least 320x240.
    s32 sx = (s32)(x / 2) - (s32)(w - 320) / 4, sy = (s32)(y / 2) - (s32)(h - 240) / 4;
    bool bDim = sx < 0 || sx > 159 || sy < 0 || sy > 119;
    // The mirror axis is the edge pixel itself: -1 reads column 1 and 160 reads column 158, so
    // columns 0 and 159 are not shown twice. The rows below follow the same rule with 238.
    sx = sx < 0 ? -sx : sx > 159 ? 318 - sx : sx;
    sy = sy < 0 ? -sy : sy > 119 ? 238 - sy : sy;
    u32 s = src[sy * 160 + sx] & 0xFFFFFF;
    u32 r = Red(s) >> 3, g = Green(s) >> 2, bl = Blue(s) >> 3;
    if (bDim) {
        // Dimming works on the reduced channel and rounds up: 31 becomes 16 and 63 becomes 32.
        // Halving the 8-bit value first would give 15 and 31 for white.
        r -= r / 2;
        g -= g / 2;
        bl -= bl / 2;
    }
    return Rgb565(r, g, bl);
}

TEST(PassHD60, DoublesAndMirrorsWholeFrames) {
    for (Size s : kSizes) {
        Blocks b;
        DUALCORE_SHARED_MEM* p = b.mem();
        SetSize(p, s.w, s.h);
        FillRandomPicture(p, 2, 60 + s.h);
        // The pass ignores the top byte.
        for (u32& px : p->SrcFrame[2].pixels)
            px |= 0xC3000000;
        p->ulBufferIndex = 2;
        PassHD60_940(p, b.vid());
        ExpectFrame(b, 2, s.w * s.h / 2, "doubling", [&](u32 k) {
            // Turns the word number back into the left pixel of its pair and its row.
            return HD60Expected(p->SrcFrame[2].pixels, s.w, s.h, (k % (s.w / 2)) * 2, k / (s.w / 2));
        });
    }
}

TEST(PassHD60, WhiteSourceShowsTheBorder) {
    struct Case { u32 w, h, borderX, borderY; };
    for (Case c : {Case{320, 240, 0, 0}, Case{360, 240, 20, 0}, Case{360, 288, 20, 24}}) {
        Blocks b;
        DUALCORE_SHARED_MEM* p = b.mem();
        SetSize(p, c.w, c.h);
        for (u32& px : p->SrcFrame[0].pixels)
            px = 0xFFFFFF;
        p->ulBufferIndex = 0;
        PassHD60_940(p, b.vid());
        for (u32 y = 0; y < c.h; y++)
            for (u32 x = 0; x < c.w; x += 2) {
                // The borders have even widths, so a pixel pair lies wholly inside or wholly
                // outside the picture and one test per pair is enough.
                bool bBorder = x < c.borderX || x >= c.w - c.borderX || y < c.borderY ||
                               y >= c.h - c.borderY;
                ASSERT_EQ(b.word(0, y * c.w / 2 + x / 2), Word(bBorder ? 0x8410 : 0xFFFF))
                    << c.w << "x" << c.h << " x " << x << " y " << y;
            }
    }
}

TEST(PassHD60, RowsOfThePalFrame) {
    Blocks b;
    DUALCORE_SHARED_MEM* p = b.mem();
    SetSize(p, 360, 288);
    // Each source row its own grey level, every channel a multiple of 16.
    for (u32 y = 0; y < 120; y++)
        for (u32 x = 0; x < 160; x++)
            p->SrcFrame[1].pixels[y * 160 + x] = (y % 16) * 0x101010 + 0x080808 * (x == 1);
    p->ulBufferIndex = 1;
    PassHD60_940(p, b.vid());
    auto grey = [](u32 v, bool bDim) {
        u32 r = v >> 3, g = v >> 2;
        return bDim ? Rgb565(r - r / 2, g - g / 2, r - r / 2) : Rgb565(r, g, r);
    };
    struct Case { u32 outRow, srcRow; bool bDim; };
    // Output row 0 maps to source row 0 - 12 = -12, mirrored to 12; row 263 maps to 131 - 12 =
    // 119, the last one; row 264 would be 120 and mirrors to 118.
    for (Case c : {Case{0, 12, true}, Case{1, 12, true}, Case{23, 1, true}, Case{24, 0, false},
                   Case{25, 0, false}, Case{262, 119, false}, Case{263, 119, false},
                   Case{264, 118, true}, Case{265, 118, true}, Case{287, 107, true}}) {
        // Column 200 lies inside the picture (source column 90).
        EXPECT_EQ(b.word(1, c.outRow * 180 + 100), Word(grey((c.srcRow % 16) * 16, c.bDim)))
            << "output row " << c.outRow;
    }
    // The first mirrored pair left of the picture shows source column 1, brighter than the rest.
    u32 ulRow = 100 * 180;
    // Pair 9 maps to source column -1 and so to column 1. Its level of 104 dims to a red of 7,
    // whereas a repeated edge column with level 96 would give 6.
    EXPECT_EQ(b.word(1, ulRow + 9), Word(grey(((100 / 2 - 12) % 16) * 16 + 8, true)));
    EXPECT_EQ(b.word(1, ulRow + 10), Word(grey(((100 / 2 - 12) % 16) * 16, false)));
}

TEST(Passes, BufferIndexSelectsSourceAndFrameBuffer) {
    struct Case { u32 ulIndex, ulFrame; };
    // An index above 2 selects the last buffer, for reading and writing alike, so even 0xFFFFFFFF
    // stays inside the block.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{5, 2}, Case{0xFFFFFFFF, 2}}) {
        Blocks b;
        DUALCORE_SHARED_MEM* p = b.mem();
        SetSize(p, 360, 288);
        // A pure colour for each source frame lets the output reveal which one was read, while the
        // guard words show which buffers were left alone.
        for (u32 f = 0; f < 3; f++)
            for (u32& px : p->SrcFrame[f].pixels)
                px = f == 0 ? 0xFF0000 : f == 1 ? 0x00FF00 : 0x0000FF;
        FillMap(p, 0, 254, 0, 254);
        p->ulBufferIndex = c.ulIndex;
        PassFx940(p, b.vid());
        u32 want = c.ulFrame == 0 ? 0xF800 : c.ulFrame == 1 ? 0x07E0 : 0x001F;
        for (u32 f = 0; f < 3; f++) {
            if (f == c.ulFrame)
                EXPECT_EQ(b.word(f, 5000), Word(want)) << "index " << c.ulIndex;
            else
                EXPECT_EQ(b.word(f, 5000), 0x5A5A5A5Au) << "index " << c.ulIndex << " frame " << f;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Dispatcher, over the library's globals

namespace {

struct GlobalBlocks : Blocks {
    // The base class and these initialisers run before the constructor body, so the old pointers
    // are saved before they are replaced.
    u8* pSavedMem = g_pGP2X_DUALCORE_MEM;
    u8* pSavedVideo = g_GP2X_VIDEO_BASE_PTR;
    GlobalBlocks()
    {
        g_pGP2X_DUALCORE_MEM = (u8*)shared.data();
        g_GP2X_VIDEO_BASE_PTR = vid();
    }
    ~GlobalBlocks()
    {
        // Runs before the base class frees its vectors, and also when a failed ASSERT leaves the
        // test early, so the globals do not keep pointing at freed memory.
        g_pGP2X_DUALCORE_MEM = pSavedMem;
        g_GP2X_VIDEO_BASE_PTR = pSavedVideo;
    }
};

}  // namespace

TEST(Dispatcher, UnknownCommandOnlyRaisesTheDoneFlag) {
    for (int cmd : {4, 7, 255, -1}) {
        GlobalBlocks b;
        // The copies are taken while the flag word still holds the guard. Putting the guard back
        // after the command lets the whole block be compared, with no exception for the flag.
        std::vector<u32> video = b.video, shared = b.shared;
        b.mem()->ulCmdDone = 0;
        KOR_Arm940T_Main(cmd);
        EXPECT_EQ(b.mem()->ulCmdDone, 1u) << cmd;
        b.mem()->ulCmdDone = 0xA5A5A5A5u;
        EXPECT_TRUE(b.shared == shared) << cmd;
        EXPECT_TRUE(b.video == video) << cmd;
    }
}

TEST(Dispatcher, EveryCommandEndsWithTheDoneFlag) {
    GlobalBlocks b;
    DUALCORE_SHARED_MEM* p = b.mem();
    FillSinCos(p);
    SetSize(p, 320, 240);
    FillRandomPicture(p, 2, 3);
    p->ulBufferIndex = 2;
    for (int cmd : {0, 1, 2, 3}) {
        // The second start value shows that the flag is set to 1: adding one would leave 0x56 and
        // combining the bits would leave 0x55.
        for (u32 before : {0u, 0x55u}) {
            p->ulCmdDone = before;
            KOR_Arm940T_Main(cmd);
            EXPECT_EQ(p->ulCmdDone, 1u) << "command " << cmd << " after " << before;
        }
    }
    // The last command was the doubling pass, run over the library's video memory.
    EXPECT_EQ(b.word(2, 0), Word(HD60Expected(p->SrcFrame[2].pixels, 320, 240, 0, 0)));
}

TEST(Dispatcher, TheDesktopNamesRunTheEngineOverTheLibrarysBlocks) {
    GlobalBlocks b;
    DUALCORE_SHARED_MEM* p = b.mem();
    FillSinCos(p);
    SetSize(p, 360, 240);
    Init940TVEffect();
    EXPECT_EQ(p->TVMap[0].tapA.w0, 0x0006E018u);
    FillRandomPicture(p, 1, 9);
    p->ulBufferIndex = 1;
    processPixelShaderFxFast();
    u32 ulFast = b.word(1, 777);
    processPixelShaderFx();
    // Both passes write the same buffer, so a changed word proves that the two-tap pass replaced
    // the result of the fast one.
    EXPECT_NE(b.word(1, 777), ulFast);
    processPixelShaderFxHD60();
    EXPECT_EQ(b.word(1, 0), Word(HD60Expected(p->SrcFrame[1].pixels, 360, 240, 0, 0)));
    EXPECT_EQ(_intsin940(100, 1, 4), 99);
    EXPECT_EQ(_intcos940(100, 1, 2), -100);
    // The generator keeps its state in the shared block, so the seed is set there and the advanced
    // value is read back from it.
    p->ulRandSeed = 1;
    EXPECT_EQ(Rand940(), 1173u);
    EXPECT_EQ(p->ulRandSeed, 1173u);
}

TEST(Passes, NoWriteBeyondAFrameBufferWhateverTheSizeSays) {
    struct Case { u32 w, h, ulPixels; };
    for (Case c : {Case{720, 576, 720 * 576}, Case{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFE},
                   Case{0, 0xFFFFFFFF, 0}, Case{1, 0xFFFFFFFF, 0xFFFFFFFF}, Case{361, 288, 361 * 288}}) {
        Blocks b;
        DUALCORE_SHARED_MEM* p = b.mem();
        SetSize(p, c.w, c.h);
        // Overrides the product from SetSize, so the pixel count can disagree with width and
        // height; two sides of 0xFFFFFFFF would multiply to just 1.
        p->ulPixelCount = c.ulPixels;
        // The last frame buffer is used so that an overrun lands in guard words, not in a
        // following frame.
        p->ulBufferIndex = 2;
        // Index 0 is valid for any size, so the map itself cannot cause a bad read and the test
        // concerns the output limit alone.
        for (TV_MAP_ENTRY& e : p->TVMap)
            e = {{0x00000FF, 0x0000FFFF}, {0x00000FF, 0x0000FFFF}};
        for (auto pass : {PassFx940, PassFxFast940, PassHD60_940}) {
            pass(p, b.vid());
            u32 ulEnd = (FRAME_BUFFER_OFFSET(2) + FRAME_BUFFER_STEP) / 4;
            for (u32 i = ulEnd; i < ulEnd + 4096; i++)
                ASSERT_EQ(b.video[i], 0x5A5A5A5Au) << c.w << "x" << c.h << " word " << i - ulEnd;
        }
    }
}

TEST(PassHD60, WiderThanTheTvFrameButWithinTheBuffer) {
    // 400x240 still fits a frame buffer: the picture in the middle, 20 mirrored columns a side.
    Blocks b;
    DUALCORE_SHARED_MEM* p = b.mem();
    // 400x240 takes 192000 bytes, less than the 207360 of 360x288. The border is (400 - 320) / 4 =
    // 20 source columns, shown as 40 output pixels, and a row is 200 words long.
    SetSize(p, 400, 240);
    FillRandomPicture(p, 0, 400);
    p->ulBufferIndex = 0;
    PassHD60_940(p, b.vid());
    ExpectFrame(b, 0, 400 * 240 / 2, "400 wide", [&](u32 k) {
        return HD60Expected(p->SrcFrame[0].pixels, 400, 240, (k % 200) * 2, k / 200);
    });
}
