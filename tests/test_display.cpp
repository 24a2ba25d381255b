// test_display.cpp -- the desktop platform and the display model: start and end of the library,
// the recorded display state, the writers' byte layouts, frame pacing and device status. Runs
// with a real window (under Xvfb in CI).
#include <gtest/gtest.h>
#include <SDL.h>
#include <cstring>
#include <string>
#include <vector>
#include "kor_lowLevel.h"
#include "kor_lowLevelWin.h"

namespace {

// Starts the library, calls its setters and writers, and checks the globals they record or,
// through this helper, the bytes they leave in video memory. The Display fixture gives each of its
// tests a fresh start and release, while the Lifecycle tests start the library themselves to make
// single steps fail. Allocator, window opener and clock can be replaced through hooks that hold
// for the whole process. A test that sets one must put it back with null before the next test. The
// helper copies n bytes from the given offset without a range check.
std::vector<u8> Bytes(u32 offset, u32 n)
{
    return std::vector<u8>(g_GP2X_VIDEO_BASE_PTR + offset, g_GP2X_VIDEO_BASE_PTR + offset + n);
}

// Each test gets its own start and release of the library, so settings and windows do not carry
// over to the next one.
class Display : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, which would otherwise use null
    // pointers. TearDown still runs and releases whatever the start had allocated.
    void SetUp() override { ASSERT_EQ(KOR_InitLowLevelAPI("Zyla by Korvalune"), KOR_OK); }
    void TearDown() override { KOR_FreeLowLevelAPI(1); }
};

// Allocation failures on demand: the block of the given size is refused.
size_t s_refusedSize;
// Refuses one block by its exact size and passes other sizes to malloc, so a single step of the
// start can fail while the rest succeeds. Set s_refusedSize before installing it.
void* RefusingAlloc(size_t n)
{
    return n == s_refusedSize ? nullptr : malloc(n);
}

// Matches the signature of the window opener and reports failure with null, whatever size is
// requested.
SDL_Surface* RefusingWindow(int, int, int, u32)
{
    return nullptr;
}

}  // namespace

TEST_F(Display, InitialisationOpensTheLCDWindowInANeutralState)
{
    ASSERT_NE(g_Screen, nullptr);
    // The LCD window is larger than the 320x240 picture that KOR_GetDisplaySize reports.
    EXPECT_EQ(g_Screen->w, 660);
    EXPECT_EQ(g_Screen->h, 380);
    EXPECT_EQ(g_Screen->format->BitsPerPixel, 24);
    char* title = nullptr;
    // SDL keeps ownership of the caption, so the pointer must not be freed.
    SDL_WM_GetCaption(&title, nullptr);
    EXPECT_STREQ(title, "Zyla by Korvalune");
    ASSERT_NE(g_GP2X_VIDEO_BASE_PTR, nullptr);
    ASSERT_NE(g_pGP2X_DUALCORE_MEM, nullptr);
    // The odd start values would show up if the call left its outputs alone.
    u32 mode = 99, depth = 99;
    KOR_GetDisplayMode(&mode, &depth);
    EXPECT_EQ(mode, 0u);
    EXPECT_EQ(depth, 16u);
    int w = 0, h = 0;
    KOR_GetDisplaySize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    for (int i = 0; i < 5; i++) {
        // Regions are numbered from 1 and stored from 0, so the one enabled region is number 5 at
        // index 4.
        EXPECT_EQ(g_RGBLayerRegion[i].bEnable, i == 4 ? 1u : 0u) << "region " << i + 1;
        EXPECT_EQ(g_RGBLayerRegion[i].bShow, 1u) << "region " << i + 1;
    }
    // These four values are what saturation 128 with hue 0 produces: 63 on the diagonal and no
    // mixing between the two chroma parts.
    for (int q = 0; q < 4; q++) {
        EXPECT_EQ(g_sMLC_HUECb_A[q], 63);
        EXPECT_EQ(g_sMLC_HUECb_B[q], 0);
        EXPECT_EQ(g_sMLC_HUECr_A[q], 0);
        EXPECT_EQ(g_sMLC_HUECr_B[q], 63);
    }
    EXPECT_EQ(KOR_GetBatteryLEDState(), KOR_LED_OFF);
    EXPECT_EQ(g_bSaveOnDisk, 0u);
}

TEST_F(Display, SecondInitialisationRestoresTheNeutralState)
{
    // Each of the following calls moves one setting away from its neutral value, so the second
    // start has something to undo. That start runs with no release in between.
    KOR_EnableGamma(1);
    u32 dark = 0x000000;
    KOR_SetGamma(200, &dark, 1);
    KOR_SetPalette(3, &dark, 1);
    // KOR_SetPalette has just stored 0, which is also the neutral value. A different number goes
    // straight into the table so that the reset can be seen.
    g_ulRGBColorTable[3] = 0x123456;
    KOR_SetRGBRegionOperation(2, 1, 0, 1, 7, 1, 2, 3, 4);
    KOR_SetYUVSaturationAndHUE(2, 255, 64);
    KOR_SetCursorParams(1, 32, 0, 0, 0);
    KOR_SetOSDPlane(1, 0x100, 0x200);
    KOR_SetBatteryLEDState(1);
    ASSERT_EQ(KOR_InitLowLevelAPI("Zyla by Korvalune"), KOR_OK);
    EXPECT_EQ(g_bEnableGamma, 0);
    // The neutral gamma table maps each level to itself in the three channels, so entry 200 is
    // 0xC8C8C8.
    EXPECT_EQ(g_ulGammaTable[200], 200u | 200u << 8 | 200u << 16);
    EXPECT_EQ(g_ulRGBColorTable[3], 0u);
    EXPECT_EQ(g_RGBLayerRegion[1].bEnable, 0u);
    EXPECT_EQ(g_RGBLayerRegion[1].bShow, 1u);
    EXPECT_EQ(g_RGBLayerRegion[1].alpha, 7);  // kept: only the switches are reset
    // Hue 64 at saturation 255 had made this entry -127.
    EXPECT_EQ(g_sMLC_HUECr_A[2], 0);
    EXPECT_EQ(g_cursorLayer.bEnable, 0u);
    EXPECT_EQ(g_bOSDLayerEnable, 0);
    EXPECT_EQ(g_ulOSDHeaderOddField, 0u);
    EXPECT_EQ(KOR_GetBatteryLEDState(), KOR_LED_OFF);
}

