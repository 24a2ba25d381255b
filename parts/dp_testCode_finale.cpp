// dp_testCode_finale.cpp -- the closing scene: stars drifting up over a dark blue sky, a
// scrolling mountain strip, a striped ground running towards the viewer, towers passing on both
// sides, a hovering spaceship and the closing terminal; then black bars close in and leave a
// white line that shrinks to a dot, like a television being switched off.
#include "dp_testCode.h"
#include "finale.h"
#include "main_trig.h"

enum { FRAME_W = 160, FRAME_H = 120, STAR_COUNT = 48, GROUND_TOP = 68 };

static const u32 FINALE_SKY = 0x00003F;

// The stars run on from frame to frame: seeded on the first call, stepped once per call.
static s32 s_STARS[STAR_COUNT][3];
static int s_bStarInit;

const s32* KOR_DP_BuckRogers_Stars()
{
    return &s_STARS[0][0];
}

static void StarSeed(s32* star, s32 zBase)
{
    star[0] = (s32)Rand920() - 32767;
    star[1] = (s32)Rand920() - 32767;
    star[2] = (s32)Rand920() + zBase;
}

static void FinaleStars(u32* frame)
{
    for (int i = 0; i < STAR_COUNT; i++) {
        s32* star = s_STARS[i];
        const s32 z0 = star[2];
        star[2] = z0 - 100;
        star[1] -= 20;
        s32 d = ((z0 + 3996) >> 6) + 400;  // arithmetic shift
        if (d == 0)
            d = 1;
        const s32 sx = (((d / 2 + 2 * star[0]) / d) + 160) >> 1;
        const s32 sy = (((d / 2 + 2 * star[1]) / d) + 120) >> 1;
        if (sx >= 0 && sx < FRAME_W && sy >= 0 && sy < FRAME_H) {
            s32 c = 255 - (255 * d) / 1024;
            c = c < 16 ? 16 : (c > 255 ? 255 : c);
            frame[sy * FRAME_W + sx] = (u32)c * 0x010101;
        } else if (star[2] <= 4095 || sx < -80 || sx > 240 || sy < -80 || sy > 200) {
            StarSeed(star, 4096);
        }
    }
}

static void FillRow(u32* frame, int y, u32 colour)
{
    for (u32* p = frame + y * FRAME_W; p < frame + (y + 1) * FRAME_W; p++)
        *p = colour;
}

void Draw_RasterLandScape(u32* frame, int t)
{
    for (int r = 0; r < FRAME_H - GROUND_TOP; r++) {
        const int i = 51 - r;
        FillRow(frame, GROUND_TOP + r, (((i * i + i * i * i / 52 + 2 * t) / 400) & 1) ? 0xC0DD00 : 0x709030);
    }
}

static void FinaleScene(u32* frame, int t)
{
    for (int y = 0; y < FRAME_H; y++)
        FillRow(frame, y, FINALE_SKY);
    FinaleStars(frame);

    const int mx = 80 - _intsinFast(70, t, 10000);
    Draw_AdvSprite(frame, mx, 57, MOUNTAIN, MOUNTAIN_W, MOUNTAIN_H, 16384, 0, 0, 16384);
    Draw_AdvSprite(frame, mx > 79 ? mx - 160 : mx + 160, 57, MOUNTAIN, MOUNTAIN_W, MOUNTAIN_H, 16384, 0, 0, 16384);

    Draw_RasterLandScape(frame, t);

    for (int k = 0; k < 6; k++) {
        const int q = (((k >> 1) * 4096) / 3 + t) % 4096;
        const int s = (q / 16) * (q / 16);
        int scale = 106496 - 3 * s;
        if (scale <= 28671)
            scale = 28672;
        const int y = 172 - ((65536 - s) * 110) / 65536;
        const int x = ((k & 1) ? 30 : 130) - _intsinFast(20, 3500 * k / 6 + t, 10000);
        Draw_AdvSprite(frame, x, y, TOWER, TOWER_W, TOWER_H, scale, 0, 0, scale);
    }

    const int A = _intcosFast(4096, t, 6000) + 27648;
    const int n = _intcosFast(100, t, 9000);
    const int ca = _intcosFast(A, n, 2000), sa = _intsinFast(A, n, 2000);
    Draw_AdvSprite(frame, _intcosFast(20, t, 10000) + 80, _intcosFast(20, t, 4000) + 60, SPACESHIP, SPACESHIP_W,
                   SPACESHIP_H, ca, sa, -sa, ca);

    Draw_Terminal2(frame, (u32)t);
}

// Black bars closing from the top and the bottom, with a grey edge row inside each.
static void FinaleBars(u32* frame, int t)
{
    int b = _intsinFast(60, t - 24600, 2800);
    b = b < 0 ? -b : b;
    for (int y = 0; y < b; y++) {
        FillRow(frame, y, 0);
        FillRow(frame, FRAME_H - 1 - y, 0);
    }
    const u32 c = (u32)(255 * b / 60) * 0x010101;
    FillRow(frame, b + 1, c);
    FillRow(frame, 119 - b, c);
}

// The switch-off line: 159 pixels shrinking to one by 25650, which then drops to near black and
// brightens back to white by 26000. Later times hold the white dot: the sine would otherwise
// widen the line past the frame and carry the grey into the next channel.
static void FinaleSwitchOff(u32* frame, int t)
{
    for (int y = 0; y < FRAME_H; y++)
        FillRow(frame, y, 0);
    int w = 80 - _intsinFast(80, t - 25300, 1400);
    int c = 255;
    if (t > 25650) {
        if (t > 26000 || w > 80)
            w = 80;
        c = 255 * w / 80;
        w = 1;
    }
    w = w < 1 ? 1 : (w > 80 ? 80 : w);
    for (int x = 81 - w; x <= 79 + w; x++)
        frame[60 * FRAME_W + x] = (u32)c * 0x010101;
}

void Draw_BuckRogers(u32* frame, int t)
{
    if (!s_bStarInit) {
        for (int i = 0; i < STAR_COUNT; i++)
            StarSeed(s_STARS[i], 0);
        s_bStarInit = 1;
    }
    if (t <= 25299) {
        FinaleScene(frame, t);
        if (t > 24600)
            FinaleBars(frame, t);
    } else {
        FinaleSwitchOff(frame, t);
    }
}
