// kor_tinymenu_vol_menu.cpp -- the tiny menu's picture: one cursor image of two arrows, the
// selected item's icon and its label, rebuilt every frame while the menu shows, with its pulsing
// colours, the slide and fade of opening and closing, the squeeze between items and the glint
// that crosses the icon every ten seconds.
#include <cmath>
#include "kor_tinymenu_vol.h"
#include "kor_lowLevel.h"
#include "overlay.h"

int g_TMV_Tinymenu_LCD;
u16 g_TMV_TINYMENU_POSX;
u16 g_TMV_TINYMENU_POSY;
u8 g_TMV_TINYMENU_BUFFER[2048];

static_assert(TMV_TINYMENU_CURSOR_OFFSET + sizeof g_TMV_TINYMENU_BUFFER == TMV_VOLUME_MUTED_CURSOR_OFFSET);

// One layout's pictures and measures; item 0 Play uses the bitmaps numbered 1, item 1 Camera
// those numbered 3 and item 2 Exit those numbered 2.
typedef struct {
    const u8* pIcon[3];
    const u8* pLabel[3];
    const u8* pArrow[4];  // left, right, left pressed, right pressed
    u32 ulIconW, ulIconH, ulIconStride, ulIconX;
    u32 ulLabelW, ulLabelH, ulLabelStride, ulLabelY;
    u32 ulArrowBits, ulArrowRows, ulRightArrowBit;
    u32 ulGlintBand;
    int nSlide;
} TINYMENU_LAYOUT;

static const TINYMENU_LAYOUT s_LAYOUT_SMALL = {
    {BMP_TINYMENU_ICON_SMALL_1, BMP_TINYMENU_ICON_SMALL_3, BMP_TINYMENU_ICON_SMALL_2},
    {BMP_TINYMENU_LABEL_SMALL_1, BMP_TINYMENU_LABEL_SMALL_3, BMP_TINYMENU_LABEL_SMALL_2},
    {BMP_TINYMENU_ARROWS_SMALL_1, BMP_TINYMENU_ARROWS_SMALL_2, BMP_TINYMENU_ARROWS_SMALL_3, BMP_TINYMENU_ARROWS_SMALL_4},
    20, 20, 5, 6,
    32, 12, 8, 20,
    12, 20, 52,
    7,
    12,
};

static const TINYMENU_LAYOUT s_LAYOUT_BIG = {
    {BMP_TINYMENU_ICON_BIG_1, BMP_TINYMENU_ICON_BIG_3, BMP_TINYMENU_ICON_BIG_2},
    {BMP_TINYMENU_LABEL_BIG_1, BMP_TINYMENU_LABEL_BIG_3, BMP_TINYMENU_LABEL_BIG_2},
    {BMP_TINYMENU_ARROWS_BIG_1, BMP_TINYMENU_ARROWS_BIG_2, BMP_TINYMENU_ARROWS_BIG_3, BMP_TINYMENU_ARROWS_BIG_4},
    40, 40, 10, 12,
    64, 24, 16, 40,
    24, 40, 104,
    12,
    28,
};

void KOR_TMV_TinyMenu_Initialize(int bLCD, int bPAL)
{
    g_TMV_TINYMENU_STATE = TMV_TINYMENU_STATE_CLOSED;
    g_TMV_TINYMENU_SELITEM = TMV_ITEM_PLAY;
    g_TMV_TINYMENU_SHOW = 0;
    g_TMV_TINYMENU_FADEIN_UNTIL_TIME = 0;
    g_TMV_TINYMENU_FADEOUT_UNTIL_TIME = 0;
    g_TMV_TINYMENU_DO_PREV_UNTIL_TIME = 0;
    g_TMV_TINYMENU_DO_NEXT_UNTIL_TIME = 0;
    g_TMV_TINYMENU_TIME_START_SHOWING = 0;
    g_TMV_TINYMENU_PREV_PRESSED = 0;
    g_TMV_TINYMENU_NEXT_PRESSED = 0;
    g_TMV_Tinymenu_LCD = bLCD;
    if (bLCD) {
        g_TMV_TINYMENU_POSX = 144;
        g_TMV_TINYMENU_POSY = 104;
    } else {
        g_TMV_TINYMENU_POSX = 328;
        g_TMV_TINYMENU_POSY = bPAL ? 130 : 90;
        // The 64x64 cursor shows field rows 32..63 below the menu's rows; the update never
        // writes them, so they are made see-through once.
        KOR_MEMSET(g_TMV_TINYMENU_BUFFER + 512, 0xAA, 512);
        KOR_MEMSET(g_TMV_TINYMENU_BUFFER + 1536, 0xAA, 512);
    }
}

