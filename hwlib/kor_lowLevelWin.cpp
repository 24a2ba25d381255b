// kor_lowLevelWin.cpp -- desktop back end of the hardware library: the platform (window, video
// and shared memory, clock, frame pacing, device status) and the display model, whose setters
// only record what they are asked for; the compositor reads it once a frame.
#include "kor_lowLevel.h"
#include "kor_lowLevelWin.h"
#include "kor_lowLevelCommon_writers.h"
#include "main940t.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Library state

u8* g_GP2X_VIDEO_BASE_PTR;
u8* g_pGP2X_DUALCORE_MEM;
SDL_Surface* g_Screen;
u32 g_bGP2XBatteryLEDState;
u32 g_bSaveOnDisk;
char g_strSaveFilePath[KOR_SAVE_PATH_MAX + 1];

static u32 s_ulLastFrame;     // clock at the entry of the previous KOR_WaitVSync
static int s_nFrame;          // KOR_WaitVSync calls so far: odd frames last 17 ms, even 16

// The allocator of the two memory blocks and the host's window request; replaceable so that
// their failures can be provoked.
static void* (*s_pfnAlloc)(size_t) = malloc;
static SDL_Surface* (*s_pfnSetVideoMode)(int, int, int, Uint32) = SDL_SetVideoMode;

void KOR_LowLevelAPI_SetAllocator(void* (*pfnAlloc)(size_t))
{
    s_pfnAlloc = pfnAlloc ? pfnAlloc : malloc;
}

void KOR_LowLevelAPI_SetWindowOpener(SDL_Surface* (*pfnSetVideoMode)(int, int, int, Uint32))
{
    s_pfnSetVideoMode = pfnSetVideoMode ? pfnSetVideoMode : SDL_SetVideoMode;
}

// The host's millisecond clock and sleep, behind which the library's clock and pacing run;
// replaceable so that the pacing can be driven by a clock the caller controls.
static u32 (*s_pfnTicks)() = SDL_GetTicks;
static void (*s_pfnDelay)(u32) = SDL_Delay;

void KOR_LowLevelAPI_SetHostClock(u32 (*pfnTicks)(), void (*pfnDelay)(u32))
{
    s_pfnTicks = pfnTicks ? pfnTicks : SDL_GetTicks;
    s_pfnDelay = pfnDelay ? pfnDelay : SDL_Delay;
}

// ---------------------------------------------------------------------------------------------
// Display model

// The desktop's RGB picture widths (the heights are both back ends').
const int g_nDisplayModeSizeX[KOR_DISPLAY_MODE_COUNT] = {
    320, 160, 160, 80,  80,                                                 // LCD
    320, 720, 720, 584, 512, 392, 360, 360, 296, 256, 180, 180, 90, 90,     // 480-line TV
    320, 720, 720, 704, 512, 392, 360, 360, 352, 256, 180, 180, 90, 90,     // 576-line TV
};

u32 g_ulRGBVideoMemOffset;
u32 g_ulRGBColorTable[256];
u32 g_ulRegionColorKey;
RGB_LAYER_REGION g_RGBLayerRegion[5] = {
    {0, 1, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0},
    {0, 1, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0},
};
YUV_PLANE g_YUVPlane[2];
YUV_SCALER g_YUVScaler[4];
int g_bYUVFirstPlanePriority = 1;
s8 g_scYUVBrightness;
u8 g_ucYUVContrast;
s8 g_sMLC_HUECb_A[4] = {63, 63, 63, 63};
s8 g_sMLC_HUECb_B[4];
s8 g_sMLC_HUECr_A[4];
s8 g_sMLC_HUECr_B[4] = {63, 63, 63, 63};
int g_bOSDLayerEnable;
u32 g_ulOSDHeaderEvenField;
u32 g_ulOSDHeaderOddField;
u32 g_ulOSDPalette[256];
int g_bSPULayerEnable;
int g_bSPUonTopOfOSDLayer;
int g_bSPUHighlight;
u32 g_ulSPUBaseCmdMemOffset;
u32 g_ulSPUHighlightInfoMemOffset;
u32 g_ulSPUColorPalette[16];
CURSOR_LAYER g_cursorLayer;
int g_bEnableGamma;
u32 g_ulGammaTable[256] = {
#define KOR_GAMMA_ID(i) (u32)(i) | (u32)(i) << 8 | (u32)(i) << 16
#define KOR_GAMMA_ID4(i) KOR_GAMMA_ID(i), KOR_GAMMA_ID(i + 1), KOR_GAMMA_ID(i + 2), KOR_GAMMA_ID(i + 3)
#define KOR_GAMMA_ID16(i) KOR_GAMMA_ID4(i), KOR_GAMMA_ID4(i + 4), KOR_GAMMA_ID4(i + 8), KOR_GAMMA_ID4(i + 12)
#define KOR_GAMMA_ID64(i) KOR_GAMMA_ID16(i), KOR_GAMMA_ID16(i + 16), KOR_GAMMA_ID16(i + 32), KOR_GAMMA_ID16(i + 48)
    KOR_GAMMA_ID64(0), KOR_GAMMA_ID64(64), KOR_GAMMA_ID64(128), KOR_GAMMA_ID64(192),
#undef KOR_GAMMA_ID64
#undef KOR_GAMMA_ID16
#undef KOR_GAMMA_ID4
#undef KOR_GAMMA_ID
};

