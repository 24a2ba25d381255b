// The desktop's blitter and rotator over the emulated video memory: the sixteen raster
// operations, 8- and 16-bit pixels, 1-bit sources, the transparent colour, the eight rotation
// modes, and pixels that would fall outside video memory.
#include <gtest/gtest.h>
#include "kor_lowLevel.h"
#include "main940t.h"
#include <random>
#include <vector>

namespace {

// A stray write up to this many bytes behind video memory lands in memory the test owns and can be
// seen by GuardIntact; one further out would not be caught.
const u32 GUARD = 4096;

// Video memory owned by the test, with guard bytes behind its end, put where the library's
// blitter looks for it.
struct Video {
    // The 0xEE filler is the mark for "not written": an untouched byte reads 0xEE and an untouched
    // 16-bit pixel 0xEEEE. Expected results should differ from it, or a pixel that was skipped
    // looks the same as one that was drawn.
    std::vector<u8> bytes = std::vector<u8>(KOR_VIDEO_MEM_SIZE + GUARD, 0xEE);
    // This initializer runs before the constructor body replaces the pointer, so it holds the
    // previous address for the destructor to put back. Two live Video objects must therefore be
    // destroyed in reverse order of creation.
    u8* pSaved = g_GP2X_VIDEO_BASE_PTR;
    Video() { g_GP2X_VIDEO_BASE_PTR = bytes.data(); }
    ~Video() { g_GP2X_VIDEO_BASE_PTR = pSaved; }
    // Takes a byte offset, not a pixel index, and reads low byte first; odd offsets work as well
    // because the bytes are fetched one at a time.
    u16 Get16(u32 a) const { return (u16)(bytes[a] | bytes[a + 1] << 8); }
    void Set16(u32 a, u16 v)
    {
        bytes[a] = (u8)v;
        bytes[a + 1] = (u8)(v >> 8);
    }
    bool GuardIntact() const
    {
        for (u32 i = 0; i < GUARD; i++)
            if (bytes[KOR_VIDEO_MEM_SIZE + i] != 0xEE)
                return false;
        return true;
    }
};

typedef u16 (*OP)(u16, u16);
// The index is the operation number, so the order of the entries must not change.
const OP kOps[16] = {BlitterOp_0, BlitterOp_1, BlitterOp_2, BlitterOp_3, BlitterOp_4, BlitterOp_5,
                     BlitterOp_6, BlitterOp_7, BlitterOp_8, BlitterOp_9, BlitterOp_A, BlitterOp_B,
                     BlitterOp_C, BlitterOp_D, BlitterOp_E, BlitterOp_F};

// The result bit for source bit s and destination bit d is bit (2s + d) of the operation number.
u16 OpByTruthTable(u32 op, u16 S, u16 D)
{
    u16 r = 0;
    for (u32 bit = 0; bit < 16; bit++) {
        u32 s = (S >> bit) & 1, d = (D >> bit) & 1;
        // For operation 6, binary 0110, the pairs (s 0, d 1) and (s 1, d 0) pick bits 1 and 2,
        // both set, while equal bits pick 0 or 3, both clear: that is XOR. Operation 12 has only
        // bits 2 and 3 set, so the result is S.
        r |= (u16)(((op >> (2 * s + d)) & 1) << bit);
    }
    return r;
}

// Byte offsets 1 MB apart, far more than the rectangles drawn between them, so a blit from SRC to
// DST never overwrites its own source.
const u32 SRC = 0x100000, DST = 0x200000;

}  // namespace

TEST(Blitter, RasterOperationsFollowTheirTruthTables) {
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 rng(16);
    for (u32 op = 0; op < 16; op++)
        for (int i = 0; i < 2000; i++) {
            u16 S = (u16)rng(), D = (u16)rng();
            ASSERT_EQ(kOps[op](S, D), OpByTruthTable(op, S, D)) << "operation " << op;
        }
}

