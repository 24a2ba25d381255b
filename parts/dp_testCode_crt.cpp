// dp_testCode_crt.cpp -- the affine sprite blitter with per-pixel alpha that the later scenes draw
// their sprites with, the raster fill, and the CRT intro: a rolling oscilloscope picture with
// three coloured traces.
#include "dp_testCode.h"
#include "dp_effects.h"
#include "main_trig.h"
#include <cstring>

u32 g_CRT[160 * 120];

enum { FRAME_W = 160, FRAME_H = 120 };

// Half extent of the sprite along one frame axis: 2^26 / |k| source-to-frame ratio, times four
// half sizes, back from 18.14. The floor of 20 keeps a zero coefficient from dividing by zero; the
// box then covers the whole frame and the source test alone limits the drawing.
static s32 SpriteExtent(s32 k, s32 s)
{
    s32 m = k < 0 ? -k : k;
    if (m < 20)
        m = 20;
    return (s32)(((s64)(67108864 / m) * 4 * s) >> 14);
}

// 5-6-5 packing with room between the channels: the two alpha-weighted products can be added
// without a carry from one channel into the next (the weights add up to at most 31).
static inline u32 SpritePack(u32 x)
{
    return ((x & 0xF80000) << 2) | (x & 0xFC00) | ((x & 0xFF) >> 3);
}

// Blend of an anti-aliased sprite pixel over the frame. The result is half as bright as a true
// weighted mean; the sprites were drawn with that darker edge in mind, so it is kept.
static inline u32 SpriteBlend(u32 p, u32 q, u32 A)
{
    const u32 S = ((A >> 3) * SpritePack(p)) & 0x7F9FE3FC;
    const u32 D = (((255 - A) >> 3) * SpritePack(q)) & 0x7F9FE3FC;
    const u32 sum = S + D;
    return ((sum >> 8) & 0xFC0000) | ((sum >> 6) & 0xFE00) | ((sum >> 3) & 0xFC);
}

void Draw_AdvSprite(u32* frame, int cx, int cy, const u32* sprite, int w, int h, int a, int b, int c, int d)
{
    if (!frame || !sprite || w <= 0 || h <= 0)
        return;
    const s32 hw = w >> 1, hh = h >> 1;
    const s32 ex = SpriteExtent(a, hw) + SpriteExtent(c, hh);
    const s32 ey = SpriteExtent(b, hw) + SpriteExtent(d, hh);
    s32 x0 = cx - ex, x1 = cx + ex, y0 = cy - ey, y1 = cy + ey;
    x0 = x0 < 0 ? 0 : x0;
    x1 = x1 > FRAME_W ? FRAME_W : x1;
    y0 = y0 < 0 ? 0 : y0;
    y1 = y1 > FRAME_H ? FRAME_H : y1;
    if (y0 >= y1 || x0 >= x1)
        return;

    // 18.14 source position, stepped per pixel and per row. Kept in 64 bits: a far-away centre
    // with a large coefficient must not wrap into the sprite.
    s64 rowU = ((s64)hw << 14) + (s64)a * (x0 - cx) + (s64)c * (y0 - cy);
    s64 rowV = ((s64)hh << 14) + (s64)b * (x0 - cx) + (s64)d * (y0 - cy);
    for (s32 y = y0; y < y1; y++, rowU += c, rowV += d) {
        s64 u = rowU, v = rowV;
        u32* dst = frame + y * FRAME_W;
        for (s32 x = x0; x < x1; x++, u += a, v += b) {
            if (u < 0 || v < 0 || (u >> 14) >= w || (v >> 14) >= h)
                continue;
            const u32 p = sprite[(u >> 14) + (v >> 14) * w];
            const u32 A = p >> 24;
            if (A == 0)
                continue;
            dst[x] = A == 255 ? (p & 0xFFFFFF) : SpriteBlend(p, dst[x], A);
        }
    }
}

void Draw_Raster(u32* frame, int y, const u32* colours, int n)
{
    if (!frame || !colours || y < 0 || y >= FRAME_H)
        return;
    if (n > FRAME_H - y)
        n = FRAME_H - y;
    for (int i = 0; i < n; i++)
        for (int x = 0; x < FRAME_W; x++)
            frame[(y + i) * FRAME_W + x] = colours[i];
}

void Draw_CRT(u32* frame, int t)
{
    // One roll cycle is 140 rows: the 120 picture rows and a 20-row black bar.
    int r = (_intsinFast(3500, t, 7000) + 4200) % 140;
    if (t > 1000 && t % 950 > 120)
        r = 0;
    if (r == 0) {
        memcpy(frame, g_CRT, sizeof(g_CRT));
    } else {
        for (int y = 0; y <= r - 21 && y < FRAME_H; y++)
            memcpy(frame + y * FRAME_W, g_CRT + (y + 140 - r) * FRAME_W, FRAME_W * 4);
        const int b0 = r - 20 > 0 ? r - 20 : 0, b1 = r < FRAME_H ? r : FRAME_H;
        for (int y = b0; y < b1; y++)
            memset(frame + y * FRAME_W, 0, FRAME_W * 4);
        for (int y = r; y < FRAME_H; y++)
            memcpy(frame + y * FRAME_W, g_CRT + (y - r) * FRAME_W, FRAME_W * 4);
    }

    static const u32 ulTraceColour[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int k = 0; k < 3; k++) {
        const int Ps = 800 - 80 * k, Pc = 4000 - 200 * k;
        int px = 140, py = 40;
        for (int j = 0; j < 4; j++) {
            const int tj = t + 175 * j;
            const int xj = ((_intsinFast(5 * j, tj, Ps) + 42) * j + 420 - 140 * j) / 3;
            const int yj = ((_intcosFast(24 * j * j / 9, tj, Pc) + 56) * j + 120 - 40 * j) / 3;
            // Drawn twice, so that the traces roll with the picture and wrap around.
            DrawLine32(frame, FRAME_W, FRAME_H, px, py + r, xj, yj + r, ulTraceColour[k]);
            DrawLine32(frame, FRAME_W, FRAME_H, px, py + r - 140, xj, yj + r - 140, ulTraceColour[k]);
            px = xj;
            py = yj;
        }
    }
}