TEST_F(Display, TVModeGivesItsPictureAndWindowAndPlainLayers)
{
    // Gives layers distinct values before the mode change. Afterwards the switches must be back to
    // plain, while positions, alpha, colours and offsets must survive.
    KOR_SetRGBRegionOperation(1, 1, 0, 2, 9, 10, 20, 30, 40);
    // Region 5 is switched off here, so finding it enabled later proves that the mode change turns
    // it on again.
    KOR_SetRGBRegionOperation(5, 0, 0, 1, 5, 0, 0, 0, 0);
    KOR_SetCursorParams(1, 32, 0x11, 0x22, 0x7F4800);
    KOR_MoveCursor(12, 34);
    // A first argument of 1 fills plane index 0, and the 0 in the next call fills index 1.
    KOR_SetYUVVideoPlane(1, 1, 1, 2, 3, 4, 5, 6, 0x100, 1, 0, 0x200, 0, 1);
    KOR_SetYUVVideoPlane(0, 1, 7, 8, 9, 10, 11, 12, 0x300, 0, 0, 0x400, 0, 0);

    // Mode 12 has a 360x240 picture in a 720x480 window, so picture and window sizes must be read
    // from different places.
    ASSERT_EQ(KOR_SetDisplayMode(12, 16), KOR_OK);
    ASSERT_NE(g_Screen, nullptr);
    EXPECT_EQ(g_Screen->w, 720);
    EXPECT_EQ(g_Screen->h, 480);
    int w = 0, h = 0;
    KOR_GetDisplaySize(&w, &h);
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 240);
    EXPECT_EQ(g_ulDISPLAY_MODE, 12u);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(g_RGBLayerRegion[i].bEnable, i == 4 ? 1u : 0u) << "region " << i + 1;
        EXPECT_EQ(g_RGBLayerRegion[i].bShow, 1u) << "region " << i + 1;
    }
    EXPECT_EQ(g_RGBLayerRegion[0].x2, 30);
    EXPECT_EQ(g_RGBLayerRegion[0].alpha, 9);
    // The mode given to region 5 is kept even though the region was switched on again.
    EXPECT_EQ(g_RGBLayerRegion[4].mode, 1);
    EXPECT_EQ(g_cursorLayer.bEnable, 0u);
    EXPECT_EQ(g_cursorLayer.x, 12);
    // The fourth argument of KOR_SetCursorParams is colour 0, and the third is colour 1.
    EXPECT_EQ(g_cursorLayer.colour0, 0x22u);
    EXPECT_EQ(g_YUVPlane[0].bEnable, 0u);
    EXPECT_EQ(g_YUVPlane[1].bEnable, 0u);
    EXPECT_EQ(g_YUVPlane[0].offsetB, 0x200u);
    EXPECT_EQ(g_YUVPlane[1].width, 12);

    ASSERT_EQ(KOR_SetDisplayMode(26, 8), KOR_OK);
    EXPECT_EQ(g_Screen->h, 576);
    KOR_GetDisplaySize(&w, &h);
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 288);
    EXPECT_EQ(g_nColorBitDepth, 8);
    // Going back to an LCD mode must bring back the LCD window as well.
    ASSERT_EQ(KOR_SetDisplayMode(0, 16), KOR_OK);
    EXPECT_EQ(g_Screen->w, 660);
}

TEST_F(Display, EveryModeHasItsSize)
{
    struct Case { u32 mode; int w, h; };
    // The modes are picked from the three groups: 0 to 4 are LCD, 5 to 18 use a TV window 480 high
    // and 19 to 32 one 576 high. The picture can be far smaller than the window, down to 80x60.
    for (Case c : {Case{1, 160, 240}, Case{4, 80, 60}, Case{6, 720, 480}, Case{8, 584, 480}, Case{15, 180, 240},
                   Case{18, 90, 60}, Case{22, 704, 576}, Case{27, 352, 288}, Case{32, 90, 72}}) {
        ASSERT_EQ(KOR_SetDisplayMode(c.mode, 16), KOR_OK) << c.mode;
        int w = 0, h = 0;
        KOR_GetDisplaySize(&w, &h);
        EXPECT_EQ(w, c.w) << "mode " << c.mode;
        EXPECT_EQ(h, c.h) << "mode " << c.mode;
        EXPECT_EQ(g_Screen->w, c.mode < 5 ? 660 : 720) << "mode " << c.mode;
        EXPECT_EQ(g_Screen->h, c.mode < 5 ? 380 : (c.mode < 19 ? 480 : 576)) << "mode " << c.mode;
    }
}

TEST_F(Display, RefusedWindowKeepsThePreviousSurfaceAndMode)
{
    SDL_Surface* before = g_Screen;
    // The opener is replaced after the fixture's start, so just the mode change meets the refusal.
    KOR_LowLevelAPI_SetWindowOpener(RefusingWindow);
    int result = KOR_SetDisplayMode(12, 8);
    // The normal opener is back before the checks, so a failed check cannot leave the refusing one
    // for later tests.
    KOR_LowLevelAPI_SetWindowOpener(nullptr);
    EXPECT_EQ(result, KOR_ERROR);
    // The window is tried before anything is recorded. On failure the old surface, mode, depth and
    // size all remain valid together.
    EXPECT_EQ(g_Screen, before);
    EXPECT_EQ(g_ulDISPLAY_MODE, 0u);
    EXPECT_EQ(g_nColorBitDepth, 16);
    EXPECT_EQ(g_nScreenSizeX, 320);
}

