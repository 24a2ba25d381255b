// kor_lowLevelCommon.cpp -- colour conversions between RGB and the YUV forms of the display
// controller, and the hue table of its chroma matrix; shared by both back ends.
#include "kor_lowLevel.h"

// Converts colours between RGB and packed YUV words in integer arithmetic, and holds the sine
// table for the hue setting. Three small functions compute Y, Cb and Cr, and one shared inverse
// serves the conversions back, so the public functions differ mainly in how they pack and unpack
// bytes. RGB inputs are not clamped here: callers keep them in 0..255, or a component could spill
// into its neighbours in the word. The palette function at the end converts a whole run of entries
// and hands them to KOR_SetOSDPalette.
const s8 HUE_SINE_TABLE[256] = {
    0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45,
    48, 51, 54, 57, 59, 62, 65, 67, 70, 73, 75, 78, 80, 82, 85, 87,
    89, 91, 94, 96, 98, 100, 102, 103, 105, 107, 108, 110, 112, 113, 114, 116,
    117, 118, 119, 120, 121, 122, 123, 123, 124, 125, 125, 126, 126, 126, 126, 126,
    127, 126, 126, 126, 126, 126, 125, 125, 124, 123, 123, 122, 121, 120, 119, 118,
    117, 116, 114, 113, 112, 110, 108, 107, 105, 103, 102, 100, 98, 96, 94, 91,
    89, 87, 85, 82, 80, 78, 75, 73, 70, 67, 65, 62, 59, 57, 54, 51,
    48, 45, 42, 39, 36, 33, 30, 27, 24, 21, 18, 15, 12, 9, 6, 3,
    0, -3, -6, -9, -12, -15, -18, -21, -24, -27, -30, -33, -36, -39, -42, -45,
    -48, -51, -54, -57, -59, -62, -65, -67, -70, -73, -75, -78, -80, -82, -85, -87,
    -89, -91, -94, -96, -98, -100, -102, -103, -105, -107, -108, -110, -112, -113, -114, -116,
    -117, -118, -119, -120, -121, -122, -123, -123, -124, -125, -125, -126, -126, -126, -126, -126,
    -127, -126, -126, -126, -126, -126, -125, -125, -124, -123, -123, -122, -121, -120, -119, -118,
    -117, -116, -114, -113, -112, -110, -108, -107, -105, -103, -102, -100, -98, -96, -94, -91,
    -89, -87, -85, -82, -80, -78, -75, -73, -70, -67, -65, -62, -59, -57, -54, -51,
    -48, -45, -42, -39, -36, -33, -30, -27, -24, -21, -18, -15, -12, -9, -6, -3,
};

// BT.601 studio range. ">> 8" floors; the inputs 0..255 keep every result in range.
static inline int KOR_LowLevelAPI_Y(int R, int G, int B)
{
    // The weights sum to 220, so black gives 16 and white gives (220 * 255 + 128) >> 8 = 219, plus
    // 16, 235.
    return ((66 * R + 129 * G + 25 * B + 128) >> 8) + 16;
}
static inline int KOR_LowLevelAPI_Cb(int R, int G, int B)
{
    // The weights sum to 0, so a grey gives exactly 128. Yellow (255, 255, 0) gives -28432 >> 8 =
    // -112 and so 16; truncating division would give 17.
    return ((-38 * R - 74 * G + 112 * B + 128) >> 8) + 128;
}
static inline int KOR_LowLevelAPI_Cr(int R, int G, int B)
{
    return ((112 * R - 94 * G - 18 * B + 128) >> 8) + 128;
}

// "/ 256" truncates toward zero and there is no rounding term: full white comes back as 254.
static void KOR_LowLevelAPI_YUVtoRGB(int Y, int Cb, int Cr, int* pR, int* pG, int* pB)
{
    // Pure red arrives as Y 82, Cb 90, Cr 240: C = 19668, d = -38, e = 112, which gives back 255,
    // 0, 0. Other inputs can land outside 0..255, hence the clamps.
    int C = 298 * (Y - 16);
    int d = Cb - 128;
    int e = Cr - 128;
    *pR = KOR_LowLevelAPI_Clamp255((C + 409 * e) / 256);
    *pG = KOR_LowLevelAPI_Clamp255((C - 100 * d - 208 * e) / 256);
    *pB = KOR_LowLevelAPI_Clamp255((C + 517 * d) / 256);
}