// ---------------------------------------------------------------------------------------------
// Pixels of the image and of the bitmaps, 2 bits each, the first pixel in the low bits.

static u32 KOR_TMV_TinyMenu_PixelIndex(u32 ulRow, u32 ulCol)
{
    if (g_TMV_Tinymenu_LCD)
        return ulRow * 32 + ulCol;
    return (ulRow >> 1) * 64 + ulCol + (ulRow & 1) * 4096;
}

static u32 KOR_TMV_TinyMenu_GetPixel(u32 ulRow, u32 ulCol)
{
    const u32 i = KOR_TMV_TinyMenu_PixelIndex(ulRow, ulCol);
    return (g_TMV_TINYMENU_BUFFER[i >> 2] >> (2 * (i & 3))) & 3;
}

static void KOR_TMV_TinyMenu_SetPixel(u32 ulRow, u32 ulCol, u32 ulValue)
{
    const u32 i = KOR_TMV_TinyMenu_PixelIndex(ulRow, ulCol);
    u8* p = &g_TMV_TINYMENU_BUFFER[i >> 2];
    const u32 sh = 2 * (i & 3);
    *p = (u8)((*p & ~(3u << sh)) | (ulValue << sh));
}

static u32 KOR_TMV_TinyMenu_BitmapPixel(const u8* pBitmap, u32 ulStride, u32 ulRow, u32 ulCol)
{
    return (pBitmap[ulRow * ulStride + (ulCol >> 2)] >> (2 * (ulCol & 3))) & 3;
}

// A block copy into the image: rows one after the other on the LCD, alternating between the two
// fields on TV.
static void KOR_TMV_TinyMenu_Blit(u32 ulBit, const u8* pSource, u32 ulWidth, u32 ulRows)
{
    if (g_TMV_Tinymenu_LCD)
        KOR_BLKMEMCPY(g_TMV_TINYMENU_BUFFER, ulBit, TMV_SMALL_PITCH, pSource, ulWidth, ulRows);
    else
        KOR_BLKMEMCPY_INTERLACE(g_TMV_TINYMENU_BUFFER, g_TMV_TINYMENU_BUFFER + TMV_BIG_FIELD, ulBit, TMV_BIG_PITCH,
                                pSource, ulWidth, ulRows);
}

// ---------------------------------------------------------------------------------------------
// The parts of a frame

// Colours swing with a period of 1750 ms: white's alpha byte between 0xAF and 0xFE, black's
// between 0x58 and 0x7F.
static void KOR_TMV_TinyMenu_Pulse(u32 now, u32* pulColor1, u32* pulColor0)
{
    const int v = (int)(std::sin(now * 6.28318530718 / 1750.0) * 5177344.0 + 5177344.0);
    const u32 X = (u32)(v / 2) + 0xB00000;
    *pulColor1 = (X * 255) | 0x00FFFFFF;
    *pulColor0 = (X << 7) & 0xFF000000;
}

// Slide and fade of opening and closing: the horizontal offset from the rest position, and the
// alphas scaled by s / 256. The fade-in takes precedence.
static int KOR_TMV_TinyMenu_Fade(u32 now, const TINYMENU_LAYOUT* pL, u32* pulColor1, u32* pulColor0)
{
    const int D = pL->nSlide;
    int nOffset;
    u32 s;
    if (g_TMV_TINYMENU_FADEIN_UNTIL_TIME) {
        const u32 d = g_TMV_TINYMENU_FADEIN_UNTIL_TIME - now;
        nOffset = (int)(-D + std::cos(d * 1.570796326795 / 320.0) * D);
        s = 255 - (255 * d) / 320;
    } else if (g_TMV_TINYMENU_FADEOUT_UNTIL_TIME) {
        const u32 d = g_TMV_TINYMENU_FADEOUT_UNTIL_TIME - now;
        nOffset = (int)(D - std::cos(1.570796326795 - d * 1.570796326795 / 320.0) * D);
        s = (255 * d) / 320;
    } else {
        return 0;
    }
    *pulColor1 = (*pulColor1 & 0x00FFFFFF) | (((*pulColor1 >> 24) * (s << 16)) & 0xFF000000);
    *pulColor0 = ((s << 16) * (*pulColor0 >> 24)) & 0xFF000000;
    return nOffset;
}

