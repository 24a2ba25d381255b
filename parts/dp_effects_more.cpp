// dp_effects_more.cpp -- drawing routines of the parts' common module that the presentation does
// not call: a frame-buffer flip, a pixel-morph preparation, 8-bit sprite copies, a curlicue walk,
// and a zooming text scroller with its text encoder.
#include "dp_effects_more.h"
#include "kor_lowLevel.h"
#include "main940t.h"
#include "main940t_extra.h"
#include "main_trig.h"
#include <cstdlib>
#include <cctype>

int g_nRGB_Buffer_Index = 0;
const u16* g_usFontTable = nullptr;

static const char s_strScrollerAlphabet[] = "abcdefghijklmnopqrstuvwxyz ";
enum { SCROLLER_GLYPHS = sizeof(s_strScrollerAlphabet) - 1, SCROLLER_GLYPH = 32 };

u32 SetRGBBuffer()
{
    if (g_nRGB_Buffer_Index < 0 || g_nRGB_Buffer_Index > 2)
        g_nRGB_Buffer_Index = 0;
    KOR_SetRGBStartAddress(FRAME_BUFFER_OFFSET(g_nRGB_Buffer_Index));
    g_nRGB_Buffer_Index = g_nRGB_Buffer_Index == 2 ? 0 : g_nRGB_Buffer_Index + 1;
    return FRAME_BUFFER_OFFSET(g_nRGB_Buffer_Index);
}

void MorphPixels_Prepare(const u8* records, int recordCount, u32** positions, u32** colours, int n)
{
    if (!positions || !colours)
        return;
    *positions = nullptr;
    *colours = nullptr;
    // Without records there is nothing to cycle through: both arrays stay absent.
    if (!records || recordCount <= 0 || n <= 0)
        return;
    *positions = (u32*)std::malloc((size_t)n * sizeof(u32));
    *colours = (u32*)std::malloc((size_t)n * sizeof(u32));
    if (!*positions || !*colours) {
        MorphPixels_UnPrepare(positions, colours);
        return;
    }
    for (int i = 0; i < n; i++) {
        const u8* rec = records + (size_t)(i % recordCount) * 4;
        const u32 c = (u32)rec[2] << 8 | rec[3];
        (*positions)[i] = rec[0] + ((u32)rec[1] << 16);
        (*colours)[i] = ((c & 0xF800) << 10) | ((c & 0x7E0) << 5) | (c & 0x1F);
    }
}

void MorphPixels_UnPrepare(u32** positions, u32** colours)
{
    if (positions && *positions) {
        std::free(*positions);
        *positions = nullptr;
    }
    if (colours && *colours) {
        std::free(*colours);
        *colours = nullptr;
    }
}

void DrawSprite8(u8* dst, int dstW, int dstH, int x, int y, const u8* src, int srcW, int srcH, int useKey, u8 key)
{
    KOR_CopySprite8(dst, dstW, dstH, x, y, src, srcW, srcH, useKey, key, 1);
}

void DrawSpriteW8(u16* dst, int dstW, int dstH, int x, int y, const u8* src, int srcW, int srcH, int useKey, u8 key)
{
    KOR_CopySprite8(dst, dstW, dstH, x, y, src, srcW, srcH, useKey, key, 257);
}

// A turn given as num/den, brought into one period first: the same table index for num >= 0,
// without the shift of a large num overflowing.
static int CurlSin(int amp, int num, int den)
{
    return _intsin(amp, num >= 0 ? num % den : num, den);
}

void DrawCurlicueFractal(int t, u16* dst, int W, int H, int x0, int y0, int steps, u16 stepLength, u16 mask,
                         u16 edgeMask, int phase0, int period)
{
    // The wrap-around adds W << 13 and H << 13 to 32-bit positions: both must stay below 2^31.
    if (!dst || W <= 0 || H <= 0 || W >= (1 << 18) || H >= (1 << 18) || (s64)W * H > 0x7FFFFFFF)
        return;
    const s64 size = (s64)W * H;
    // Positions and phases are 19.13 and 16.16 words that wrap like the 32-bit sums they are.
    u32 x = (u32)x0 << 13, y = (u32)y0 << 13;
    u32 phase = (u32)phase0 << 16, spin = 0;
    int a = t;
    const u32 k = (u32)((period != 0 ? CurlSin(1000, t, period) : 0) + 1000) << 10;
    const u32 wrapX = (u32)W << 13, wrapY = (u32)H << 13;
    if (steps <= 0)
        steps = 1;
    for (int i = 0; i < steps; i++) {
        const u32 m = (u32)(CurlSin(4000, a, 1000) + 4000);
        const int turn = (s32)phase >> 16;
        x += (u32)_intcos(stepLength, turn, 32768);
        while ((s32)x < 0)
            x += wrapX;
        y += (u32)_intsin(stepLength, turn, 32768);
        while ((s32)y < 0)
            y += wrapY;
        spin += 0x43985120u;
        phase += (u32)((s32)spin >> 16) * 77000u + k + m;

        // Every index is brought into the surface modulo its size, non-negative.
        const s64 p = (s64)((s32)y >> 13) * W + ((s32)x >> 13);
        const s64 around[5] = {p, p + 1, p - 1, p - W, p + W};
        for (int j = 0; j < 5; j++) {
            const s64 idx = ((around[j] % size) + size) % size;
            dst[idx] &= j == 0 ? mask : edgeMask;
        }
        a += 100;
    }
}

void DrawText16(u16* dst, int W, int H, const s8* text, int count, int scroll, int row, int step)
{
    // No font, nothing to draw from; a step of 0 or less would never leave the glyph rows.
    if (!g_usFontTable || !dst || !text || W <= 0 || H <= 0 || count <= 0 || step <= 0)
        return;
    const s64 top = (s64)row * step;
    if (top < 0 || top >= (s64)H * 256)
        return;
    for (s64 r = 0; r * step <= 8191; r++) {
        const s64 v = r * step, sy = (top >> 8) + r;
        if (sy < 0 || sy >= H)
            continue;
        u16* out = dst + sy * W;
        s64 u = (s64)scroll * 128;
        int sx = 0;
        while (u < 0 && sx < W) {
            u += step;
            sx++;
        }
        for (; sx < W; sx++, u += step) {
            const s64 slot = u >> 13;
            if (slot >= count)
                break;
            const int glyph = text[slot];
            if (glyph < 0 || glyph >= SCROLLER_GLYPHS)
                continue;
            out[sx] = g_usFontTable[glyph * 1024 + (v >> 8) * SCROLLER_GLYPH + ((u >> 8) & 31)];
        }
    }
}

int GetScrollerString(const char* str, u8* out, int outSize)
{
    if (!str || !out)
        return 0;
    int n = 0;
    for (; *str && n < outSize; str++) {
        const int ch = std::toupper((unsigned char)*str);
        for (int j = 0; j < SCROLLER_GLYPHS; j++)
            if (std::toupper((unsigned char)s_strScrollerAlphabet[j]) == ch) {
                out[n++] = (u8)j;
                break;
            }
    }
    return n;
}
