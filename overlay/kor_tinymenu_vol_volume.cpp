// kor_tinymenu_vol_volume.cpp -- the volume control: 21 levels and a mute flag, shown for two
// seconds after each change on the hardware cursor. All 22 panels are drawn once at start-up at
// the top of video memory, so that showing a level only points the cursor at its image.
#include "kor_tinymenu_vol.h"
#include "kor_lowLevel.h"
#include "overlay.h"

// Level i plays at i x 128 / 20; the table holds it from the start, as the level does.
int g_TMV_VOLUME_TABLE[TMV_VOLUME_LEVELS] = {0,  6,  12, 19, 25,  32,  38,  44,  51,  57, 64,
                                             70, 76, 83, 89, 96, 102, 108, 115, 121, 128};
int g_TMV_VOLUME_INDEX = 8;
int g_TMV_MUTE_ENABLE;
int g_TMV_IS_VOLUME_CHANGE;
int g_TMV_IS_VOLUME_SHOW;
u32 g_TMV_VOLCTRL_SHOW_UNTIL_TIME;
u32 g_TMV_VOLCTRL_TILD_TIME;
u16 g_TMV_VOLCTRL_POSX;
u16 g_TMV_VOLCTRL_POSY;
int g_TMV_Volume_LCD;

static const u8* const s_VOLUME_DIGITS[10] = {
    BMP_VOLUME_NUMBER_1, BMP_VOLUME_NUMBER_2, BMP_VOLUME_NUMBER_3, BMP_VOLUME_NUMBER_4, BMP_VOLUME_NUMBER_5,
    BMP_VOLUME_NUMBER_6, BMP_VOLUME_NUMBER_7, BMP_VOLUME_NUMBER_8, BMP_VOLUME_NUMBER_9, BMP_VOLUME_NUMBER_10,
};

// The last level slot ends exactly with video memory.
static_assert(TMV_VOLUME_LEVEL_CURSOR_OFFSET + (u32)TMV_VOLUME_LEVELS * TMV_CURSOR_SLOT_SIZE == (u32)KOR_VIDEO_MEM_SIZE);
static_assert(TMV_VOLUME_MUTED_CURSOR_OFFSET + TMV_CURSOR_SLOT_SIZE == TMV_VOLUME_LEVEL_CURSOR_OFFSET);

enum : u32 {
    VOL_DIGIT_BITS = 22,  // 11 pixels
    VOL_DIGIT_ROWS = 13,
};

static u16 KOR_TMV_Vol_CursorSize()
{
    return g_TMV_Volume_LCD ? 32 : 64;
}

static u32 KOR_TMV_Vol_LevelOffset(int nLevel)
{
    return TMV_VOLUME_LEVEL_CURSOR_OFFSET + (u32)nLevel * TMV_CURSOR_SLOT_SIZE;
}

// ---------------------------------------------------------------------------------------------
// Actions. The menu owns the cursor while it shows, and the volume keys are dead then.

static void KOR_TMV_Vol_Step(int nStep)
{
    const u32 now = KOR_TMV_GetTime();
    g_TMV_VOLCTRL_SHOW_UNTIL_TIME = now + TMV_VOLCTRL_SHOW_MS;
    if (g_TMV_MUTE_ENABLE) {
        // Unmuting returns to the level set before the mute.
        g_TMV_MUTE_ENABLE = 0;
        g_TMV_IS_VOLUME_CHANGE = 1;
    } else if (nStep < 0 ? g_TMV_VOLUME_INDEX <= 0 : g_TMV_VOLUME_INDEX >= TMV_VOLUME_LEVELS - 1) {
        g_TMV_VOLCTRL_TILD_TIME = now + TMV_VOLCTRL_TILD_MS;
    } else {
        g_TMV_VOLUME_INDEX += nStep;
        g_TMV_IS_VOLUME_CHANGE = 1;
    }
}

int KOR_TMV_Vol_Mute()
{
    if (g_TMV_TINYMENU_SHOW)
        return 0;
    g_TMV_VOLCTRL_SHOW_UNTIL_TIME = KOR_TMV_GetTime() + TMV_VOLCTRL_SHOW_MS;
    if (!g_TMV_MUTE_ENABLE) {
        g_TMV_MUTE_ENABLE = 1;
        g_TMV_IS_VOLUME_CHANGE = 1;
    }
    return 0;
}

int KOR_TMV_Vol_DecVolume()
{
    if (!g_TMV_TINYMENU_SHOW)
        KOR_TMV_Vol_Step(-1);
    return 0;
}

int KOR_TMV_Vol_IncVolume()
{
    if (!g_TMV_TINYMENU_SHOW)
        KOR_TMV_Vol_Step(1);
    return 0;
}

