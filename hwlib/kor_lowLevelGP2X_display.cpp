// kor_lowLevelGP2X_display.cpp -- console back end of the hardware library, its display half: the
// display model programmed straight into the MMSP2's display controller (modes, RGB layer and its
// regions, palettes, YUV planes, OSD, SPU, cursor, gamma), and the blitter and rotator started
// from their registers. There is no commit step: the controller scans with what the registers hold.
#include "kor_lowLevel.h"
#include "kor_gp2x.h"
#include "kor_gp2x_io.h"
#include "kor_lowLevelGP2X_display.h"
#include "kor_lowLevelCommon_writers.h"

// The console's RGB picture widths (the heights are both back ends'): four differ from the
// desktop's, since the console's scaler wants them (184 for 180, 96 for 90).
const int g_nDisplayModeSizeX[KOR_DISPLAY_MODE_COUNT] = {
    320, 160, 160, 80,  80,                                                 // LCD
    320, 720, 720, 584, 512, 392, 360, 360, 296, 256, 184, 184, 96, 96,     // 480-line TV
    320, 720, 720, 704, 512, 392, 360, 360, 352, 256, 184, 184, 96, 96,     // 576-line TV
};

// Display controller registers (16-bit, byte offsets in the I/O window).
enum : u32 {
    REG_DISPLAY_CONTROL = 0x2800,
    REG_LAYER_ENABLE = 0x2880,
    REG_YUV_FLIPS = 0x2882,
    REG_YUV_PRIORITY = 0x2884,
    REG_YUV1_STEPS = 0x2886,   // hStep A, hStep B, vStep A (pair), vStep B (pair)
    REG_YUV1_BLOCK = 0x2892,
    REG_YUV2_STEPS = 0x28B0,
    REG_YUV2_BLOCK = 0x28BC,
    REG_RGB_SHOW_FORMAT = 0x28DA,
    REG_RGB_REGION_MODES = 0x28DC,
    REG_RGB_ALPHA_123 = 0x28DE,
    REG_RGB_ALPHA_45 = 0x28E0,
    REG_RGB_RECT = 0x28E2,     // region r at + 8(r-1): x1, x2, y1, y2
    REG_RGB_COLOR_KEY = 0x2902,
    REG_RGB_HSCALE = 0x2906,
    REG_RGB_VSCALE = 0x2908,
    REG_RGB_PITCH = 0x290C,
    REG_RGB_ODD_ADDR = 0x290E,
    REG_RGB_EVEN_ADDR = 0x2912,
    REG_OSD_ODD_HEADER = 0x2916,
    REG_OSD_EVEN_HEADER = 0x291A,
    REG_CURSOR_SIZE = 0x291E,
    REG_CURSOR_X = 0x2920,
    REG_CURSOR_Y = 0x2922,
    REG_CURSOR_COLOR0 = 0x2924,
    REG_CURSOR_COLOR1 = 0x2928,
    REG32_CURSOR_ODD_ROWS = 0x292C,
    REG32_CURSOR_EVEN_ROWS = 0x2930,
    REG_YUV_BRIGHT_CONTRAST = 0x2934,
    REG_YUV_CHROMA = 0x2936,   // quadrant q: Cb at + 4q, Cr at + 4q + 2
    REG_OSD_PALETTE_INDEX = 0x2954,
    REG_OSD_PALETTE_DATA = 0x2956,
    REG_RGB_PALETTE_INDEX = 0x2958,
    REG_RGB_PALETTE_DATA = 0x295A,
    REG_GAMMA_INDEX = 0x295C,
    REG_GAMMA_DATA = 0x295E,
    REG_SPU_CONTROL = 0x2974,
    REG_SPU_START = 0x2976,
    REG32_SPU_BASE = 0x2978,
    REG32_SPU_HIGHLIGHT = 0x297C,
    REG_SPU_PALETTE = 0x2980,  // entry i: Cr, Cb at + 4i, Y at + 4i + 2
};

// Bits of the layer enable register.
enum : u16 {
    LAYER_YUV1 = 0x0001,
    LAYER_YUV2 = 0x0002,
    LAYER_OSD = 0x0080,
    LAYER_SPU = 0x0100,
    LAYER_CURSOR = 0x0200,
    LAYER_SPU_BELOW_OSD = 0x0800,
    LAYER_GAMMA_BYPASS = 0x1000,
    DISPLAY_ON = 0x0001,
    YUV2_ON_TOP = 0x0400,
};