TEST_F(Display, OutOfRangeArgumentsChangeNothing)
{
    // Valid modes are 0 to 32, so 33 is the first one refused.
    EXPECT_EQ(KOR_SetDisplayMode(33, 16), KOR_ERR_PARAM);
    EXPECT_EQ(g_ulDISPLAY_MODE, 0u);
    EXPECT_EQ(g_nColorBitDepth, 16);

    RGB_LAYER_REGION before[5];
    memcpy(before, g_RGBLayerRegion, sizeof before);
    // Regions run from 1 to 5. Both neighbours are tried, and the byte comparison below covers the
    // whole array.
    EXPECT_EQ(KOR_SetRGBRegionOperation(0, 1, 1, 1, 1, 1, 1, 1, 1), KOR_ERR_PARAM);
    EXPECT_EQ(KOR_SetRGBRegionOperation(6, 1, 1, 1, 1, 1, 1, 1, 1), KOR_ERR_PARAM);
    EXPECT_EQ(memcmp(before, g_RGBLayerRegion, sizeof before), 0);

    // One value more than a table holds, so that the call with a count of 257 still has a real
    // source array.
    std::vector<u32> values(257, 0xABCDEF);
    // The three setters share one signature: first entry, values, count. This lets one loop check
    // them against their own tables.
    struct Case { const char* name; int (*fn)(u16, const u32*, u16); u32* table; };
    for (Case c : {Case{"palette", KOR_SetPalette, g_ulRGBColorTable}, Case{"osd", KOR_SetOSDPalette, g_ulOSDPalette},
                   Case{"gamma", KOR_SetGamma, g_ulGammaTable}}) {
        std::vector<u32> saved(c.table, c.table + 256);
        // 250 + 7 = 257 passes the end of a table with 256 entries. The call must be refused as a
        // whole, without storing the six values that would fit.
        EXPECT_EQ(c.fn(250, values.data(), 7), KOR_ERR_PARAM) << c.name;
        EXPECT_EQ(c.fn(0, values.data(), 257), KOR_ERR_PARAM) << c.name;
        EXPECT_EQ(c.fn(256, values.data(), 1), KOR_ERR_PARAM) << c.name;
        EXPECT_EQ(std::vector<u32>(c.table, c.table + 256), saved) << c.name;
        // The last entries themselves are in range.
        EXPECT_EQ(c.fn(250, values.data(), 6), KOR_OK) << c.name;
        EXPECT_EQ(c.table[255], 0xABCDEFu) << c.name;
        // A count of 0 changes nothing, even at the end.
        saved.assign(c.table, c.table + 256);
        // First entry 256 with a count of 0 ends exactly at 256, so it is accepted although no
        // entry 256 exists.
        EXPECT_EQ(c.fn(256, values.data(), 0), KOR_OK) << c.name;
        EXPECT_EQ(std::vector<u32>(c.table, c.table + 256), saved) << c.name;
    }
    // The SPU palette has 16 entries, so 15 is the last valid index.
    EXPECT_EQ(KOR_SetSPUColor(16, 1), KOR_ERR_PARAM);
    EXPECT_EQ(KOR_SetSPUColor(15, 0x11223344), KOR_OK);
    EXPECT_EQ(g_ulSPUColorPalette[15], 0x11223344u);
}

TEST_F(Display, WritersRefuseOffsetsPastVideoMemory)
{
    const u32 end = KOR_VIDEO_MEM_SIZE;
    // The last 64 bytes are marked so that a refused writer can be shown to have stored nothing.
    memset(g_GP2X_VIDEO_BASE_PTR + end - 64, 0x5C, 64);
    const u16 xs[2] = {1, 2}, xe[2] = {3, 4}, col[2] = {5, 6}, con[2] = {7, 8};
    // An OSD header takes 12 bytes, and 8 are left here.
    EXPECT_EQ(KOR_WriteOSDHeader(end - 8, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0), KOR_ERR_PARAM);
    // A base command takes 28 bytes, four more than remain.
    EXPECT_EQ(KOR_WriteSPUBaseCmd(end - 24, 0, 0, 0, 0, 0, 0, 0, 0), KOR_ERR_PARAM);
    // With two pairs and the end word the command takes 4 + 2 * 8 + 4 = 24 bytes, and 20 remain.
    EXPECT_EQ(KOR_WriteSPUChangeCmd(end - 20, 1, 0, 0, 2, xs, xe, col, con), KOR_ERR_PARAM);
    EXPECT_EQ(KOR_WriteSPUHighlightInfo(end - 8, 0, 0, 0, 0, 0, 0), KOR_ERR_PARAM);
    // Adding the header's size to this offset wraps round in 32 bits, so a plain sum compared with
    // the memory size would let it through.
    EXPECT_EQ(KOR_WriteOSDHeader(0xFFFFFFFF, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0), KOR_ERR_PARAM);
    EXPECT_EQ(Bytes(end - 64, 64), std::vector<u8>(64, 0x5C));
    // Exactly at the end fits: 24 bytes of a change command with two pairs and its end word.
    EXPECT_EQ(KOR_WriteSPUChangeCmd(end - 24, 0, 0, 0, 2, xs, xe, col, con), KOR_OK);
    // Without the end word the same command is 4 bytes shorter, so it fits at the offset refused
    // above.
    EXPECT_EQ(KOR_WriteSPUChangeCmd(end - 20, 0, 0, 0, 2, xs, xe, col, con), KOR_OK);
    EXPECT_EQ(KOR_WriteSPUHighlightInfo(end - 12, 0, 0, 0, 0, 0, 0), KOR_OK);
}

