// test_tools.cpp -- the memory tools and colour conversions of the hardware library.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "kor_lowLevel.h"

TEST(ColourConversion, RGBtoYUY2MatchesWorkedValues)
{
    struct Case { int r, g, b; u32 want; };
    for (Case c : {Case{0, 0, 0, 0x80108010}, Case{255, 255, 255, 0x80EB80EB}, Case{255, 0, 0, 0xF0525A52}})
        EXPECT_EQ(KOR_RGBtoYUY2Color(c.r, c.g, c.b), c.want) << c.r << "," << c.g << "," << c.b;
}

TEST(ColourConversion, YUY2toRGBTruncatesWithoutRounding)
{
    struct Case { u32 yuy2; int r, g, b; };
    // White comes back as 254: there is no rounding term.
    for (Case c : {Case{0x80EB80EB, 254, 254, 254}, Case{0x80108010, 0, 0, 0}, Case{0xF0525A52, 255, 0, 0}}) {
        int r = -1, g = -1, b = -1;
        KOR_YUY2toRGBColor(c.yuy2, &r, &g, &b);
        EXPECT_EQ(r, c.r) << std::hex << c.yuy2;
        EXPECT_EQ(g, c.g) << std::hex << c.yuy2;
        EXPECT_EQ(b, c.b) << std::hex << c.yuy2;
    }
}

TEST(ColourConversion, YUY2toRGBClampsEachComponent)
{
    // Y 16, Cr 128, Cb 129: B = (0 + 517) / 256 = 2, G = (0 - 100) / 256 = 0 (truncated, not -1,
    // then clamped), R = 0. Y 17 (C = 298), Cb 125 (d = -3): B = (298 - 1551) / 256 = -4 -> 0,
    // G = (298 + 300) / 256 = 2.
    int r, g, b;
    KOR_YUY2toRGBColor(0x80108110, &r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 2);
    KOR_YUY2toRGBColor(0x80117D11, &r, &g, &b);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 0);
    // Y 20 (C = 1192), Cr 124 (e = -4): R = (1192 - 1636) / 256 = -1.73 -> -1 -> clamped 0;
    // Cb 128: G = (1192 + 832) / 256 = 7.9 -> 7; B = 1192 / 256 = 4.
    KOR_YUY2toRGBColor(0x7C148014, &r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 7);
    EXPECT_EQ(b, 4);
}

TEST(ColourConversion, RGBFormulaFloorsNegativeChroma)
{
    // Cb of pure yellow: (-38*255 - 74*255 + 128) >> 8 = -28432 >> 8 = -112 (floor of -111.06),
    // so Cb = 16; Cr of pure cyan: (-94*255 - 18*255 + 128) >> 8 = -112, Cr = 16.
    EXPECT_EQ((KOR_RGBtoYUY2Color(255, 255, 0) >> 8) & 0xFF, 16u);
    EXPECT_EQ(KOR_RGBtoYUY2Color(0, 255, 255) >> 24, 16u);
    // Blue's Y: (25*255 + 128) >> 8 = 25 (6503 / 256 = 25.4), + 16 = 41.
    EXPECT_EQ(KOR_RGBtoYUY2Color(0, 0, 255) & 0xFF, 41u);
}

TEST(ColourConversion, DualRGB565RoundTrips)
{
    u32 out = 0;
    KOR_YUY2ColortoDual16bitRGB(0x80EB8010, &out);
    EXPECT_EQ(out, 0xFFFF0000u);  // pixel 0 black, pixel 1 white

    // Pixel 0 pure red, pixel 1 pure blue in RGB565: Cb comes from the red pixel alone and Cr
    // from the blue one.
    u32 dual = 0xF800u | 0x001Fu << 16;
    u32 yuy2 = KOR_Dual16bitRGBtoYUY2Color(dual);
    u32 red = KOR_RGBtoYUY2Color(248, 0, 0), blue = KOR_RGBtoYUY2Color(0, 0, 248);
    EXPECT_EQ(yuy2 & 0xFF, red & 0xFF);
    EXPECT_EQ((yuy2 >> 8) & 0xFF, (red >> 8) & 0xFF);
    EXPECT_EQ((yuy2 >> 16) & 0xFF, blue & 0xFF);
    EXPECT_EQ(yuy2 >> 24, blue >> 24);
}

