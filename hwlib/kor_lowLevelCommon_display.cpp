// kor_lowLevelCommon_display.cpp -- what both back ends keep of the display model in memory (the
// mode, the RGB colour depth and picture size, and the picture heights of the modes) and the
// getters that read it; each back end holds its own picture widths, which differ.
#include "kor_lowLevel.h"

const int g_nDisplayModeSizeY[KOR_DISPLAY_MODE_COUNT] = {
    240, 240, 120, 120, 60,                                                 // LCD
    240, 480, 240, 480, 240, 240, 480, 240, 240, 240, 240, 120, 120, 60,    // 480-line TV
    240, 576, 288, 576, 288, 288, 576, 288, 288, 288, 288, 144, 144, 72,    // 576-line TV
};

u32 g_ulDISPLAY_MODE;
int g_nColorBitDepth = 16;
int g_nScreenSizeX = 320;
int g_nScreenSizeY = 240;

int KOR_GetDisplayMode(u32* pulMode, u32* pulColorDepth)
{
    *pulMode = g_ulDISPLAY_MODE;
    *pulColorDepth = (u32)g_nColorBitDepth;
    return KOR_OK;
}

int KOR_GetDisplaySize(int* pnWidth, int* pnHeight)
{
    *pnWidth = g_nScreenSizeX;
    *pnHeight = g_nScreenSizeY;
    return KOR_OK;
}

int KOR_GetVideoBasePtr(void** ppVideo)
{
    *ppVideo = g_GP2X_VIDEO_BASE_PTR;
    return KOR_OK;
}
