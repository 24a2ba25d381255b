// dp_testCode_gears.cpp -- the gear room: a 160-column window pans across a 480-column machine
// room while fifteen meshing gears turn in front of it, between curtains that open and close.
#include "dp_scenes2.h"
#include "dp_testCode.h"
#include "gears.h"
#include "main_trig.h"

enum { FRAME_W = 160, FRAME_H = 120, CURTAIN = 0x607060 };

typedef struct {
    const u32* pSprite;
    int nSize;          // width and height
    int x, y;           // centre in room coordinates
    int nSign, nOffset; // angle numerator sign*g + offset
    int nPeriod;        // g units per turn: tooth count times about 153.8, the same tooth speed
    int nScale;         // 16384 draws the sprite at its own size
} GEAR_PLACE;

// Consecutive gears mesh and turn against each other.
static const GEAR_PLACE s_GEARS[15] = {
    {GEAR13, 40, 39, 69, 1, -400, 2000, 16384},   {GEAR9, 32, 64, 49, -1, -800, 1384, 16384},
    {GEAR9, 32, 90, 56, 1, -400, 1384, 16384},    {GEAR13B, 40, 120, 63, -1, 240, 2000, 16384},
    {GEAR7, 24, 141, 82, 1, 0, 1076, 16384},      {GEAR7, 24, 158, 89, -1, 0, 1076, 16384},
    {GEAR7, 24, 174, 78, 1, -400, 1076, 16384},   {GEAR31, 80, 219, 58, -1, 500, 4769, 15872},
    {GEAR9, 32, 268, 41, 1, 0, 1384, 16384},      {GEAR19, 52, 296, 67, -1, 400, 2923, 16384},
    {GEAR13, 40, 337, 57, 1, 400, 2000, 16384},   {GEAR7, 24, 351, 80, -1, 0, 1076, 16384},
    {GEAR9, 32, 373, 72, 1, 0, 1384, 16384},      {GEAR7, 24, 388, 54, -1, -100, 1076, 16384},
    {GEAR19, 52, 420, 61, 1, 0, 2923, 16384},
};

// Rows of each curtain at scene time t: opening over the first second, closing after 15 s.
int Gears_CurtainDepth(int t)
{
    if (t <= 999)
        return _intcosFast(60, t, 4000);
    if (t <= 15000)
        return 0;
    return 60 - _intcosFast(60, t - 15000, 4000);
}

int Gears_WindowColumn(int t)
{
    return _intcosFast(160, t - 64500, 21000) + 160;
}

void Draw_Gears(u32* frame, int t)
{
    const int c = Gears_CurtainDepth(t);
    const int s = Gears_WindowColumn(t);
    for (int y = c; y <= FRAME_H - 1 - c; y++) {
        const u8* src = BMP_GEARSROOM + (y * (int)GEARSROOM_WIDTH + s) * 3;
        u32* dst = frame + y * FRAME_W;
        for (int x = 0; x < FRAME_W; x++, src += 3)
            dst[x] = src[0] | (u32)src[1] << 8 | (u32)src[2] << 16;
    }
    // On average one unit every 2 ms; the cosine swings the train back now and then.
    const int g = t / 2 + _intcosFast(1000, t, 6000);
    for (const GEAR_PLACE& p : s_GEARS) {
        const int n = p.nSign * g + p.nOffset;
        const int ca = _intcosFast(p.nScale, n, p.nPeriod), sa = _intsinFast(p.nScale, n, p.nPeriod);
        Draw_AdvSprite(frame, p.x - s, p.y, p.pSprite, p.nSize, p.nSize, ca, sa, -sa, ca);
    }
    for (int i = 0; i < c; i++) {
        // The innermost row of each curtain is its white edge.
        const u32 col = i == c - 1 ? 0xFFFFFF : CURTAIN;
        for (int x = 0; x < FRAME_W; x++)
            frame[i * FRAME_W + x] = frame[(FRAME_H - 1 - i) * FRAME_W + x] = col;
    }
}
