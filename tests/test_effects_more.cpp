// Further drawing routines of the parts and of the desktop's second core: the frame-buffer flip,
// the morph preparation, the 8-bit sprite copies, the curlicue walk, the text scroller and its
// encoder, the ball levels on the second core's division, the blob fields and the palette pass.
// Every routine is run between guard bands.
#include "scene_util.h"
#include "balls.h"
#include "dp_effects_more.h"
#include "dp_scenes2.h"
#include "main940t_extra.h"
#include <cstdlib>

namespace {

[[maybe_unused]] const auto* const s_env = ::testing::AddGlobalTestEnvironment(new S2_LibraryEnv);

}  // namespace

TEST(SetRGBBuffer, ShowsTheBuffersInTurn) {
    g_nRGB_Buffer_Index = 0;
    struct Case { u32 shown, returned; };
    for (Case c : {Case{0x220000, 0x252A00}, Case{0x252A00, 0x285400}, Case{0x285400, 0x220000}, Case{0x220000, 0x252A00}}) {
        EXPECT_EQ(SetRGBBuffer(), c.returned);
        EXPECT_EQ(g_ulRGBVideoMemOffset, c.shown);
    }
    // An index that is no buffer's starts over at buffer 0.
    g_nRGB_Buffer_Index = 7;
    EXPECT_EQ(SetRGBBuffer(), 0x252A00u);
    EXPECT_EQ(g_ulRGBVideoMemOffset, 0x220000u);
}

TEST(MorphPixels, RecordsAreUsedCyclically) {
    const u8 records[8] = {1, 2, 0xFF, 0xFF, 3, 4, 0xF8, 0x1F};
    u32 *pos = nullptr, *col = nullptr;
    MorphPixels_Prepare(records, 2, &pos, &col, 5);
    ASSERT_NE(pos, nullptr);
    ASSERT_NE(col, nullptr);
    for (int i = 0; i < 5; i++) {
        const int r = i % 2;
        EXPECT_EQ(pos[i], records[4 * r] + ((u32)records[4 * r + 1] << 16)) << i;
    }
    // 0xFFFF spreads to 31 << 21, 63 << 10 and 31: nothing else set.
    EXPECT_EQ(col[0], (31u << 21) | (63u << 10) | 31u);
    EXPECT_EQ(col[1], (31u << 21) | 31u);  // 0xF81F: red and blue full, no green
    EXPECT_EQ(col[4], col[0]);
    MorphPixels_UnPrepare(&pos, &col);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(col, nullptr);
    MorphPixels_UnPrepare(&pos, &col);  // twice is harmless

    // No records to cycle through: nothing is allocated and nothing read.
    u32 *p2 = (u32*)&pos, *c2 = (u32*)&col;
    MorphPixels_Prepare(records, 0, &p2, &c2, 5);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(c2, nullptr);
    MorphPixels_Prepare(nullptr, 3, &p2, &c2, 5);
    EXPECT_EQ(p2, nullptr);
}

namespace {

// A 6x4 sprite of bytes 1..24 with key bytes 9 at two places.
std::vector<u8> Sprite()
{
    std::vector<u8> s(24);
    for (int i = 0; i < 24; i++)
        s[i] = (u8)(i + 1);
    s[3] = 9;
    s[20] = 9;
    return s;
}

// Runs one 8-bit sprite routine onto a 10x8 surface and checks it against the placement rule.
template <typename PIX, typename FN>
void CheckSpriteCopy(FN draw, u32 spread)
{
    const std::vector<u8> spr = Sprite();
    struct Case { int x, y, key; };
    const Case cases[] = {
        {0, 0, 0},   {4, 4, 1},    {-3, -2, 0},  {7, 6, 1},  {10, 0, 0},  {0, 8, 0},
        {-6, 0, 0},  {0, -4, 0},   {-5, -3, 1},  {9, 7, 0},  {-100000, 3, 0}, {2147483000, 3, 0},
    };
    for (const Case& c : cases) {
        KOR_Guarded<PIX> dst(10 * 8, (PIX)0xEE);
        draw(dst.data(), 10, 8, c.x, c.y, spr.data(), 6, 4, c.key, (u8)9);
        ASSERT_TRUE(dst.guardsIntact()) << c.x << "," << c.y;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 10; x++) {
                const long long sx = (long long)x - c.x, sy = (long long)y - c.y;
                PIX want = (PIX)0xEE;
                if (sx >= 0 && sx < 6 && sy >= 0 && sy < 4) {
                    const u8 b = spr[sy * 6 + sx];
                    if (!c.key || b != 9)
                        want = (PIX)(b * spread);
                }
                ASSERT_EQ(dst[y * 10 + x], want) << "sprite at " << c.x << "," << c.y << " pixel " << x << "," << y;
            }
    }
    // Larger than the surface on every side: cut on all four.
    std::vector<u8> big(30 * 20);
    for (size_t i = 0; i < big.size(); i++)
        big[i] = (u8)(i * 7 + 1);
    KOR_Guarded<PIX> dst(10 * 8, (PIX)0);
    draw(dst.data(), 10, 8, -5, -6, big.data(), 30, 20, 0, (u8)0);
    ASSERT_TRUE(dst.guardsIntact());
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 10; x++)
            ASSERT_EQ(dst[y * 10 + x], (PIX)(big[(y + 6) * 30 + x + 5] * spread));
}

}  // namespace