TEST(ColourConversion, YUVAKeepsAlphaAndOSDPaletteIsOpaque)
{
    EXPECT_EQ(KOR_RGBAtoYUVAColor(255, 255, 255, 0x40), 0x408080EBu);
    int r, g, b;
    u32 a = 0;
    KOR_YUVAtoRGBAColor(0x408080EB, &r, &g, &b, &a);
    EXPECT_EQ(a, 0x40u);
    EXPECT_EQ(r, 254);

    u32 white = 0x00FFFFFF, black = 0;
    KOR_SetOSDPaletteUsingRGB(7, &white, 1);
    KOR_SetOSDPaletteUsingRGB(8, &black, 1);
    EXPECT_EQ(g_ulOSDPalette[7], 0xFF8080EBu);
    EXPECT_EQ(g_ulOSDPalette[8], 0xFF808010u);
}

TEST(ColourConversion, OSDPaletteFromRGBStopsAtThePaletteEnd)
{
    std::vector<u32> colours(300, 0x00FFFFFF);
    g_ulOSDPalette[249] = 0x12345678;
    KOR_SetOSDPaletteUsingRGB(250, colours.data(), 300);
    EXPECT_EQ(g_ulOSDPalette[249], 0x12345678u);
    for (int i = 250; i < 256; i++)
        EXPECT_EQ(g_ulOSDPalette[i], 0xFF8080EBu) << i;
}

TEST(MemoryTools, MemcpySameResultAtEveryAlignment)
{
    u8 src[64], dst[64], want[64];
    for (int i = 0; i < 64; i++)
        src[i] = (u8)(i * 7 + 3);
    for (int so = 0; so < 4; so++)
        for (int d = 0; d < 4; d++)
            for (u32 n : {0u, 1u, 3u, 4u, 5u, 17u, 40u}) {
                memset(dst, 0xEE, sizeof dst);
                memset(want, 0xEE, sizeof want);
                memcpy(want + d, src + so, n);
                KOR_MEMCPY(dst + d, src + so, n);
                EXPECT_EQ(memcmp(dst, want, sizeof dst), 0) << "src+" << so << " dst+" << d << " n=" << n;
            }
}

TEST(MemoryTools, MemsetWritesExactlyItsBytes)
{
    alignas(4) u8 buf[32];
    struct Case { int offset; u32 n; };
    for (Case c : {Case{1, 3}, Case{0, 0}, Case{3, 9}, Case{2, 20}, Case{0, 8}}) {
        memset(buf, 0x11, sizeof buf);
        KOR_MEMSET(buf + c.offset, 0xA5, c.n);
        for (int i = 0; i < 32; i++) {
            bool inside = i >= c.offset && i < c.offset + (int)c.n;
            EXPECT_EQ(buf[i], inside ? 0xA5 : 0x11) << "offset " << c.offset << " n " << c.n << " byte " << i;
        }
    }
}

TEST(MemoryTools, FastMemsetWritesWholeWordsOnly)
{
    struct Case { int bytes; int words; };
    for (Case c : {Case{7, 1}, Case{3, 0}, Case{0, 0}, Case{8, 2}, Case{-4, 0}}) {
        u32 buf[4] = {1, 1, 1, 1};
        KOR_FAST_MEMSET(buf, 0xDEADBEEF, c.bytes);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(buf[i], i < c.words ? 0xDEADBEEFu : 1u) << c.bytes << " bytes, word " << i;
    }
}

