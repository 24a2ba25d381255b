// kor_lowLevelGP2X_display.cpp -- console back end of the hardware library, its display half: the
// display controller's registers behind the display model, the blitter and the rotator.
// Not programmed yet: every function reports that it is not available.
#include "kor_lowLevel.h"
#include "kor_gp2x.h"

u32 g_ulDISPLAY_MODE;
int g_nColorBitDepth = 16;
int g_nScreenSizeX = 320;
int g_nScreenSizeY = 240;

int KOR_GetDisplayMode(u32*, u32*) { return KOR_NOT_AVAILABLE; }
int KOR_SetDisplayMode(u32, u32) { return KOR_NOT_AVAILABLE; }
int KOR_GetDisplaySize(int*, int*) { return KOR_NOT_AVAILABLE; }
int KOR_SetTvInterlace(u32) { return KOR_NOT_AVAILABLE; }
int KOR_SetRGBStartAddress(u32) { return KOR_NOT_AVAILABLE; }
int KOR_SetPalette(u16, const u32*, u16) { return KOR_NOT_AVAILABLE; }
int KOR_SetRGBRegionColorKey(u32) { return KOR_NOT_AVAILABLE; }
int KOR_SetRGBRegionOperation(u32, u32, u32, u16, u16, u16, u16, u16, u16) { return KOR_NOT_AVAILABLE; }
int KOR_SetCursorParams(u32, u16, u32, u32, u32) { return KOR_NOT_AVAILABLE; }
int KOR_MoveCursor(u16, u16) { return KOR_NOT_AVAILABLE; }
int KOR_SetYUVVideoPlane(u32, u32, u16, u16, u16, u16, u16, u16, u32, u32, u32, u32, u32, u32) { return KOR_NOT_AVAILABLE; }
int KOR_SetYUVVideoPlaneScaler(u32, u32, u16, u16) { return KOR_NOT_AVAILABLE; }
int KOR_SetYUVVideoPlanePriority(u32) { return KOR_NOT_AVAILABLE; }
int KOR_SetYUVBrightness(s8) { return KOR_NOT_AVAILABLE; }
int KOR_SetYUVContrast(u8) { return KOR_NOT_AVAILABLE; }
int KOR_SetYUVSaturationAndHUE(u32, u8, u8) { return KOR_NOT_AVAILABLE; }
int KOR_SetOSDPalette(u16, const u32*, u16) { return KOR_NOT_AVAILABLE; }
int KOR_SetOSDPlane(u32, u32, u32) { return KOR_NOT_AVAILABLE; }
int KOR_WriteOSDHeader(u32, u32, u16, u16, u16, u16, u16, u32, u32, u32, u16, u8) { return KOR_NOT_AVAILABLE; }
int KOR_SetSPUColor(u16, u32) { return KOR_NOT_AVAILABLE; }
int KOR_SetSPUPlane(u32, u32, u32, u32, u32) { return KOR_NOT_AVAILABLE; }
int KOR_WriteSPUBaseCmd(u32, u32, u32, u16, u16, u16, u16, u32, u32) { return KOR_NOT_AVAILABLE; }
int KOR_WriteSPUChangeCmd(u32, u32, u16, u16, u16, const u16*, const u16*, const u16*, const u16*) { return KOR_NOT_AVAILABLE; }
int KOR_WriteSPUHighlightInfo(u32, u16, u16, u16, u16, u16, u16) { return KOR_NOT_AVAILABLE; }
int KOR_EnableGamma(u32) { return KOR_NOT_AVAILABLE; }
int KOR_SetGamma(u16, const u32*, u16) { return KOR_NOT_AVAILABLE; }

int KOR_HwBitBlt(u32, u32, u16, u16, u32, u32, u32, u16, u16, u16) { return KOR_NOT_AVAILABLE; }
int KOR_HwBitBltRotate(u32, u32, u16, u16, u32, u32, u32) { return KOR_NOT_AVAILABLE; }
int KOR_WaitHwBlitter(u32) { return KOR_NOT_AVAILABLE; }