TEST(Blitter, EveryOperationOnEveryPixelOfA16BitRectangle) {
    std::mt19937 rng(1);
    for (u32 op = 0; op < 16; op++) {
        Video v;
        // Strides count pixels. Both are wider than the rectangle and differ from each other, so
        // swapping them, or using w in place of one, puts pixels in the wrong place.
        const u32 w = 13, h = 7, srcStride = 20, dstStride = 31;
        std::vector<u16> before(dstStride * h);
        for (u32 i = 0; i < srcStride * h; i++)
            v.Set16(SRC + 2 * i, (u16)rng());
        // The old destination is kept because the blit overwrites it, yet the expected value is
        // computed from it.
        for (u32 i = 0; i < dstStride * h; i++)
            v.Set16(DST + 2 * i, before[i] = (u16)rng());
        EXPECT_EQ(KOR_HwBitBlt(DST, dstStride, w, h, SRC, srcStride, op, 0, 0, 0), KOR_OK);
        for (u32 y = 0; y < h; y++)
            for (u32 x = 0; x < dstStride; x++) {
                u16 D = before[y * dstStride + x];
                // The source can be read after the blit because it is left unchanged. Columns 13
                // to 30 lie between the rectangle and the stride and must keep their old value.
                u16 want = x < w ? OpByTruthTable(op, v.Get16(SRC + 2 * (y * srcStride + x)), D) : D;
                ASSERT_EQ(v.Get16(DST + 2 * (y * dstStride + x)), want)
                    << "operation " << op << " x " << x << " y " << y;
            }
    }
}

TEST(Blitter, WorkedOperations) {
    Video v;
    for (u32 i = 0; i < 64; i++) {
        v.bytes[SRC + i] = (u8)(i * 37 + 1);
        v.bytes[DST + i] = (u8)(i * 11 + 5);
    }
    // 32 pixels of 2 bytes make the 64 bytes compared below.
    std::vector<u8> dst0(v.bytes.begin() + DST, v.bytes.begin() + DST + 64);

    KOR_HwBitBlt(DST, 32, 32, 1, SRC, 32, 10, 0, 0, 0);  // D: nothing changes
    EXPECT_TRUE(std::equal(dst0.begin(), dst0.end(), v.bytes.begin() + DST));
    KOR_HwBitBlt(DST, 32, 32, 1, SRC, 32, 6, 0, 0, 0);   // XOR twice restores
    // Without this check an XOR that did nothing would also pass the restoring test that follows.
    EXPECT_FALSE(std::equal(dst0.begin(), dst0.end(), v.bytes.begin() + DST));
    KOR_HwBitBlt(DST, 32, 32, 1, SRC, 32, 6, 0, 0, 0);
    EXPECT_TRUE(std::equal(dst0.begin(), dst0.end(), v.bytes.begin() + DST));
    KOR_HwBitBlt(DST, 32, 32, 1, SRC, 32, 12, 0, 0, 0);  // S: a copy
    EXPECT_TRUE(std::equal(v.bytes.begin() + SRC, v.bytes.begin() + SRC + 64, v.bytes.begin() + DST));
    KOR_HwBitBlt(DST, 32, 32, 1, SRC, 32, 15, 0, 0, 0);
    for (u32 i = 0; i < 64; i++)
        ASSERT_EQ(v.bytes[DST + i], 0xFF) << i;
    KOR_HwBitBlt(DST, 32, 32, 1, SRC, 32, 0, 0, 0, 0);
    for (u32 i = 0; i < 64; i++)
        ASSERT_EQ(v.bytes[DST + i], 0) << i;
    // The first byte behind the row shows that none of the blits above ran one pixel too far.
    EXPECT_EQ(v.bytes[DST + 64], 0xEE);
}

TEST(Blitter, EightBitPixelsStoreTheLowByteOnly) {
    Video v;
    // The stride is 10 bytes here, one per pixel, and the start is an odd offset, so row y covers
    // bytes 1 to 5 of its ten. Operation 15 yields 0xFFFF, and a 16-bit store would spill into
    // byte 6.
    KOR_HwBitBlt(DST + 1, 10, 5, 2, SRC, 10, BLIT_8BIT | 15, 0, 0, 0);
    for (u32 y = 0; y < 2; y++) {
        EXPECT_EQ(v.bytes[DST + y * 10], 0xEE) << y;
        for (u32 x = 1; x <= 5; x++)
            EXPECT_EQ(v.bytes[DST + y * 10 + x], 0xFF) << x << " " << y;
        EXPECT_EQ(v.bytes[DST + y * 10 + 6], 0xEE) << y;
    }
}

