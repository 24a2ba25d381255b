// dp_testCode_greets.cpp -- the greetings over the sea: a headline and two passing shadows on the
// flat blue that the checker distortion fades to, then a sky gradient over five rolling wave
// bands with two ships sailing between them, eight greeted names written one after another into
// the sky, and at the end a fade to black while the waves sink. Everything follows from t alone.
#include "dp_testCode.h"
#include "greets.h"
#include "main_trig.h"

enum { FRAME_W = 160, FRAME_H = 120, SKY_ROWS = 59 };

static const u32 GREETS_BLUE = 0x3C6EEE;

const int nGreetWidth[8] = {30, 48, 102, 43, 82, 40, 22, 44};

const u32 ulSkyGradient[59] = {
    0xA7A9FF, 0xA7A9FF, 0xA7A9FF, 0xA7A9FF, 0xA7A9FF, 0xA9AEFF, 0xABB1FF, 0xAEB5FF, 0xB0B9FF, 0xB1BDFF,
    0xB3C1FF, 0xB5C5FF, 0xB7C9FF, 0xBACCFF, 0xBCD1FF, 0xBED4FF, 0xC0D8FF, 0xC2DDFF, 0xC4E1FF, 0xC6E5FF,
    0xC9E9FF, 0xCBEDFF, 0xCDF1FF, 0xCFF5FF, 0xD1F9FF, 0xD4FEFF, 0xD7FFF9, 0xDAFFF0, 0xDDFFE8, 0xDFFFDF,
    0xE2FFD6, 0xE5FFCD, 0xE9FFC4, 0xEBFFBC, 0xEEFFB1, 0xF1FFA6, 0xF4FF9B, 0xF7FF8F, 0xF9FF84, 0xFCFF79,
    0xFFFF79, 0xFFF279, 0xFFE479, 0xFFD67A, 0xFFC87A, 0xF8BA7A, 0xF3AD80, 0xEFAD75, 0xE59D6E, 0xDE7DB8,
    0xCC4CD3, 0xB580EC, 0xAA96F7, 0xA4A4FD, 0x9E9EF7, 0x9898F1, 0x9292EB, 0x8D8DE6, 0x8686DF,
};

// Ship laps: how far each ship jumps back to the right when it has left the picture, and the
// sheet frame it shows on the new lap. After the last lap it stays where it is.
typedef struct {
    int nStartX;     // x at s = 0
    int nDivisor;    // speed: one column every nDivisor ms
    int nLeaveX;     // the lap ends when x falls below this
    int nFrame0;     // sheet frame of the first lap; each lap adds 2
    int nJump[3];    // added to x at the end of laps 0, 1 and 2
} SHIP_LAPS;

static const SHIP_LAPS s_SHIP_A = {340, 25, -100, 1, {360, 360, 340}};
static const SHIP_LAPS s_SHIP_B = {260, 20, -132, 0, {400, 402, 410}};

void KOR_DP_Greetings_ShipPosition(int nShip, int s, int* pX, int* pFrame)
{
    const SHIP_LAPS* pLaps = nShip == 0 ? &s_SHIP_A : &s_SHIP_B;
    int x = pLaps->nStartX - s / pLaps->nDivisor;
    int lap = 0;
    while (x < pLaps->nLeaveX && lap < 3)
        x += pLaps->nJump[lap++];
    *pX = x;
    *pFrame = pLaps->nFrame0 + 2 * lap;
}

static void FillRows(u32* frame, int y0, int n, u32 colour)
{
    for (u32* p = frame + y0 * FRAME_W; p < frame + (y0 + n) * FRAME_W; p++)
        *p = colour;
}

// Each channel times g/256 (g 0..255).
static u32 ScaleColour(u32 c, int g)
{
    const u32 r = (((c >> 16) & 255) * (u32)g) >> 8, gr = (((c >> 8) & 255) * (u32)g) >> 8, b = ((c & 255) * (u32)g) >> 8;
    return r << 16 | gr << 8 | b;
}

void Draw_Wave(u32* frame, int t, int phase, int top, int amplitude, int period, u32 colour)
{
    int A = (_intcosFast(amplitude, t, 4000) + 2 * amplitude) / 3;
    if (A == 0)
        A = 1;
    for (int x = 0; x < FRAME_W; x++) {
        int h = A > 0 ? _intcosFast(A, phase + 160 * x, 160 * period) : -_intcosFast(-A, phase + 160 * x, 160 * period);
        int y = top + (h < 0 ? -h : h);
        u32* p = frame + x;
        if (y < 0) {
            y = -1;
        } else if (y <= FRAME_H - 1) {
            p[y * FRAME_W] = 0;
        } else {
            continue;
        }
        for (int row = y + 1; row < FRAME_H; row++)
            p[row * FRAME_W] = colour;
    }
}

// Band i with the scene's phase and wobble; drop lowers its top.
static void GreetsBand(u32* frame, int t, int i, int drop)
{
    const int phase = ((3 * i + 10) * t) / 4 + _intcosFast(400, t, 2000 + 760 * i);
    const int top = 12 * i + 54 + _intcosFast(3, t, 3000 + 300 * i) + drop;
    Draw_Wave(frame, t, phase, top, (10 + 4 * i) / 3, 60 + 20 * i, (i & 1) ? 0x0080FF : 0x0000FF);
}