int KOR_TMV_Vol_GetVolume()
{
    g_TMV_IS_VOLUME_CHANGE = 0;
    return g_TMV_MUTE_ENABLE ? 0 : g_TMV_VOLUME_TABLE[g_TMV_VOLUME_INDEX];
}

// ---------------------------------------------------------------------------------------------
// Display

int KOR_TMV_Vol_Update()
{
    if (g_TMV_TINYMENU_SHOW) {
        // The menu has the cursor: a pending display is dropped.
        g_TMV_VOLCTRL_SHOW_UNTIL_TIME = 0;
        return g_TMV_IS_VOLUME_CHANGE;
    }
    const u32 now = KOR_TMV_GetTime();
    if (now >= g_TMV_VOLCTRL_SHOW_UNTIL_TIME) {
        if (g_TMV_IS_VOLUME_SHOW) {
            KOR_SetCursorParams(0, KOR_TMV_Vol_CursorSize(), 0xFFFFFFFF, 0x80000000, TMV_VOLUME_MUTED_CURSOR_OFFSET);
            g_TMV_IS_VOLUME_SHOW = 0;
        }
        return g_TMV_IS_VOLUME_CHANGE;
    }

    u32 ulColor1 = 0xFFFFFFFF, ulColor0 = 0x80000000;
    const u32 d = g_TMV_VOLCTRL_TILD_TIME - now;
    const u32 r = g_TMV_VOLCTRL_SHOW_UNTIL_TIME - now;
    if (g_TMV_VOLCTRL_TILD_TIME > now && d <= TMV_VOLCTRL_TILD_MS - 1) {
        // The flash: white dims to about half in the middle of the 200 ms and comes back
        // (16.16 fractions).
        const u32 f = d > 99 ? (d << 16) / 200 : 0x10000 - (d << 16) / 200;
        ulColor1 = ((f << 8) * 255) | 0x00FFFFFF;
    } else if (r <= TMV_VOLCTRL_FADE_MS - 1) {
        // Both colours fade out over the display's last 240 ms.
        const u32 q = (r << 16) / 240;
        ulColor1 = ((q << 8) * 255) | 0x00FFFFFF;
        ulColor0 = (q << 15) & 0xFF000000;
    }
    KOR_MoveCursor(g_TMV_VOLCTRL_POSX, g_TMV_VOLCTRL_POSY);
    KOR_SetCursorParams(1, KOR_TMV_Vol_CursorSize(), ulColor1, ulColor0,
                        g_TMV_MUTE_ENABLE ? TMV_VOLUME_MUTED_CURSOR_OFFSET
                                          : KOR_TMV_Vol_LevelOffset(g_TMV_VOLUME_INDEX));
    g_TMV_IS_VOLUME_SHOW = 1;
    return g_TMV_IS_VOLUME_CHANGE;
}

// ---------------------------------------------------------------------------------------------
// The 22 panels

// Sets the pixels of columns x0..x1 of one image row to colour 0.
static void KOR_TMV_Vol_ClearCells(u8* pRow, u32 x0, u32 x1)
{
    for (u32 x = x0; x <= x1; x++)
        pRow[x >> 2] &= (u8)~(3u << (2 * (x & 3)));
}

static void KOR_TMV_Vol_DrawSmall(u8* pVideo)
{
    u8* pMuted = pVideo + TMV_VOLUME_MUTED_CURSOR_OFFSET;
    KOR_MEMCPY(pMuted, BMP_VOLUMEBKG_MUTED_SMALL, sizeof BMP_VOLUMEBKG_MUTED_SMALL);
    KOR_MEMSET(pMuted + sizeof BMP_VOLUMEBKG_MUTED_SMALL, 0xAA, 360);
    auto level = [pVideo](int i) { return pVideo + KOR_TMV_Vol_LevelOffset(i); };
    KOR_MEMCPY(level(0), BMP_VOLUMEBKG_SMALL, sizeof BMP_VOLUMEBKG_SMALL);
    KOR_MEMSET(level(0) + sizeof BMP_VOLUMEBKG_SMALL, 0xAA, 872);
    // Row 19, columns 10 and 21: the tens and the units digit below the panel.
    const u32 ulTens = 19 * TMV_SMALL_PITCH + 2 * 10, ulUnits = 19 * TMV_SMALL_PITCH + 2 * 21;
    for (int t = 1; t <= 2; t++) {
        KOR_MEMCPY(level(10 * t), level(0), 1024);
        KOR_BLKMEMCPY(level(10 * t), ulTens, TMV_SMALL_PITCH, s_VOLUME_DIGITS[t], VOL_DIGIT_BITS, VOL_DIGIT_ROWS);
    }
    // In increasing order, so that 11..19 inherit the 1 of 10; 1..9 carry no tens digit.
    for (int i = 1; i < TMV_VOLUME_LEVELS - 1; i++)
        if (i != 10)
            KOR_MEMCPY(level(i), level(i - 1), 1024);
    for (int i = 0; i < TMV_VOLUME_LEVELS; i++)
        KOR_BLKMEMCPY(level(i), ulUnits, TMV_SMALL_PITCH, s_VOLUME_DIGITS[i % 10], VOL_DIGIT_BITS, VOL_DIGIT_ROWS);
    // The bar's cells right of the level go dark; level 20 keeps the full bar.
    for (int i = 0; i < TMV_VOLUME_LEVELS - 1; i++)
        for (u32 y = 13; y <= 15; y++)
            KOR_TMV_Vol_ClearCells(level(i) + y * 8, (u32)(i * 26) / 20 + 3, 28);
}