TEST(Blitter, ClearsThePresentationsRgbArea) {
    Video v;
    // Source and destination are the same area, which is harmless because operation 0 gives 0
    // whatever both hold. The size is 720 x 576 x 2 = 829440 bytes.
    KOR_HwBitBlt(0, 720, 720, 576, 0, 720, 0, 0, 0, 0);
    for (u32 i = 0; i < 720 * 576 * 2; i++)
        ASSERT_EQ(v.bytes[i], 0) << i;
    EXPECT_EQ(v.bytes[720 * 576 * 2], 0xEE);
}

TEST(Blitter, TransparentColourKeepsTheDestination) {
    // All four carry operation 12 in the low byte. Above it they set bit 10 alone, bit 11 alone,
    // bit 15 alone, and bits 10 to 15 together; each is expected to turn transparency on.
    for (u32 flags : {0x40Cu, 0x80Cu, 0x800Cu, 0xFC0Cu}) {
        Video v;
        // 0xBEEE misses the transparent colour by one bit, and 0 shows that a zero pixel is not
        // transparent by itself.
        const u16 src[6] = {0x1234, 0xBEEF, 0x0001, 0xBEEF, 0xBEEE, 0};
        for (u32 i = 0; i < 6; i++) {
            v.Set16(SRC + 2 * i, src[i]);
            v.Set16(DST + 2 * i, (u16)(0x7000 + i));
        }
        KOR_HwBitBlt(DST, 6, 6, 1, SRC, 6, flags, 0xBEEF, 0, 0);
        for (u32 i = 0; i < 6; i++)
            EXPECT_EQ(v.Get16(DST + 2 * i), src[i] == 0xBEEF ? 0x7000 + i : src[i])
                << "flags " << std::hex << flags << " pixel " << i;
    }
    // The transparent colour is compared with the source, zero-extended: an 8-bit source never
    // equals a colour above 255.
    Video v;
    v.bytes[SRC] = 0x42;
    v.bytes[DST] = 0x11;
    // The low byte of 0x142 equals the source byte, but the comparison is 0x0042 against 0x0142,
    // so the pixel is drawn.
    KOR_HwBitBlt(DST, 1, 1, 1, SRC, 1, 0x40C | BLIT_8BIT, 0x142, 0, 0);
    EXPECT_EQ(v.bytes[DST], 0x42);
    // The blit above replaced this byte, so it is set again before the matching case, which must
    // leave it alone.
    v.bytes[DST] = 0x11;
    KOR_HwBitBlt(DST, 1, 1, 1, SRC, 1, 0x40C | BLIT_8BIT, 0x42, 0, 0);
    EXPECT_EQ(v.bytes[DST], 0x11);
}

TEST(Blitter, OneBitSourceExpandsToTwoColours) {
    {
        Video v;
        v.bytes[SRC] = 0xA5;
        // The last two arguments are the colours for 0 bits and 1 bits. 0xA5 is 1010 0101, giving
        // 7 2 7 2 2 7 2 7.
        KOR_HwBitBlt(DST, 8, 8, 1, SRC, 8, BLIT_1BIT_SOURCE | BLIT_8BIT | 12, 0, 2, 7);
        const u8 want[8] = {7, 2, 7, 2, 2, 7, 2, 7};
        for (u32 i = 0; i < 8; i++)
            EXPECT_EQ(v.bytes[DST + i], want[i]) << i;
        EXPECT_EQ(v.bytes[DST + 8], 0xEE);
    }
    {
        Video v;
        v.bytes[SRC] = 0xA5;
        KOR_HwBitBlt(DST, 8, 8, 1, SRC, 8, BLIT_1BIT_SOURCE | 12, 0, 0, 0xFFFF);
        const u16 want[8] = {0xFFFF, 0, 0xFFFF, 0, 0, 0xFFFF, 0, 0xFFFF};
        for (u32 i = 0; i < 8; i++)
            EXPECT_EQ(v.Get16(DST + 2 * i), want[i]) << i;
    }
    {
        // 8-bit pixels take the low byte of the selected colour.
        Video v;
        // Only the top bit is set, so this shows that the first pixel comes from the most
        // significant bit; 0xA5 reads the same in both directions.
        v.bytes[SRC] = 0x80;
        KOR_HwBitBlt(DST, 2, 2, 1, SRC, 2, BLIT_1BIT_SOURCE | BLIT_8BIT | 12, 0, 0x1234, 0xABCD);
        EXPECT_EQ(v.bytes[DST], 0xCD);
        EXPECT_EQ(v.bytes[DST + 1], 0x34);
    }
}

