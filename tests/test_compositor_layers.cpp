// test_compositor_layers.cpp -- the compositor's OSD and SPU layers: areas, pixel streams and
// run-length codes, fields, keys and alphas, SPU codes, change lists and the highlight, and the
// bounds that keep a bad structure from hanging the frame or reading outside video memory.
// Composed in the real window and read back through the frame dump.
#include "window_util.h"

static auto* s_pEnv = ::testing::AddGlobalTestEnvironment(new KOR_TestLibraryEnv);

static const KOR_TEST_BGR BLACK = {0, 0, 0};
static const u32 OSD_AT = 0x100000;   // first area header
static const u32 SPU_AT = 0x200000;   // base command, highlight and change list
static const u32 SPU_EVEN = 0x210000, SPU_ODD = 0x220000;

class Layers : public KOR_TestWindowFixture {
protected:
    void SetUp() override
    {
        KOR_TestWindowFixture::SetUp();
        Plain(0);
    }
    // The plain state in a mode, with the RGB layer hidden and the layers' palettes numbered:
    // OSD index i is grey Y 20 + i, SPU index k grey Y 40 + 40k, both opaque.
    void Plain(u32 ulMode)
    {
        KOR_TestPlainDisplay(ulMode, 16);
        KOR_SetRGBRegionOperation(5, 1, 0, 0, 0, 0, 0, 0, 0);
        u32 osd[256];
        for (u32 i = 0; i < 256; i++)
            osd[i] = (20 + i % 200) | 0x80u << 8 | 0x80u << 16 | 0xF0u << 24;
        KOR_SetOSDPalette(0, osd, 256);
        for (u16 k = 0; k < 16; k++)
            KOR_SetSPUColor(k, (40u + 40u * (k % 5)) | 0x80u << 8 | 0x80u << 24);
    }
    static KOR_TEST_BGR Osd(int i) { return KOR_TestGrey(20 + i); }
    static KOR_TEST_BGR Spu(int k) { return KOR_TestGrey(40 + 40 * k); }
    static void Bytes(u32 off, std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            KOR_TestPut8(off++, (u32)b);
    }
    // A flat grey YUV plane under the left half of the LCD screen.
    static void GreyPlane(u32 Y)
    {
        for (u32 i = 0; i < 4; i++)
            KOR_TestPut32(0x300000 + 4 * i, Y | 0x80u << 8 | Y << 16 | 0x80u << 24);
        KOR_SetYUVVideoPlane(1, 1, 0, 0, 159, 240, 240, 4, 0x300000, 0, 0, 0, 0, 0);
        KOR_SetYUVVideoPlaneScaler(1, 1, 0, 0);
    }
};

// Palette indexes packed bits at a time, the first pixel in the lowest bits of a byte.
static void PackIndexes(u32 off, const std::vector<int>& v, int nBits)
{
    u32 bit = 0;
    for (int x : v) {
        g_GP2X_VIDEO_BASE_PTR[off + bit / 8] |= (u8)(x << (bit % 8));
        bit += (u32)nBits;
    }
}

