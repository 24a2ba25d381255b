// test_compositor.cpp -- the software compositor's frame, YUV planes, colour adjustment, RGB layer,
// cursor and gamma, composed in the real window from small fixtures in video memory and read
// back through the frame dump's BMP files.
#include "window_util.h"

static auto* s_pEnv = ::testing::AddGlobalTestEnvironment(new KOR_TestLibraryEnv);

class Compositor : public KOR_TestWindowFixture {
protected:
    // The RGB layer hidden everywhere, so that the layers below it show.
    static void HideRGB() { KOR_SetRGBRegionOperation(5, 1, 0, 0, 0, 0, 0, 0, 0); }
    // A YUV plane of one flat YUY2 colour over the given output rectangle (field lines on TV).
    static void FlatPlane(u32 bFirst, u32 off, u16 x1, u16 y1, u16 x2, u16 y3, u32 yuy2)
    {
        for (u32 i = 0; i < 512; i++)
            KOR_TestPut32(off + 4 * i, yuy2);
        KOR_SetYUVVideoPlane(bFirst, 1, x1, y1, x2, y3, y3, 2, off, 0, 0, off, 0, 0);
        KOR_SetYUVVideoPlaneScaler(bFirst, 1, 0, 0);
    }
};

static const KOR_TEST_BGR BLACK = {0, 0, 0};

TEST_F(Compositor, UncoveredPixelsAreBlackAndGammaLeavesThem)
{
    HideRGB();
    KOR_TestFlatGamma(77);
    KOR_TEST_BMP b = Frame();
    ASSERT_EQ(b.nWidth, 320);
    ASSERT_EQ(b.nHeight, 240);
    for (int y = 0; y < 240; y += 7)
        for (int x = 0; x < 320; x += 5)
            ASSERT_EQ(KOR_TestPixel(b, x, y), BLACK) << x << "," << y;
}

TEST_F(Compositor, RGBLayerDecodesEachDepth)
{
    struct Case {
        u32 depth;
        u8 bytes[6];
        KOR_TEST_BGR want0, want1;
    };
    const u32 palette[4] = {0, 0x00112233, 0x00445566, 0x00778899};
    KOR_SetPalette(0, palette, 4);
    for (Case c : {
             // 4 bits: the first pixel in the low nibble.
             Case{4, {0x21}, {0x33, 0x22, 0x11}, {0x66, 0x55, 0x44}},
             Case{8, {3, 1}, {0x99, 0x88, 0x77}, {0x33, 0x22, 0x11}},
             // RGB565: the low bits of each component stay 0.
             Case{16, {0x1F, 0xF8, 0xE0, 0x07}, {0xF8, 0x00, 0xF8}, {0x00, 0xFC, 0x00}},
             Case{24, {1, 2, 3, 4, 5, 6}, {1, 2, 3}, {4, 5, 6}},
         }) {
        KOR_TestPlainDisplay(0, c.depth);
        KOR_SetPalette(0, palette, 4);
        KOR_SetRGBStartAddress(0x1000);
        memcpy(g_GP2X_VIDEO_BASE_PTR + 0x1000, c.bytes, sizeof c.bytes);
        KOR_TEST_BMP b = Frame();
        EXPECT_EQ(KOR_TestPixel(b, 0, 0), c.want0) << "depth " << c.depth;
        EXPECT_EQ(KOR_TestPixel(b, 1, 0), c.want1) << "depth " << c.depth;
    }
}

TEST_F(Compositor, StartAddressIsRoundedDownToFourBytes)
{
    KOR_TestPut16(0x2000, 0xF800);
    KOR_SetRGBStartAddress(0x2003);
    EXPECT_EQ(KOR_TestPixel(Frame(), 0, 0), (KOR_TEST_BGR{0, 0, 0xF8}));
}