TEST(Blitter, OneBitRowsOfTwentyPixels) {
    Video v;
    // Row 0: bytes 0..2, the last one's first four bits; row 1 starts at byte floor(20 / 8) = 2,
    // on that byte's most significant bit.
    const u8 bits[5] = {0xF0, 0x0F, 0x9C, 0x3C, 0xFF};
    for (u32 i = 0; i < 5; i++)
        v.bytes[SRC + i] = bits[i];
    KOR_HwBitBlt(DST, 24, 20, 2, SRC, 20, BLIT_1BIT_SOURCE | BLIT_8BIT | 12, 0, 0, 1);
    for (u32 y = 0; y < 2; y++)
        for (u32 x = 0; x < 24; x++) {
            // Byte 2 serves both rows: 0x9C is 1001 1100, row 0 takes 1001 for pixels 16 to 19,
            // and row 1 starts again at the top bit with 1001 1100.
            u32 byte = (y * 20) / 8 + x / 8;
            u8 want = x < 20 ? (bits[byte] >> (7 - x % 8)) & 1 : 0xEE;
            EXPECT_EQ(v.bytes[DST + y * 24 + x], want) << "x " << x << " y " << y;
        }
}

TEST(Blitter, OneBitSourceWithTransparentColour0DrawsOnlyTheOnes) {
    Video v;
    v.bytes[SRC] = 0xA5;
    for (u32 i = 0; i < 8; i++)
        v.Set16(DST + 2 * i, 0x1111);
    // Transparency is tested on the expanded colour, not on the bit: 0 bits become 0x0042, which
    // equals the transparent colour, so those pixels keep 0x1111.
    KOR_HwBitBlt(DST, 8, 8, 1, SRC, 8, BLIT_1BIT_SOURCE | 0x40C, 0x0042, 0x0042, 0x7777);
    for (u32 i = 0; i < 8; i++)
        EXPECT_EQ(v.Get16(DST + 2 * i), ((0xA5 >> (7 - i)) & 1) ? 0x7777 : 0x1111) << i;
}

TEST(Blitter, NothingForAnEmptyRectangleOrAnOperationAbove15) {
    // An operation number is read from the whole low byte, so 16 and 0xFF count as above 15, and
    // 0x4FF shows that the transparency bit does not change that.
    struct Case { u16 w, h; u32 flags; };
    for (Case c : {Case{0, 10, 15}, Case{10, 0, 15}, Case{10, 10, 16}, Case{10, 10, 0xFF},
                   Case{10, 10, 0x4FF}}) {
        Video v;
        KOR_HwBitBlt(DST, 10, c.w, c.h, SRC, 10, c.flags, 0, 0, 0);
        // The 10 x 10 rectangle would cover 200 bytes; twice that is checked.
        for (u32 i = 0; i < 400; i++)
            ASSERT_EQ(v.bytes[DST + i], 0xEE) << c.w << "x" << c.h << " flags " << c.flags;
    }
}