// Blitter and rotator words, offsets in the blitter's window.
enum : u32 {
    BLT_DST_CONTROL = 0x00,
    BLT_DST_ADDR = 0x04,
    BLT_DST_STRIDE = 0x08,
    BLT_SRC_CONTROL = 0x0C,
    BLT_SRC_ADDR = 0x10,
    BLT_SRC_STRIDE = 0x14,
    BLT_COLOR1 = 0x18,
    BLT_COLOR0 = 0x1C,
    BLT_PATTERN = 0x20,
    BLT_SIZE = 0x2C,
    BLT_OPERATION = 0x30,
    BLT_START = 0x34,
    ROT_CONTROL = 0x100,
    ROT_SRC_STRIDE = 0x104,
    ROT_DST_STRIDE = 0x108,
    ROT_SIZE = 0x10C,
    ROT_SRC_ADDR = 0x110,
    ROT_DST_ADDR = 0x114,
    BLT_BUSY = 1,
};

static u32 KOR_LowLevelAPI_Phys(u32 ulOffset) { return g_ulGP2X_VIDEO_PHYS + ulOffset; }

// Replaces the bits of the mask with the value's (16-bit read, change, 16-bit write).
static void KOR_LowLevelAPI_SetField(u32 ulOffset, u16 usMask, u16 usValue)
{
    KOR_IoWrite16(ulOffset, (u16)((KOR_IoRead16(ulOffset) & ~usMask) | (usValue & usMask)));
}

static void KOR_LowLevelAPI_SetBit(u32 ulOffset, u16 usBit, bool bSet)
{
    if (bSet)
        KOR_IoSetBits16(ulOffset, usBit);
    else
        KOR_IoClearBits16(ulOffset, usBit);
}

// ---------------------------------------------------------------------------------------------
// Display modes

// The class registers of the first group: timing and the RGB scaler.
static void KOR_LowLevelAPI_ModeTiming(u32 ulClass, u32 w, u32 h, u32 ulDepth)
{
    if (ulClass == KOR_CLASS_LCD) {
        KOR_IoWrite16(REG_DISPLAY_CONTROL, (u16)((KOR_IoRead16(REG_DISPLAY_CONTROL) & 0x8801) | 0x0004));
        KOR_IoWrite16(0x2820, KOR_IoRead16(0x2820) & 0x00F0);
        KOR_IoSetBits16(0x2820, 0x0502);
        KOR_IoWrite16(0x2822, KOR_IoRead16(0x2822) & 0xFE00);
        KOR_IoSetBits16(0x2822, 0x0016);
        KOR_IoWrite16(REG_RGB_HSCALE, (u16)(w * 1024 / 320));
        KOR_IoWrite16(REG_RGB_VSCALE, (u16)(w * ulDepth * h / 1920));
        return;
    }
    bool b576 = ulClass == KOR_CLASS_TV576;
    KOR_IoWrite16(REG_DISPLAY_CONTROL,
                  (u16)((KOR_IoRead16(REG_DISPLAY_CONTROL) & 0x8801) | (b576 ? 0x13A8 : 0x03A8)));
    KOR_IoWrite16(0x2820, b576 ? 0x0181 : 0x0180);
    KOR_IoWrite16(0x2822, b576 ? 0x3818 : 0x3816);
    KOR_IoWrite16(REG_RGB_HSCALE, (u16)(w * 1024 / 720));
    KOR_IoWrite16(REG_RGB_VSCALE, (u16)(h * w * ulDepth / (b576 ? 2304 : 1920)));
}

