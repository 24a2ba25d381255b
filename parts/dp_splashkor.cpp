// dp_splashkor.cpp -- the opening logo part: every frame builds a colour strip from bands keyed
// by the time (blue sweeps, a fire that grows hotter, a white flash and a black edge) and
// decodes the run-length logo through it, straight into frame buffer 0. The picture depends on
// the time alone; the second processor is not involved.
#include "dp_splashkor.h"
#include "korlogo.h"
#include "kor_basictools.h"
#include "kor_display.h"
#include <cmath>

const u32 CLASS_OFFSET[16] = {0, 0, 0, 0, 0, 0, 1162, 1025, 973, 886, 735, 584, 557, 393, 256, 0};
int g_bKorLogoInit = 0;

static const COLORSTRIP_KEY s_keyFireRising[4] = {
    {0, 0x200000}, {3300, 0x400000}, {6600, 0xC03000}, {10000, 0xFF6000}};
static const COLORSTRIP_KEY s_keyFireFalling[4] = {
    {0, 0xFF6000}, {3300, 0xC03000}, {6600, 0x400000}, {10000, 0x200000}};
static const COLORSTRIP_KEY s_keyFlameRising[4] = {
    {0, 0x400000}, {3300, 0xFF0000}, {6600, 0xFFFF00}, {10000, 0xFFFFFF}};
static const COLORSTRIP_KEY s_keyFlameFalling[4] = {
    {0, 0xFFFFFF}, {3300, 0xFFFF00}, {6600, 0xFF0000}, {10000, 0x400000}};
static const COLORSTRIP_KEY s_keyWhite[2] = {{0, 0xFFFFFF}, {10000, 0xFFFFFF}};
static const COLORSTRIP_KEY s_keyWhiteEdge[3] = {{0, 0x000000}, {100, 0xFFFFFF}, {10000, 0xFFFFFF}};

// Video offsets of the logo's first row: row 92 of 320-pixel rows on the LCD, row 108 of
// 360-pixel rows for 576-line TV and row 92 of 360-pixel rows for 480-line TV.
enum : u32 {
    SPLASH_OFFSET_LCD = KOR_SPLASH_FB_OFFSET + 92 * 320 * 2,
    SPLASH_OFFSET_PAL = KOR_SPLASH_FB_OFFSET + 108 * 360 * 2,
    SPLASH_OFFSET_NTSC = KOR_SPLASH_FB_OFFSET + 92 * 360 * 2,
};
static_assert(SPLASH_OFFSET_LCD == 0x22E600 && SPLASH_OFFSET_PAL == 0x232FC0 &&
              SPLASH_OFFSET_NTSC == 0x2302C0);

static u8* KOR_DP_SplashKor_Video()
{
    void* pVideo = nullptr;
    KOR_GetVideoBasePtr(&pVideo);
    return (u8*)pVideo;
}

int KOR_DP_SplashKor_Reset()
{
    return 1;
}

int KOR_DP_SplashKor_Init(int displayMode)
{
    (void)displayMode;
    g_bKorLogoInit = 0;
    return 1;
}

void KOR_DP_SplashKor_DrawColorStrip(u8* strip, int len, int start, int width,
                                     const COLORSTRIP_KEY* keys, int n)
{
    if (n < 0 || len <= 0)
        return;
    int x = start;
    int prev[3] = {0, 0, 0};  // R, G, B
    for (int i = 0; i <= n; i++) {
        int end, cur[3];
        if (i < n) {
            // Signed: a band that ends left of entry 0 stays there instead of being clamped to
            // the strip's last entry and smeared over the whole strip.
            end = start + (int)(((u32)width * keys[i].position) / 10000u);
            if (end >= len)
                end = len - 1;
            cur[0] = (keys[i].colour >> 16) & 0xFF;
            cur[1] = (keys[i].colour >> 8) & 0xFF;
            cur[2] = keys[i].colour & 0xFF;
        } else {
            // The closing fade runs to the key count minus one, not to the band's end: kept as
            // the logo's timing was tuned with it. Bounded by the strip all the same.
            end = n - 1;
            if (end >= len)
                end = len - 1;
            cur[0] = cur[1] = cur[2] = 0;
        }
        int m = end - x;
        for (int j = 0; x < end; x++, j++) {
            if (x < 0)
                continue;
            u8* e = strip + 3 * x;  // B, G, R
            for (int c = 0; c < 3; c++) {
                int v = e[2 - c] + prev[c] + (cur[c] - prev[c]) * j / m;
                e[2 - c] = (u8)(v > 255 ? 255 : v);
            }
        }
        prev[0] = cur[0], prev[1] = cur[1], prev[2] = cur[2];
    }
}

int KOR_DrawSingleSegment(int crop320, u32 byteOffset, const u16* tokens, const u8* strip,
                          u32 stripEntries)
{
    const u32 factor = (stripEntries * 256) / 4170;
    u16* dst = (u16*)(KOR_DP_SplashKor_Video() + (byteOffset & ~1u));
    const int nRow = crop320 ? 320 : 360;
    u32 x = 0;
    for (const u16* t = tokens; *t; t++) {
        u32 tok = *t;
        if (tok < 0x600) {
            x += tok;
        } else {
            u32 I = tok >> 12, cls = (tok >> 8) & 15, base = tok & 0xFF;
            u32 idx = ((base + CLASS_OFFSET[cls]) * factor) >> 8;
            const u8* e = strip + 3 * idx;
            u16 pixel = (u16)(((e[0] * I) >> 7) | (((e[1] * I) >> 1) & 0x7E0) |
                              (((e[2] * I) << 4) & 0xF800));
            if (!crop320)
                dst[x] = pixel;
            else if (x >= 20 && x <= 339)
                dst[x - 20] = pixel;
            x++;
        }
        while (x > 359) {
            x -= 360;
            dst += nRow;
        }
    }
    return 1;
}