TEST_F(Layers, OSDPixelStreamsRunOnAcrossRowEnds)
{
    struct Case {
        int nBits;
        std::vector<int> row0, row1;
    };
    // 10 pixels a row: 5 bytes at 4 bits, 2.5 at 2 bits (the third byte is shared by two rows).
    for (const Case& c : {
             Case{4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
             Case{2, {1, 2, 3, 0, 1, 2, 3, 0, 1, 2}, {3, 3, 2, 2, 1, 1, 0, 0, 3, 0}},
             Case{8, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
         }) {
        Plain(0);
        KOR_WriteOSDHeader(OSD_AT, 0x800000, 5, 3, 14, 5, (u16)c.nBits, 0, 0, 0, 0, 0);
        std::vector<int> all = c.row0;
        all.insert(all.end(), c.row1.begin(), c.row1.end());
        PackIndexes(OSD_AT + 12, all, c.nBits);
        KOR_SetOSDPlane(1, OSD_AT, 0);
        KOR_TEST_BMP b = Frame();
        for (int i = 0; i < 10; i++) {
            EXPECT_EQ(KOR_TestPixel(b, 5 + i, 3), Osd(c.row0[i])) << c.nBits << " bits, row 0 pixel " << i;
            EXPECT_EQ(KOR_TestPixel(b, 5 + i, 4), Osd(c.row1[i])) << c.nBits << " bits, row 1 pixel " << i;
        }
        EXPECT_EQ(KOR_TestPixel(b, 4, 3), BLACK);
        EXPECT_EQ(KOR_TestPixel(b, 15, 3), BLACK);
        EXPECT_EQ(KOR_TestPixel(b, 5, 5), BLACK);
    }
}

TEST_F(Layers, OSDRunLengthCodes)
{
    // 0xC5 0x07: five pixels of 7; 0x45: one pixel of 0x45; 0xC0 0x03: 3 to the end of the area.
    KOR_WriteOSDHeader(OSD_AT, 0x800000, 0, 0, 9, 2, 8, 1, 0, 0, 0, 0);
    Bytes(OSD_AT + 12, {0xC5, 0x07, 0x45, 0xC0, 0x03});
    // A run of 8 in a 5-pixel area carries on into the next row.
    KOR_WriteOSDHeader(OSD_AT + 0x100, 0x800000, 20, 0, 24, 2, 8, 1, 0, 0, 0, 0);
    Bytes(OSD_AT + 0x10C, {0xC8, 0x09, 0x01, 0x02});
    KOR_WriteOSDHeader(OSD_AT, OSD_AT + 0x100, 0, 0, 9, 2, 8, 1, 0, 0, 0, 0);
    KOR_SetOSDPlane(1, OSD_AT, 0);
    KOR_TEST_BMP b = Frame();
    const int row0[10] = {7, 7, 7, 7, 7, 0x45, 3, 3, 3, 3};
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(KOR_TestPixel(b, i, 0), Osd(row0[i])) << "pixel " << i;
        EXPECT_EQ(KOR_TestPixel(b, i, 1), Osd(3)) << "row 1 pixel " << i;
    }
    const int carried[2][5] = {{9, 9, 9, 9, 9}, {9, 9, 9, 1, 2}};
    for (int r = 0; r < 2; r++)
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(KOR_TestPixel(b, 20 + i, r), Osd(carried[r][i])) << "carried row " << r << " pixel " << i;
}

TEST_F(Layers, OSDKeyWorksOnlyWithTheAreaAlpha)
{
    struct Case {
        u32 bKey, bAlpha;
        bool bSkipped;
    };
    for (Case c : {Case{1, 0, false}, Case{1, 1, true}, Case{0, 1, false}}) {
        Plain(0);
        GreyPlane(235);
        KOR_WriteOSDHeader(OSD_AT, 0x800000, 10, 10, 11, 11, 4, 0, c.bAlpha, c.bKey, 15, 0);
        Bytes(OSD_AT + 12, {0x10});  // indexes 0 and 1
        KOR_SetOSDPlane(1, OSD_AT, 0);
        KOR_TEST_BMP b = Frame();
        EXPECT_EQ(KOR_TestPixel(b, 10, 10), c.bSkipped ? KOR_TestGrey(235) : Osd(0)) << c.bKey << c.bAlpha;
        EXPECT_EQ(KOR_TestPixel(b, 11, 10), Osd(1)) << c.bKey << c.bAlpha;
    }
}

TEST_F(Layers, OSDAlphaBlendsOverWrittenPixelsOnly)
{
    GreyPlane(16);
    u32 entry = 235u | 0x80u << 8 | 0x80u << 16 | 0x8Fu << 24;  // alpha nibble 8; bits 24..27 ignored
    KOR_SetOSDPalette(1, &entry, 1);
    // Area alpha 8 from the header at left, the palette's alpha 8 at right of the plane's edge.
    KOR_WriteOSDHeader(OSD_AT, OSD_AT + 0x40, 150, 0, 169, 1, 8, 1, 1, 0, 8, 0);
    Bytes(OSD_AT + 12, {0xC0, 0x02});
    entry = 235u | 0x80u << 8 | 0x80u << 16 | 0xF0u << 24;
    KOR_SetOSDPalette(2, &entry, 1);
    KOR_WriteOSDHeader(OSD_AT + 0x40, 0x800000, 150, 1, 169, 2, 8, 1, 0, 0, 0, 0);
    Bytes(OSD_AT + 0x4C, {0xC0, 0x01});
    KOR_SetOSDPlane(1, OSD_AT, 0);
    KOR_TEST_BMP b = Frame();
    // (8 x 235 + 7 x 16) / 15 = 132 over the plane; opaque where nothing was below.
    EXPECT_EQ(KOR_TestPixel(b, 150, 0), KOR_TestGrey(132));
    EXPECT_EQ(KOR_TestPixel(b, 160, 0), KOR_TestGrey(235));
    EXPECT_EQ(KOR_TestPixel(b, 150, 1), KOR_TestGrey(132));
    EXPECT_EQ(KOR_TestPixel(b, 160, 1), KOR_TestGrey(235));
}

TEST_F(Layers, OSDFieldsOnTVAndTheLCDsOneField)
{
    for (u32 mode : {12u, 0u}) {
        Plain(mode);
        KOR_WriteOSDHeader(OSD_AT, 0x800000, 0, 10, 3, 20, 8, 1, 0, 0, 0, 0);
        Bytes(OSD_AT + 12, {0xC0, 0x01});
        KOR_WriteOSDHeader(OSD_AT + 0x40, 0x800000, 0, 10, 3, 20, 8, 1, 0, 0, 0, 0);
        Bytes(OSD_AT + 0x4C, {0xC0, 0x02});
        KOR_SetOSDPlane(1, OSD_AT, OSD_AT + 0x40);
        KOR_TEST_BMP b = Frame();
        if (mode == 12) {
            // Lines 10..19 of the even list are rows 20, 22, ..., 38; the odd list fills 21..39.
            EXPECT_EQ(KOR_TestPixel(b, 0, 19), BLACK);
            for (int r = 20; r < 40; r++)
                EXPECT_EQ(KOR_TestPixel(b, 0, r), Osd(r & 1 ? 2 : 1)) << "TV row " << r;
            EXPECT_EQ(KOR_TestPixel(b, 0, 40), BLACK);
        } else {
            EXPECT_EQ(KOR_TestPixel(b, 0, 9), BLACK);
            for (int r = 10; r < 20; r++)
                EXPECT_EQ(KOR_TestPixel(b, 0, r), Osd(1)) << "LCD row " << r;
            EXPECT_EQ(KOR_TestPixel(b, 0, 20), BLACK);
        }
    }
}

TEST_F(Layers, OSDListEndsAtItsLastArea)
{
    // A -> B -> C with B marked last: C is not drawn.
    const u32 A = OSD_AT, B = OSD_AT + 0x40, C = OSD_AT + 0x80;
    KOR_WriteOSDHeader(A, B, 0, 0, 0, 1, 8, 1, 0, 0, 0, 0);
    Bytes(A + 12, {0xC0, 0x01});
    KOR_WriteOSDHeader(B, C, 1, 0, 1, 1, 8, 1, 0, 0, 0, 0);
    Bytes(B + 12, {0xC0, 0x02});
    g_GP2X_VIDEO_BASE_PTR[B + 7] |= 0x80;  // last, though it links on
    KOR_WriteOSDHeader(C, 0x800000, 2, 0, 2, 1, 8, 1, 0, 0, 0, 0);
    Bytes(C + 12, {0xC0, 0x03});
    KOR_SetOSDPlane(1, A, 0);
    KOR_TEST_BMP b = Frame();
    EXPECT_EQ(KOR_TestPixel(b, 0, 0), Osd(1));
    EXPECT_EQ(KOR_TestPixel(b, 1, 0), Osd(2));
    EXPECT_EQ(KOR_TestPixel(b, 2, 0), BLACK);
}

TEST_F(Layers, OSDListThatLoopsOrLeavesVideoMemoryEndsTheLayer)
{
    // An area that links to itself without the last bit, and one whose link leads past the end
    // of video memory: the frame is composed all the same.
    KOR_WriteOSDHeader(OSD_AT, OSD_AT, 0, 0, 0, 1, 8, 1, 0, 0, 0, 0);
    Bytes(OSD_AT + 12, {0xC0, 0x01});
    KOR_WriteOSDHeader(OSD_AT + 0x40, 0x7FFFFC, 1, 0, 1, 1, 8, 1, 0, 0, 0, 0);
    Bytes(OSD_AT + 0x4C, {0xC0, 0x02});
    // An area at the very end of video memory whose pixel data would run off it.
    KOR_WriteOSDHeader(0x7FFFF0, 0x800000, 0, 5, 2000, 1000, 8, 0, 0, 0, 0, 0);
    KOR_SetOSDPlane(1, OSD_AT, 0x7FFFF0);
    KOR_TEST_BMP b = Frame();
    EXPECT_EQ(KOR_TestPixel(b, 0, 0), Osd(1));
    KOR_SetOSDPlane(1, OSD_AT + 0x40, 0);
    b = Frame();
    EXPECT_EQ(KOR_TestPixel(b, 1, 0), Osd(2));
    Plain(12);
    KOR_WriteOSDHeader(0x7FFFF0, 0x800000, 0, 5, 2000, 1000, 8, 0, 0, 0, 0, 0);
    memset(g_GP2X_VIDEO_BASE_PTR + 0x7FFFFC, 4, 4);
    KOR_SetOSDPlane(1, 0x7FFFF0, 0x7FFFF0);
    b = Frame();
    EXPECT_EQ(KOR_TestPixel(b, 3, 10), Osd(4));
    EXPECT_EQ(KOR_TestPixel(b, 4, 10), BLACK);
}

TEST_F(Layers, ClippedOSDPixelsAreStillDecoded)
{
    // Columns 315..324 of which five are off the screen: the second row still starts in step.
    std::vector<int> v;
    for (int i = 0; i < 20; i++)
        v.push_back(i);
    KOR_WriteOSDHeader(OSD_AT, 0x800000, 315, 0, 324, 2, 4, 0, 0, 0, 0, 0);
    PackIndexes(OSD_AT + 12, v, 4);
    KOR_SetOSDPlane(1, OSD_AT, 0);
    KOR_TEST_BMP b = Frame();
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(KOR_TestPixel(b, 315 + i, 0), Osd(i)) << i;
        EXPECT_EQ(KOR_TestPixel(b, 315 + i, 1), Osd(10 + i)) << i;
    }
}