TEST_F(Compositor, SmallPicturesAreStretchedOverTheOutput)
{
    // Mode 2 is 160x120 on the LCD, mode 12 360x240 on a 720x480 TV: 2x2 output pixels a source
    // pixel in both.
    for (u32 mode : {2u, 12u}) {
        KOR_TestPlainDisplay(mode, 16);
        int sw, sh;
        KOR_GetDisplaySize(&sw, &sh);
        KOR_TestPut16(2 * (u32)(1 * sw + 1), 0x001F);  // source pixel (1, 1) blue
        KOR_TEST_BMP b = Frame();
        ASSERT_EQ(b.nWidth, mode == 2 ? 320 : 720);
        for (int y = 0; y < 5; y++)
            for (int x = 0; x < 5; x++) {
                const KOR_TEST_BGR blue = {0xF8, 0, 0};
                bool bBlue = x / 2 == 1 && y / 2 == 1;
                EXPECT_EQ(KOR_TestPixel(b, x, y), bBlue ? blue : BLACK)
                    << "mode " << mode << " at " << x << "," << y;
            }
    }
}

TEST_F(Compositor, AlphaBlendsOnlyOverWrittenPixels)
{
    // A grey YUV plane over the left half; the white RGB picture at alpha 8 over all of it.
    FlatPlane(1, 0x100000, 0, 0, 159, 240, 0x80EB80EB);
    for (u32 i = 0; i < 320 * 240; i++)
        KOR_TestPut16(2 * i, 0xFFFF);
    KOR_SetRGBRegionOperation(5, 1, 1, 2, 8, 0, 0, 0, 0);
    KOR_TEST_BMP b = Frame();
    // (8 x new + 7 x old) / 15 over the plane's 254; opaque over the unwritten right half.
    EXPECT_EQ(KOR_TestPixel(b, 10, 10), (KOR_TEST_BGR{(8 * 0xF8 + 7 * 254) / 15, (8 * 0xFC + 7 * 254) / 15,
                                                      (8 * 0xF8 + 7 * 254) / 15}));
    EXPECT_EQ(KOR_TestPixel(b, 200, 10), (KOR_TEST_BGR{0xF8, 0xFC, 0xF8}));
}

TEST_F(Compositor, ColourKeyIn16BitsIgnoresTheLostLowBits)
{
    struct Case {
        u32 key;
        bool bMatch;
    };
    for (Case c : {Case{0xF8FCF8, true}, Case{0xFFFFFF, true}, Case{0xF0FCF8, false}, Case{0xF8FCF0, false}}) {
        KOR_TestPlainDisplay();
        FlatPlane(1, 0x100000, 0, 0, 159, 240, 0x80EB80EB);
        for (u32 i = 0; i < 320 * 240; i++)
            KOR_TestPut16(2 * i, 0xFFFF);
        KOR_SetRGBRegionColorKey(c.key);
        KOR_SetRGBRegionOperation(5, 1, 1, 1, 15, 0, 0, 0, 0);
        KOR_TEST_BMP b = Frame();
        // A keyed pixel shows what is below; where nothing is below it is drawn all the same.
        const KOR_TEST_BGR white = {0xF8, 0xFC, 0xF8};
        EXPECT_EQ(KOR_TestPixel(b, 10, 10), c.bMatch ? KOR_TestGrey(235) : white)
            << std::hex << c.key;
        EXPECT_EQ(KOR_TestPixel(b, 200, 10), (KOR_TEST_BGR{0xF8, 0xFC, 0xF8})) << std::hex << c.key;
    }
}

TEST_F(Compositor, ColourKeyIn24BitsMatchesExactlyInBlueGreenRedOrder)
{
    struct Case {
        u32 key;
        bool bMatch;
    };
    for (Case c : {Case{0x102030, true}, Case{0x302010, false}, Case{0x102031, false}}) {
        KOR_TestPlainDisplay(0, 24);
        FlatPlane(1, 0x100000, 0, 0, 319, 240, 0x80EB80EB);
        KOR_TestPut8(0, 0x10);  // blue
        KOR_TestPut8(1, 0x20);  // green
        KOR_TestPut8(2, 0x30);  // red
        KOR_SetRGBRegionColorKey(c.key);
        KOR_SetRGBRegionOperation(5, 1, 1, 1, 15, 0, 0, 0, 0);
        const KOR_TEST_BGR own = {0x10, 0x20, 0x30};
        EXPECT_EQ(KOR_TestPixel(Frame(), 0, 0), c.bMatch ? KOR_TestGrey(235) : own)
            << std::hex << c.key;
    }
}

