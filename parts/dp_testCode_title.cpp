// dp_testCode_title.cpp -- the title scene: ten strips of the title picture drop in over the
// terminal, the artwork then takes a moving colour tint while two subtitle bands slide past each
// other, and everything fades to the blue-grey on which the ball cube's floor begins.
#include "dp_testCode.h"
#include "intro.h"
#include "main_trig.h"

static const u32 TITLE_GREY = 0xDDDDDD;

static inline u32 TitlePixel(int x, int y)
{
    const u8* p = TITLE + (y * 160 + x) * 3;
    return p[0] | (u32)p[1] << 8 | (u32)p[2] << 16;
}

static void TitleStrips(u32* frame, int u)
{
    for (int s = 0; s < 10; s++) {
        const int v = u - 50 * s;
        if (v < 0)
            continue;
        const int a = _intcos(180, v, (4000 - 50 * s) * 4);
        const int c = _intcos(a, v, 2000 - (v >> 3));
        const int off = ((c < 0 ? -c : c) * 1024) / (2 * v + 1024);
        const int n = 120 - off;
        for (int k = 0; k < n; k++) {
            u32* dst = frame + (off + k) * 160 + 16 * s;
            for (int x = 0; x < 16; x++)
                dst[x] = k < 70 ? TitlePixel(16 * s + x, k) : TITLE_GREY;
        }
    }
}

// One subtitle band: picture row srcY into frame row dstY, shifted right by q (left when q < 0).
static void TitleBandRow(u32* frame, int srcY, int dstY, int q, int L)
{
    const int srcX = q >= 0 ? 0 : -q, dstX = q >= 0 ? q : 0;
    for (int i = 0; i < L; i++)
        frame[dstY * 160 + dstX + i] = TitlePixel(srcX + i, srcY);
}

static void TitleTint(u32* frame, int w)
{
    const int m = 128 - _intcos(127, w, 9000);
    for (int y = 0; y < 70; y++) {
        const int cb = _intcos(127, y - w / 12, 80) + 127;
        const int cg = _intcos(127, y - (w >> 4) + 16, 60) + 127;
        const int cr = _intcos(127, w / 19 + 40 + y, 49) + 127;
        for (int x = 0; x < 160; x++) {
            const u8* p = TITLE + (y * 160 + x) * 3;
            const int B = p[0], G = p[1], R = p[2];
            const int k = ((B - G) * m) >> 8;
            const int j = 255 - k;
            frame[y * 160 + x] = (u32)(((cr * k + R * j) & 0xFF00) << 8) | (u32)((cg * k + G * j) & 0xFF00) |
                                 (u32)((cb * k + B * j) >> 8);
        }
    }
    for (int i = 70 * 160; i < 120 * 160; i++)
        frame[i] = TITLE_GREY;

    if (w > 8999)
        return;
    const int p = _intcos(220, w, 18200);
    const int q = p >= 0 ? _intcos(p, w, 9000) : -_intcos(-p, w, 9000);
    const int L = 160 - (q < 0 ? -q : q);
    if (L <= 0)
        return;
    for (int k = 0; k < 18; k++) {
        TitleBandRow(frame, 70 + k, 70 + k, q, L);
        TitleBandRow(frame, 89 + k, 89 + k, -q, L);
    }
}

static void TitleFade(u32* frame, int u)
{
    int f = (255 * u - 3315000) / 1000;
    if (f > 255)
        f = 255;
    for (int i = 0; i < 160 * 120; i++) {
        const u32 x = i < 70 * 160 ? TitlePixel(i % 160, i / 160) : TITLE_GREY;
        const u32 r = (((x >> 16) & 255) * (255 - f) + 0x33 * f) >> 8;
        const u32 g = (((x >> 8) & 255) * (255 - f) + 0x42 * f) >> 8;
        const u32 b = ((x & 255) * (255 - f) + 0x75 * f) >> 8;
        frame[i] = r << 16 | g << 8 | b;
    }
}

void Draw_Title(u32* frame, int t)
{
    const int u = t - 29500;
    if (u <= 3999)
        TitleStrips(frame, u);
    else if (u <= 13000)
        TitleTint(frame, u - 4000);
    else
        TitleFade(frame, u);
}