TEST(Sprite8, CopiesTheVisiblePartWithItsKey) {
    CheckSpriteCopy<u8>(DrawSprite8, 1);
    CheckSpriteCopy<u8>(Draw940Sprite8, 1);
}

TEST(Sprite8, WideFormStoresTheByteInBothHalves) {
    CheckSpriteCopy<u16>(DrawSpriteW8, 257);
    CheckSpriteCopy<u16>(Draw940SpriteW8, 257);
}

TEST(CurlicueFractal, OneStepDarkensAPixelAndItsFourNeighbours) {
    // Phase 0 and a step of 8192 (one pixel) move the walk one column to the right; the pixel
    // there is ANDed with the mask, its neighbours with the edge mask, indices wrapping around
    // the surface's linear index.
    const int W = 12, H = 9;
    struct Case { int x0, y0, px, py; };
    for (Case c : {Case{3, 4, 4, 4}, Case{11, 8, 0, 0}, Case{-1, 0, 0, 0}, Case{0, -3, 1, 6}}) {
        KOR_Guarded<u16> dst(W * H, 0xFFFF);
        DrawCurlicueFractal(0, dst.data(), W, H, c.x0, c.y0, 0, 8192, 0x00F0, 0x0F0F, 0, 1000);
        ASSERT_TRUE(dst.guardsIntact());
        const int p = c.py * W + c.px, n = W * H;
        for (int i = 0; i < n; i++) {
            u16 want = 0xFFFF;
            if (i == p)
                want = 0x00F0;
            else if (i == (p + 1) % n || i == (p + n - 1) % n || i == (p + n - W) % n || i == (p + W) % n)
                want = 0x0F0F;
            ASSERT_EQ(dst[i], want) << "start " << c.x0 << "," << c.y0 << " element " << i;
        }
    }
}

TEST(CurlicueFractal, LongWalksOnlyDarkenInsideTheSurface) {
    for (int steps : {1, 500, 20000}) {
        KOR_Guarded<u16> dst(64 * 48, 0xAAAA);
        DrawCurlicueFractal(123456, dst.data(), 64, 48, 30, 20, steps, 3000, 0x0000, 0x2222, 77, 900);
        ASSERT_TRUE(dst.guardsIntact()) << steps;
        int changed = 0;
        for (int i = 0; i < 64 * 48; i++) {
            ASSERT_EQ(dst[i] & ~0xAAAA, 0) << "only AND masks";
            changed += dst[i] != 0xAAAA;
        }
        EXPECT_GT(changed, std::min(steps, 30)) << steps;
    }
    // A surface too wide for the 19.13 positions to wrap around is left alone (and the walk
    // does not hang).
    KOR_Guarded<u16> wide(64, 0xFFFF);
    DrawCurlicueFractal(0, wide.data(), 1 << 19, 1, 0, 0, 10, 8192, 0, 0, 0, 1000);
    EXPECT_TRUE(wide.guardsIntact());
    EXPECT_TRUE(wide.allEqual(0xFFFF));
    // No period: the walk still runs.
    KOR_Guarded<u16> dst(16 * 16, 0xFFFF);
    DrawCurlicueFractal(0, dst.data(), 16, 16, 8, 8, 50, 8192, 0, 0xFFFF, 0, 0);
    EXPECT_TRUE(dst.guardsIntact());
}

namespace {

// A scroller font of our own: every u16 says which glyph, row and column it is.
std::vector<u16> Font()
{
    std::vector<u16> f(27 * 1024);
    for (int g = 0; g < 27; g++)
        for (int i = 0; i < 1024; i++)
            f[g * 1024 + i] = (u16)(g << 10 | i);
    return f;
}

struct FontScope {
    std::vector<u16> font = Font();
    FontScope() { g_usFontTable = font.data(); }
    ~FontScope() { g_usFontTable = nullptr; }
};

}  // namespace

TEST(Text16, NothingWithoutAFont) {
    ASSERT_EQ(g_usFontTable, nullptr);
    const s8 text[3] = {1, 2, 3};
    KOR_Guarded<u16> dst(160 * 120, 0x1234);
    DrawText16(dst.data(), 160, 120, text, 3, 0, 0, 256);
    EXPECT_TRUE(dst.guardsIntact());
    EXPECT_TRUE(dst.allEqual(0x1234));
}