static void KOR_TMV_Vol_DrawBig(u8* pVideo)
{
    u8* pMuted = pVideo + TMV_VOLUME_MUTED_CURSOR_OFFSET;
    KOR_MEMSET(pMuted, 0xAA, TMV_CURSOR_SLOT_SIZE);
    KOR_BLKMEMCPY_INTERLACE(pMuted, pMuted + TMV_BIG_FIELD, 0, TMV_BIG_PITCH, BMP_VOLUMEBKG_MUTED_BIG, 128, 30);
    auto level = [pVideo](int i) { return pVideo + KOR_TMV_Vol_LevelOffset(i); };
    KOR_MEMSET(level(0), 0xAA, TMV_CURSOR_SLOT_SIZE);
    KOR_BLKMEMCPY_INTERLACE(level(0), level(0) + TMV_BIG_FIELD, 0, TMV_BIG_PITCH, BMP_VOLUMEBKG_BIG, 128, 30);
    // Field row 16 (image row 32), columns 42 and 53.
    const u32 ulTens = 16 * TMV_BIG_PITCH + 2 * 42, ulUnits = 16 * TMV_BIG_PITCH + 2 * 53;
    for (int t = 1; t <= 2; t++) {
        KOR_MEMCPY(level(10 * t), level(0), TMV_CURSOR_SLOT_SIZE);
        KOR_BLKMEMCPY_INTERLACE(level(10 * t), level(10 * t) + TMV_BIG_FIELD, ulTens, TMV_BIG_PITCH, s_VOLUME_DIGITS[t],
                                VOL_DIGIT_BITS, VOL_DIGIT_ROWS);
    }
    for (int i = 1; i < TMV_VOLUME_LEVELS - 1; i++)
        if (i != 10)
            KOR_MEMCPY(level(i), level(i - 1), TMV_CURSOR_SLOT_SIZE);
    for (int i = 0; i < TMV_VOLUME_LEVELS; i++)
        KOR_BLKMEMCPY_INTERLACE(level(i), level(i) + TMV_BIG_FIELD, ulUnits, TMV_BIG_PITCH, s_VOLUME_DIGITS[i % 10],
                                VOL_DIGIT_BITS, VOL_DIGIT_ROWS);
    for (int i = 0; i < TMV_VOLUME_LEVELS - 1; i++)
        for (u32 y = 20; y <= 24; y++)
            KOR_TMV_Vol_ClearCells(level(i) + (y & 1) * TMV_BIG_FIELD + (y >> 1) * 16, (u32)(i * 56) / 20 + 4, 59);
}

int KOR_TMV_Vol_Initialize(int bLCD, int bPAL)
{
    g_TMV_Volume_LCD = bLCD;
    g_TMV_VOLCTRL_POSX = bLCD ? 240 : 540;
    g_TMV_VOLCTRL_POSY = bLCD ? 195 : (bPAL ? 219 : 179);
    g_TMV_VOLCTRL_SHOW_UNTIL_TIME = 0;
    g_TMV_VOLCTRL_TILD_TIME = 0;
    g_TMV_VOLUME_INDEX = 8;
    g_TMV_IS_VOLUME_CHANGE = 1;
    g_TMV_IS_VOLUME_SHOW = 0;
    g_TMV_MUTE_ENABLE = 0;
    for (int i = 0; i < TMV_VOLUME_LEVELS; i++)
        g_TMV_VOLUME_TABLE[i] = i * 128 / 20;

    void* pVideo = nullptr;
    KOR_GetVideoBasePtr(&pVideo);
    // Without video memory (the library not started) there is nowhere to draw the panels.
    if (!pVideo)
        return 0;
    if (bLCD)
        KOR_TMV_Vol_DrawSmall((u8*)pVideo);
    else
        KOR_TMV_Vol_DrawBig((u8*)pVideo);
    return 0;
}