// Darkens the frame under a sheet silhouette of w columns from sheet column c0 (rows 30..89)
// placed at x0 over frame rows y0..y0 + 59.
static void GreetsShadow(u32* frame, int x0, int y0, int c0, int w)
{
    int j0 = x0 < 0 ? -x0 : 0;
    int j1 = FRAME_W - x0 < w ? FRAME_W - x0 : w;
    for (int row = 0; row < 60; row++) {
        const u8* src = BMP_GREETSMSG + ((30 + row) * GREETSMSG_W + c0) * 3;
        u32* dst = frame + (y0 + row) * FRAME_W + x0;
        for (int j = j0; j < j1; j++) {
            const u32 a = src[j * 3] >> 1;
            if (a == 0)
                continue;
            const u32 q = dst[j];
            dst[j] = (((q >> 16 & 255) * (256 - a)) >> 8) << 16 | (((q >> 8 & 255) * (256 - a)) >> 8) << 8 |
                     (((q & 255) * (256 - a)) >> 8);
        }
    }
}

static void GreetsMessage(u32* frame, int t)
{
    FillRows(frame, 0, FRAME_H, GREETS_BLUE);
    int b = 256;
    if (t <= 1499)
        b = 256 * t / 1500;
    else if (t > 5000)
        b = 256 * (6000 - t) / 1000;

    if (t <= 5999) {
        for (int y = 0; y < FRAME_H; y++) {
            const int s = (((t / 20 + 160 - y) % 160) & 0x38) == 0 ? 2 : 3;
            const u8* src = BMP_GREETSMSG + (y * GREETSMSG_W + 159) * 3;
            u32* dst = frame + y * FRAME_W + 24;
            for (int j = 0; j < 111; j++) {
                const int v = ((src[j * 3] >> s) * b) >> 8;
                if (v <= 0)
                    continue;
                const int r = 60 - v, g = 110 - v, bl = 238 - v;
                dst[j] = (u32)(r < 0 ? 0 : r) << 16 | (u32)(g < 0 ? 0 : g) << 8 | (u32)(bl < 0 ? 0 : bl);
            }
        }
    }

    GreetsShadow(frame, 245 - t / 14, 0, 7, 147);
    GreetsShadow(frame, 390 - t / 9, 40, 271, 217);

    if (t > 7200) {
        const int f = (256 * t - 1843200) / 800, k = 256 - f;
        for (int i = 0; i < SKY_ROWS; i++) {
            const int R = ulSkyGradient[i] >> 16 & 255, G = ulSkyGradient[i] >> 8 & 255, B = ulSkyGradient[i] & 255;
            const u32 c = (u32)((0x3C * k + R * f) >> 8) << 16 | (u32)((0x6E * k + G * f) >> 8) << 8 |
                          (u32)((0xEE * k + B * f) >> 8);
            FillRows(frame, i, 1, c);
        }
    }

    for (int i = t <= 4999 ? 4 : 0; i < 5; i++) {
        int drop = 0;
        if (i == 4 && t <= 1499)
            drop = (12 * (1500 - t)) / (t + 1);
        else if (i != 4 && t >= 5000 && t <= 6999)
            drop = _intcosFast(34 - 8 * i, t - 5000, 4000) + 34 - 8 * i;
        GreetsBand(frame, t, i, drop);
    }
}

// Name k written into the sky from column c0 to c1 - 1, on a wavy baseline.
static void GreetsName(u32* frame, int t, int k, int c0, int c1)
{
    const int left = (FRAME_W - nGreetWidth[k]) / 2;
    for (int c = c0; c < c1; c++) {
        const int x = left + c;
        if (x < 0 || x >= FRAME_W)
            continue;
        const int y0 = 10 + _intcosFast(6, t + 30 * c, 2000);
        for (int row = 0; row < GREETS_NAME_ROWS; row++)
            if (BMP_GREETS[(GREETS_NAME_ROWS * k + row) * GREETS_W + c])
                frame[(y0 + row) * FRAME_W + x] = 0;
    }
}

static void GreetsSea(u32* frame, int t)
{
    const int s = t - 8000;
    if (t <= 42500) {
        for (int i = 0; i < SKY_ROWS; i++)
            FillRows(frame, i, 1, ulSkyGradient[i]);
    } else {
        int g = (464 * (46000 - t)) / 3500 - 208;
        g = g < 0 ? 0 : g;
        FillRows(frame, 0, FRAME_H, ScaleColour(GREETS_BLUE, g));
        for (int i = 0; i < SKY_ROWS; i++)
            FillRows(frame, i, 1, ScaleColour(ulSkyGradient[i], g));
    }

    int d[5] = {0, 0, 0, 0, 0};
    if (t > 45125)
        for (int i = 0; i < 5; i++)
            d[i] = _intcosFast(82 - 12 * i, 46000 - t, 3500);

    const int k = 9 * s / 38000, r = s % 4222;
    int c0 = 0, c1 = GREETS_W;
    if (r <= 1054)
        c1 = 120 * r / 1055;
    if (r >= 3167)
        c0 = (120 * r - 379920) / 1055;
    if (k <= 7)
        GreetsName(frame, t, k, c0, c1);

    int xa, fa, xb, fb;
    KOR_DP_Greetings_ShipPosition(0, s, &xa, &fa);
    KOR_DP_Greetings_ShipPosition(1, s, &xb, &fb);

    for (int i = 0; i < 5; i++) {
        GreetsBand(frame, t, i, d[i]);
        if (i == 0)
            Draw_AdvSprite(frame, xa, 48 + d[1] + _intcosFast(2, t, 3000), SHIP + fa * SHIP_W * SHIP_H, SHIP_W, SHIP_H,
                           16384, 0, 0, 16384);
        else if (i == 2)
            Draw_AdvSprite(frame, xb, 74 + _intcosFast(2, t, 3600), SHIP + fb * SHIP_W * SHIP_H, SHIP_W, SHIP_H, 16384,
                           0, 0, 16384);
    }
}

void Draw_Greetings(u32* frame, int t)
{
    if (t <= 7999)
        GreetsMessage(frame, t);
    else
        GreetsSea(frame, t);
}
