// dp_testCode_tunnel.cpp -- the vector tunnel: a twisting, snaking hexagonal wire tube that flies
// towards the viewer in depth-shaded blue-green lines, with the three credits pictures laid over
// it one after another as wavy masks that whiten what lies under them.
#include "dp_testCode.h"
#include "credits.h"
#include "dp_effects.h"
#include "main_trig.h"

enum { FRAME_W = 160, FRAME_H = 120, TUNNEL_SIDES = 6, TUNNEL_STEPS = 14 };

typedef struct {
    int x, y;
} SCREEN_POINT;

// Green and blue levels of the lines: a fade in over the first second, a flash of green and a
// fade out over the last half second. Held at 0 past the end so that no colour goes negative.
static void TunnelLevels(int t, int* pG, int* pB)
{
    if (t <= 999) {
        *pG = 80 * t / 1000;
        *pB = 255 * t / 1000;
    } else if (t <= 11500) {
        *pG = 80;
        *pB = 255;
    } else {
        const int left = 12000 - t < 0 ? 0 : 12000 - t;
        *pG = 128 * left / 500;
        *pB = 255 * left / 500;
    }
}

static void TunnelLines(u32* frame, int t)
{
    const int zoff = (t >> 3) % 100, k = t / 800;
    SCREEN_POINT pts[TUNNEL_STEPS][TUNNEL_SIDES];
    for (int p = 0; p < TUNNEL_STEPS; p++) {
        const int a = _intcos(900, t + 100 * k + 100 * p, 4000);
        const int snake = _intcos(_intsin(15, t, 2000) + 20, t + 400 * k + 400 * p, 4000) - 20;
        const int z = 100 * p - zoff - 30;
        for (int r = 0; r < TUNNEL_SIDES; r++) {
            const int angle = 600 * r + 900 + a;
            const int x = _intcos(90, angle, 3600), y = _intsin(90, angle, 3600) + snake;
            pts[p][r].x = x * 161 / (z + 161) + 80;
            pts[p][r].y = y * 161 / (z + 161) + 60;
        }
    }

    int g, b;
    TunnelLevels(t, &g, &b);
    u32 colour[TUNNEL_STEPS];
    for (int p = 0; p < TUNNEL_STEPS; p++) {
        const int d = 100 * p < zoff ? 0 : (100 * p - zoff) / 10;
        const int div = d * d / 200 + 32;
        colour[p] = (u32)(((g << 5) / div) << 8) | (u32)((b << 5) / div);
    }

    for (int r = 0; r < TUNNEL_SIDES; r++)
        for (int p = 0; p < TUNNEL_STEPS; p++) {
            const SCREEN_POINT& a = pts[p][r];
            const SCREEN_POINT& side = pts[p][(r + 1) % TUNNEL_SIDES];
            DrawLine32(frame, FRAME_W, FRAME_H, a.x, a.y, side.x, side.y, colour[p]);
            if (p < TUNNEL_STEPS - 1)
                DrawLine32(frame, FRAME_W, FRAME_H, a.x, a.y, pts[p + 1][r].x, pts[p + 1][r].y, colour[p]);
        }
}

static void TunnelCredits(u32* frame, int t)
{
    static const u8* const s_pictures[3] = {BMP_CREDITS, BMP_CREDITS2, BMP_CREDITS3};
    const int u = t - 1000;
    const int n = u / 3500 < 2 ? u / 3500 : 2;  // every later picture slot shows the last one
    const int ph = u % 3500;
    int a = 256;
    if (ph <= 999)
        a = 256 * ph / 1000;
    else if (ph >= 3001)
        a = 256 * (4000 - ph) / 1000;

    const u8* mask = s_pictures[n];
    for (int y = 0; y < FRAME_H; y++) {
        const int th = _intcos(40, t + 60 * y, 800) + 40;
        u32* row = frame + y * FRAME_W;
        for (int x = 0; x < FRAME_W; x++) {
            const int m = mask[(y * CREDITS_W + x) * 3] - th;
            if (m <= 0)
                continue;
            const u32 w = (u32)(a * m) >> 8, q = row[x];
            const u32 r = (255 * w + (q >> 16 & 255) * (255 - w)) >> 8;
            const u32 gr = (255 * w + (q >> 8 & 255) * (255 - w)) >> 8;
            const u32 bl = (255 * w + (q & 255) * (255 - w)) >> 8;
            row[x] = r << 16 | gr << 8 | bl;
        }
    }
}

void Draw_Vectors(u32* frame, int t)
{
    TunnelLines(frame, t);
    if (t >= 1000 && t <= 11500)
        TunnelCredits(frame, t);
}