TEST(Text16, ZoomedLinesOfGlyphs) {
    FontScope scope;
    const s8 text[6] = {7, 8, 26, 19, 7, 4};
    struct Case { int step, scroll, row, rows, first; };
    // step 256: 32 rows at one font pixel a pixel; step 128: 64 rows twice enlarged; a row
    // offset of 10 (x step) moves the line down 10 screen rows.
    for (Case c : {Case{256, 0, 0, 32, 0}, Case{128, 0, 0, 64, 0}, Case{256, 0, 10, 32, 10}, Case{256, -40, 0, 32, 0},
                   Case{512, 100, 3, 16, 6}}) {
        KOR_Guarded<u16> dst(160 * 120, 0xFFFF);
        DrawText16(dst.data(), 160, 120, text, 6, c.scroll, c.row, c.step);
        ASSERT_TRUE(dst.guardsIntact());
        for (int y = 0; y < 120; y++)
            for (int x = 0; x < 160; x++) {
                u16 want = 0xFFFF;
                const int r = y - c.first;
                const long long u = (long long)c.scroll * 128 + (long long)x * c.step, v = (long long)r * c.step;
                if (r >= 0 && r < c.rows && u >= 0 && (u >> 13) < 6)
                    want = (u16)(text[u >> 13] << 10 | (v >> 8) * 32 | ((u >> 8) & 31));
                ASSERT_EQ(dst[y * 160 + x], want) << "step " << c.step << " scroll " << c.scroll << " at " << x << "," << y;
            }
    }
    // A line that starts below the surface, or above it, draws nothing; so does step 0.
    for (int row : {-1, 120}) {
        KOR_Guarded<u16> dst(160 * 120, 0xFFFF);
        DrawText16(dst.data(), 160, 120, text, 6, 0, row, 256);
        EXPECT_TRUE(dst.allEqual(0xFFFF)) << row;
    }
    KOR_Guarded<u16> dst(160 * 120, 0xFFFF);
    DrawText16(dst.data(), 160, 120, text, 6, 0, 0, 0);
    EXPECT_EQ(dst[0], 0xFFFF);
    // Near the bottom the rows past the surface are cut; glyph indices outside the font are skipped.
    const s8 bad[2] = {-5, 100};
    KOR_Guarded<u16> cut(40 * 20, 0xFFFF);
    DrawText16(cut.data(), 40, 20, bad, 2, 0, 5, 256);
    EXPECT_TRUE(cut.guardsIntact());
    EXPECT_TRUE(cut.allEqual(0xFFFF));
}

TEST(ScrollerString, EncodesLettersAndSpacesOnly) {
    u8 out[16];
    memset(out, 0xEE, sizeof(out));
    ASSERT_EQ(GetScrollerString("Hi there!", out, 16), 8);
    const u8 want[8] = {7, 8, 26, 19, 7, 4, 17, 4};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(out[i], want[i]) << i;
    EXPECT_EQ(out[8], 0xEE);
    // The output bound holds: three indices and no more.
    memset(out, 0xEE, sizeof(out));
    EXPECT_EQ(GetScrollerString("abcdef", out, 3), 3);
    EXPECT_EQ(out[2], 2);
    EXPECT_EQ(out[3], 0xEE);
    EXPECT_EQ(GetScrollerString("", out, 16), 0);
    EXPECT_EQ(GetScrollerString("123?!", out, 16), 0);
    EXPECT_EQ(GetScrollerString("zZ", out, 0), 0);
}

TEST(Mipmap940, SameLevelsAsTheMainCore) {
    // With the main part's arguments the second core's copy builds the same records.
    std::vector<u32> a(0x4000), b(0x4000);
    u32 *la[28], *lb[28];
    Compute_Mipmap(la, a.data(), BALL3D4, 32, 32, 28, 4, 32, 4, 32);
    Compute_Mipmap940(lb, b.data(), BALL3D4, 32, 32, 28, 4, 32, 4, 32);
    EXPECT_EQ(a, b);
    for (int i = 0; i < 28; i++)
        EXPECT_EQ(lb[i] - b.data(), la[i] - a.data()) << i;
    // Sizes 4, 5, ... 30, 32.
    EXPECT_EQ(lb[0][0], 4u);
    EXPECT_EQ(lb[26][0], 30u);
    EXPECT_EQ(lb[27][0], 32u);
    EXPECT_EQ(lb[27][1], 32u);
    // Only fully opaque pixels survive.
    u32 src[4] = {0xFF112233, 0xFE445566, 0x00778899, 0x80AABBCC};
    u32 out[2 + 4];
    u32* lv[1];
    Compute_Mipmap940(lv, out, src, 2, 2, 1, 2, 2, 2, 2);
    EXPECT_EQ(out[2], 0xFF112233u);
    EXPECT_EQ(out[3], 0u);
    EXPECT_EQ(out[4], 0u);
    EXPECT_EQ(out[5], 0u);
    // n <= 0 does nothing.
    KOR_Guarded<u32> none(16, 0x77);
    Compute_Mipmap940(lv, none.data(), src, 2, 2, 0, 2, 2, 2, 2);
    Compute_Mipmap940(lv, none.data(), src, 2, 2, -3, 2, 2, 2, 2);
    EXPECT_TRUE(none.allEqual(0x77));
}