u32 KOR_RGBtoYUY2Color(int R, int G, int B)
{
    u32 Y = (u32)KOR_LowLevelAPI_Y(R, G, B);
    return Y | (u32)KOR_LowLevelAPI_Cb(R, G, B) << 8 | Y << 16 | (u32)KOR_LowLevelAPI_Cr(R, G, B) << 24;
}

void KOR_YUY2toRGBColor(u32 ulYUY2, int* pR, int* pG, int* pB)
{
    KOR_LowLevelAPI_YUVtoRGB(ulYUY2 & 0xFF, (ulYUY2 >> 8) & 0xFF, ulYUY2 >> 24, pR, pG, pB);
}

u32 KOR_Dual16bitRGBtoYUY2Color(u32 ulDualRGB565)
{
    // The shifts leave the low bits zero, so a full 5-bit field becomes 248, not 255, and a white
    // pixel gets Y 231 instead of 235.
    int R0 = ((ulDualRGB565 >> 11) & 0x1F) << 3, G0 = ((ulDualRGB565 >> 5) & 0x3F) << 2;
    int B0 = (ulDualRGB565 & 0x1F) << 3;
    int R1 = ((ulDualRGB565 >> 27) & 0x1F) << 3, G1 = ((ulDualRGB565 >> 21) & 0x3F) << 2;
    int B1 = ((ulDualRGB565 >> 16) & 0x1F) << 3;
    // No chroma averaging: each pixel of the pair gives one of the two chroma samples.
    return (u32)KOR_LowLevelAPI_Y(R0, G0, B0) | (u32)KOR_LowLevelAPI_Cb(R0, G0, B0) << 8 |
           (u32)KOR_LowLevelAPI_Y(R1, G1, B1) << 16 | (u32)KOR_LowLevelAPI_Cr(R1, G1, B1) << 24;
}

// Needs components in 0..255, which the clamps in KOR_LowLevelAPI_YUVtoRGB ensure; a larger one
// would run into the next field.
static inline u32 KOR_LowLevelAPI_To565(int R, int G, int B)
{
    return (u32)(R >> 3) << 11 | (u32)(G >> 2) << 5 | (u32)(B >> 3);
}

// Both pixels share Cb and Cr and differ only in Y. The round trip is lossy even for equal pixels:
// a pair of 0xFFFF comes back as 0xFFDF.
void KOR_YUY2ColortoDual16bitRGB(u32 ulYUY2, u32* pulDualRGB565)
{
    int Cb = (ulYUY2 >> 8) & 0xFF, Cr = ulYUY2 >> 24;
    int R, G, B;
    KOR_LowLevelAPI_YUVtoRGB(ulYUY2 & 0xFF, Cb, Cr, &R, &G, &B);
    u32 ulPixel0 = KOR_LowLevelAPI_To565(R, G, B);
    KOR_LowLevelAPI_YUVtoRGB((ulYUY2 >> 16) & 0xFF, Cb, Cr, &R, &G, &B);
    *pulDualRGB565 = ulPixel0 | KOR_LowLevelAPI_To565(R, G, B) << 16;
}

u32 KOR_RGBAtoYUVAColor(int R, int G, int B, u8 A)
{
    return (u32)KOR_LowLevelAPI_Y(R, G, B) | (u32)KOR_LowLevelAPI_Cb(R, G, B) << 8 |
           (u32)KOR_LowLevelAPI_Cr(R, G, B) << 16 | (u32)A << 24;
}

void KOR_YUVAtoRGBAColor(u32 ulYUVA, int* pR, int* pG, int* pB, u32* pA)
{
    KOR_LowLevelAPI_YUVtoRGB(ulYUVA & 0xFF, (ulYUVA >> 8) & 0xFF, (ulYUVA >> 16) & 0xFF, pR, pG, pB);
    *pA = ulYUVA >> 24;
}

void KOR_SetOSDPaletteUsingRGB(u16 usFirst, const u32* pulColors, u16 usCount)
{
    // The entries are built locally; only what fits between first and the palette's end is
    // converted and set.
    u32 ulEntries[256];
    // With first 250 and count 10, only 6 entries are converted. A first of 256 or more reads no
    // colours, but KOR_SetOSDPalette is still called, with count 0.
    if (usFirst >= 256)
        usCount = 0;
    else if (usCount > 256 - usFirst)
        usCount = (u16)(256 - usFirst);
    for (u32 i = 0; i < usCount; i++) {
        u32 c = pulColors[i];
        ulEntries[i] = KOR_RGBAtoYUVAColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 0xFF);
    }
    KOR_SetOSDPalette(usFirst, ulEntries, usCount);
}
