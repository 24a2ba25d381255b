// kor_lowLevelDbg.cpp -- the debug text console: a 40x25 grid of characters and colours that
// printing fills and scrolls, drawn into video memory at the display's size and colour depth
// with a border and four levels of blending. The same in both back ends.
#include "kor_lowLevelDbg.h"
#include "dbgfont.h"
#include "kor_display.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#ifndef KOR_GP2X
#include "kor_render.h"
#endif

u8 g_ucKOR_DBG_CHAR_SCREEN[KOR_DBG_CELLS];
u8 g_ucKOR_DBG_CHARCOLOR_TABLE[KOR_DBG_CELLS];
int g_nKOR_DBG_CURPOS = 0;
u8 g_ucKOR_DBG_TEXT_COLOR = 0xE6;
u8 g_ucKOR_DBG_SCREEN_COLOR = 0xE6;

const u32 g_ulKOR_DBG_COLOR_TABLE32[16] = {
    0x000000, 0xFFFFFF, 0x880000, 0xAAFFEE, 0xCC44CC, 0x00CC55, 0x0000AA, 0xEEEE77,
    0xDD8855, 0x664400, 0xFF7777, 0x333333, 0x777777, 0xAAFF66, 0x0088FF, 0xBBBBBB,
};
const u16 g_ulKOR_DBG_COLOR_TABLE16[16] = {
    0x0000, 0xFFFF, 0x8800, 0xAFFD, 0xCA39, 0x066A, 0x0015, 0xEF6E,
    0xDC4A, 0x6220, 0xFBAE, 0x3186, 0x73AE, 0xAFEC, 0x045F, 0xBDD7,
};

int KOR_DbgClrScr(u32 border, u32 background)
{
    g_ucKOR_DBG_SCREEN_COLOR = (u8)(border << 4 | background);
    memset(g_ucKOR_DBG_CHAR_SCREEN, 0, sizeof g_ucKOR_DBG_CHAR_SCREEN);
    memset(g_ucKOR_DBG_CHARCOLOR_TABLE, (u8)((g_ucKOR_DBG_TEXT_COLOR & 0xF0) | background),
           sizeof g_ucKOR_DBG_CHARCOLOR_TABLE);
    g_nKOR_DBG_CURPOS = 0;
    return KOR_OK;
}

// Prints already formatted text at the print position.
static void KOR_DbgPutText(const char* str)
{
    if (!*str)
        return;
    int p = g_nKOR_DBG_CURPOS;
    if (p < 0)  // only a direct store into the global can get here; never index before the grid
        p = 0;
    for (const char* s = str; *s; s++) {
        if (p > KOR_DBG_CELLS - 1) {
            const int last = KOR_DBG_CELLS - KOR_DBG_COLS;
            memmove(g_ucKOR_DBG_CHAR_SCREEN, g_ucKOR_DBG_CHAR_SCREEN + KOR_DBG_COLS, last);
            memmove(g_ucKOR_DBG_CHARCOLOR_TABLE, g_ucKOR_DBG_CHARCOLOR_TABLE + KOR_DBG_COLS, last);
            memset(g_ucKOR_DBG_CHAR_SCREEN + last, 0, KOR_DBG_COLS);
            memset(g_ucKOR_DBG_CHARCOLOR_TABLE + last,
                   (g_ucKOR_DBG_TEXT_COLOR & 0xF0) | (g_ucKOR_DBG_SCREEN_COLOR & 0x0F), KOR_DBG_COLS);
            p = last;
        }
        if (*s == '\n') {
            p = (p / KOR_DBG_COLS) * KOR_DBG_COLS + KOR_DBG_COLS;
        } else if (*s == '\t') {
            p = ((p + 5) / 5) * 5;
        } else {
            g_ucKOR_DBG_CHAR_SCREEN[p] = (u8)*s;
            g_ucKOR_DBG_CHARCOLOR_TABLE[p] = g_ucKOR_DBG_TEXT_COLOR;
            p++;
        }
    }
    g_nKOR_DBG_CURPOS = p;
}

int KOR_DbgPrint(const char* format, ...)
{
    // Bounded formatting: longer output is cut at 159 characters, never written past the buffer.
    char str[KOR_DBG_TEXT_MAX];
    va_list ap;
    va_start(ap, format);
    vsnprintf(str, sizeof str, format, ap);
    va_end(ap);
    KOR_DbgPutText(str);
    return KOR_OK;
}