TEST_F(Compositor, RegionsDecideByLowestNumber)
{
    FlatPlane(1, 0x100000, 0, 0, 319, 240, 0x80EB80EB);
    for (u32 i = 0; i < 320 * 240; i++)
        KOR_TestPut16(2 * i, 0xF800);
    const KOR_TEST_BGR red = {0, 0, 0xF8}, grey = KOR_TestGrey(235);
    // Region 1 hides x 10..19, y 5..9; region 2 over x 15..29 of the same rows is shown with
    // alpha 5; region 3 is disabled and would hide everything.
    KOR_SetRGBRegionOperation(1, 1, 0, 0, 0, 10, 5, 19, 9);
    KOR_SetRGBRegionOperation(2, 1, 1, 2, 5, 15, 5, 29, 9);
    KOR_SetRGBRegionOperation(3, 0, 0, 0, 0, 0, 0, 319, 239);
    KOR_TEST_BMP b = Frame();
    const KOR_TEST_BGR blend5 = {(5 * 0 + 10 * 254) / 15, (5 * 0 + 10 * 254) / 15, (5 * 0xF8 + 10 * 254) / 15};
    struct Case {
        int x, y;
        KOR_TEST_BGR want;
    };
    for (Case c : {Case{9, 5, red}, Case{10, 5, grey}, Case{19, 9, grey}, Case{20, 7, blend5}, Case{29, 7, blend5},
                   Case{30, 7, red}, Case{15, 4, red}, Case{15, 10, red}})
        EXPECT_EQ(KOR_TestPixel(b, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(Compositor, RegionRowsAreFieldLinesOnTV)
{
    KOR_TestPlainDisplay(12, 16);
    for (u32 i = 0; i < 360 * 240; i++)
        KOR_TestPut16(2 * i, 0xF800);
    // Field lines 10..20 are output rows 20..40; columns stay output pixels.
    KOR_SetRGBRegionOperation(1, 1, 0, 0, 0, 100, 10, 199, 20);
    KOR_TEST_BMP b = Frame();
    const KOR_TEST_BGR red = {0, 0, 0xF8};
    EXPECT_EQ(KOR_TestPixel(b, 150, 19), red);
    EXPECT_EQ(KOR_TestPixel(b, 150, 20), BLACK);
    EXPECT_EQ(KOR_TestPixel(b, 150, 40), BLACK);
    EXPECT_EQ(KOR_TestPixel(b, 150, 41), red);
    EXPECT_EQ(KOR_TestPixel(b, 99, 30), red);
    EXPECT_EQ(KOR_TestPixel(b, 199, 30), BLACK);
    EXPECT_EQ(KOR_TestPixel(b, 200, 30), red);
}

// A YUY2 source of one row of pairs whose Y values name the pixel: pixel i has Y 20 + 2i, and the
// rows below add 60 per row.
static void NumberedSource(u32 off, int nPairs, int nRows)
{
    for (int r = 0; r < nRows; r++)
        for (int p = 0; p < nPairs; p++)
            KOR_TestPut32(off + 4 * (u32)(r * nPairs + p),
                          (u32)(20 + 60 * r + 4 * p) | 0x80u << 8 | (u32)(22 + 60 * r + 4 * p) << 16 | 0x80u << 24);
}

TEST_F(Compositor, YUVPlaneWalksItsSourceWithFlipsAndSteps)
{
    HideRGB();
    const u32 off = 0x100000;
    NumberedSource(off, 8, 3);
    struct Case {
        const char* strName;
        u32 bHFlip, bVFlip;
        u32 ulSource;
        u16 hStep, vStep;
        int want[2][6];  // Y of output pixels 0..5 of rows 0 and 1
    };
    const u32 lastPair = off + 28, lastRow = off + 2 * 32;
    for (const Case& c : {
             Case{"plain", 0, 0, off, 1024, 1024, {{20, 22, 24, 26, 28, 30}, {80, 82, 84, 86, 88, 90}}},
             // The mirrored source names the pair at the right end: pixel 1, pixel 0, then the
             // pair before it.
             Case{"hflip", 1, 0, lastPair, 1024, 1024, {{50, 48, 46, 44, 42, 40}, {110, 108, 106, 104, 102, 100}}},
             Case{"vflip", 0, 1, lastRow, 1024, 1024, {{140, 142, 144, 146, 148, 150}, {80, 82, 84, 86, 88, 90}}},
             Case{"doubled", 0, 0, off, 512, 512, {{20, 20, 22, 22, 24, 24}, {20, 20, 22, 22, 24, 24}}},
             Case{"step 0", 0, 0, off, 0, 0, {{20, 20, 20, 20, 20, 20}, {20, 20, 20, 20, 20, 20}}},
             Case{"halved", 0, 0, off, 2048, 2048, {{20, 24, 28, 32, 36, 40}, {140, 144, 148, 152, 156, 160}}},
         }) {
        KOR_SetYUVVideoPlane(1, 1, 10, 20, 15, 22, 22, 16, c.ulSource, c.bHFlip, c.bVFlip, 0, 0, 0);
        KOR_SetYUVVideoPlaneScaler(1, 1, c.hStep, c.vStep);
        KOR_TEST_BMP b = Frame();
        for (int r = 0; r < 2; r++)
            for (int i = 0; i < 6; i++)
                EXPECT_EQ(KOR_TestPixel(b, 10 + i, 20 + r), KOR_TestGrey(c.want[r][i]))
                    << c.strName << " row " << r << " pixel " << i;
        EXPECT_EQ(KOR_TestPixel(b, 9, 20), BLACK) << c.strName;
        EXPECT_EQ(KOR_TestPixel(b, 16, 20), BLACK) << c.strName;
        EXPECT_EQ(KOR_TestPixel(b, 10, 22), BLACK) << c.strName;
    }
}

TEST_F(Compositor, YUVPlaneTakesChromaFromItsPair)
{
    HideRGB();
    // Pair Y0 100, Cb 150, Y1 100, Cr 110: both pixels get the pair's chroma.
    KOR_TestPut32(0x100000, 100u | 150u << 8 | 100u << 16 | 110u << 24);
    KOR_SetYUVVideoPlane(1, 1, 0, 0, 1, 1, 1, 2, 0x100000, 0, 0, 0, 0, 0);
    KOR_TEST_BMP b = Frame();
    // Chroma scaled by 63/64 toward grey, truncated: Cb 128 + 1386/64 = 149, Cr 128 - 1134/64 = 111.
    int R, G, B;
    KOR_YUY2toRGBColor(100u | 149u << 8 | 111u << 24, &R, &G, &B);
    EXPECT_EQ(KOR_TestPixel(b, 0, 0), (KOR_TEST_BGR{B, G, R}));
    EXPECT_EQ(KOR_TestPixel(b, 1, 0), (KOR_TEST_BGR{B, G, R}));
}

TEST_F(Compositor, YUVRegionsSplitAtTheirLineAndOnTVKeepRowParity)
{
    HideRGB();
    const u32 offA = 0x100000, offB = 0x140000;
    NumberedSource(offA, 4, 4);
    for (u32 i = 0; i < 64; i++)
        KOR_TestPut32(offB + 4 * i, 0x80EB80EB);
    // Region A lines 4..6, region B 6..8 on the LCD.
    KOR_SetYUVVideoPlane(0, 1, 0, 4, 3, 8, 6, 8, offA, 0, 0, offB, 0, 0);
    KOR_TEST_BMP b = Frame();
    EXPECT_EQ(KOR_TestPixel(b, 0, 3), BLACK);
    EXPECT_EQ(KOR_TestPixel(b, 0, 4), KOR_TestGrey(20));
    EXPECT_EQ(KOR_TestPixel(b, 0, 5), KOR_TestGrey(80));
    EXPECT_EQ(KOR_TestPixel(b, 0, 6), KOR_TestGrey(235));
    EXPECT_EQ(KOR_TestPixel(b, 0, 7), KOR_TestGrey(235));
    EXPECT_EQ(KOR_TestPixel(b, 0, 8), BLACK);

    // On TV lines are field lines: region A covers rows 8..11, and with vStep 512 even rows read
    // even source lines and odd rows odd lines: 0, 1, 0, 1.
    KOR_TestPlainDisplay(12, 16);
    HideRGB();
    NumberedSource(offA, 4, 4);
    KOR_SetYUVVideoPlane(0, 1, 0, 4, 3, 6, 6, 8, offA, 0, 0, offB, 0, 0);
    KOR_SetYUVVideoPlaneScaler(0, 1, 1024, 512);
    b = Frame();
    const int want[5] = {-1, 20, 80, 20, 80};
    for (int r = 7; r <= 12; r++)
        EXPECT_EQ(KOR_TestPixel(b, 0, r), r >= 8 && r <= 11 ? KOR_TestGrey(want[r - 7]) : BLACK) << "row " << r;
}

TEST_F(Compositor, PlaneOnTopIsDrawnLast)
{
    HideRGB();
    FlatPlane(1, 0x100000, 0, 0, 9, 10, 0x80EB80EB);
    FlatPlane(0, 0x180000, 0, 0, 9, 10, 0x80508050);
    EXPECT_EQ(KOR_TestPixel(Frame(), 5, 5), KOR_TestGrey(235));
    KOR_SetYUVVideoPlanePriority(0);
    EXPECT_EQ(KOR_TestPixel(Frame(), 5, 5), KOR_TestGrey(0x50));
}

TEST_F(Compositor, YUVPlaneBeyondThePictureIsClipped)
{
    HideRGB();
    // Reaches past the right and bottom edges and reads from the end of video memory.
    KOR_SetYUVVideoPlane(1, 1, 300, 230, 2000, 2000, 2000, 4000, KOR_VIDEO_MEM_SIZE - 8, 0, 0, 0, 0, 0);
    KOR_TEST_BMP b = Frame();
    EXPECT_EQ(KOR_TestPixel(b, 0, 0), BLACK);
}

TEST_F(Compositor, ColourAdjustmentTruncatesTowardZero)
{
    HideRGB();
    struct Case {
        s8 brightness;
        u8 contrast;
        int Y, wantY;
    };
    for (Case c : {
             Case{16, 0, 128, 144},
             Case{0, 8, 100, 72},   // gain 2: (-28 x 16) / 8 + 128
             Case{0, 1, 127, 127},  // (-1 x 9) / 8 truncates to -1, where flooring gives 126
             Case{-100, 0, 50, 0},  // clamped
             Case{0, 24, 250, 255}, // clamped
         }) {
        KOR_SetYUVBrightness(c.brightness);
        KOR_SetYUVContrast(c.contrast);
        FlatPlane(1, 0x100000, 0, 0, 9, 10, (u32)c.Y | 0x80u << 8 | (u32)c.Y << 16 | 0x80u << 24);
        EXPECT_EQ(KOR_TestPixel(Frame(), 5, 5), KOR_TestGrey(c.wantY))
            << (int)c.brightness << " " << (int)c.contrast << " " << c.Y;
    }
}

TEST_F(Compositor, ChromaMatrixIsChosenByQuadrant)
{
    HideRGB();
    // Quadrant 1 (Cb below 128, Cr not) loses its colour; the others keep theirs.
    KOR_SetYUVSaturationAndHUE(1, 0, 0);
    struct Case {
        int Cb, Cr;
        bool bGrey;
    };
    for (Case c : {Case{100, 150, true}, Case{150, 150, false}, Case{100, 100, false}, Case{150, 100, false},
                   Case{127, 128, true}}) {
        FlatPlane(1, 0x100000, 0, 0, 9, 10, 120u | (u32)c.Cb << 8 | 120u << 16 | (u32)c.Cr << 24);
        KOR_TEST_BGR got = KOR_TestPixel(Frame(), 5, 5);
        if (c.bGrey) {
            EXPECT_EQ(got, KOR_TestGrey(120)) << c.Cb << "," << c.Cr;
        } else {
            int u = c.Cb - 128, v = c.Cr - 128;
            int R, G, B;
            KOR_YUY2toRGBColor(120u | (u32)(63 * u / 64 + 128) << 8 | (u32)(63 * v / 64 + 128) << 24, &R, &G, &B);
            EXPECT_EQ(got, (KOR_TEST_BGR{B, G, R})) << c.Cb << "," << c.Cr;
        }
    }
}

// A cursor image with one code per pixel from a function of the image row and column.
template <typename F>
static void CursorImage(u32 off, int S, F code)
{
    for (int r = 0; r < 2 * S; r++)
        for (int i = 0; i < S; i++) {
            u8& b = g_GP2X_VIDEO_BASE_PTR[off + (u32)(r * S / 4 + i / 4)];
            b = (u8)((b & ~(3 << (2 * (i & 3)))) | (code(r, i) & 3) << (2 * (i & 3)));
        }
}

TEST_F(Compositor, CursorCodesBlendInvertAndLeave)
{
    // An RGB picture of one colour below; the cursor's four codes in the first four columns.
    for (u32 i = 0; i < 320 * 240; i++)
        KOR_TestPut16(2 * i, 0x8410);  // blue 0x80, green 0x80, red 0x80
    const u32 img = 0x7F0000;
    CursorImage(img, 32, [](int, int i) { return i & 3; });
    const u32 colour0 = 0xF0000000u | 10u << 16 | 20u << 8 | 30u;     // alpha 15: a = 240
    const u32 colour1 = 0x80000000u | 200u << 16 | 100u << 8 | 50u;   // alpha 8: a = 128
    KOR_SetCursorParams(1, 32, colour1, colour0, img);
    KOR_MoveCursor(40, 50);
    KOR_TEST_BMP b = Frame();
    const KOR_TEST_BGR below = {0x80, 0x80, 0x80};
    struct Case {
        int x;
        KOR_TEST_BGR want;
    };
    for (Case c : {
             Case{40, {10, 20, 30}},
             Case{41, {(200 * 128 + 0x80 * 112) / 240, (100 * 128 + 0x80 * 112) / 240, (50 * 128 + 0x80 * 112) / 240}},
             Case{42, below},
             Case{43, {255 - 0x80, 255 - 0x80, 255 - 0x80}},
             Case{39, below},
             Case{72, below},
         })
        EXPECT_EQ(KOR_TestPixel(b, c.x, 50), c.want) << "column " << c.x;
    EXPECT_EQ(KOR_TestPixel(b, 40, 49), below);
    EXPECT_EQ(KOR_TestPixel(b, 40, 81), (KOR_TEST_BGR{10, 20, 30}));
    EXPECT_EQ(KOR_TestPixel(b, 40, 82), below);
}

TEST_F(Compositor, CursorMarksEveryPixelOfItsSquareWritten)
{
    HideRGB();
    // Transparent pixels too: gamma, which touches only written pixels, lifts the whole square.
    const u32 img = 0x7F0000;
    CursorImage(img, 32, [](int, int) { return (int)CURSOR_PIXEL_TRANSPARENT; });
    KOR_SetCursorParams(1, 32, 0, 0, img);
    KOR_MoveCursor(100, 100);
    KOR_TestFlatGamma(77);
    KOR_TEST_BMP b = Frame();
    EXPECT_EQ(KOR_TestPixel(b, 100, 100), (KOR_TEST_BGR{77, 77, 77}));
    EXPECT_EQ(KOR_TestPixel(b, 131, 131), (KOR_TEST_BGR{77, 77, 77}));
    EXPECT_EQ(KOR_TestPixel(b, 132, 131), BLACK);
    EXPECT_EQ(KOR_TestPixel(b, 99, 100), BLACK);
}

TEST_F(Compositor, CursorIsCutAtTheEdges)
{
    HideRGB();
    const u32 img = 0x7F0000;
    CursorImage(img, 32, [](int, int) { return (int)CURSOR_PIXEL_INVERT; });
    KOR_SetCursorParams(1, 32, 0, 0, img);
    // At x 300 a 32x32 cursor draws 20 columns; at y 230, 10 rows.
    KOR_MoveCursor(300, 230);
    KOR_TEST_BMP b = Frame();
    const KOR_TEST_BGR white = {255, 255, 255};
    EXPECT_EQ(KOR_TestPixel(b, 300, 230), white);
    EXPECT_EQ(KOR_TestPixel(b, 319, 239), white);
    EXPECT_EQ(KOR_TestPixel(b, 299, 239), BLACK);
    // A large cursor selected by any size but 32, wholly outside: nothing.
    KOR_SetCursorParams(1, 48, 0, 0, img);
    KOR_MoveCursor(320, 0);
    b = Frame();
    EXPECT_EQ(KOR_TestPixel(b, 319, 0), BLACK);
}

TEST_F(Compositor, TVCursorAlternatesItsTwoHalvesOverRowPairs)
{
    KOR_TestPlainDisplay(12, 16);
    HideRGB();
    const u32 img = 0x7F0000;
    // Rows 0..63 (even output rows) colour 0, except row 1 transparent; rows 64..127 colour 1.
    CursorImage(img, 64, [](int r, int) { return r >= 64 ? 1 : r == 1 ? 2 : 0; });
    const u32 red = 0xF0000000u | 0xFF, blue = 0xF0000000u | 0xFF0000u;
    KOR_SetCursorParams(1, 64, blue, red, img);
    // Field line 220 in mode 12: 40 output rows, 440..479.
    KOR_MoveCursor(700, 220);
    KOR_TEST_BMP b = Frame();
    ASSERT_EQ(b.nHeight, 480);
    const KOR_TEST_BGR R = {0, 0, 255}, B = {255, 0, 0};
    struct Case {
        int row;
        KOR_TEST_BGR want;
    };
    for (Case c : {Case{439, BLACK}, Case{440, R}, Case{441, B}, Case{442, BLACK}, Case{443, B}, Case{444, R},
                   Case{479, B}})
        EXPECT_EQ(KOR_TestPixel(b, 719, c.row), c.want) << "row " << c.row;
    EXPECT_EQ(KOR_TestPixel(b, 699, 440), BLACK);
}

TEST_F(Compositor, GammaMapsEachComponentOfWrittenPixels)
{
    KOR_TestPlainDisplay(0, 24);
    KOR_TestPut8(0, 0x10);
    KOR_TestPut8(1, 0x20);
    KOR_TestPut8(2, 0x30);
    // Region 1 hides pixel 1: it stays unwritten.
    KOR_SetRGBRegionOperation(1, 1, 0, 0, 0, 1, 0, 1, 0);
    u32 gamma[256];
    for (u32 i = 0; i < 256; i++)
        gamma[i] = (255 - i) << 16 | (i / 2) << 8 | ((i + 1) & 255);
    KOR_SetGamma(0, gamma, 256);
    KOR_EnableGamma(1);
    KOR_TEST_BMP b = Frame();
    EXPECT_EQ(KOR_TestPixel(b, 0, 0), (KOR_TEST_BGR{255 - 0x10, 0x20 / 2, 0x31}));
    EXPECT_EQ(KOR_TestPixel(b, 1, 0), BLACK);
    EXPECT_EQ(KOR_TestPixel(b, 2, 0), (KOR_TEST_BGR{255, 0, 1}));
}

TEST_F(Compositor, StagesCalledOutsideAFrameDrawNothing)
{
    // After a frame the window surface may be replaced (a mode change): the stages must not
    // draw into the one that was composed last.
    KOR_LowLevelAPI_SoftRender();
    KOR_TestPlainDisplay(12, 16);
    KOR_SetCursorParams(1, 32, 0xF0FFFFFF, 0xF0FFFFFF, 0);
    KOR_SetOSDPlane(1, 0, 0);
    KOR_SetSPUPlane(1, 0, 0, 0, 0);
    KOR_LowLevelAPI_SoftRender_YUV_Layer(1, 1);
    KOR_LowLevelAPI_SoftRender_RGB_Layer();
    KOR_LowLevelAPI_SoftRender_Cursor_Layer();
    KOR_LowLevelAPI_GammaCorrection();
    KOR_LowLevelAPI_SoftRender_OSD_Layer();
    KOR_LowLevelAPI_SoftRender_OSD_Layer_Area(g_GP2X_VIDEO_BASE_PTR, 0);
    KOR_LowLevelAPI_SoftRender_SPU_Layer();
    u32 ulRead = 0;
    KOR_LowLevelAPI_SoftRender_SPU_Layer_SubProc(0, 0, 0, 719, 480, 0, 0xFFFF, 0, nullptr, nullptr, nullptr,
                                                 nullptr, &ulRead);
    EXPECT_EQ(ulRead, 0u);
    KOR_SetOSDPlane(0, 0, 0);
    KOR_SetSPUPlane(0, 0, 0, 0, 0);
    KOR_SetCursorParams(0, 32, 0, 0, 0);
    EXPECT_EQ(KOR_TestPixel(Frame(), 0, 0), BLACK);
}
