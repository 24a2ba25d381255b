// dp_testCode_xray.cpp -- the X-ray mix (four scrolling, mirrored copies of a keyed picture lit by
// light waves running through the key and combined by their brightest channel) and the checker
// distortion (a checker whose zoom and offset wave from row to row). Both are computed pixel by
// pixel from the time alone.
#include "dp_scenes2.h"
#include "main_trig.h"

enum { FRAME_W = 160, FRAME_H = 120 };

// 0 to 255 over 1000 ms: a quarter of a sine of period 4000 ms.
static int MixRamp(int dt)
{
    return _intsinFast(255, dt, 4000);
}

// Weight of one copy: rises from `up`, full from up + 1000 to `down`, falls over the next 1000 ms.
static int MixWeight(int t, int up, int down)
{
    if (t < up || t > down + 1000)
        return 0;
    if (t < up + 1000)
        return MixRamp(t - up);
    if (t <= down)
        return 255;
    return 255 - MixRamp(t - down);
}

void Draw_LighterMixImages(u32* frame, int t, const u32* picture, int height)
{
    // The first copy is in from the start (its ramp starts at 0 ms) and is gone from 11000 ms on.
    const int W[4] = {t <= 999 ? MixRamp(t) : (t >= 11000 ? 0 : MixWeight(t, 0, 10000)),
                      MixWeight(t, 2000, 9000), MixWeight(t, 3000, 8000), MixWeight(t, 3500, 7000)};
    s32 R0 = 0, G0 = 0, B0 = 0;
    if (t >= 10000) {
        R0 = _intsinFast(96, t - 10000, 4000);
        G0 = _intsinFast(112, t - 10000, 4000);
        B0 = _intsinFast(96, t - 10000, 4000);
    }
    // A picture too short to scroll over the frame has nothing to give: the base colour alone.
    if (!picture || height < FRAME_H) {
        for (int i = 0; i < FRAME_W * FRAME_H; i++)
            frame[i] = (u32)R0 << 16 | (u32)G0 << 8 | (u32)B0;
        return;
    }
    const int amp = (height - FRAME_H) >> 1;
    int offset[4];
    s32 K[4][256];  // weight times the key curve, per copy and key value
    for (int c = 0; c < 4; c++) {
        offset[c] = _intcosFast(amp, (t * (100 + 2 * c)) / 100 - 100 * c, 3000) + amp;
        for (int j = 0; j < 256; j++) {
            int v = _intsinFast(192, t + 40 * j, 3000 - 250 * c) + 64;
            v = v < 0 ? 0 : (v > 255 ? 255 : v);
            K[c][j] = W[c] * v;
        }
    }
    for (int r = 0; r < FRAME_H; r++) {
        // Copy 0 as it is, 1 mirrored, 2 upside down, 3 both.
        const u32* row0 = picture + (offset[0] + r) * FRAME_W;
        const u32* row1 = picture + (offset[1] + r) * FRAME_W + FRAME_W - 1;
        const u32* row2 = picture + (height - 1 - offset[2] - r) * FRAME_W;
        const u32* row3 = picture + (height - 1 - offset[3] - r) * FRAME_W + FRAME_W - 1;
        u32* dst = frame + r * FRAME_W;
        for (int x = 0; x < FRAME_W; x++) {
            s32 acc[3] = {R0 << 16, G0 << 16, B0 << 16};
            const u32 src[4] = {row0[x], row1[-x], row2[x], row3[-x]};
            // Where each copy's red, green and blue go: copy 1 swaps green and blue, copy 2 red
            // and blue.
            static const int route[4][3] = {{0, 1, 2}, {0, 2, 1}, {2, 1, 0}, {0, 1, 2}};
            for (int c = 0; c < 4; c++) {
                const u32 p = src[c];
                if (!(p & 0xFFFFFF))
                    continue;
                const s32 k = K[c][p >> 24];
                if (!k)
                    continue;
                const s32 ch[3] = {(s32)((p >> 16) & 0xFF) * k, (s32)((p >> 8) & 0xFF) * k, (s32)(p & 0xFF) * k};
                for (int n = 0; n < 3; n++)
                    if (ch[n] > acc[route[c][n]])
                        acc[route[c][n]] = ch[n];
            }
            dst[x] = (u32)(acc[0] >> 16) << 16 | (u32)(acc[1] >> 16) << 8 | (u32)(acc[2] >> 16);
        }
    }
}