TEST(IIBlob, FieldsOfOneQuadrant) {
    // r = 1: one element, held at the division's limit.
    KOR_Guarded<u16> one(4, 0x1234);
    EXPECT_EQ(PreComputeIIBlob(one.data(), 1), one.data() + 1);
    EXPECT_EQ(one[0], 0xFFFF);
    EXPECT_EQ(one[1], 0x1234);
    for (int r : {0, -4}) {
        KOR_Guarded<u16> z(4, 0x1234);
        EXPECT_EQ(PreComputeIIBlob(z.data(), r), z.data());
        EXPECT_TRUE(z.guardsIntact());
        EXPECT_EQ(z[0], 0x1234);
    }
    // r = 32: r x r elements, zero outside the circle, the held maximum at the centre.
    KOR_Guarded<u16> f(32 * 32, 0x1234);
    EXPECT_EQ(PreComputeIIBlob(f.data(), 32), f.data() + 32 * 32);
    EXPECT_TRUE(f.guardsIntact());
    EXPECT_EQ(f[0], 0xFFFF);
    int inside = 0;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            if (x * x + y * y >= 32 * 32)
                ASSERT_EQ(f[y * 32 + x], 0) << x << "," << y;
            else
                inside += f[y * 32 + x] != 0;
        }
    EXPECT_GT(inside, 700);
}

TEST(IIBlob, AddedMirroredIntoFourQuadrantsWhenWhollyInside) {
    PreComputeIIBlobs();
    std::vector<u16> field(40 * 40);
    PreComputeIIBlob(field.data(), 40);
    const int W = 100, H = 90;
    KOR_Guarded<u16> dst(W * H, 0);
    AddIIBlob(dst.data(), W, H, 50, 45, 40);
    ASSERT_TRUE(dst.guardsIntact());
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++) {
            const u16 v = field[y * 40 + x];
            ASSERT_EQ(dst[(45 + y) * W + 50 + x], v);
            ASSERT_EQ(dst[(44 - y) * W + 49 - x], v);
            ASSERT_EQ(dst[(45 + y) * W + 49 - x], v);
            ASSERT_EQ(dst[(44 - y) * W + 50 + x], v);
        }
    // Two blobs add up (in 16 bits).
    AddIIBlob(dst.data(), W, H, 50, 45, 40);
    EXPECT_EQ(dst[45 * W + 50], (u16)(2 * field[0]));
    // Not wholly inside, or a radius without a field: nothing.
    for (int c : {0, 1}) {
        KOR_Guarded<u16> d(W * H, 0);
        if (c == 0)
            AddIIBlob(d.data(), W, H, 39, 45, 40);
        else
            AddIIBlob(d.data(), W, H, 50, 45, 20);
        EXPECT_TRUE(d.guardsIntact());
        EXPECT_TRUE(d.allEqual(0)) << c;
    }
}

TEST(Surface, FieldValuesPickPaletteEntries) {
    const u16 palette[5] = {100, 101, 102, 103, 104};
    struct Case { s16 v; u16 want; };
    const Case cases[] = {{0, 100}, {1, 100}, {10, 100}, {11, 101}, {13, 103}, {14, 104}, {400, 104},
                          {-1, 100}, {-32768, 104}};  // -32768 - 10 wraps to 32758 in 16 bits
    KOR_Guarded<u16> field(9, 0), dst(9, 0xABCD);
    for (int i = 0; i < 9; i++)
        field[i] = (u16)cases[i].v;
    DrawSurface(dst.data(), 3, 3, palette, 4, field.data());
    ASSERT_TRUE(dst.guardsIntact());
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(dst[i], cases[i].want) << cases[i].v;
    KOR_Guarded<u16> empty(4, 0xABCD);
    DrawSurface(empty.data(), 0, 5, palette, 4, field.data());
    DrawSurface(empty.data(), 2, 2, palette, -3, field.data());  // no entries past palette[0]
    EXPECT_TRUE(empty.guardsIntact());
    EXPECT_EQ(empty[1], 100);
}