// SPU lines of one code each that runs to the end of the line (a 16-bit code with run 0).
static void SpuLines(u32 off, std::initializer_list<int> codes)
{
    for (int c : codes) {
        KOR_TestPut8(off++, 0);
        KOR_TestPut8(off++, (u32)c);
    }
}

TEST_F(Layers, SPUCodesOfEveryLength)
{
    // 0x5: one pixel of code 1; 0x1 0x3: four of code 3; 0x0 0x7 0x2: 28 of code 2; four zero
    // nibbles: code 0 to the end of the line, here at contrast 8 over the odd stream's code 3.
    Bytes(SPU_EVEN, {0x51, 0x30, 0x72, 0x00, 0x00});
    SpuLines(SPU_ODD, {3});
    KOR_WriteSPUBaseCmd(SPU_AT, 0, 0, 0x3210, 0xFFF8, 0, 2, SPU_EVEN, SPU_ODD);
    KOR_SetSPUPlane(1, 0, 0, SPU_AT, 0);
    KOR_TEST_BMP b = Frame();
    struct Case {
        int x;
        KOR_TEST_BGR want;
    };
    for (Case c : {Case{0, Spu(1)}, Case{1, Spu(3)}, Case{4, Spu(3)}, Case{5, Spu(2)}, Case{32, Spu(2)},
                   Case{33, KOR_TestGrey((8 * 40 + 7 * 160) / 15)}, Case{319, KOR_TestGrey((8 * 40 + 7 * 160) / 15)}})
        EXPECT_EQ(KOR_TestPixel(b, c.x, 0), c.want) << "column " << c.x;
    // yEnd 2 is output row 1 on the LCD, exclusive.
    EXPECT_EQ(KOR_TestPixel(b, 0, 1), BLACK);
}