// Light checker colours 0..3 and their dark partners 4..7.
static const u32 s_CHECKER_COLOURS[8] = {0xAEEEAE, 0xAECEEE, 0xEECE9E, 0xEEAEEE,
                                         0x355535, 0x354555, 0x554535, 0x554555};

// Mix of a colour and the flat target (tr, tg, tb) over 256: weight wt for the target, wc for
// the colour; green keeps its place, red and blue are shifted into theirs.
static u32 CheckerTint(u32 col, int tr, int tg, int tb, int wt, int wc)
{
    const int r = (col >> 16) & 0xFF, g = (col >> 8) & 0xFF, b = col & 0xFF;
    return (u32)((tr * wt + r * wc) & 0xFF00) << 8 | (u32)((tg * wt + g * wc) & 0xFF00) |
           (u32)((tb * wt + b * wc) >> 8);
}

// A colour at the brightness v (0..255): red and blue shifted down, green with its low byte cleared.
static u32 CheckerShade(u32 col, int v)
{
    return (u32)((((col >> 16) & 0xFF) * v) >> 8) << 16 | (u32)((((col >> 8) & 0xFF) * v) & 0xFF00) |
           (u32)(((col & 0xFF) * v) >> 8);
}

void Draw_CheckerDistorsion(u32* frame, int t)
{
    u32 tab[8];
    for (int i = 0; i < 8; i++) {
        tab[i] = s_CHECKER_COLOURS[i];
        if (t <= 999) {
            const int f = _intcosFast(255, t, 4000);
            tab[i] = CheckerTint(tab[i], 0x60, 0x70, 0x60, f, 255 - f);  // from the X-ray mix's end
        } else if (t > 12500) {
            const int f = _intcosFast(255, t - 12500, 6000);
            tab[i] = CheckerTint(tab[i], 0x3C, 0x6E, 0xEE, 255 - f, f);  // towards the greetings' sky
        }
    }
    const int A = _intsinFast(60, t, 11000) + 60;
    const int S = _intsinFast(16384, t, 4200) + 16384;
    const int P = _intcosFast(80, t, 6000) + 200;
    int acc = A;
    for (int y = 0; y < FRAME_H; y++) {
        const int scale = _intsinFast(S, y + A, P) + 49152;
        const int off = _intsinFast(120, _intsinFast(P >> 1, t + 20 * y, 3500) + t, 7000) + 400;
        int v = (255 * scale + 1044480) / 81920;
        if (t > 12500)
            v = (255 * t + (14000 - t) * v - 3187500) / 1500;
        if (v > 255)
            v = 255;
        // More zoomed, brighter rows advance the bands more slowly.
        acc = acc - ((24 * v) >> 8) + 32;
        const int band = (acc >> 3) / 24;
        int m = (band >> 1) % 6;
        if (m > 3)
            m = 6 - m;
        const u32 L = CheckerShade(tab[m], v), D = CheckerShade(tab[m + 4], v);
        const u32 pair[2] = {(band & 1) ? L : D, (band & 1) ? D : L};
        u32* row = frame + y * FRAME_W;
        for (int i = 0; i < 80; i++) {
            const int d = (i * 65536) / scale;
            row[80 + i] = pair[((off + d) / 12) & 1];
            // Left of the centre the quotient may be negative: its low bit in two's complement.
            row[79 - i] = pair[((off - d - 1) / 12) & 1];
        }
    }
}