// The glint: in the last second of every ten after the last opening or navigation, a diagonal
// band of inverting pixels sweeps the icon from its top left to its bottom right; colour-0
// pixels stay as they are.
static void KOR_TMV_TinyMenu_Glint(u32 now, const TINYMENU_LAYOUT* pL)
{
    const u32 t = (now - g_TMV_TINYMENU_TIME_START_SHOWING) % 10000;
    if (t <= 9000)
        return;
    const u32 b = pL->ulGlintBand, w = pL->ulIconW, h = pL->ulIconH;
    const u32 pos = (b + w + h) * (t - 9000) / 1000;
    for (u32 y = 0; y < h; y++)
        for (u32 x = 0; x < w; x++)
            // Unsigned on purpose: no pixel is touched while pos < b.
            if (x + y < pos && x + y > pos - b && KOR_TMV_TinyMenu_GetPixel(y, x + pL->ulIconX) != 0)
                KOR_TMV_TinyMenu_SetPixel(y, x + pL->ulIconX, 3);
}

// One picture squeezed aside by the next: columns before the split show the first picture
// narrowed into them, the others the second; colour-0 source pixels leave the panel as it is.
static void KOR_TMV_TinyMenu_Squeeze(const u8* pFirst, const u8* pSecond, u32 w, u32 h, u32 ulStride, u32 ulSplit,
                                     u32 ulRow0, u32 ulCol0)
{
    for (u32 y = 0; y < h; y++)
        for (u32 c = 0; c < w; c++) {
            const u32 v = c < ulSplit ? KOR_TMV_TinyMenu_BitmapPixel(pFirst, ulStride, y, (c * w) / (ulSplit + 1))
                                      : KOR_TMV_TinyMenu_BitmapPixel(pSecond, ulStride, y, ((c - ulSplit) * w) / (w - ulSplit));
            if (v != 0)
                KOR_TMV_TinyMenu_SetPixel(ulRow0 + y, ulCol0 + c, v);
        }
}

// Between two items: on a move to the previous item the new one grows in from the left, on a
// move to the next one from the right, over 290 ms.
static void KOR_TMV_TinyMenu_Transition(u32 now, const TINYMENU_LAYOUT* pL)
{
    const int k = g_TMV_TINYMENU_SELITEM;
    const u32 w = pL->ulIconW, lw = pL->ulLabelW;
    int nFirst, nSecond;
    u32 ulIconSplit, ulLabelSplit;
    if (g_TMV_TINYMENU_DO_PREV_UNTIL_TIME) {
        const u32 e = g_TMV_TINYMENU_DO_PREV_UNTIL_TIME - now;
        nFirst = k == 0 ? 2 : k - 1;
        nSecond = k;
        ulIconSplit = w - ((w - 1) * e) / 290 - 1;
        ulLabelSplit = lw - ((lw - 1) * e) / 290 - 1;
    } else {
        const u32 e = g_TMV_TINYMENU_DO_NEXT_UNTIL_TIME - now;
        nFirst = k;
        nSecond = k == 2 ? 0 : k + 1;
        ulIconSplit = ((w - 1) * e) / 290;
        ulLabelSplit = ((lw - 1) * e) / 290;
    }
    KOR_TMV_TinyMenu_Squeeze(pL->pIcon[nFirst], pL->pIcon[nSecond], w, pL->ulIconH, pL->ulIconStride, ulIconSplit, 0,
                             pL->ulIconX);
    KOR_TMV_TinyMenu_Squeeze(pL->pLabel[nFirst], pL->pLabel[nSecond], lw, pL->ulLabelH, pL->ulLabelStride,
                             ulLabelSplit, pL->ulLabelY, 0);
}