int KOR_LowLevelAPI_WindowWidth(u32 ulMode)
{
    return ulMode < KOR_DISPLAY_MODE_FIRST_TV480 ? KOR_WIN_LCD_W : 720;
}

int KOR_LowLevelAPI_WindowHeight(u32 ulMode)
{
    if (ulMode < KOR_DISPLAY_MODE_FIRST_TV480)
        return KOR_WIN_LCD_H;
    return ulMode < KOR_DISPLAY_MODE_FIRST_TV576 ? 480 : 576;
}

// The regions back to their plain form: only region 5, the whole picture, takes part and every
// region shows the layer; modes, alphas and rectangles are kept.
static void KOR_LowLevelAPI_PlainRegions()
{
    for (int i = 0; i < 5; i++) {
        g_RGBLayerRegion[i].bEnable = 0;
        g_RGBLayerRegion[i].bShow = 1;
    }
    g_RGBLayerRegion[4].bEnable = 1;
}

// Opens (or reopens) the window at the size of the mode's class. When the host refuses, the
// previous surface is kept and null returned.
static SDL_Surface* KOR_LowLevelAPI_OpenWindow(u32 ulMode)
{
    SDL_Surface* pScreen = s_pfnSetVideoMode(KOR_LowLevelAPI_WindowWidth(ulMode),
                                             KOR_LowLevelAPI_WindowHeight(ulMode), 24, 0);
    if (!pScreen) {
        printf("Could not open the window: %s\n", SDL_GetError());
        return nullptr;
    }
    g_Screen = pScreen;
    return pScreen;
}

int KOR_SetDisplayMode(u32 ulMode, u32 ulColorDepth)
{
    // The mode indexes the size table: a mode the controller does not have changes nothing,
    // and neither does a window the host refuses (the picture stays as it was).
    if (ulMode >= KOR_DISPLAY_MODE_COUNT)
        return KOR_ERR_PARAM;
    if (!KOR_LowLevelAPI_OpenWindow(ulMode))
        return KOR_ERROR;
    g_nColorBitDepth = (int)ulColorDepth;
    g_nScreenSizeX = g_nDisplayModeSizeX[ulMode];
    g_nScreenSizeY = g_nDisplayModeSizeY[ulMode];
    g_cursorLayer.bEnable = 0;
    g_YUVPlane[0].bEnable = 0;
    g_YUVPlane[1].bEnable = 0;
    KOR_LowLevelAPI_PlainRegions();
    g_ulDISPLAY_MODE = ulMode;
    return KOR_OK;
}

int KOR_SetTvInterlace(u32 bInterlace)
{
    (void)bInterlace;
    return KOR_OK;
}

u8* KOR_GetVideoPtrOn920(u32 ulOffset)
{
    if (!g_GP2X_VIDEO_BASE_PTR || ulOffset > KOR_VIDEO_MEM_SIZE)
        return nullptr;
    return g_GP2X_VIDEO_BASE_PTR + ulOffset;
}

int KOR_SetRGBStartAddress(u32 ulOffset)
{
    g_ulRGBVideoMemOffset = ulOffset & ~3u;
    return KOR_OK;
}

// Copies count words into a table of ulSize entries from entry first on. A range that runs
// past the table's end is refused whole, so that a caller's mistake never half-changes a table.
static int KOR_LowLevelAPI_SetTable(u32* pulTable, u32 ulSize, u16 usFirst, const u32* pulValues,
                                    u16 usCount)
{
    if ((u32)usFirst + usCount > ulSize)
        return KOR_ERR_PARAM;
    for (u32 i = 0; i < usCount; i++)
        pulTable[usFirst + i] = pulValues[i];
    return KOR_OK;
}

