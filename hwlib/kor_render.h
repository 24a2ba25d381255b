// kor_render.h -- the desktop's software compositor, window presentation and frame dump: what the
// console's display controller shows, composed from video memory once a frame into the window.
#pragma once
#include "kor_display.h"
#include "kor_types.h"

// Output picture sizes of the three classes of display mode.
inline constexpr int KOR_OUT_LCD_W = 320;
inline constexpr int KOR_OUT_LCD_H = 240;
inline constexpr int KOR_OUT_TV_W = 720;
inline constexpr int KOR_OUT_TV480_H = 480;
inline constexpr int KOR_OUT_TV576_H = 576;
inline constexpr int KOR_OUT_MAX_PIXELS = 720 * 576;

// The console picture's window and the screen's place in it.
inline constexpr int KOR_WIN_LCD_W = 660;
inline constexpr int KOR_WIN_LCD_H = 380;
inline constexpr int KOR_WIN_SCREEN_X = 169;
inline constexpr int KOR_WIN_SCREEN_Y = 45;

// One flag per output pixel: 0 while no layer has written it in this frame.
extern u8 g_ucByteWriteOnPlane[KOR_OUT_MAX_PIXELS];

// The frame being composed: 3 bytes a pixel (Y, Cb, Cr until the conversion, then blue, green,
// red), rows of 3 x width bytes without padding, at the start of the window's pixel memory.
extern u8* g_pucComposePicture;
extern int g_nComposeWidth;
extern int g_nComposeHeight;
extern int g_bComposeTV;

// Whether a display mode goes to the TV output, and the output picture size of its class.
static inline bool KOR_LowLevelAPI_IsTVMode(u32 ulMode)
{
    return ulMode >= KOR_DISPLAY_MODE_FIRST_TV480;
}
static inline int KOR_LowLevelAPI_OutputWidth(u32 ulMode)
{
    return KOR_LowLevelAPI_IsTVMode(ulMode) ? KOR_OUT_TV_W : KOR_OUT_LCD_W;
}
static inline int KOR_LowLevelAPI_OutputHeight(u32 ulMode)
{
    if (!KOR_LowLevelAPI_IsTVMode(ulMode))
        return KOR_OUT_LCD_H;
    return ulMode < KOR_DISPLAY_MODE_FIRST_TV576 ? KOR_OUT_TV480_H : KOR_OUT_TV576_H;
}

// n bytes of video memory from offset on, or null when they do not all lie inside it.
u8* KOR_LowLevelAPI_VideoBytes(u64 ulOffset, u32 n);

// One byte of an alpha blend over 15 steps, truncated: (new x a + old x (15 - a)) / 15.
static inline u8 KOR_LowLevelAPI_Blend15(int nNew, int nOld, int a)
{
    return (u8)((nNew * a + nOld * (15 - a)) / 15);
}

// Composes the emulated display into the window and presents it; called once a frame.
void KOR_LowLevelAPI_SoftRender();
void KOR_LowLevelAPI_SoftRender_YUV_Layer(u32 bFirstPlane, u32 bRegionA);
void KOR_LowLevelAPI_SoftRender_RGB_Layer();
void KOR_LowLevelAPI_SoftRender_Cursor_Layer();
void KOR_LowLevelAPI_GammaCorrection();

// OSD: pHeader points at an area header inside video memory; field 0 even, 1 odd.
void KOR_LowLevelAPI_SoftRender_OSD_Layer_Area(const u8* pHeader, u32 field);
void KOR_LowLevelAPI_SoftRender_OSD_Layer();

// SPU: one band of lines from one data stream; *pulReadOffset is the stream's video offset and
// is advanced past the lines drawn.
void KOR_LowLevelAPI_SoftRender_SPU_Layer();
void KOR_LowLevelAPI_SoftRender_SPU_Layer_SubProc(u32 parity, u32 xStart, u32 yStart, u32 xEnd,
                                                  u32 yEnd, u16 colour, u16 contrast, int nRanges,
                                                  const u16* pusRangeStart, const u16* pusRangeEnd,
                                                  const u16* pusRangeColour,
                                                  const u16* pusRangeContrast, u32* pulReadOffset);

// Presentation and frame dump.
// The dump's switch and prefix, g_bSaveOnDisk and g_strSaveFilePath, are in kor_platform.h.
extern u32 g_ulGP2XInputStateWinGUI;  // bits of the pictured buttons held with the mouse
extern int g_nDiskWriteFrameID;       // number in the next dump's file name

// Puts the composed picture into the window (console picture and pictured buttons in LCD modes),
// presents it and writes the dump when armed; the last stage of KOR_LowLevelAPI_SoftRender.
void KOR_LowLevelAPI_Present();
int KOR_LowLevelAPI_SaveBMP(const char* path);
int KOR_SaveOnDisk(u32 bEnable, const char* prefix);