TEST_F(Display, StartAddressAndCursorImageAreWordAligned)
{
    struct Case { u32 in, want; };
    // The lowest two bits are dropped: 5 becomes 4, and an address that is already aligned stays
    // as it is.
    for (Case c : {Case{0x220003, 0x220000}, Case{0x252A00, 0x252A00}, Case{5, 4}}) {
        KOR_SetRGBStartAddress(c.in);
        EXPECT_EQ(g_ulRGBVideoMemOffset, c.want) << std::hex << c.in;
        KOR_SetCursorParams(1, 32, 0, 0, c.in);
        EXPECT_EQ(g_cursorLayer.bitmapOffset, c.want) << std::hex << c.in;
    }
}

TEST_F(Display, CursorSizeOtherThan32SelectsTheLargeCursor)
{
    struct Case { u16 size; u32 large; };
    // Just the exact value 32 gives the small cursor. Sizes that are not real cursor sizes, such
    // as 0, count as large.
    for (Case c : {Case{32, 0}, Case{48, 1}, Case{64, 1}, Case{0, 1}}) {
        KOR_SetCursorParams(1, c.size, 0xF0FFFFFF, 0x80000000, 0x7F4800);
        EXPECT_EQ(g_cursorLayer.bLarge, c.large) << c.size;
        EXPECT_EQ(g_cursorLayer.colour1, 0xF0FFFFFFu);
    }
}