int KOR_SetPalette(u16 usFirst, const u32* pulColors, u16 usCount)
{
    return KOR_LowLevelAPI_SetTable(g_ulRGBColorTable, 256, usFirst, pulColors, usCount);
}

int KOR_SetRGBRegionColorKey(u32 ulKey)
{
    g_ulRegionColorKey = ulKey;
    return KOR_OK;
}

int KOR_SetRGBRegionOperation(u32 ulRegion, u32 bEnable, u32 bShow, u16 usMode, u16 usAlpha,
                              u16 x1, u16 y1, u16 x2, u16 y2)
{
    if (ulRegion < 1 || ulRegion > 5)
        return KOR_ERR_PARAM;
    RGB_LAYER_REGION* r = &g_RGBLayerRegion[ulRegion - 1];
    r->bEnable = bEnable;
    r->bShow = bShow;
    r->mode = usMode;
    r->alpha = usAlpha;
    r->x1 = x1;
    r->x2 = x2;
    r->y1 = y1;
    r->y2 = y2;
    return KOR_OK;
}

int KOR_SetCursorParams(u32 bEnable, u16 usSize, u32 ulColor1, u32 ulColor0, u32 ulImageOffset)
{
    g_cursorLayer.bEnable = bEnable;
    g_cursorLayer.bLarge = usSize != 32;
    g_cursorLayer.colour1 = ulColor1;
    g_cursorLayer.colour0 = ulColor0;
    g_cursorLayer.bitmapOffset = ulImageOffset & ~3u;
    return KOR_OK;
}

int KOR_MoveCursor(u16 x, u16 y)
{
    g_cursorLayer.x = x;
    g_cursorLayer.y = y;
    return KOR_OK;
}

int KOR_SetYUVVideoPlane(u32 bFirstPlane, u32 bEnable, u16 x1, u16 y1, u16 x2, u16 y3, u16 y2,
                         u16 usWidth, u32 ulOffsetA, u32 bHFlipA, u32 bVFlipA, u32 ulOffsetB,
                         u32 bHFlipB, u32 bVFlipB)
{
    YUV_PLANE* p = &g_YUVPlane[bFirstPlane ? 0 : 1];
    p->bEnable = bEnable;
    p->x1 = x1;
    p->y1 = y1;
    p->x2 = x2;
    p->y3 = y3;
    p->y2 = y2;
    p->width = usWidth;
    p->offsetA = ulOffsetA;
    p->offsetB = ulOffsetB;
    p->hflipA = bHFlipA;
    p->vflipA = bVFlipA;
    p->hflipB = bHFlipB;
    p->vflipB = bVFlipB;
    return KOR_OK;
}

int KOR_SetYUVVideoPlaneScaler(u32 bFirstPlane, u32 bRegionA, u16 usHStep, u16 usVStep)
{
    YUV_SCALER* s = &g_YUVScaler[(bFirstPlane ? 0 : 2) + (bRegionA ? 0 : 1)];
    s->hStep = usHStep;
    s->vStep = usVStep;
    return KOR_OK;
}

int KOR_SetYUVVideoPlanePriority(u32 bFirstPlaneOnTop)
{
    g_bYUVFirstPlanePriority = (int)bFirstPlaneOnTop;
    return KOR_OK;
}

int KOR_SetYUVBrightness(s8 scBrightness)
{
    g_scYUVBrightness = scBrightness;
    return KOR_OK;
}

int KOR_SetYUVContrast(u8 ucContrast)
{
    g_ucYUVContrast = ucContrast;
    return KOR_OK;
}

int KOR_SetYUVSaturationAndHUE(u32 ulQuadrant, u8 ucSaturation, u8 ucHue)
{
    u32 q = ulQuadrant & 3;
    int s = HUE_SINE_TABLE[ucHue];
    int c = HUE_SINE_TABLE[(ucHue + 64) & 255];
    // ">> 8" floors: (-255 x 127) >> 8 is -127, not -126.
    g_sMLC_HUECb_A[q] = (s8)((ucSaturation * c) >> 8);
    g_sMLC_HUECb_B[q] = (s8)((ucSaturation * s) >> 8);
    g_sMLC_HUECr_A[q] = (s8)((-ucSaturation * s) >> 8);
    g_sMLC_HUECr_B[q] = (s8)((ucSaturation * c) >> 8);
    return KOR_OK;
}

int KOR_SetOSDPalette(u16 usFirst, const u32* pulColors, u16 usCount)
{
    return KOR_LowLevelAPI_SetTable(g_ulOSDPalette, 256, usFirst, pulColors, usCount);
}