int KOR_DbgGotoXY(int x, int y)
{
    // A position off the grid would make the next character land outside the cell arrays.
    if (x < 0 || x >= KOR_DBG_COLS || y < 0 || y >= KOR_DBG_ROWS)
        return KOR_ERR_PARAM;
    g_nKOR_DBG_CURPOS = y * KOR_DBG_COLS + x;
    return KOR_OK;
}

int KOR_DbgColor(u32 foreground, u32 background)
{
    g_ucKOR_DBG_TEXT_COLOR = (u8)(foreground << 4 | background);
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// Blending: the console colour weighted by 1, 3/4, 1/2 or 1/4 plus the old pixel by the rest,
// every term a shifted and masked copy so that no channel carries into its neighbour.

// The half and quarter masks keep each channel's shifted bits inside the channel: 0x7BEF and
// 0x39E7 for an RGB565 pixel, 0x7F and 0x3F for one byte of a 24-bit pixel.
static u32 KOR_DbgBlend(int level, u32 c, u32 old, u32 half, u32 quarter)
{
    switch (level) {
    case 0: return c;
    case 1: return ((c >> 1) & half) + ((c >> 2) & quarter) + ((old >> 2) & quarter);
    case 2: return ((c >> 1) & half) + ((old >> 1) & half);
    default: return ((c >> 2) & quarter) + ((old >> 1) & half) + ((old >> 2) & quarter);
    }
}

// One target picture and the pixel store for its depth.
typedef struct {
    u8* pBase;
    int nWidth, nHeight, nDepth, nLevel;
} KOR_DBG_TARGET;

static void KOR_DbgPutPixel(const KOR_DBG_TARGET& t, int x, int y, int colour)
{
    const size_t i = (size_t)y * t.nWidth + x;
    switch (t.nDepth) {
    case 4: {
        u8* p = t.pBase + i / 2;
        *p = (i & 1) ? (u8)((*p & 0x0F) | colour << 4) : (u8)((*p & 0xF0) | colour);
        break;
    }
    case 8:
        t.pBase[i] = (u8)(240 + colour);
        break;
    case 16: {
        u16 old;
        memcpy(&old, t.pBase + 2 * i, 2);
        u16 v = (u16)KOR_DbgBlend(t.nLevel, g_ulKOR_DBG_COLOR_TABLE16[colour], old, 0x7BEF, 0x39E7);
        memcpy(t.pBase + 2 * i, &v, 2);
        break;
    }
    default: {
        u8* p = t.pBase + 3 * i;
        const u32 c = g_ulKOR_DBG_COLOR_TABLE32[colour];
        p[0] = (u8)KOR_DbgBlend(t.nLevel, c & 0xFF, p[0], 0x7F, 0x3F);
        p[1] = (u8)KOR_DbgBlend(t.nLevel, (c >> 8) & 0xFF, p[1], 0x7F, 0x3F);
        p[2] = (u8)KOR_DbgBlend(t.nLevel, (c >> 16) & 0xFF, p[2], 0x7F, 0x3F);
        break;
    }
    }
}

// Pixel pairs of one colour over a run of the picture taken as one line of W x H pixels.
static void KOR_DbgPutPairs(const KOR_DBG_TARGET& t, size_t first, size_t nPairs, int colour)
{
    for (size_t i = first; i < first + 2 * nPairs; i++)
        KOR_DbgPutPixel(t, (int)(i % t.nWidth), (int)(i / t.nWidth), colour);
}

int KOR_DbgDrawScr(u32 mode, u32 offset)
{
    int W = 0, H = 0;
    u32 m = 0, bpp = 16;
    KOR_GetDisplaySize(&W, &H);
    KOR_GetDisplayMode(&m, &bpp);
    void* pVideo = nullptr;
    KOR_GetVideoBasePtr(&pVideo);
    if (!pVideo || W <= 0 || H <= 0 || (bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24))
        return KOR_OK;
    // The picture must lie inside video memory; a misplaced one is not drawn at all.
    if ((u64)offset + (u64)W * H * bpp / 8 > KOR_VIDEO_MEM_SIZE)
        return KOR_OK;
    const KOR_DBG_TARGET t = {(u8*)pVideo + offset, W, H, (int)bpp, (int)(mode & 3)};

    int C = W / 8, R = H / 8, sx = 1, sy = 1;
    if (C > KOR_DBG_COLS)
        sx = C / KOR_DBG_COLS, C = KOR_DBG_COLS;
    if (R > KOR_DBG_ROWS)
        sy = R / KOR_DBG_ROWS, R = KOR_DBG_ROWS;
    const int CW = 8 * sx * C, CH = 8 * sy * R;
    const int left = (W - CW) / 2;
    const int top = m <= 4 ? (H - CH) / 2 : (H - CH) / 4;
    const int bottom = H - top - CH, right = W - left - CW;

    if (mode < 4) {
        const int border = g_ucKOR_DBG_SCREEN_COLOR >> 4;
        KOR_DbgPutPairs(t, 0, (size_t)top * W / 2, border);
        KOR_DbgPutPairs(t, (size_t)(H - bottom) * W, (size_t)bottom * W / 2, border);
        for (int y = top; y < top + CH; y++) {
            KOR_DbgPutPairs(t, (size_t)y * W, left / 2, border);
            KOR_DbgPutPairs(t, (size_t)y * W + W - 2 * (right / 2), right / 2, border);
        }
    }

    const int screenBg = g_ucKOR_DBG_SCREEN_COLOR & 0x0F;
    for (int r = 0; r < R; r++)
        for (int c = 0; c < C; c++) {
            const int cell = r * KOR_DBG_COLS + c;
            const u8 ch = g_ucKOR_DBG_CHAR_SCREEN[cell];
            if (!ch && mode >= 4)
                continue;
            const int fg = ch ? g_ucKOR_DBG_CHARCOLOR_TABLE[cell] >> 4 : screenBg;
            const int bg = ch ? g_ucKOR_DBG_CHARCOLOR_TABLE[cell] & 0x0F : screenBg;
            const u8* glyph = g_uc_KOR_DBG_CHARSET + 8 * ch;
            const int x0 = left + 8 * sx * c, y0 = top + 8 * sy * r;
            for (int gy = 0; gy < 8 * sy; gy++) {
                const u8 bits = glyph[gy / sy];
                for (int gx = 0; gx < 8 * sx; gx++) {
                    const bool set = bits & (0x80 >> (gx / sx));
                    if (set || mode < 8)
                        KOR_DbgPutPixel(t, x0 + gx, y0 + gy, set ? fg : bg);
                }
            }
        }
    return KOR_OK;
}

int KOR_OUTPUT_DEBUG(u32 mode, u32 offset, const char* format, ...)
{
    char str[KOR_DBG_TEXT_MAX];
    va_list ap;
    va_start(ap, format);
    vsnprintf(str, sizeof str, format, ap);
    va_end(ap);
    KOR_DbgPutText(str);  // the formatted text is printed as it is: a '%' in it stays a '%'
    KOR_DbgDrawScr(mode, offset);
#ifndef KOR_GP2X
    KOR_LowLevelAPI_SoftRender();
#endif
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// Fill helpers: runs of pixel pairs whose value is already scaled by the blend weight.

int KOR_DbgDrawScr_Fill4bit(u8 value, u8* from, u8* to)
{
    for (u8* p = from; p < to; p++)
        *p = value;
    return KOR_OK;
}

int KOR_DbgDrawScr_Fill8bit(u16 value, u16* from, u16* to)
{
    for (u16* p = from; p < to; p++)
        *p = value;
    return KOR_OK;
}

int KOR_DbgDrawScr_Fill16bit(int level, u32 value, u32* from, u32* to)
{
    for (u32* p = from; p < to; p++) {
        const u32 v = *p;
        switch (level) {
        case 0: *p = value; break;
        case 1: *p = value + ((v >> 2) & 0x39E739E7); break;
        case 2: *p = value + ((v >> 1) & 0x7BEF7BEF); break;
        default: *p = value + ((v >> 1) & 0x7BEF7BEF) + ((v >> 2) & 0x39E739E7); break;
        }
    }
    return KOR_OK;
}

int KOR_DbgDrawScr_Fill24bit(int level, u16 w0, u16 w1, u16 w2, u8* from, u8* to)
{
    if (level > 3)
        return KOR_OK;
    const u16 w[3] = {w0, w1, w2};
    // Whole pairs only, so that a run whose length is not a multiple of 6 stops before its end.
    for (u8* p = from; p + 6 <= to; p += 6)
        for (int k = 0; k < 3; k++) {
            u16 v;
            memcpy(&v, p + 2 * k, 2);
            switch (level) {
            case 0: v = w[k]; break;
            case 1: v = (u16)(w[k] + ((v >> 2) & 0x3F3F)); break;
            case 2: v = (u16)(w[k] + ((v >> 1) & 0x7F7F)); break;
            default: v = (u16)(w[k] + ((v >> 1) & 0x7F7F) + ((v >> 2) & 0x3F3F)); break;
            }
            memcpy(p + 2 * k, &v, 2);
        }
    return KOR_OK;
}