TEST(MemoryTools, WordTransferCopiesWholeWordsAndNothingBelowOne)
{
    u32 src[4] = {10, 20, 30, 40};
    struct Case { int bytes; int words; };
    for (Case c : {Case{15, 3}, Case{4, 1}, Case{3, 0}, Case{0, 0}}) {
        u32 dst[4] = {0, 0, 0, 0};
        KOR_MEMORY_XFER_32BIT_FUNC(src, dst, c.bytes);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(dst[i], i < c.words ? src[i] : 0u) << c.bytes << " bytes, word " << i;
    }
}

// Bit i of a bit-addressed buffer, counted from the least significant bit of byte 0.
static int Bit(const u8* p, u32 i)
{
    return (p[i / 8] >> (i % 8)) & 1;
}

TEST(MemoryTools, BlockCopyKeepsBitsOutsideTheRow)
{
    // A 22-bit row at bit offset 2: bits 0-1 and 24 onwards stay as they were.
    const u8 src[3] = {0xFF, 0xFF, 0xFF};
    u8 dst[4] = {0, 0, 0, 0};
    KOR_BLKMEMCPY(dst, 2, 64, src, 22, 1);
    for (u32 i = 0; i < 32; i++)
        EXPECT_EQ(Bit(dst, i), i >= 2 && i < 24) << "bit " << i;

    u8 dst2[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    const u8 zero[3] = {0, 0, 0};
    KOR_BLKMEMCPY(dst2, 2, 64, zero, 22, 1);
    for (u32 i = 0; i < 32; i++)
        EXPECT_EQ(Bit(dst2, i), !(i >= 2 && i < 24)) << "bit " << i;
}

TEST(MemoryTools, BlockCopyPlacesEverySourceBit)
{
    // Rows of 13 bits from a patterned source, at odd offsets and strides: every source bit
    // must land at offset + r * stride + s, and nothing else may change.
    const u32 width = 13, rows = 3;
    u8 src[2 * rows];
    for (u32 i = 0; i < sizeof src; i++)
        src[i] = (u8)(0x5A ^ (i * 37));
    for (u32 offset : {0u, 3u, 7u, 9u})
        for (u32 stride : {13u, 16u, 21u}) {
            u8 dst[16];
            memset(dst, 0x99, sizeof dst);
            u8 before[16];
            memcpy(before, dst, sizeof dst);
            KOR_BLKMEMCPY(dst, offset, stride, src, width, rows);
            for (u32 b = 0; b < 128; b++) {
                int want = Bit(before, b);
                for (u32 r = 0; r < rows; r++)
                    if (b >= offset + r * stride && b < offset + r * stride + width)
                        want = Bit(src + 2 * r, b - offset - r * stride);
                EXPECT_EQ(Bit(dst, b), want) << "offset " << offset << " stride " << stride << " bit " << b;
            }
        }
}

TEST(MemoryTools, InterlacedBlockCopySplitsRows)
{
    // Five one-byte rows: rows 0, 2, 4 go to the even destination, 1 and 3 to the odd one.
    const u8 src[5] = {0x01, 0x02, 0x03, 0x04, 0x05};
    u8 even[8], odd[8];
    memset(even, 0xCC, sizeof even);
    memset(odd, 0xCC, sizeof odd);
    KOR_BLKMEMCPY_INTERLACE(even, odd, 8, 16, src, 8, 5);
    const u8 wantEven[8] = {0xCC, 0x01, 0xCC, 0x03, 0xCC, 0x05, 0xCC, 0xCC};
    const u8 wantOdd[8] = {0xCC, 0x02, 0xCC, 0x04, 0xCC, 0xCC, 0xCC, 0xCC};
    EXPECT_EQ(memcmp(even, wantEven, 8), 0);
    EXPECT_EQ(memcmp(odd, wantOdd, 8), 0);
}

TEST(MemoryTools, BlockCopyOfNoRowsChangesNothing)
{
    const u8 src[1] = {0xFF};
    u8 dst[2] = {0, 0};
    KOR_BLKMEMCPY(dst, 0, 8, src, 8, 0);
    KOR_BLKMEMCPY_INTERLACE(dst, dst + 1, 0, 8, src, 8, 0);
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(dst[1], 0);
}