TEST_F(Layers, SPUFrameLinesOnTheLCDAndOnTV)
{
    for (u32 mode : {0u, 12u}) {
        Plain(mode);
        for (u32 i = 0; i < 240; i++) {
            SpuLines(SPU_EVEN + 2 * i, {2});
            SpuLines(SPU_ODD + 2 * i, {1});
        }
        KOR_WriteSPUBaseCmd(SPU_AT, 0, 0, 0x3210, 0xFFFF, 0, 480, SPU_EVEN, SPU_ODD);
        KOR_SetSPUPlane(1, 0, 0, SPU_AT, 0);
        KOR_TEST_BMP b = Frame();
        if (mode == 0) {
            // Rows 0..239, the even lines drawn over the odd ones on the same rows.
            EXPECT_EQ(KOR_TestPixel(b, 319, 0), Spu(2));
            EXPECT_EQ(KOR_TestPixel(b, 0, 239), Spu(2));
        } else {
            EXPECT_EQ(KOR_TestPixel(b, 719, 0), Spu(2));
            EXPECT_EQ(KOR_TestPixel(b, 719, 1), Spu(1));
            EXPECT_EQ(KOR_TestPixel(b, 0, 478), Spu(2));
            EXPECT_EQ(KOR_TestPixel(b, 0, 479), Spu(1));
        }
    }
}