void KOR_TMV_TinyMenu_Update()
{
    if (!g_TMV_TINYMENU_SHOW)
        return;
    const u32 now = KOR_TMV_GetTime();
    const TINYMENU_LAYOUT* pL = g_TMV_Tinymenu_LCD ? &s_LAYOUT_SMALL : &s_LAYOUT_BIG;
    const u16 usSize = g_TMV_Volume_LCD ? 32 : 64;
    u32 ulColor1, ulColor0;
    KOR_TMV_TinyMenu_Pulse(now, &ulColor1, &ulColor0);

    if (now > g_TMV_TINYMENU_FADEIN_UNTIL_TIME)
        g_TMV_TINYMENU_FADEIN_UNTIL_TIME = 0;
    if (g_TMV_TINYMENU_FADEOUT_UNTIL_TIME && now > g_TMV_TINYMENU_FADEOUT_UNTIL_TIME) {
        g_TMV_TINYMENU_FADEOUT_UNTIL_TIME = 0;
        KOR_SetCursorParams(0, usSize, ulColor1, ulColor0, TMV_TINYMENU_CURSOR_OFFSET);
        // After Camera's fade-out the menu keeps the cursor (off) until it is woken.
        if (g_TMV_TINYMENU_STATE == TMV_TINYMENU_STATE_CLOSED)
            g_TMV_TINYMENU_SHOW = 0;
        return;
    }
    if (g_TMV_TINYMENU_STATE == TMV_TINYMENU_STATE_CAMERA && !g_TMV_TINYMENU_FADEOUT_UNTIL_TIME)
        return;

    const int nOffset = KOR_TMV_TinyMenu_Fade(now, pL, &ulColor1, &ulColor0);

    if (g_TMV_TINYMENU_DO_PREV_UNTIL_TIME && now > g_TMV_TINYMENU_DO_PREV_UNTIL_TIME) {
        g_TMV_TINYMENU_DO_PREV_UNTIL_TIME = 0;
        g_TMV_TINYMENU_SELITEM = g_TMV_TINYMENU_SELITEM - 1 < 0 ? 2 : g_TMV_TINYMENU_SELITEM - 1;
    } else if (g_TMV_TINYMENU_DO_NEXT_UNTIL_TIME && now > g_TMV_TINYMENU_DO_NEXT_UNTIL_TIME) {
        g_TMV_TINYMENU_DO_NEXT_UNTIL_TIME = 0;
        g_TMV_TINYMENU_SELITEM = g_TMV_TINYMENU_SELITEM + 1 > 2 ? 0 : g_TMV_TINYMENU_SELITEM + 1;
    }

    // The panel in colour 0, then the arrows, lit while their buttons are held.
    if (g_TMV_Tinymenu_LCD) {
        KOR_MEMSET(g_TMV_TINYMENU_BUFFER, 0, 1024);
    } else {
        KOR_MEMSET(g_TMV_TINYMENU_BUFFER, 0, 512);
        KOR_MEMSET(g_TMV_TINYMENU_BUFFER + TMV_BIG_FIELD, 0, 512);
    }
    KOR_TMV_TinyMenu_Blit(0, pL->pArrow[g_TMV_TINYMENU_NEXT_PRESSED ? 2 : 0], pL->ulArrowBits, pL->ulArrowRows);
    KOR_TMV_TinyMenu_Blit(pL->ulRightArrowBit, pL->pArrow[g_TMV_TINYMENU_PREV_PRESSED ? 3 : 1], pL->ulArrowBits,
                          pL->ulArrowRows);

    if (!g_TMV_TINYMENU_DO_PREV_UNTIL_TIME && !g_TMV_TINYMENU_DO_NEXT_UNTIL_TIME) {
        const u32 ulPitch = g_TMV_Tinymenu_LCD ? TMV_SMALL_PITCH : TMV_BIG_PITCH;
        const int k = g_TMV_TINYMENU_SELITEM;
        KOR_TMV_TinyMenu_Blit(2 * pL->ulIconX, pL->pIcon[k], 2 * pL->ulIconW, pL->ulIconH);
        // The label's first row: an image row on the LCD, a field row on TV.
        KOR_TMV_TinyMenu_Blit((pL->ulLabelY >> (g_TMV_Tinymenu_LCD ? 0 : 1)) * ulPitch, pL->pLabel[k],
                              2 * pL->ulLabelW, pL->ulLabelH);
        KOR_TMV_TinyMenu_Glint(now, pL);
    } else {
        KOR_TMV_TinyMenu_Transition(now, pL);
    }

    void* pVideo = nullptr;
    KOR_GetVideoBasePtr(&pVideo);
    if (pVideo)
        KOR_MEMCPY((u8*)pVideo + TMV_TINYMENU_CURSOR_OFFSET, g_TMV_TINYMENU_BUFFER, sizeof g_TMV_TINYMENU_BUFFER);
    KOR_MoveCursor((u16)(g_TMV_TINYMENU_POSX + nOffset), g_TMV_TINYMENU_POSY);
    KOR_SetCursorParams(1, usSize, ulColor1, ulColor0, TMV_TINYMENU_CURSOR_OFFSET);
}