TEST(Blitter, PixelsOutsideVideoMemoryAreLeftOut) {
    {
        // Destination rows that run past the end: the pixels inside are written, nothing behind.
        Video v;
        // The start is 651 bytes before the end: three full rows of 200 bytes, then 51 bytes
        // holding 25 whole pixels and half of another. The remaining six rows lie wholly outside.
        u32 dst = KOR_VIDEO_MEM_SIZE - 2 * 100 * 3 - 51;
        KOR_HwBitBlt(dst, 100, 100, 10, SRC, 100, 15, 0, 0, 0);
        for (u32 a = dst; a + 1 < KOR_VIDEO_MEM_SIZE; a++)
            ASSERT_EQ(v.bytes[a], 0xFF) << a;
        // The last byte would be half a pixel: left alone.
        EXPECT_EQ(v.bytes[KOR_VIDEO_MEM_SIZE - 1], 0xEE);
        EXPECT_TRUE(v.GuardIntact());
    }
    {
        // A source past the end: those pixels are not combined.
        Video v;
        // Eight bytes hold source pixels 0 to 3; pixels 4 to 7 lie past the end.
        u32 src = KOR_VIDEO_MEM_SIZE - 8;
        KOR_HwBitBlt(DST, 8, 8, 1, src, 8, 12, 0, 0, 0);
        for (u32 i = 0; i < 4; i++)
            EXPECT_EQ(v.Get16(DST + 2 * i), 0xEEEE) << i;
        for (u32 i = 4; i < 8; i++)
            EXPECT_EQ(v.Get16(DST + 2 * i), 0xEEEE) << i;
        // The copy above moved filler onto filler, so a distinct value and operation 3, which is
        // NOT S, now prove that the inside pixels are combined: 0x1234 becomes 0xEDCB.
        v.Set16(src, 0x1234);
        KOR_HwBitBlt(DST, 8, 8, 1, src, 8, 3, 0, 0, 0);
        EXPECT_EQ(v.Get16(DST), 0xEDCB);
        for (u32 i = 4; i < 8; i++)
            EXPECT_EQ(v.Get16(DST + 2 * i), 0xEEEE) << i;
    }
    {
        // Offsets and strides whose products leave 32 bits do not wrap back into memory.
        Video v;
        KOR_HwBitBlt(0xFFFFFFF0u, 0x80000000u, 4, 4, SRC, 4, 15, 0, 0, 0);
        // Two bytes times stride 0x80000000 is 2^32, which a 32-bit product would turn into 0 and
        // so put row 1 back on row 0. Only row 0's four pixels, 8 bytes, are inside.
        KOR_HwBitBlt(0, 0x80000000u, 4, 3, SRC, 4, 15, 0, 0, 0);
        for (u32 i = 0; i < 8; i++)
            EXPECT_EQ(v.bytes[i], 0xFF) << i;  // row 0 only
        for (u32 i = 8; i < 64; i++)
            ASSERT_EQ(v.bytes[i], 0xEE) << i;
        KOR_HwBitBltRotate(0xFFFFFFF0u, 0x80000000u, 4, 4, SRC, 4, 6);
        EXPECT_TRUE(v.GuardIntact());
    }
    {
        Video v;
        // Five bytes hold one whole 3-byte pixel, and the next one would straddle the end, so the
        // guard must stay intact.
        u32 dst = KOR_VIDEO_MEM_SIZE - 5;
        KOR_HwBitBltRotate(dst, 2, 2, 3, SRC, 2, 9);  // 3 bytes per pixel, a quarter turn
        EXPECT_TRUE(v.GuardIntact());
    }
}

TEST(Blitter, SemiFixDoesWhatTheBlitDoes) {
    std::mt19937 rng(5);
    for (u32 flags : {0x0u, 0x6u, BLIT_8BIT | 9, BLIT_1BIT_SOURCE | 0x40Cu, 0x40Eu}) {
        Video a;
        // Source and destination start out equal, which lets the check below tell whether the blit
        // did anything.
        for (u32 i = 0; i < 8192; i++)
            a.bytes[SRC + i] = a.bytes[DST + i] = (u8)rng();
        // The copy must be taken before the first blit, so that both functions start from the same
        // memory.
        std::vector<u8> b = a.bytes;
        KOR_HwBitBlt(DST, 40, 33, 17, SRC, 44, flags, 0x55, 0x1234, 0x55);
        g_GP2X_VIDEO_BASE_PTR = b.data();
        KOR_HwBitBltSemiFix(DST, 40, 33, 17, SRC, 44, flags, 0x55, 0x1234, 0x55);
        // Points back at a's memory before b is freed at the end of the loop body.
        g_GP2X_VIDEO_BASE_PTR = a.bytes.data();
        // The source is untouched, so equality here would mean the destination still holds its
        // starting bytes and the comparison of the two functions proves nothing.
        EXPECT_FALSE(std::equal(a.bytes.begin() + DST, a.bytes.begin() + DST + 4096, a.bytes.begin() + SRC));
        EXPECT_TRUE(std::equal(a.bytes.begin() + DST, a.bytes.begin() + DST + 4096, b.begin() + DST))
            << "flags " << flags;
    }
}