int KOR_SetOSDPlane(u32 bEnable, u32 ulEvenHeaderOffset, u32 ulOddHeaderOffset)
{
    g_bOSDLayerEnable = (int)bEnable;
    g_ulOSDHeaderEvenField = ulEvenHeaderOffset;
    g_ulOSDHeaderOddField = ulOddHeaderOffset;
    return KOR_OK;
}

// The records in video memory hold video offsets, which the compositor follows; a link at or
// beyond the end of video memory ends an OSD list.
u32 KOR_LowLevelAPI_RecordAddress(u32 ulOffset)
{
    return ulOffset;
}

u32 KOR_LowLevelAPI_OSDLink(u32 ulNextOffset, bool* pbLast)
{
    *pbLast = ulNextOffset >= KOR_VIDEO_MEM_SIZE;
    return ulNextOffset;
}

int KOR_SetSPUColor(u16 usIndex, u32 ulColor)
{
    if (usIndex > 15)
        return KOR_ERR_PARAM;
    g_ulSPUColorPalette[usIndex] = ulColor;
    return KOR_OK;
}

int KOR_SetSPUPlane(u32 bEnable, u32 bOnTopOfOSD, u32 bHighlight, u32 ulBaseCmdOffset,
                    u32 ulHighlightInfoOffset)
{
    g_bSPULayerEnable = (int)bEnable;
    g_bSPUonTopOfOSDLayer = (int)bOnTopOfOSD;
    g_bSPUHighlight = (int)bHighlight;
    g_ulSPUBaseCmdMemOffset = ulBaseCmdOffset;
    g_ulSPUHighlightInfoMemOffset = ulHighlightInfoOffset;
    return KOR_OK;
}

int KOR_EnableGamma(u32 bEnable)
{
    g_bEnableGamma = (int)bEnable;
    return KOR_OK;
}

int KOR_SetGamma(u16 usFirst, const u32* pulValues, u16 usCount)
{
    return KOR_LowLevelAPI_SetTable(g_ulGammaTable, 256, usFirst, pulValues, usCount);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle


int KOR_InitLowLevelAPI(const char* strCaption)
{
    printf("Hardware GP2X Library v1.01\n");

    g_bEnableGamma = 0;
    g_bSaveOnDisk = 0;
    for (u32 i = 0; i < 256; i++) {
        g_ulGammaTable[i] = i | i << 8 | i << 16;
        g_ulRGBColorTable[i] = 0;
    }
    g_bGP2XBatteryLEDState = 0;
    g_bOSDLayerEnable = 0;
    g_ulOSDHeaderEvenField = 0;
    g_ulOSDHeaderOddField = 0;
    g_cursorLayer.bEnable = 0;
    g_YUVPlane[0].bEnable = 0;
    g_YUVPlane[1].bEnable = 0;
    KOR_LowLevelAPI_PlainRegions();

    // A second initialisation keeps the blocks it already has rather than losing them.
    if (!g_pGP2X_DUALCORE_MEM)
        g_pGP2X_DUALCORE_MEM = (u8*)s_pfnAlloc(KOR_DUALCORE_MEM_SIZE);
    if (!g_pGP2X_DUALCORE_MEM) {
        printf("Could not allocate the shared memory.\n");
        return KOR_ERROR;
    }

    KOR_LowLevelAPI_InitDualCoreQueue();

    // Without an X display SDL would fall back to drawing in the terminal; the library needs a
    // window, so unless a driver is named only X11 is tried and a missing display fails here.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) < 0) {
        printf("Could not start SDL: %s\n", SDL_GetError());
        return KOR_ERROR;
    }
    SDL_ShowCursor(1);
    if (!KOR_LowLevelAPI_OpenWindow(0))
        return KOR_ERROR;

    if (!g_GP2X_VIDEO_BASE_PTR)
        g_GP2X_VIDEO_BASE_PTR = (u8*)s_pfnAlloc(KOR_VIDEO_MEM_SIZE);
    if (!g_GP2X_VIDEO_BASE_PTR) {
        printf("Could not allocate the video memory.\n");
        return KOR_ERROR;
    }

    g_nColorBitDepth = 16;
    g_nScreenSizeX = 320;
    g_nScreenSizeY = 240;
    g_ulGP2X_FRAME_COUNT = 0;
    g_ulDISPLAY_MODE = 0;

    SDL_WM_SetCaption(strCaption, nullptr);

    for (u32 q = 0; q < 4; q++)
        KOR_SetYUVSaturationAndHUE(q, 128, 0);
    return KOR_OK;
}