TEST_F(Layers, SPUTVLinesStartOnTheirStreamsParity)
{
    Plain(12);
    SpuLines(SPU_ODD, {1, 1});
    SpuLines(SPU_EVEN, {2, 2});
    KOR_WriteSPUBaseCmd(SPU_AT, 0, 0, 0x3210, 0xFFFF, 1, 5, SPU_EVEN, SPU_ODD);
    KOR_SetSPUPlane(1, 0, 0, SPU_AT, 0);
    KOR_TEST_BMP b = Frame();
    const KOR_TEST_BGR want[6] = {BLACK, Spu(1), Spu(2), Spu(1), Spu(2), BLACK};
    for (int r = 0; r < 6; r++)
        EXPECT_EQ(KOR_TestPixel(b, 10, r), want[r]) << "row " << r;
}

TEST_F(Layers, SPUHighlightCoversItsColumnsUpToTheEnd)
{
    for (u32 bChange : {0u, 1u}) {
        Plain(0);
        SpuLines(SPU_EVEN, {0, 0, 0, 0, 0, 0});
        SpuLines(SPU_ODD, {0, 0, 0, 0, 0, 0});
        KOR_WriteSPUHighlightInfo(SPU_AT + 0x40, 100, 4, 200, 8, 0x1111, 0xFFFF);
        KOR_WriteSPUBaseCmd(SPU_AT, bChange, SPU_AT + 0x80, 0x3210, 0xFFFF, 0, 12, SPU_EVEN, SPU_ODD);
        KOR_TestPut32(SPU_AT + 0x80, 0xFFFFFFFF);
        KOR_SetSPUPlane(1, 0, 1, SPU_AT, SPU_AT + 0x40);
        KOR_TEST_BMP b = Frame();
        // With the change flag too the highlight is not used: one plain band.
        const KOR_TEST_BGR lit = bChange ? Spu(0) : Spu(1);
        struct Case {
            int x, y;
            KOR_TEST_BGR want;
        };
        for (Case c : {Case{99, 2, Spu(0)}, Case{100, 2, lit}, Case{199, 3, lit}, Case{200, 3, Spu(0)},
                       Case{150, 1, Spu(0)}, Case{150, 4, Spu(0)}, Case{150, 5, Spu(0)}, Case{150, 6, BLACK}})
            EXPECT_EQ(KOR_TestPixel(b, c.x, c.y), c.want) << "change " << bChange << " at " << c.x << "," << c.y;
    }
}