int KOR_DrawMultiSegment(u32 byteOffset, const u16* tokens, const u8* strip, u32 scale)
{
    u8* dst = KOR_DP_SplashKor_Video() + byteOffset;
    for (const u16* t = tokens; *t; t++) {
        u32 tok = *t;
        if (tok < 0x600) {
            dst += 3 * tok;
            continue;
        }
        u32 idx = ((tok & 0xFF) * (scale & 0xFFFFFF)) >> 8;
        u32 L = (tok >> 8) & 15;
        for (int k = 0; k < 3; k++)
            dst[k] = (u8)((strip[3 * idx + k] * L) >> 4);
        dst += 3;
    }
    return 1;
}

// The two sweeps, half a period apart: each a pair of bands that close in on the strip's middle
// from both ends, narrowing and darkening as they go; they end after 5399 ms.
static void KOR_DP_SplashKor_Sweeps(u8* strip, u32 t)
{
    if (t > 5399)
        return;
    int p = (int)((10 * t) % 10000);
    for (int k = 0; k < 2; k++) {
        int s = 10000 - p - 5000 * k;
        if (s < 0)
            s += 10000;
        u32 h1 = 64 * s / 10000, h2 = 96 * s / 10000, h3 = 255 * s / 10000;
        COLORSTRIP_KEY sweep[4] = {{0, h1},
                                   {3300, h2 * 0x010001},
                                   {6600, ((h3 / 2) << 16) | ((h3 / 8) << 8) | h3},
                                   {10000, h1}};
        int start = (10000 - s) * 370 / 10000 - 150;
        int width = 150 * s / 10000;
        KOR_DP_SplashKor_DrawColorStrip(strip, KOR_SPLASH_STRIP_ENTRIES, start, width, sweep, 4);
        KOR_DP_SplashKor_DrawColorStrip(strip, KOR_SPLASH_STRIP_ENTRIES, 370 - start, width, sweep, 4);
    }
}

// Two pairs of bands meeting at one entry that wanders with the time: a narrow red-orange fire
// and, from 801 ms, a wider flame that reaches white where the pair meets.
static void KOR_DP_SplashKor_Fire(u8* strip, u32 t)
{
    const int len = KOR_SPLASH_STRIP_ENTRIES;
    double d = 6.28318530718 * t;
    int a = (int)(10 * std::sin(d / 600) + 15);
    int w0 = (int)(250 * t / 10000);
    int b = (int)(w0 + w0 * std::sin(d / 360 - 1.570796326795) + 20);
    KOR_DP_SplashKor_DrawColorStrip(strip, len, a - b + 241, b, s_keyFireRising, 4);
    KOR_DP_SplashKor_DrawColorStrip(strip, len, a + 241, b, s_keyFireFalling, 4);
    if (t >= 801) {
        int w1 = (int)(1200 + 1200 * std::sin((t - 800.0) * 3.14159265359 / 20000 - 1.570796326795));
        int c = (int)(w1 + w1 * std::sin(d / 900) + 20);
        KOR_DP_SplashKor_DrawColorStrip(strip, len, a - c + 241, c, s_keyFlameRising, 4);
        KOR_DP_SplashKor_DrawColorStrip(strip, len, a + 241, c, s_keyFlameFalling, 4);
    }
}

void KOR_DP_SplashKor_BuildStrip(u8* strip, u32 t)
{
    const int len = KOR_SPLASH_STRIP_ENTRIES;
    KOR_DP_SplashKor_Sweeps(strip, t);
    if (t > 10000)
        return;
    if (t >= 7301) {
        int e = (int)((600 * t - 4380000) / 2600) - 100;
        KOR_DP_SplashKor_DrawColorStrip(strip, len, e, 2 * len, s_keyWhiteEdge, 3);
    } else if (t >= 5401) {
        KOR_DP_SplashKor_DrawColorStrip(strip, len, 0, len, s_keyWhite, 2);
    } else if (t >= 500) {
        KOR_DP_SplashKor_Fire(strip, t);
    }
}

int KOR_DP_SplashKor_Paint(u32 tInPart, u32 partDuration, int displayMode)
{
    (void)partDuration;
    if (!g_bKorLogoInit) {
        KOR_FAST_MEMSET(KOR_DP_SplashKor_Video() + KOR_SPLASH_FB_OFFSET, 0,
                        KOR_SPLASH_FB_CLEAR_BYTES);
        g_bKorLogoInit = 1;
    }
    // Past the end of its show the part leaves the last frame on screen for the next part.
    if (tInPart > 10000)
        return 0;
    u8 strip[KOR_SPLASH_STRIP_ENTRIES * 3] = {};
    KOR_DP_SplashKor_BuildStrip(strip, tInPart);
    u32 offset = displayMode == (int)DISPLAY_MODE_LCD      ? SPLASH_OFFSET_LCD
                 : displayMode == (int)DISPLAY_MODE_TV_PAL ? SPLASH_OFFSET_PAL
                                                           : SPLASH_OFFSET_NTSC;
    KOR_DrawSingleSegment(displayMode == (int)DISPLAY_MODE_LCD, offset, g_pKorLogo, strip, KOR_SPLASH_STRIP_ENTRIES);
    KOR_SetRGBStartAddress(KOR_SPLASH_FB_OFFSET);
    return 0;
}
