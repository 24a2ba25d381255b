// kor_display.h -- the display model: modes, RGB regions, YUV planes, OSD, SPU, cursor, gamma.
// On the desktop the setters only record their arguments here; the software compositor reads
// this state and video memory once a frame. The record layouts are read field by field by the
// compositor, so their order is fixed.
#pragma once
#include "kor_types.h"

// Number of display modes: 0..4 LCD, 5..18 480-line TV, 19..32 576-line TV.
enum : u32 {
    KOR_DISPLAY_MODE_COUNT = 33,
    KOR_DISPLAY_MODE_FIRST_TV480 = 5,
    KOR_DISPLAY_MODE_FIRST_TV576 = 19,
};

// Pixel codes of the 2-bit cursor image.
enum : u32 {
    CURSOR_PIXEL_BG = 0,
    CURSOR_PIXEL_FG = 1,
    CURSOR_PIXEL_TRANSPARENT = 2,
    CURSOR_PIXEL_INVERT = 3,
};

typedef struct {
    u32 bEnable;   // regions 1..4: only then does the rectangle count; region 5: see bShow
    u32 bShow;     // 0 hides the RGB layer where this region decides
    u16 mode;      // 0 plain, 1 colour key and alpha, other nonzero alpha only
    u16 alpha;     // 0 transparent .. 15 opaque, used only when mode is nonzero
    u16 x1, x2, y1, y2;  // inclusive bounds; never read for region 5
} RGB_LAYER_REGION;

typedef struct {
    u32 bEnable;
    u16 x1, y1, x2;
    u16 y3;        // end line, exclusive
    u16 y2;        // split line: region A is y1..y2, region B y2..y3
    u16 width;     // source width in pixels; the stride is 2 x width bytes
    u32 offsetA, offsetB;  // video offsets of the YUY2 sources
    u32 hflipA, vflipA, hflipB, vflipB;
} YUV_PLANE;

typedef struct {
    u16 hStep, vStep;  // source pixels (lines) per output pixel (line), 1024 = 1:1
} YUV_SCALER;

typedef struct {
    u16 x, y;          // top left corner
    u32 bEnable;
    u32 bLarge;        // 0: 32x32, 1: 64x64
    u32 colour1, colour0;  // blue<<16 | green<<8 | red, alpha in bits 28..31
    u32 bitmapOffset;  // video offset of the image, a multiple of 4
} CURSOR_LAYER;

// RGB picture size of every display mode.
extern const int g_nDisplayModeSizeX[KOR_DISPLAY_MODE_COUNT];
extern const int g_nDisplayModeSizeY[KOR_DISPLAY_MODE_COUNT];

// trunc(127 * sin(2 pi i / 256)): the hue rotation of the chroma matrix.
extern const s8 HUE_SINE_TABLE[256];

extern u32 g_ulDISPLAY_MODE;
extern int g_nColorBitDepth;
extern int g_nScreenSizeX;
extern int g_nScreenSizeY;
extern u32 g_ulRGBVideoMemOffset;
extern u32 g_ulRGBColorTable[256];
extern u32 g_ulRegionColorKey;
extern RGB_LAYER_REGION g_RGBLayerRegion[5];
extern YUV_PLANE g_YUVPlane[2];
extern YUV_SCALER g_YUVScaler[4];
extern int g_bYUVFirstPlanePriority;
extern s8 g_scYUVBrightness;
extern u8 g_ucYUVContrast;
extern s8 g_sMLC_HUECb_A[4];
extern s8 g_sMLC_HUECb_B[4];
extern s8 g_sMLC_HUECr_A[4];
extern s8 g_sMLC_HUECr_B[4];
extern int g_bOSDLayerEnable;
extern u32 g_ulOSDHeaderEvenField;
extern u32 g_ulOSDHeaderOddField;
extern u32 g_ulOSDPalette[256];
extern int g_bSPULayerEnable;
extern int g_bSPUonTopOfOSDLayer;
extern int g_bSPUHighlight;
extern u32 g_ulSPUBaseCmdMemOffset;
extern u32 g_ulSPUHighlightInfoMemOffset;
extern u32 g_ulSPUColorPalette[16];
extern CURSOR_LAYER g_cursorLayer;
extern int g_bEnableGamma;
extern u32 g_ulGammaTable[256];