TEST_F(Display, ScalerAndPlaneIndexes)
{
    struct Case { u32 first, regionA; int index; };
    // The index is 0 or 1 for the first plane and 2 or 3 for the second, with region A before the
    // other region.
    for (Case c : {Case{1, 1, 0}, Case{1, 0, 1}, Case{0, 1, 2}, Case{0, 0, 3}}) {
        KOR_SetYUVVideoPlaneScaler(c.first, c.regionA, (u16)(100 + c.index), (u16)(200 + c.index));
        EXPECT_EQ(g_YUVScaler[c.index].hStep, 100 + c.index);
        EXPECT_EQ(g_YUVScaler[c.index].vStep, 200 + c.index);
    }
    // A non-zero first argument selects plane index 0, not just 1. The other arguments are all
    // different, so two swapped fields would be noticed.
    KOR_SetYUVVideoPlane(7, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    const YUV_PLANE& p = g_YUVPlane[0];
    EXPECT_EQ(p.x1, 1);
    EXPECT_EQ(p.y1, 2);
    EXPECT_EQ(p.x2, 3);
    // The argument order is x1, y1, x2, y3, y2: the fourth value is y3 and comes before y2.
    EXPECT_EQ(p.y3, 4);
    EXPECT_EQ(p.y2, 5);
    EXPECT_EQ(p.width, 6);
    EXPECT_EQ(p.offsetA, 7u);
    EXPECT_EQ(p.hflipA, 8u);
    EXPECT_EQ(p.vflipA, 9u);
    EXPECT_EQ(p.offsetB, 10u);
    EXPECT_EQ(p.hflipB, 11u);
    EXPECT_EQ(p.vflipB, 12u);
}

TEST_F(Display, SaturationAndHueFillTheQuadrantsChromaMatrix)
{
    struct Case { u32 quadrant; u8 sat, hue; int q; s8 cbA, cbB, crA, crB; };
    // The quadrant is taken modulo 4, so 5 fills index 1. Hue 64 is a quarter turn and moves the
    // full weight to the mixed terms. With the table's peak of 127, 127 * 255 / 256 is 126.5,
    // which rounds down to 126 when positive and to -127 when negative.
    for (Case c : {Case{5, 128, 0, 1, 63, 0, 0, 63}, Case{2, 255, 64, 2, 0, 126, -127, 0},
                   Case{3, 255, 128, 3, -127, 0, 0, -127}, Case{0, 0, 40, 0, 0, 0, 0, 0}}) {
        KOR_SetYUVSaturationAndHUE(c.quadrant, c.sat, c.hue);
        // The unary plus turns the u8 values into int, so a failure prints numbers instead of
        // characters.
        EXPECT_EQ(g_sMLC_HUECb_A[c.q], c.cbA) << c.quadrant << " " << +c.sat << " " << +c.hue;
        EXPECT_EQ(g_sMLC_HUECb_B[c.q], c.cbB) << c.quadrant << " " << +c.sat << " " << +c.hue;
        EXPECT_EQ(g_sMLC_HUECr_A[c.q], c.crA) << c.quadrant << " " << +c.sat << " " << +c.hue;
        EXPECT_EQ(g_sMLC_HUECr_B[c.q], c.crB) << c.quadrant << " " << +c.sat << " " << +c.hue;
    }
}

TEST(HueTable, HoldsTruncatedSine)
{
    struct Case { int i, want; };
    // The table holds 127 * sin(2 * pi * i / 256) cut towards zero. Entry 20 is 59.87 and becomes
    // 59, and entry 255 is -3.12 and becomes -3. Rounding down would give -4 there.
    for (Case c : {Case{0, 0}, Case{1, 3}, Case{2, 6}, Case{3, 9}, Case{64, 127}, Case{128, 0}, Case{192, -127},
                   Case{20, 59}, Case{255, -3}})
        EXPECT_EQ(HUE_SINE_TABLE[c.i], c.want) << c.i;
}

TEST_F(Display, OSDHeaderWordLayout)
{
    // Link 0x1234, area (x1 5, y1 6)-(x2 300, y2 200), 4 bits, RLE, alpha 9 enabled, key 0x77.
    ASSERT_EQ(KOR_WriteOSDHeader(0x1002, 0x1234, 5, 6, 300, 200, 4, 1, 7, 1, 9, 0x77), KOR_OK);
    // The first word packs y2 from bit 0, y1 from bit 11, alpha from bit 22 and the depth from bit
    // 28. This gives 0x564030C8. The three switches are passed as 1, 7 and 1, and each ends up as
    // a single bit.
    const u32 w1 = 200u | 6u << 11 | 9u << 22 | 1u << 26 | 1u << 28 | 1u << 30;
    // The second word packs x2, x1 and the key in the same manner and gives 0x5DC0292C.
    const u32 w2 = 300u | 5u << 11 | 0x77u << 22 | 1u << 30;
    // OSD words are stored low byte first, in contrast to the SPU commands below.
    const std::vector<u8> want = {0x34, 0x12, 0, 0, (u8)w1, (u8)(w1 >> 8), (u8)(w1 >> 16), (u8)(w1 >> 24),
                                  (u8)w2, (u8)(w2 >> 8), (u8)(w2 >> 16), (u8)(w2 >> 24)};
    EXPECT_EQ(Bytes(0x1000, 12), want);  // written at the offset rounded down to a word

    struct Case { u16 bpp; u32 next; u32 depthBits; u32 last; };
    // Depth 4 sets bit 28 and depth 8 sets bit 29, while 2 and 1 set neither. Bit 31 marks the
    // last header: it is set for a link of 0x800000 or above and clear for 0x7FFFFC. A link of 0
    // does not count as the end.
    for (Case c : {Case{2, 0x800000, 0, 1}, Case{8, 0x7FFFFC, 1u << 29, 0}, Case{4, 0xFFFFFFFF, 1u << 28, 1},
                   Case{1, 0, 0, 0}}) {
        KOR_WriteOSDHeader(0x2000, c.next, 0, 0, 0, 0, c.bpp, 0, 0, 0, 0, 0);
        u32 word1;
        memcpy(&word1, g_GP2X_VIDEO_BASE_PTR + 0x2004, 4);
        EXPECT_EQ(word1 & (3u << 28), c.depthBits) << "bpp " << c.bpp;
        EXPECT_EQ(word1 >> 31, c.last) << std::hex << "next " << c.next;
    }
    // Fields are masked to their widths.
    KOR_WriteOSDHeader(0x2000, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 2, 0, 0, 0, 0xFFFF, 0);
    u32 word1, word2;
    memcpy(&word1, g_GP2X_VIDEO_BASE_PTR + 0x2004, 4);
    memcpy(&word2, g_GP2X_VIDEO_BASE_PTR + 0x2008, 4);
    // An oversized value must not run into its neighbour: the lower coordinate keeps 11 bits, the
    // upper one 10 and alpha 4.
    EXPECT_EQ(word1, 0x7FFu | 0x3FFu << 11 | 15u << 22);
    EXPECT_EQ(word2, 0x7FFu | 0x3FFu << 11);
}

TEST_F(Display, SPUBaseCommandIsBigEndianPerClass)
{
    ASSERT_EQ(KOR_WriteSPUBaseCmd(0x3001, 1, 0x3100, 0xABCD, 0x1234, 10, 230, 0x4000, 0x5000), KOR_OK);
    // The offset 0x3001 is rounded down to 0x3000. The first word is 0x281 = 2 * 320 + 1 and the
    // third is 0x13F = 319, the last column. The 0x3100 passed as third argument is written as the
    // final word.
    const std::vector<u8> want = {0x00, 0x00, 0x02, 0x81, 0xAB, 0xCD, 0x12, 0x34, 0x00, 0x00, 0x01, 0x3F,
                                  0x00, 0x0A, 0x00, 0xE6, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x50, 0x00,
                                  0x00, 0x00, 0x31, 0x00};
    EXPECT_EQ(Bytes(0x3000, 28), want);

    ASSERT_EQ(KOR_SetDisplayMode(12, 16), KOR_OK);
    KOR_WriteSPUBaseCmd(0x3000, 0, 0, 0, 0, 0, 0, 0, 0);
    // In mode 12 the width used is 720, although the picture is 360 wide: 0x5A0 = 2 * 720, and the
    // last column is 0x2CF = 719.
    EXPECT_EQ(Bytes(0x3000, 4), (std::vector<u8>{0x00, 0x00, 0x05, 0xA0}));
    EXPECT_EQ(Bytes(0x3008, 4), (std::vector<u8>{0x00, 0x00, 0x02, 0xCF}));
}

TEST_F(Display, SPUChangeCommandAndHighlightLayout)
{
    const u16 xs[2] = {10, 100}, xe[2] = {50, 319}, col[2] = {0x1234, 0x5678}, con[2] = {0xFFFF, 0x0F0F};
    // The marker bytes show where the command stops.
    memset(g_GP2X_VIDEO_BASE_PTR + 0x4000, 0xAA, 32);
    ASSERT_EQ(KOR_WriteSPUChangeCmd(0x4000, 1, 20, 40, 2, xs, xe, col, con), KOR_OK);
    // Each pair takes 8 bytes in the order colour, contrast, start, end, high byte first. Four
    // bytes for the head, 16 for the pairs and 4 for the end word make 24, so the last four bytes
    // compared must still be the marker.
    const std::vector<u8> want = {0x00, 0x14, 0x20, 0x28,                                 // 20<<16 | 2<<12 | 40
                                  0x12, 0x34, 0xFF, 0xFF, 0x00, 0x0A, 0x00, 0x32,         // pair 0
                                  0x56, 0x78, 0x0F, 0x0F, 0x00, 0x64, 0x01, 0x3F,         // pair 1
                                  0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0xAA, 0xAA, 0xAA};        // end word
    EXPECT_EQ(Bytes(0x4000, 28), want);
    // Without the end-of-list flag nothing follows the pairs.
    memset(g_GP2X_VIDEO_BASE_PTR + 0x4000, 0xAA, 32);
    KOR_WriteSPUChangeCmd(0x4000, 0, 20, 40, 1, xs, xe, col, con);
    // One pair ends the command after 4 + 8 = 12 bytes, so offset 0x400C is the first byte behind
    // it.
    EXPECT_EQ(Bytes(0x400C, 4), (std::vector<u8>{0xAA, 0xAA, 0xAA, 0xAA}));

    ASSERT_EQ(KOR_WriteSPUHighlightInfo(0x5000, 1, 2, 3, 4, 0xBEEF, 0xCAFE), KOR_OK);
    // The second and third arguments change places in memory: 1, 2, 3, 4 is stored as 1, 3, 2, 4.
    EXPECT_EQ(Bytes(0x5000, 12), (std::vector<u8>{0, 1, 0, 3, 0, 2, 0, 4, 0xBE, 0xEF, 0xCA, 0xFE}));
}

TEST_F(Display, PlaneAndLayerSwitchesAreRecorded)
{
    KOR_SetSPUPlane(1, 1, 1, 0x100, 0x200);
    EXPECT_EQ(g_bSPULayerEnable, 1);
    EXPECT_EQ(g_bSPUonTopOfOSDLayer, 1);
    EXPECT_EQ(g_bSPUHighlight, 1);
    EXPECT_EQ(g_ulSPUBaseCmdMemOffset, 0x100u);
    EXPECT_EQ(g_ulSPUHighlightInfoMemOffset, 0x200u);
    KOR_SetYUVVideoPlanePriority(0);
    EXPECT_EQ(g_bYUVFirstPlanePriority, 0);
    KOR_SetYUVBrightness(-5);
    KOR_SetYUVContrast(7);
    EXPECT_EQ(g_scYUVBrightness, -5);
    EXPECT_EQ(g_ucYUVContrast, 7);
    KOR_SetRGBRegionColorKey(0x00FF00FF);
    EXPECT_EQ(g_ulRegionColorKey, 0x00FF00FFu);
    void* p = nullptr;
    KOR_GetVideoBasePtr(&p);
    EXPECT_EQ(p, g_GP2X_VIDEO_BASE_PTR);
    // The function turns an offset in video memory into a pointer that the program can use.
    EXPECT_EQ(KOR_GetVideoPtrOn920(0x220000), g_GP2X_VIDEO_BASE_PTR + 0x220000);
}

TEST_F(Display, FrameTimerCountsFromItsFirstCall)
{
    u32 t = 99, n = 99;
    KOR_ResetFrameTime();
    // The first reading after a reset sets the base time, so it gives 0 however long ago the reset
    // was.
    KOR_GetFrameTime(&t);
    EXPECT_EQ(t, 0u);
    // Reading the time is what counts a frame. KOR_GetFrameCount just reports the number, so
    // calling it again adds nothing.
    KOR_GetFrameCount(&n);
    EXPECT_EQ(n, 1u);
    KOR_GetFrameTime(&t);
    KOR_GetFrameCount(&n);
    // The elapsed time is not checked in this test, as it depends on the real clock.
    EXPECT_EQ(n, 2u);
    KOR_ResetFrameTime();
    KOR_GetFrameCount(&n);
    EXPECT_EQ(n, 0u);
    KOR_GetFrameTime(&t);
    EXPECT_EQ(t, 0u);
    KOR_GetFrameCount(&n);
    EXPECT_EQ(n, 1u);
}

TEST_F(Display, DeviceStatusOfTheDesktop)
{
    // A non-zero value switches the LED on, and the state read back is KOR_LED_ON rather than the
    // 2 passed in.
    EXPECT_EQ(KOR_SetBatteryLEDState(2), KOR_OK);
    EXPECT_EQ(KOR_GetBatteryLEDState(), KOR_LED_ON);
    KOR_SetBatteryLEDState(0);
    EXPECT_EQ(KOR_GetBatteryLEDState(), KOR_LED_OFF);
    u16 level = 0;
    EXPECT_EQ(KOR_GetPowerState(&level), KOR_OK);
    EXPECT_EQ(level, 0x3FF);
    u32 mhz = 0;
    EXPECT_EQ(KOR_GetCPUClock(&mhz), KOR_OK);
    EXPECT_EQ(mhz, 199u);
    // The refused change must leave the reported clock at 199.
    EXPECT_EQ(KOR_SetCPUClock(200), KOR_NOT_AVAILABLE);
    KOR_GetCPUClock(&mhz);
    EXPECT_EQ(mhz, 199u);
    EXPECT_EQ(KOR_GetSDState(), KOR_NOT_AVAILABLE);

    // Functions the desktop lacks leave what the caller put in their outputs.
    u32 model = 0xABCD, version = 0xABCD, field = 0xABCD;
    u16 reg = 0xABCD;
    u8 cx = 0xAB;
    EXPECT_EQ(KOR_GetHardwareModel(&model), KOR_NOT_AVAILABLE);
    EXPECT_EQ(KOR_GetFirmwareVersion(&version), KOR_NOT_AVAILABLE);
    EXPECT_EQ(KOR_ReadMemRegister(0x2912, &reg), KOR_NOT_AVAILABLE);
    EXPECT_EQ(KOR_InCX25874(2, &cx), KOR_NOT_AVAILABLE);
    EXPECT_EQ(KOR_GetCurrentTVFieldOutput(&field), KOR_NOT_AVAILABLE);  // LCD mode
    EXPECT_EQ(model, 0xABCDu);
    EXPECT_EQ(version, 0xABCDu);
    EXPECT_EQ(field, 0xABCDu);
    EXPECT_EQ(reg, 0xABCD);
    EXPECT_EQ(cx, 0xAB);
    EXPECT_EQ(KOR_WriteMemRegister(0, 0), KOR_NOT_AVAILABLE);
    EXPECT_EQ(KOR_OutCX25874(0, 0), KOR_NOT_AVAILABLE);
    EXPECT_EQ(KOR_CC_printf("%d", 1), KOR_OK);

    KOR_SetDisplayMode(12, 16);
    EXPECT_EQ(KOR_GetCurrentTVFieldOutput(&field), KOR_OK);
    // The field depends on the moment of the call, so just its range can be checked here.
    EXPECT_LE(field, 1u);
}

TEST(FramePacing, SleepFollowsTheAlternatingFrameLength)
{
    struct Case { u32 now, last; int frame; u32 sleep; };
    // An even frame lasts 16 ms and an odd one 17. After 5 ms the sleep is 16 - 5 = 11 or 17 - 5 =
    // 12. A frame whose time is already used up sleeps 4, yet one with 1 ms left sleeps just 1. In
    // the last case the clock has wrapped: 3 - 0xFFFFFFFE is 5 in 32 bits, so 17 - 5 = 12.
    for (Case c : {Case{1005, 1000, 0, 11}, Case{1005, 1000, 1, 12}, Case{1016, 1000, 0, 4}, Case{1017, 1000, 1, 4},
                   Case{1016, 1000, 1, 1}, Case{1040, 1000, 0, 4}, Case{1000, 1000, 0, 16}, Case{10, 0, 0, 6},
                   Case{5000, 0, 0, 4}, Case{3, 0xFFFFFFFE, 1, 12}})
        EXPECT_EQ(KOR_LowLevelAPI_VSyncSleep(c.now, c.last, c.frame), c.sleep)
            << "now " << c.now << " last " << c.last << " frame " << c.frame;
}

// A host clock the test moves by hand; the sleeps advance it and are recorded.
u32 s_ulFakeNow;
// Keeps the requested sleeps in call order, so a test can compare the whole sequence at once.
std::vector<u32> s_sleeps;
u32 FakeTicks()
{
    return s_ulFakeNow;
}
// Moves the clock on as a real sleep would. Without this the next call would not see the time
// spent waiting.
void FakeDelay(u32 ms)
{
    s_sleeps.push_back(ms);
    s_ulFakeNow += ms;
}

TEST(FramePacing, WaitVSyncMeasuresEachFrameFromThePreviousEntry)
{
    KOR_LowLevelAPI_SetHostClock(FakeTicks, FakeDelay);
    s_sleeps.clear();
    // The run's first call compares with 0 and is late.
    s_ulFakeNow = 1000;
    KOR_WaitVSync();  // frame 0: sleeps 4, clock 1004
    // Entered 5 ms after the previous entry (1000): frame 1 lasts 17 ms.
    s_ulFakeNow = 1005;
    KOR_WaitVSync();  // sleeps 12, clock 1017
    // No work between frames: measured from the entry at 1005, the 12 ms slept count, so
    // frame 2 (16 ms) sleeps the 4 left, not a whole frame.
    KOR_WaitVSync();  // entered at 1017, clock 1021
    // 1022 is 5 ms after the previous entry at 1017, so frame 3 sleeps 17 - 5 = 12 and the clock
    // reaches 1034.
    s_ulFakeNow = 1022;
    KOR_WaitVSync();  // frame 3 (17 ms), 5 ms after the entry at 1017: sleeps 12
    // The clock becomes 1074, which is 52 ms after the entry at 1022 and well past the 16 ms of
    // this frame.
    s_ulFakeNow += 40;
    KOR_WaitVSync();  // late: sleeps 4
    // The hook is released before the check, so a mismatch cannot leave the fake clock to later
    // tests.
    KOR_LowLevelAPI_SetHostClock(nullptr, nullptr);
    EXPECT_EQ(s_sleeps, (std::vector<u32>{4, 12, 4, 12, 4}));
}

TEST(FramePacing, FrameTimerAndTVFieldReadTheLibraryClock)
{
    KOR_LowLevelAPI_SetHostClock(FakeTicks, FakeDelay);
    u32 t = 99, ulNow = 0;
    s_ulFakeNow = 5000;
    KOR_ResetFrameTime();
    // This call takes 5000 as the base. The next reading is 5123 - 5000 = 123, while KOR_GetTime
    // gives the clock itself.
    KOR_GetFrameTime(&t);
    EXPECT_EQ(t, 0u);
    s_ulFakeNow = 5123;
    KOR_GetFrameTime(&t);
    EXPECT_EQ(t, 123u);
    KOR_GetTime(&ulNow);
    EXPECT_EQ(ulNow, 5123u);
    s_sleeps.clear();
    // The delay goes through the same hook, so it is recorded instead of really waiting.
    KOR_DelayMS(7);
    EXPECT_EQ(s_sleeps, (std::vector<u32>{7}));
    // The clock wraps: a base just below 2^32 still gives the time since it.
    s_ulFakeNow = 0xFFFFFFF0u;
    KOR_ResetFrameTime();
    KOR_GetFrameTime(&t);
    s_ulFakeNow = 0x10;
    KOR_GetFrameTime(&t);
    // The unsigned difference 0x10 - 0xFFFFFFF0 is 0x20, the true 32 ms across the wrap.
    EXPECT_EQ(t, 0x20u);
    KOR_LowLevelAPI_SetHostClock(nullptr, nullptr);
}

TEST(TVField, FieldFollowsTheClockPerLineCount)
{
    struct Case { u32 mode, time; int status; u32 field; };
    // Modes 5 to 18 change field every 16 ms and modes 19 to 32 every 20 ms, and the field is the
    // parity of the number of whole periods. For mode 12, 1000 / 16 = 62 is even and 1010 / 16 =
    // 63 is odd. LCD modes have no field and leave the output at the 7 put there before.
    for (Case c : {Case{12, 1000, KOR_OK, 0}, Case{12, 1010, KOR_OK, 1}, Case{26, 1000, KOR_OK, 0},
                   Case{26, 1020, KOR_OK, 1}, Case{5, 15, KOR_OK, 0}, Case{18, 16, KOR_OK, 1}, Case{19, 19, KOR_OK, 0},
                   Case{32, 20, KOR_OK, 1}, Case{0, 1010, KOR_NOT_AVAILABLE, 7}, Case{4, 1010, KOR_NOT_AVAILABLE, 7}}) {
        u32 field = 7;
        EXPECT_EQ(KOR_LowLevelAPI_TVFieldAt(c.mode, c.time, &field), c.status) << c.mode << " @" << c.time;
        EXPECT_EQ(field, c.field) << c.mode << " @" << c.time;
    }
}

// Starts the library with what it prints captured.
int InitCapturing(std::string* pOut)
{
    // GoogleTest allows one capture at a time, so each start of a capture must be followed by its
    // read. The result is kept and not asserted in between, so the capture is closed even when the
    // start fails.
    testing::internal::CaptureStdout();
    int result = KOR_InitLowLevelAPI("x");
    *pOut = testing::internal::GetCapturedStdout();
    return result;
}

TEST(Lifecycle, RefusedSharedMemoryFailsBeforeTheHostLayerStarts)
{
    // Releases anything still held, so the start below begins from nothing.
    KOR_FreeLowLevelAPI(1);
    s_refusedSize = KOR_DUALCORE_MEM_SIZE;
    KOR_LowLevelAPI_SetAllocator(RefusingAlloc);
    std::string out;
    int result = InitCapturing(&out);
    KOR_LowLevelAPI_SetAllocator(nullptr);
    EXPECT_EQ(result, KOR_ERROR);
    // The exact text shows that the start stopped at this step, with no message from a later one.
    EXPECT_EQ(out, "Hardware GP2X Library v1.01\nCould not allocate the shared memory.\n");
    EXPECT_EQ(g_pGP2X_DUALCORE_MEM, nullptr);
    // SDL's video part was never started, so this failure leaves nothing of the host layer to
    // undo.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(g_Screen, nullptr);
    KOR_FreeLowLevelAPI(1);
}

TEST(Lifecycle, RefusedVideoMemoryFailsAndFreeReleasesTheRest)
{
    s_refusedSize = KOR_VIDEO_MEM_SIZE;
    KOR_LowLevelAPI_SetAllocator(RefusingAlloc);
    std::string out;
    int result = InitCapturing(&out);
    KOR_LowLevelAPI_SetAllocator(nullptr);
    EXPECT_EQ(result, KOR_ERROR);
    EXPECT_NE(out.find("Could not allocate the video memory.\n"), std::string::npos) << out;
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR, nullptr);
    // The shared memory was obtained before the refused block and is still held after the failure.
    // A caller must therefore release the library even when the start returns an error.
    EXPECT_NE(g_pGP2X_DUALCORE_MEM, nullptr);
    EXPECT_EQ(KOR_FreeLowLevelAPI(1), KOR_OK);
    EXPECT_EQ(g_pGP2X_DUALCORE_MEM, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(Lifecycle, RefusedWindowFailsInitialisation)
{
    // Here the allocations succeed and the window is what fails, so the message must be the
    // window's own.
    KOR_LowLevelAPI_SetWindowOpener(RefusingWindow);
    std::string out;
    int result = InitCapturing(&out);
    KOR_LowLevelAPI_SetWindowOpener(nullptr);
    EXPECT_EQ(result, KOR_ERROR);
    EXPECT_NE(out.find("Could not open the window"), std::string::npos) << out;
    EXPECT_EQ(g_Screen, nullptr);
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR, nullptr);
    // A failed start still needs this call to give back what it had obtained.
    KOR_FreeLowLevelAPI(1);
}

TEST(Lifecycle, MissingDisplayFailsWithAMessageInsteadOfATextModeWindow)
{
    const char* display = getenv("DISPLAY");
    // The name is copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = display ? display : "";
    // Names a display that is not expected to exist, so SDL cannot connect. The last argument
    // makes setenv replace the existing value.
    setenv("DISPLAY", ":987654", 1);
    std::string out;
    int result = InitCapturing(&out);
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(result, KOR_ERROR);
    // SDL's own error text follows this prefix and differs between systems, so just the prefix is
    // looked for.
    EXPECT_NE(out.find("Could not start SDL: "), std::string::npos) << out;
    EXPECT_EQ(g_Screen, nullptr);
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR, nullptr);
    EXPECT_EQ(KOR_FreeLowLevelAPI(1), KOR_OK);
    // The shared memory had been obtained before SDL failed, and the release must clear its
    // pointer too.
    EXPECT_EQ(g_pGP2X_DUALCORE_MEM, nullptr);
}

TEST(Lifecycle, FreeTwiceIsHarmless)
{
    ASSERT_EQ(KOR_InitLowLevelAPI("x"), KOR_OK);
    EXPECT_EQ(KOR_FreeLowLevelAPI(1), KOR_OK);
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR, nullptr);
    EXPECT_EQ(g_pGP2X_DUALCORE_MEM, nullptr);
    // The second call finds null pointers and SDL already shut down, and must still report
    // success.
    EXPECT_EQ(KOR_FreeLowLevelAPI(1), KOR_OK);
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR, nullptr);
    // Asks for each SDL subsystem at once: a result of 0 means that none is left running.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}