TEST_F(Layers, SPUChangeListBandsAndRanges)
{
    // Even lines of codes 1, 2, 3, 1 over odd lines of code 0, one line a band on the LCD.
    SpuLines(SPU_EVEN, {1, 2, 3, 1});
    SpuLines(SPU_ODD, {0, 0, 0, 0});
    const u32 L = SPU_AT + 0x100;
    const u16 s1[1] = {0}, e1[1] = {9}, c1[1] = {0x0000}, k1[1] = {0xFFFF};
    KOR_WriteSPUChangeCmd(L, 0, 2, 4, 1, s1, e1, c1, k1);
    // Two ranges over each other: the later one wins where both cover.
    const u16 s2[2] = {50, 55}, e2[2] = {59, 64}, c2[2] = {0x1111, 0x2222}, k2[2] = {0xFFFF, 0xFFFF};
    KOR_WriteSPUChangeCmd(L + 12, 1, 4, 6, 2, s2, e2, c2, k2);
    KOR_WriteSPUBaseCmd(SPU_AT, 1, L, 0x3210, 0xFFFF, 0, 8, SPU_EVEN, SPU_ODD);
    KOR_SetSPUPlane(1, 0, 0, SPU_AT, 0);
    KOR_TEST_BMP b = Frame();
    struct Case {
        int x, y;
        KOR_TEST_BGR want;
    };
    for (Case c : {Case{100, 0, Spu(1)},                                                  // plain band 0..2
                   Case{0, 1, Spu(0)}, Case{9, 1, Spu(0)}, Case{10, 1, Spu(2)},            // band 2..4
                   Case{49, 2, Spu(3)}, Case{50, 2, Spu(1)}, Case{54, 2, Spu(1)},          // band 4..6
                   Case{55, 2, Spu(2)}, Case{64, 2, Spu(2)}, Case{65, 2, Spu(3)},
                   Case{100, 3, Spu(1)},                                                  // end: 6..8
                   Case{100, 4, BLACK}})
        EXPECT_EQ(KOR_TestPixel(b, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(Layers, ClippedSPULinesAreStillDecoded)
{
    // A band over lines 476..484 reaches rows 240 and 241 below the LCD picture; the next band,
    // back at the top, must read the line after them.
    SpuLines(SPU_EVEN, {1, 2, 3, 0, 2});
    const u32 L = SPU_AT + 0x100;
    KOR_WriteSPUChangeCmd(L, 0, 476, 484, 0, nullptr, nullptr, nullptr, nullptr);
    KOR_WriteSPUChangeCmd(L + 4, 1, 0, 2, 0, nullptr, nullptr, nullptr, nullptr);
    KOR_WriteSPUBaseCmd(SPU_AT, 1, L, 0x3210, 0xFFFF, 476, 2, SPU_EVEN, SPU_ODD);
    KOR_SetSPUPlane(1, 0, 0, SPU_AT, 0);
    KOR_TEST_BMP b = Frame();
    EXPECT_EQ(KOR_TestPixel(b, 0, 238), Spu(1));
    EXPECT_EQ(KOR_TestPixel(b, 0, 239), Spu(2));
    EXPECT_EQ(KOR_TestPixel(b, 0, 0), Spu(2));
    EXPECT_EQ(KOR_TestPixel(b, 0, 1), BLACK);
}

TEST_F(Layers, SPUListsAndStreamsThatRunOffVideoMemoryEndTheLayer)
{
    // A change list without its end word, all the way to the end of video memory.
    SpuLines(SPU_EVEN, {1});
    KOR_WriteSPUBaseCmd(SPU_AT, 1, 0x400000, 0x3210, 0xFFFF, 0, 8, SPU_EVEN, SPU_ODD);
    KOR_SetSPUPlane(1, 0, 0, SPU_AT, 0);
    KOR_TEST_BMP b = Frame();
    EXPECT_EQ(KOR_TestPixel(b, 0, 0), BLACK);

    // An even stream of one line that then runs off the end: its later lines draw nothing, the
    // odd stream's lines (code 0) still do.
    Plain(0);
    Bytes(0x7FFFFE, {0x00, 0x02});
    KOR_WriteSPUBaseCmd(SPU_AT, 0, 0, 0x3210, 0xFFFF, 0, 480, 0x7FFFFE, SPU_ODD);
    KOR_SetSPUPlane(1, 0, 0, SPU_AT, 0);
    b = Frame();
    EXPECT_EQ(KOR_TestPixel(b, 5, 0), Spu(2));
    EXPECT_EQ(KOR_TestPixel(b, 5, 1), Spu(0));
    EXPECT_EQ(KOR_TestPixel(b, 5, 239), Spu(0));
}

TEST_F(Layers, SPUAlphaAndTheWrittenFlag)
{
    GreyPlane(16);
    SpuLines(SPU_EVEN, {1, 0});
    SpuLines(SPU_ODD, {0, 0});
    // Code 1 at contrast 8; code 0 at contrast 0. Gamma shows which pixels were written.
    u32 entry = 235u | 0x80u << 8 | 0x80u << 24;
    KOR_SetSPUColor(1, entry);
    KOR_SetSPUColor(0, 100u | 0x80u << 8 | 0x80u << 24);
    KOR_WriteSPUBaseCmd(SPU_AT, 0, 0, 0x3210, 0xFF80, 0, 4, SPU_EVEN, SPU_ODD);
    KOR_SetSPUPlane(1, 0, 0, SPU_AT, 0);
    u32 gamma[256];
    for (u32 i = 0; i < 256; i++)
        gamma[i] = (i + 1) * 0x010101u;
    gamma[255] = 0xFFFFFF;
    KOR_SetGamma(0, gamma, 256);
    KOR_EnableGamma(1);
    KOR_TEST_BMP b = Frame();
    auto lifted = [](KOR_TEST_BGR c) { return KOR_TEST_BGR{c.b + 1, c.g + 1, c.r + 1}; };
    // Row 0, code 1 at alpha 8: over the plane (8 x 235 + 7 x 16) / 15; off the plane over what
    // the odd stream's code 0 wrote there first (opaque, as nothing was below it).
    EXPECT_EQ(KOR_TestPixel(b, 10, 0), lifted(KOR_TestGrey(132)));
    EXPECT_EQ(KOR_TestPixel(b, 200, 0), lifted(KOR_TestGrey((8 * 235 + 7 * 100) / 15)));
    // Row 1, code 0 at alpha 0: over the plane it leaves the pixel; over nothing it counts as
    // opaque, and either way the pixel is written.
    EXPECT_EQ(KOR_TestPixel(b, 10, 1), lifted(KOR_TestGrey(16)));
    EXPECT_EQ(KOR_TestPixel(b, 200, 1), lifted(KOR_TestGrey(100)));
    EXPECT_EQ(KOR_TestPixel(b, 200, 2), BLACK);
}

TEST_F(Layers, SPUAndOSDOrder)
{
    KOR_WriteOSDHeader(OSD_AT, 0x800000, 0, 0, 9, 1, 8, 1, 0, 0, 0, 0);
    Bytes(OSD_AT + 12, {0xC0, 0x07});
    KOR_SetOSDPlane(1, OSD_AT, 0);
    SpuLines(SPU_EVEN, {1});
    SpuLines(SPU_ODD, {1});
    KOR_WriteSPUBaseCmd(SPU_AT, 0, 0, 0x3210, 0xFFFF, 0, 2, SPU_EVEN, SPU_ODD);
    KOR_SetSPUPlane(1, 1, 0, SPU_AT, 0);
    EXPECT_EQ(KOR_TestPixel(Frame(), 5, 0), Spu(1));
    KOR_SetSPUPlane(1, 0, 0, SPU_AT, 0);
    EXPECT_EQ(KOR_TestPixel(Frame(), 5, 0), Osd(7));
}