int KOR_GetDisplayMode(u32* pulMode, u32* pulColorDepth);
int KOR_SetDisplayMode(u32 ulMode, u32 ulColorDepth);
int KOR_GetDisplaySize(int* pnWidth, int* pnHeight);
int KOR_SetTvInterlace(u32 bInterlace);
int KOR_GetVideoBasePtr(void** ppVideo);
#ifndef KOR_GP2X
u8* KOR_GetVideoPtrOn920(u32 ulOffset);
#endif
int KOR_SetRGBStartAddress(u32 ulOffset);
int KOR_SetPalette(u16 usFirst, const u32* pulColors, u16 usCount);
int KOR_SetRGBRegionColorKey(u32 ulKey);
int KOR_SetRGBRegionOperation(u32 ulRegion, u32 bEnable, u32 bShow, u16 usMode, u16 usAlpha,
                              u16 x1, u16 y1, u16 x2, u16 y2);
int KOR_SetCursorParams(u32 bEnable, u16 usSize, u32 ulColor1, u32 ulColor0, u32 ulImageOffset);
int KOR_MoveCursor(u16 x, u16 y);
int KOR_SetYUVVideoPlane(u32 bFirstPlane, u32 bEnable, u16 x1, u16 y1, u16 x2, u16 y3, u16 y2,
                         u16 usWidth, u32 ulOffsetA, u32 bHFlipA, u32 bVFlipA, u32 ulOffsetB,
                         u32 bHFlipB, u32 bVFlipB);
int KOR_SetYUVVideoPlaneScaler(u32 bFirstPlane, u32 bRegionA, u16 usHStep, u16 usVStep);
int KOR_SetYUVVideoPlanePriority(u32 bFirstPlaneOnTop);
int KOR_SetYUVBrightness(s8 scBrightness);
int KOR_SetYUVContrast(u8 ucContrast);
int KOR_SetYUVSaturationAndHUE(u32 ulQuadrant, u8 ucSaturation, u8 ucHue);
int KOR_SetOSDPalette(u16 usFirst, const u32* pulColors, u16 usCount);
int KOR_SetOSDPlane(u32 bEnable, u32 ulEvenHeaderOffset, u32 ulOddHeaderOffset);
int KOR_WriteOSDHeader(u32 ulOffset, u32 ulNextOffset, u16 x1, u16 y1, u16 x2, u16 y2,
                       u16 usBitsPerPixel, u32 bRLE, u32 bAlphaEnable, u32 bKeyEnable,
                       u16 usAlpha, u8 ucKeyIndex);
int KOR_SetSPUColor(u16 usIndex, u32 ulColor);
int KOR_SetSPUPlane(u32 bEnable, u32 bOnTopOfOSD, u32 bHighlight, u32 ulBaseCmdOffset,
                    u32 ulHighlightInfoOffset);
int KOR_WriteSPUBaseCmd(u32 ulOffset, u32 bChange, u32 ulChangeListOffset, u16 usColor,
                        u16 usContrast, u16 usYStart, u16 usYEnd, u32 ulEvenDataOffset,
                        u32 ulOddDataOffset);
int KOR_WriteSPUChangeCmd(u32 ulOffset, u32 bEndOfList, u16 usYStart, u16 usYEnd, u16 usCount,
                          const u16* pusXStart, const u16* pusXEnd, const u16* pusColor,
                          const u16* pusContrast);
int KOR_WriteSPUHighlightInfo(u32 ulOffset, u16 x1, u16 y1, u16 x2, u16 y2, u16 usColor,
                              u16 usContrast);
int KOR_EnableGamma(u32 bEnable);
int KOR_SetGamma(u16 usFirst, const u32* pulValues, u16 usCount);