int KOR_FreeLowLevelAPI(u32 bStartMenu)
{
    (void)bStartMenu;
    // The emulation thread works on the shared memory: it must have ended before that goes.
    KOR_DualCoreStop();
    if (g_pGP2X_DUALCORE_MEM) {
        free(g_pGP2X_DUALCORE_MEM);
        g_pGP2X_DUALCORE_MEM = nullptr;
    }
    if (g_GP2X_VIDEO_BASE_PTR) {
        free(g_GP2X_VIDEO_BASE_PTR);
        g_GP2X_VIDEO_BASE_PTR = nullptr;
    }
    SDL_Quit();
    g_Screen = nullptr;
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// Clock and frame timer

int KOR_GetTime(u32* pulMS)
{
    *pulMS = s_pfnTicks();
    return KOR_OK;
}

int KOR_DelayMS(u32 ulMS)
{
    s_pfnDelay(ulMS);
    return KOR_OK;
}

u32 KOR_LowLevelAPI_VSyncSleep(u32 ulNow, u32 ulLastFrame, int nFrame)
{
    u32 ulLength = (nFrame & 1) ? 17 : 16;
    u32 d = ulNow - ulLastFrame;
    // A late frame still sleeps a little, so the loop never starves the other threads.
    return d < ulLength ? ulLength - d : 4;
}

int KOR_WaitVSync()
{
    u32 ulNow = s_pfnTicks();
    s_pfnDelay(KOR_LowLevelAPI_VSyncSleep(ulNow, s_ulLastFrame, s_nFrame));
    // The next frame is measured from this entry, so this sleep counts towards it.
    s_ulLastFrame = ulNow;
    s_nFrame++;
    return KOR_OK;
}

int KOR_WaitHSync()
{
    return KOR_OK;
}

int KOR_WaitVSync2()
{
    return KOR_OK;
}

int KOR_WaitHwBlitter(u32 bRotator)
{
    (void)bRotator;
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// Device status

int KOR_GetBatteryLEDState()
{
    return g_bGP2XBatteryLEDState ? KOR_LED_ON : KOR_LED_OFF;
}

int KOR_SetBatteryLEDState(u32 bOn)
{
    g_bGP2XBatteryLEDState = bOn;
    return KOR_OK;
}

int KOR_GetPowerState(u16* pusLevel)
{
    *pusLevel = 0x3FF;
    return KOR_OK;
}

int KOR_GetCPUClock(u32* pulMHz)
{
    *pulMHz = 199;
    return KOR_OK;
}

int KOR_SetCPUClock(u32 ulMHz)
{
    (void)ulMHz;
    return KOR_NOT_AVAILABLE;
}

int KOR_LowLevelAPI_TVFieldAt(u32 ulMode, u32 ulTime, u32* pulField)
{
    if (ulMode < KOR_DISPLAY_MODE_FIRST_TV480)
        return KOR_NOT_AVAILABLE;
    if (ulMode < KOR_DISPLAY_MODE_FIRST_TV576)
        *pulField = ulTime % 33 > 15;
    else
        *pulField = ulTime % 40 > 19;
    return KOR_OK;
}

int KOR_GetCurrentTVFieldOutput(u32* pulField)
{
    return KOR_LowLevelAPI_TVFieldAt(g_ulDISPLAY_MODE, s_pfnTicks(), pulField);
}

int KOR_GetSDState()
{
    return KOR_NOT_AVAILABLE;
}

int KOR_GetHardwareModel(u32*)
{
    return KOR_NOT_AVAILABLE;
}

int KOR_GetFirmwareVersion(u32*)
{
    return KOR_NOT_AVAILABLE;
}

int KOR_ReadMemRegister(u32, u16*)
{
    return KOR_NOT_AVAILABLE;
}

int KOR_WriteMemRegister(u32, u16)
{
    return KOR_NOT_AVAILABLE;
}

int KOR_InCX25874(u8, u8*)
{
    return KOR_NOT_AVAILABLE;
}

int KOR_OutCX25874(u16, u16)
{
    return KOR_NOT_AVAILABLE;
}

// The desktop has no TV encoder: the caption functions accept everything and send nothing.
int KOR_WriteCloseCaption(u16)
{
    return KOR_OK;
}

int KOR_CC_SetChannel(u32)
{
    return KOR_OK;
}

int KOR_CC_SetCommand(u16)
{
    return KOR_OK;
}

int KOR_CC_SetPosition(...)
{
    return KOR_OK;
}

int KOR_CC_SetColor(u8, u8)
{
    return KOR_OK;
}

int KOR_CC_printf(const char*, ...)
{
    return KOR_OK;
}

int KOR_CC_OutputToTV()
{
    return KOR_OK;
}