// The class registers of the second group: the output's pins, clocks and sync.
static void KOR_LowLevelAPI_ModeOutput(u32 ulClass)
{
    bool bTouch = g_ulHardwareModel == HWMODEL_TOUCH;
    if (ulClass == KOR_CLASS_LCD) {
        KOR_IoWrite16(0x091E, 0x9000);
        KOR_IoWrite16(0x0924, 0x8A80);
        bool bTouchB = g_ulHardwareModel == HWMODEL_TOUCH_B;
        KOR_IoWrite16(0x2804, bTouchB ? 4 : 1);
        KOR_IoWrite16(0x2806, bTouchB ? 0 : 0xFFFF);
        KOR_IoWrite16(0x2808, bTouchB ? 0 : 0x00FF);
        KOR_IoWrite16(0x2816, 0x013F);
        KOR_IoWrite16(0x281A, KOR_IoRead16(0x281A) & 0xFF00);
        KOR_IoSetBits16(0x281A, 0x001D);
        KOR_IoWrite16(0x281E, 1);
        KOR_IoWrite16(0x281C, 1);
        KOR_IoClearBits16(0x2824, 0x0FF0);
        KOR_IoSetBits16(0x2824, 0x0250);
        KOR_IoSetBits16(GP2X_GPIO_OUT(GPIO_H), 0x0006);
        KOR_IoWrite16(0x2848, 0x0010);
        if (bTouch) {
            KOR_IoSetBits16(0x1076, 0x0800);
            KOR_IoSetBits16(0x106A, 0x0008);
        }
        return;
    }
    u16 usSync = ulClass == KOR_CLASS_TV576 ? 0x0023 : 0x0020;
    KOR_IoWrite16(GP2X_GPIO_OUT(GPIO_H), 0x0018);
    KOR_IoWrite16(0x091E, 0x4170);
    KOR_IoWrite16(0x0924, 0x0100);
    KOR_IoWrite16(0x2804, 0x0013);
    KOR_IoWrite16(0x2806, 0);
    KOR_IoWrite16(0x2808, 0);
    KOR_IoWrite16(0x2816, 0x02CF);
    KOR_IoWrite16(0x281A, 0x041F);
    KOR_IoWrite16(0x281E, usSync);
    KOR_IoWrite16(0x281C, usSync);
    KOR_IoWrite16(0x2824, 0);
    KOR_IoWrite16(0x2848, 0x000A);
    if (bTouch) {
        KOR_IoClearBits16(0x1076, 0x0800);
        KOR_IoClearBits16(0x106A, 0x0008);
    }
    KOR_LowLevelAPI_TvOutputSettings();
}

