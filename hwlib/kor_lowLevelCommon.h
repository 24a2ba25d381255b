// kor_lowLevelCommon.h -- colour conversions between RGB and the display controller's YUV forms
// (YUY2 words of the YUV planes, YUVA entries of the OSD palette), BT.601 studio range, integer.
#pragma once
#include "kor_types.h"

// Y | Cb<<8 | Y<<16 | Cr<<24, both Y equal.
u32 KOR_RGBtoYUY2Color(int R, int G, int B);
// The colour of pixel 0 (the second Y is ignored).
void KOR_YUY2toRGBColor(u32 ulYUY2, int* pR, int* pG, int* pB);
// Two RGB565 pixels (pixel 0 in bits 0..15) to one YUY2 word: Cb from pixel 0, Cr from pixel 1.
u32 KOR_Dual16bitRGBtoYUY2Color(u32 ulDualRGB565);
// One YUY2 word to two RGB565 pixels.
void KOR_YUY2ColortoDual16bitRGB(u32 ulYUY2, u32* pulDualRGB565);
// Y | Cb<<8 | Cr<<16 | A<<24.
u32 KOR_RGBAtoYUVAColor(int R, int G, int B, u8 A);
void KOR_YUVAtoRGBAColor(u32 ulYUVA, int* pR, int* pG, int* pB, u32* pA);
// Converts count colours 0x00RRGGBB to opaque YUVA entries and sets them as OSD palette
// entries first .. first + count - 1.
void KOR_SetOSDPaletteUsingRGB(u16 usFirst, const u32* pulColors, u16 usCount);

// A colour component held to 0..255.
static inline int KOR_LowLevelAPI_Clamp255(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}