// ---------------------------------------------------------------------------------------------
// Rotator

namespace {

// A picture of n-byte pixels, each a vector of its bytes.
typedef std::vector<std::vector<std::vector<u8>>> Picture;  // [row][column][byte]

// Needs at least one row, since the width is read from p[0]. Rows abc / def become da / eb / fc: d
// at row 1, column 0 goes to row 0, column 2 - 1 - 1 = 0.
Picture QuarterTurnClockwise(const Picture& p)
{
    size_t h = p.size(), w = p[0].size();
    Picture r(w, std::vector<std::vector<u8>>(h));
    for (size_t y = 0; y < h; y++)
        for (size_t x = 0; x < w; x++)
            r[x][h - 1 - y] = p[y][x];  // the left column, read upwards, becomes the top row
    return r;
}

}  // namespace

TEST(Rotator, WorkedThreeByTwo) {
    // Rows a b c / d e f, 2 bytes per pixel.
    struct Case { u32 mode; u32 rows, cols; const char* want; };
    for (Case c : {Case{4, 2, 3, "abcdef"}, Case{5, 3, 2, "daebfc"}, Case{6, 2, 3, "fedcba"},
                   Case{7, 3, 2, "cfbead"}}) {
        Video v;
        const char* src = "abcdef";
        // The high byte is 1 in every pixel, so a rotation that moved single bytes or swapped them
        // would show.
        for (u32 i = 0; i < 6; i++)
            v.Set16(SRC + 2 * (i / 3 * 8 + i % 3), (u16)(src[i] | 0x100));  // source stride 8
        KOR_HwBitBltRotate(DST, 5, 3, 2, SRC, 8, c.mode);  // destination stride 5
        std::string got;
        for (u32 r = 0; r < c.rows; r++) {
            for (u32 k = 0; k < c.cols; k++) {
                u16 px = v.Get16(DST + 2 * (r * 5 + k));
                EXPECT_EQ(px >> 8, 1) << "mode " << c.mode;
                got += (char)(px & 0xFF);
            }
            // The pixel behind each turned row must stay filler, whether the row is 3 or 2 pixels
            // long.
            EXPECT_EQ(v.Get16(DST + 2 * (r * 5 + c.cols)), 0xEEEE) << "mode " << c.mode;
        }
        EXPECT_EQ(got, c.want) << "mode " << c.mode;
    }
}

TEST(Rotator, EveryModeAgainstQuarterTurns) {
    std::mt19937 rng(8);
    for (u32 mode = 0; mode < 12; mode++) {
        Video v;
        const u32 n = mode < 4 ? 1 : mode < 8 ? 2 : 3;
        // Both strides exceed w as well as h, so a turned row of either length fits and leaves a
        // gap to check.
        const u32 w = 7, h = 4, srcStride = 9, dstStride = 11;
        Picture pic(h, std::vector<std::vector<u8>>(w));
        for (u32 y = 0; y < h; y++)
            for (u32 x = 0; x < w; x++)
                for (u32 i = 0; i < n; i++) {
                    u8 b = (u8)rng();
                    pic[y][x].push_back(b);
                    v.bytes[SRC + (y * srcStride + x) * n + i] = b;
                }
        KOR_HwBitBltRotate(DST, dstStride, w, h, SRC, srcStride, mode);
        // The low two bits of the mode count clockwise quarter turns and the rest choose the pixel
        // size: mode 7 is 2 bytes and three turns.
        for (u32 t = 0; t < (mode & 3); t++)
            pic = QuarterTurnClockwise(pic);
        for (u32 r = 0; r < pic.size(); r++)
            for (u32 k = 0; k < dstStride; k++)
                for (u32 i = 0; i < n; i++) {
                    // The bytes inside a pixel keep their order while the pixels move.
                    u8 want = k < pic[r].size() ? pic[r][k][i] : 0xEE;
                    ASSERT_EQ(v.bytes[DST + (r * dstStride + k) * n + i], want)
                        << "mode " << mode << " row " << r << " pixel " << k << " byte " << i;
                }
        EXPECT_EQ(v.bytes[DST + pic.size() * dstStride * n], 0xEE) << "mode " << mode;
    }
}