int KOR_SetDisplayMode(u32 ulMode, u32 ulColorDepth)
{
    u16 usFormat;
    switch (ulColorDepth) {
    case 4: usFormat = 0x000; break;
    case 8: usFormat = 0x200; break;
    case 16: usFormat = 0x400; break;
    case 24: usFormat = 0x600; break;
    default: return KOR_ERR_PARAM;
    }
    // The mode indexes the size table and picks the class values.
    if (ulMode >= KOR_DISPLAY_MODE_COUNT)
        return KOR_ERR_PARAM;
    g_nColorBitDepth = (int)ulColorDepth;
    KOR_LowLevelAPI_TvChangeClass(g_ulDISPLAY_MODE, ulMode);

    u32 ulClass = KOR_LowLevelAPI_ModeClass(ulMode);
    u32 w = (u32)g_nDisplayModeSizeX[ulMode];
    u32 h = (u32)g_nDisplayModeSizeY[ulMode];
    g_nScreenSizeY = (int)h;
    KOR_IoWrite16(0x280A, 0);
    KOR_IoWrite16(0x280C, 0);
    KOR_IoWrite16(0x280E, 0);
    g_nScreenSizeX = (int)w;
    // Pictures taller than a field are shown a line pair a field: the pitch spans two lines.
    u32 hh = h > 288 ? h / 2 : h;
    u32 ulYScale = h > 288 ? 2 : 1;
    KOR_IoClearBits16(REG_DISPLAY_CONTROL, DISPLAY_ON);

    KOR_LowLevelAPI_ModeTiming(ulClass, w, h, ulColorDepth);
    KOR_LowLevelAPI_ModeOutput(ulClass);
    KOR_IoWrite16(0x2818, ulClass == KOR_CLASS_LCD ? 0x00F0 : ulClass == KOR_CLASS_TV480 ? 0x00EF : 0x011F);

    // Values below zero (small pictures at high depths) are stored as their low 16 bits.
    KOR_IoWrite16(0x183A, (u16)(((int)(w / ulColorDepth) - 1) | ((int)(hh / ulColorDepth) - 1) << 8));
    KOR_IoWrite16(0x1824, (u16)hh);
    KOR_IoWrite16(0x181E, KOR_IoRead16(0x1824));
    KOR_IoWrite16(0x1826, (u16)(w - 1));
    KOR_IoWrite16(0x1820, KOR_IoRead16(0x1826));
    KOR_IoWrite16(REG_YUV1_BLOCK, (u16)w);
    KOR_IoWrite16(0x3010, (u16)w);
    KOR_IoWrite16(0x3014, (u16)hh);
    KOR_IoWrite16(REG_RGB_PITCH, (u16)(ulColorDepth * w * ulYScale / 8));
    KOR_IoWrite16(REG_RGB_ODD_ADDR, 0);
    KOR_IoWrite16(REG_RGB_SHOW_FORMAT, usFormat | 0x01AA);
    KOR_IoWrite16(REG_RGB_REGION_MODES, 0);
    KOR_IoWrite16(REG_LAYER_ENABLE, 0x1040);
    KOR_IoWrite16(0x2826, 0x0270);
    KOR_IoWrite16(0x2846, 0);
    KOR_IoWrite16(0x280A, 0xFFFF);
    KOR_IoWrite16(0x280C, 0xFFFF);
    KOR_IoWrite16(0x280E, 0xFFFF);

    g_ulDISPLAY_MODE = ulMode;
    KOR_IoSetBits16(REG_DISPLAY_CONTROL, DISPLAY_ON);
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// RGB layer

// Bytes of one RGB line at the current depth.
static u32 KOR_LowLevelAPI_RGBLineBytes()
{
    u32 w = (u32)g_nScreenSizeX;
    switch (g_nColorBitDepth) {
    case 4: return w / 2;
    case 8: return w;
    case 24: return 3 * w;
    default: return 2 * w;
    }
}

int KOR_SetRGBStartAddress(u32 ulOffset)
{
    // A picture taller than a field shows its even lines in one field and its odd lines in
    // the other; the odd field starts a line further on.
    u32 a = KOR_LowLevelAPI_Phys(ulOffset);
    u32 ulOdd = g_nScreenSizeY > 288 ? a + KOR_LowLevelAPI_RGBLineBytes() : a;
    KOR_IoWrite16(REG_RGB_ODD_ADDR, (u16)(ulOdd & 0xFFFF));
    KOR_IoWrite16(REG_RGB_ODD_ADDR + 2, (u16)(ulOdd >> 16));
    KOR_IoWrite16(REG_RGB_EVEN_ADDR, (u16)(a & 0xFFFF));
    KOR_IoWrite16(REG_RGB_EVEN_ADDR + 2, (u16)(a >> 16));
    return KOR_OK;
}

// A table behind an index register and a data register: each entry is written as two halves
// after the index (counted in halves). A range that runs past the 256 entries is refused before
// it reaches the index register.
static int KOR_LowLevelAPI_WriteTable(u32 ulIndexReg, u32 ulDataReg, u16 usFirst, const u32* pulValues,
                                      u16 usCount, u16 (*pfnHigh)(u32))
{
    if ((u32)usFirst + usCount > 256)
        return KOR_ERR_PARAM;
    KOR_IoWrite16(ulIndexReg, (u16)(usFirst * 2));
    for (u32 i = 0; i < usCount; i++) {
        KOR_IoWrite16(ulDataReg, (u16)(pulValues[i] & 0xFFFF));
        KOR_IoWrite16(ulDataReg, pfnHigh(pulValues[i]));
    }
    return KOR_OK;
}

static u16 KOR_LowLevelAPI_HighHalf(u32 v) { return (u16)(v >> 16); }

int KOR_SetPalette(u16 usFirst, const u32* pulColors, u16 usCount)
{
    return KOR_LowLevelAPI_WriteTable(REG_RGB_PALETTE_INDEX, REG_RGB_PALETTE_DATA, usFirst, pulColors,
                                      usCount, KOR_LowLevelAPI_HighHalf);
}

int KOR_SetRGBRegionColorKey(u32 ulKey)
{
    KOR_IoWrite32Pair(REG_RGB_COLOR_KEY, ulKey);
    return KOR_OK;
}

int KOR_SetRGBRegionOperation(u32 ulRegion, u32 bEnable, u32 bShow, u16 usMode, u16 usAlpha,
                              u16 x1, u16 y1, u16 x2, u16 y2)
{
    // The region number becomes bit positions and register offsets.
    if (ulRegion < 1 || ulRegion > 5)
        return KOR_ERR_PARAM;
    u32 i = ulRegion - 1;
    KOR_LowLevelAPI_SetBit(REG_LAYER_ENABLE, (u16)(1u << (ulRegion + 1)), bEnable != 0);
    KOR_LowLevelAPI_SetBit(REG_RGB_SHOW_FORMAT, (u16)(1u << (2 * i)), bShow != 0);
    // Mode and alpha are ORed in unmasked, as the controller's callers keep them in range.
    KOR_IoClearBits16(REG_RGB_REGION_MODES, (u16)(3u << (2 * i)));
    KOR_IoSetBits16(REG_RGB_REGION_MODES, (u16)(usMode << (2 * i)));
    u32 ulAlphaReg = ulRegion <= 3 ? REG_RGB_ALPHA_123 : REG_RGB_ALPHA_45;
    u32 ulAlphaShift = ulRegion <= 3 ? 4 * i : 4 * (ulRegion - 4);
    KOR_IoClearBits16(ulAlphaReg, (u16)(0xFu << ulAlphaShift));
    KOR_IoSetBits16(ulAlphaReg, (u16)(usAlpha << ulAlphaShift));
    if (ulRegion <= 4) {
        u32 r = REG_RGB_RECT + 8 * i;
        KOR_IoWrite16(r, x1);
        KOR_IoWrite16(r + 2, x2);
        KOR_IoWrite16(r + 4, y1);
        KOR_IoWrite16(r + 6, y2);
    }
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// Cursor

int KOR_SetCursorParams(u32 bEnable, u16 usSize, u32 ulColor1, u32 ulColor0, u32 ulImageOffset)
{
    if (!bEnable) {
        KOR_IoClearBits16(REG_LAYER_ENABLE, LAYER_CURSOR);
        return KOR_OK;
    }
    KOR_IoWrite16(REG_CURSOR_SIZE, (u16)(usSize | (ulColor1 >> 28) << 8 | (ulColor0 >> 28) << 12));
    KOR_IoWrite32Pair(REG_CURSOR_COLOR0, ulColor0);
    KOR_IoWrite32Pair(REG_CURSOR_COLOR1, ulColor1);
    // The image's second half holds the rows of the odd output rows.
    u32 a = KOR_LowLevelAPI_Phys(ulImageOffset);
    KOR_IoWrite32Pair(REG32_CURSOR_ODD_ROWS, a + (u32)usSize * usSize / 4);
    KOR_IoWrite32Pair(REG32_CURSOR_EVEN_ROWS, a);
    KOR_IoSetBits16(REG_LAYER_ENABLE, LAYER_CURSOR);
    return KOR_OK;
}

int KOR_MoveCursor(u16 x, u16 y)
{
    KOR_IoWrite16(REG_CURSOR_X, x);
    KOR_IoWrite16(REG_CURSOR_Y, y);
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// YUV planes

// The two addresses of a region: odd field first. In TV modes one field starts a source line
// further on, which one depending on the vertical flip.
static void KOR_LowLevelAPI_YUVRegionAddresses(u32 ulReg, u32 ulOffset, u32 bVFlip, u32 ulWidth, bool bTV)
{
    u32 a = KOR_LowLevelAPI_Phys(ulOffset);
    u32 ulNext = bTV ? a + 2 * ulWidth : a;
    KOR_IoWrite32Pair(ulReg, bVFlip ? a : ulNext);
    KOR_IoWrite32Pair(ulReg + 4, bVFlip ? ulNext : a);
}

int KOR_SetYUVVideoPlane(u32 bFirstPlane, u32 bEnable, u16 x1, u16 y1, u16 x2, u16 y3, u16 y2,
                         u16 usWidth, u32 ulOffsetA, u32 bHFlipA, u32 bVFlipA, u32 ulOffsetB,
                         u32 bHFlipB, u32 bVFlipB)
{
    u16 usEnable = bFirstPlane ? LAYER_YUV1 : LAYER_YUV2;
    if (!bEnable) {
        KOR_IoClearBits16(REG_LAYER_ENABLE, usEnable);
        return KOR_OK;
    }
    u16 f = (u16)((bHFlipA ? 8 : 0) | (bVFlipA ? 4 : 0) | (bHFlipB ? 2 : 0) | (bVFlipB ? 1 : 0));
    u16 m = 0x000F;
    u16 usRegionB = 0x0010;
    if (!bFirstPlane) {
        f = (u16)(f << 5);
        m = 0x01E0;
        usRegionB = 0x0200;
    }
    bool bTV = KOR_LowLevelAPI_ModeClass(g_ulDISPLAY_MODE) != KOR_CLASS_LCD;
    u32 b = bFirstPlane ? REG_YUV1_BLOCK : REG_YUV2_BLOCK;
    u16 usRegWidth = (u16)(bTV ? 2 * usWidth : usWidth);
    KOR_IoWrite16(b, usRegWidth);
    KOR_IoWrite16(b + 2, usRegWidth);
    KOR_IoWrite16(b + 4, x1);
    KOR_IoWrite16(b + 6, x2);
    KOR_IoWrite16(b + 8, y1);
    KOR_IoWrite16(b + 10, y2);
    KOR_IoWrite16(b + 12, y3);
    KOR_LowLevelAPI_YUVRegionAddresses(b + 14, ulOffsetA, bVFlipA, usWidth, bTV);
    KOR_LowLevelAPI_YUVRegionAddresses(b + 22, ulOffsetB, bVFlipB, usWidth, bTV);
    KOR_LowLevelAPI_SetField(REG_YUV_FLIPS, m, f);
    KOR_LowLevelAPI_SetBit(REG_YUV_FLIPS, usRegionB, y2 != y3);
    KOR_IoSetBits16(REG_LAYER_ENABLE, usEnable);
    return KOR_OK;
}

int KOR_SetYUVVideoPlaneScaler(u32 bFirstPlane, u32 bRegionA, u16 usHStep, u16 usVStep)
{
    u32 s = bFirstPlane ? REG_YUV1_STEPS : REG_YUV2_STEPS;
    u32 b = bFirstPlane ? REG_YUV1_BLOCK : REG_YUV2_BLOCK;
    KOR_IoWrite16(s + (bRegionA ? 0 : 2), usHStep);
    // The vertical step counts in bytes of the source as the plane's width register has it
    // (twice the width in TV modes).
    u32 ulWidth = KOR_IoRead16(b);
    u32 ulStep = (u32)usVStep * ulWidth;
    u32 v = s + (bRegionA ? 4 : 8);
    KOR_IoWrite16(v, (u16)((ulStep >> 10) & 0xFFFF));
    KOR_IoWrite16(v + 2, (u16)(ulStep >> 26));
    return KOR_OK;
}

int KOR_SetYUVVideoPlanePriority(u32 bFirstPlaneOnTop)
{
    KOR_LowLevelAPI_SetBit(REG_YUV_PRIORITY, YUV2_ON_TOP, bFirstPlaneOnTop == 0);
    return KOR_OK;
}

int KOR_SetYUVBrightness(s8 scBrightness)
{
    KOR_LowLevelAPI_SetField(REG_YUV_BRIGHT_CONTRAST, 0x00FF, (u16)(u8)scBrightness);
    return KOR_OK;
}

int KOR_SetYUVContrast(u8 ucContrast)
{
    KOR_IoClearBits16(REG_YUV_BRIGHT_CONTRAST, 0x0700);
    KOR_IoSetBits16(REG_YUV_BRIGHT_CONTRAST, (u16)(ucContrast << 8));
    return KOR_OK;
}

int KOR_SetYUVSaturationAndHUE(u32 ulQuadrant, u8 ucSaturation, u8 ucHue)
{
    u32 q = ulQuadrant & 3;
    int s = HUE_SINE_TABLE[ucHue];
    int c = HUE_SINE_TABLE[(ucHue + 64) & 255];
    // ">> 8" floors; each weight goes to the register as its low byte.
    u8 ucCbA = (u8)((ucSaturation * c) >> 8);
    u8 ucCbB = (u8)((ucSaturation * s) >> 8);
    u8 ucCrA = (u8)((-ucSaturation * s) >> 8);
    u8 ucCrB = (u8)((ucSaturation * c) >> 8);
    KOR_IoWrite16(REG_YUV_CHROMA + 4 * q, (u16)(ucCbA << 8 | ucCbB));
    KOR_IoWrite16(REG_YUV_CHROMA + 4 * q + 2, (u16)(ucCrA << 8 | ucCrB));
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// Gamma

int KOR_EnableGamma(u32 bEnable)
{
    KOR_LowLevelAPI_SetBit(REG_LAYER_ENABLE, LAYER_GAMMA_BYPASS, bEnable == 0);
    return KOR_OK;
}

int KOR_SetGamma(u16 usFirst, const u32* pulValues, u16 usCount)
{
    return KOR_LowLevelAPI_WriteTable(REG_GAMMA_INDEX, REG_GAMMA_DATA, usFirst, pulValues, usCount,
                                      KOR_LowLevelAPI_HighHalf);
}

// ---------------------------------------------------------------------------------------------
// OSD

// The second half of an OSD palette entry: its alpha nibble and Cr.
static u16 KOR_LowLevelAPI_OSDHighHalf(u32 c) { return (u16)((c >> 28) << 8 | ((c >> 16) & 0xFF)); }

int KOR_SetOSDPalette(u16 usFirst, const u32* pulColors, u16 usCount)
{
    return KOR_LowLevelAPI_WriteTable(REG_OSD_PALETTE_INDEX, REG_OSD_PALETTE_DATA, usFirst, pulColors,
                                      usCount, KOR_LowLevelAPI_OSDHighHalf);
}

int KOR_SetOSDPlane(u32 bEnable, u32 ulEvenHeaderOffset, u32 ulOddHeaderOffset)
{
    if (!bEnable) {
        KOR_IoClearBits16(REG_LAYER_ENABLE, LAYER_OSD);
        return KOR_OK;
    }
    KOR_IoWrite32Pair(REG_OSD_ODD_HEADER, KOR_LowLevelAPI_Phys(ulOddHeaderOffset));
    KOR_IoWrite32Pair(REG_OSD_EVEN_HEADER, KOR_LowLevelAPI_Phys(ulEvenHeaderOffset));
    KOR_IoSetBits16(REG_LAYER_ENABLE, LAYER_OSD);
    return KOR_OK;
}

// The records in video memory hold physical addresses, which the display controller follows.
u32 KOR_LowLevelAPI_RecordAddress(u32 ulOffset)
{
    return KOR_LowLevelAPI_Phys(ulOffset);
}

// A link beyond video memory ends the list and is stored as given; the end of video memory
// itself is still a physical address.
u32 KOR_LowLevelAPI_OSDLink(u32 ulNextOffset, bool* pbLast)
{
    *pbLast = ulNextOffset > KOR_VIDEO_MEM_SIZE;
    return *pbLast ? ulNextOffset : KOR_LowLevelAPI_Phys(ulNextOffset);
}

// ---------------------------------------------------------------------------------------------
// SPU

int KOR_SetSPUColor(u16 usIndex, u32 ulColor)
{
    // The index becomes a register offset.
    if (usIndex > 15)
        return KOR_ERR_PARAM;
    KOR_IoWrite16(REG_SPU_PALETTE + 4 * usIndex, (u16)((ulColor >> 24) << 8 | ((ulColor >> 8) & 0xFF)));
    KOR_IoWrite16(REG_SPU_PALETTE + 4 * usIndex + 2, (u16)(ulColor & 0xFF));
    return KOR_OK;
}

int KOR_SetSPUPlane(u32 bEnable, u32 bOnTopOfOSD, u32 bHighlight, u32 ulBaseCmdOffset,
                    u32 ulHighlightInfoOffset)
{
    if (!bEnable) {
        KOR_IoWrite16(REG_SPU_CONTROL, 0);
        KOR_IoClearBits16(REG_LAYER_ENABLE, LAYER_SPU);
        return KOR_OK;
    }
    KOR_IoWrite16(REG_SPU_START, 0);
    KOR_IoWrite32Pair(REG32_SPU_BASE, KOR_LowLevelAPI_Phys(ulBaseCmdOffset));
    KOR_IoWrite32Pair(REG32_SPU_HIGHLIGHT, KOR_LowLevelAPI_Phys(ulHighlightInfoOffset));
    KOR_LowLevelAPI_SetBit(REG_LAYER_ENABLE, LAYER_SPU_BELOW_OSD, bOnTopOfOSD == 0);
    KOR_IoWrite16(REG_SPU_CONTROL, bHighlight ? 7 : 3);
    KOR_IoSetBits16(REG_LAYER_ENABLE, LAYER_SPU);
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// Blitter and rotator

static void KOR_LowLevelAPI_WaitIdle(u32 ulControl)
{
    while (KOR_IoBlitRead32(ulControl) & BLT_BUSY) {
    }
}

int KOR_HwBitBlt(u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight, u32 ulSrc,
                 u32 ulSrcStride, u32 ulFlags, u16 usTransparent, u16 usColor0, u16 usColor1)
{
    bool b8Bit = (ulFlags & BLIT_8BIT) != 0;
    u32 ulDstControl = b8Bit ? 0x40 : 0x60;
    u32 ulDstBytes = b8Bit ? ulDstStride : ulDstStride * 2;
    u32 ulSrcControl, ulSrcBytes;
    if (ulFlags & BLIT_1BIT_SOURCE) {
        ulSrcControl = 0x1C0;
        ulSrcBytes = ulSrcStride / 8;
    } else if (!b8Bit) {
        ulSrcControl = 0x1A0;
        ulSrcBytes = ulSrcStride * 2;
    } else {
        ulSrcControl = 0x180 | ((ulSrc & 1) ? 0x08 : 0) | ((ulSrc & 2) ? 0x10 : 0);
        ulSrcBytes = ulSrcStride;
    }
    // Operations that ignore one of the two operands are run without reading it.
    if (ulFlags == 0 || ulFlags == 3 || ulFlags == 0xC || ulFlags == 0xF)
        ulDstControl &= ~0x40u;
    if (ulFlags == 0 || ulFlags == 5 || ulFlags == 0xA || ulFlags == 0xF)
        ulSrcControl &= ~0x80u;
    u32 ulOperation = (ulFlags & BLIT_ROP_MASK) | 0x300 | (ulFlags >= 0x400 ? 0x800 : 0) | (u32)usTransparent << 16;

    KOR_LowLevelAPI_WaitIdle(BLT_START);
    KOR_IoBlitWrite32(BLT_DST_CONTROL, ulDstControl + ((ulDst & 3) << 3));
    KOR_IoBlitWrite32(BLT_DST_ADDR, KOR_LowLevelAPI_Phys(ulDst));
    KOR_IoBlitWrite32(BLT_DST_STRIDE, ulDstBytes);
    KOR_IoBlitWrite32(BLT_SRC_CONTROL, ulSrcControl);
    KOR_IoBlitWrite32(BLT_SRC_ADDR, KOR_LowLevelAPI_Phys(ulSrc));
    KOR_IoBlitWrite32(BLT_SRC_STRIDE, ulSrcBytes);
    KOR_IoBlitWrite32(BLT_COLOR1, usColor1);
    KOR_IoBlitWrite32(BLT_COLOR0, usColor0);
    KOR_IoBlitWrite32(BLT_PATTERN, 0);
    KOR_IoBlitWrite32(BLT_SIZE, (u32)usWidth | (u32)usHeight << 16);
    KOR_IoBlitWrite32(BLT_OPERATION, ulOperation);
    // The blit runs on beside the processor: the next one, or KOR_WaitHwBlitter, waits for it.
    KOR_IoBlitWrite32(BLT_START, KOR_IoBlitRead32(BLT_START) | BLT_BUSY);
    return KOR_OK;
}

int KOR_HwBitBltRotate(u32 ulDst, u32 ulDstStride, u16 usWidth, u16 usHeight, u32 ulSrc,
                       u32 ulSrcStride, u32 ulMode)
{
    u32 r = ulMode & 3;
    u32 n = ulMode < 4 ? 1 : ulMode < 8 ? 2 : 3;
    u32 ulControl = r << 3 | (n == 2 ? 2 : 0) | (n == 3 ? 4 : 0);
    u32 ulSrcBytes = ulSrcStride * n;
    u32 ulDstBytes = ulDstStride * n;
    // The rotator reads the source from the pixel that lands first in the destination.
    u32 ulFirst = ulSrc;
    if (r == 1 || r == 2)
        ulFirst += ulSrcBytes * (usHeight - 1u);
    if (r == 2 || r == 3)
        ulFirst += n * (usWidth - 1u);
    KOR_LowLevelAPI_WaitIdle(ROT_CONTROL);
    KOR_IoBlitWrite32(ROT_SRC_STRIDE, ulSrcBytes);
    KOR_IoBlitWrite32(ROT_DST_STRIDE, ulDstBytes);
    KOR_IoBlitWrite32(ROT_SIZE, (u32)usWidth | (u32)usHeight << 16);
    KOR_IoBlitWrite32(ROT_SRC_ADDR, KOR_LowLevelAPI_Phys(ulFirst));
    KOR_IoBlitWrite32(ROT_DST_ADDR, KOR_LowLevelAPI_Phys(ulDst));
    KOR_IoBlitWrite32(ROT_CONTROL, ulControl);
    KOR_IoBlitWrite32(ROT_CONTROL, ulControl | BLT_BUSY);
    return KOR_OK;
}

int KOR_WaitHwBlitter(u32 bRotator)
{
    KOR_LowLevelAPI_WaitIdle(bRotator ? ROT_CONTROL : BLT_START);
    return KOR_OK;
}
