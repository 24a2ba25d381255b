// kor_lowLevelWin_present.cpp -- the desktop window: the composed screen inside a picture of the
// console whose buttons react to the mouse, and the frame dump to BMP files.
#include "kor_lowLevel.h"
#include "console.h"
#include <SDL.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

u32 g_ulGP2XInputStateWinGUI;
int g_nDiskWriteFrameID;

static bool s_bDumpFailing;  // the last dump failed: said once, not on every frame

// A pictured button: where the pointer hits it, what darkens while it is hovered, its bits.
typedef struct {
    s16 sHitY1, sHitY2, sHitX1, sHitX2;
    s16 sLitY1, sLitY2, sLitX1, sLitX2;
    u32 ulBits;
} KOR_PICTURED_BUTTON;

static constexpr KOR_PICTURED_BUTTON s_PicturedButtons[] = {
    {224, 243, 39, 69, 223, 243, 38, 79, BTN_VOLDOWN},
    {224, 243, 70, 90, 223, 243, 38, 121, BTN_VOLDOWN | BTN_VOLUP},
    {224, 243, 91, 121, 223, 243, 80, 121, BTN_VOLUP},
    {198, 251, 540, 585, 197, 251, 539, 585, BTN_SELECT},
    {198, 251, 589, 634, 197, 251, 588, 634, BTN_START},
    {82, 106, 64, 95, 81, 106, 63, 95, BTN_UP},
    {149, 173, 64, 95, 148, 173, 63, 95, BTN_DOWN},
    {111, 143, 34, 58, 110, 143, 33, 58, BTN_LEFT},
    {111, 143, 102, 126, 110, 143, 101, 126, BTN_RIGHT},
    {2, 27, 4, 116, 1, 27, 3, 116, BTN_L},
    {2, 27, 542, 654, 1, 27, 541, 654, BTN_R},
    {191, 237, 3, 15, 190, 237, 2, 15, BTN_QUIT},
    {78, 108, 567, 597, 77, 108, 566, 597, BTN_Y},
    {146, 176, 567, 597, 145, 176, 566, 597, BTN_X},
    {112, 142, 532, 562, 111, 142, 531, 562, BTN_A},
    {112, 142, 603, 633, 111, 142, 602, 633, BTN_B},
};

// Every pictured button lies inside the window and outside the screen.
static constexpr bool KOR_PicturedButtonsFit()
{
    for (const KOR_PICTURED_BUTTON& b : s_PicturedButtons) {
        if (b.sLitY1 < 0 || b.sLitY2 >= KOR_WIN_LCD_H || b.sLitX1 < 0 || b.sLitX2 >= KOR_WIN_LCD_W)
            return false;
        bool bAbove = b.sLitY2 < KOR_WIN_SCREEN_Y, bBelow = b.sLitY1 >= KOR_WIN_SCREEN_Y + KOR_OUT_LCD_H;
        bool bLeft = b.sLitX2 < KOR_WIN_SCREEN_X, bRight = b.sLitX1 >= KOR_WIN_SCREEN_X + KOR_OUT_LCD_W;
        if (!(bAbove || bBelow || bLeft || bRight))
            return false;
    }
    return true;
}
static_assert(KOR_PicturedButtonsFit());

// The pictured button under the pointer, or null.
static const KOR_PICTURED_BUTTON* KOR_LowLevelAPI_ButtonAt(int x, int y)
{
    for (const KOR_PICTURED_BUTTON& b : s_PicturedButtons)
        if (b.sHitY1 <= y && y <= b.sHitY2 && b.sHitX1 <= x && x <= b.sHitX2)
            return &b;
    return nullptr;
}

// Places the composed 320x240 screen into the console picture and fills the rest from it.
static void KOR_LowLevelAPI_PlaceScreen(u8* pWindow, int nPitch)
{
    const int nRowBytes = 3 * KOR_OUT_LCD_W;
    // Backwards, last row first: every source row lies before its destination.
    for (int r = KOR_OUT_LCD_H - 1; r >= 0; r--)
        memmove(pWindow + (KOR_WIN_SCREEN_Y + r) * nPitch + 3 * KOR_WIN_SCREEN_X,
                pWindow + r * nRowBytes, (size_t)nRowBytes);
    const int nPicRow = 3 * KOR_WIN_LCD_W;
    for (int y = 0; y < KOR_WIN_LCD_H; y++) {
        u8* pDst = pWindow + y * nPitch;
        const u8* pSrc = BMP_GP2XW32 + y * nPicRow;
        if (y < KOR_WIN_SCREEN_Y || y >= KOR_WIN_SCREEN_Y + KOR_OUT_LCD_H) {
            memcpy(pDst, pSrc, (size_t)nPicRow);
        } else {
            const int nRight = 3 * (KOR_WIN_SCREEN_X + KOR_OUT_LCD_W);
            memcpy(pDst, pSrc, 3 * KOR_WIN_SCREEN_X);
            memcpy(pDst + nRight, pSrc + nRight, (size_t)(nPicRow - nRight));
        }
    }
}

// Darkens the hovered button, pulsing once every 1200 ms between 32 and 52 levels.
static void KOR_LowLevelAPI_DimButton(u8* pWindow, int nPitch, const KOR_PICTURED_BUTTON& b, u32 ulTicks)
{
    const int dim = (int)(sin(ulTicks * 6.28318530718 / 1200) * 10 + 42);
    for (int y = b.sLitY1; y <= b.sLitY2; y++) {
        u8* p = pWindow + y * nPitch + 3 * b.sLitX1;
        for (int n = 3 * (b.sLitX2 - b.sLitX1 + 1); n > 0; n--, p++)
            *p = *p > dim ? (u8)(*p - dim) : 0;
    }
}

void KOR_LowLevelAPI_Present()
{
    if (!g_Screen)
        return;
    const bool bTV = KOR_LowLevelAPI_IsTVMode(g_ulDISPLAY_MODE);
    const int W = bTV ? KOR_OUT_TV_W : KOR_WIN_LCD_W;
    const int H = bTV ? KOR_LowLevelAPI_OutputHeight(g_ulDISPLAY_MODE) : KOR_WIN_LCD_H;
    if (g_Screen->format->BytesPerPixel != 3 || g_Screen->w < W || g_Screen->h < H)
        return;
    if (SDL_MUSTLOCK(g_Screen) && SDL_LockSurface(g_Screen) < 0)
        return;
    u8* pWindow = (u8*)g_Screen->pixels;
    const int nPitch = g_Screen->pitch;
    if (bTV) {
        // The composed rows are packed; a padded surface takes them apart, last row first.
        for (int r = H - 1; r > 0 && nPitch != 3 * W; r--)
            memmove(pWindow + r * nPitch, pWindow + r * 3 * W, (size_t)(3 * W));
    } else {
        KOR_LowLevelAPI_PlaceScreen(pWindow, nPitch);
        KOR_LowLevelAPI_IgnoreMouseMotion();
        SDL_PumpEvents();
        int x = -1, y = -1;
        const u8 ucMouse = SDL_GetMouseState(&x, &y);
        const KOR_PICTURED_BUTTON* pHover = KOR_LowLevelAPI_ButtonAt(x, y);
        g_ulGP2XInputStateWinGUI = 0;
        if (pHover && (ucMouse & SDL_BUTTON(1)))
            g_ulGP2XInputStateWinGUI = pHover->ulBits;
        if (pHover)
            KOR_LowLevelAPI_DimButton(pWindow, nPitch, *pHover, SDL_GetTicks());
    }
    if (SDL_MUSTLOCK(g_Screen))
        SDL_UnlockSurface(g_Screen);
    SDL_UpdateRect(g_Screen, 0, 0, W, H);
    SDL_Delay(2);
    if (g_bSaveOnDisk)
        KOR_LowLevelAPI_SaveBMP(g_strSaveFilePath);
}

// ---------------------------------------------------------------------------------------------
// Frame dump

static inline void KOR_LowLevelAPI_Put16(u8* p, u32 v)
{
    p[0] = (u8)v;
    p[1] = (u8)(v >> 8);
}

static inline void KOR_LowLevelAPI_Put32(u8* p, u32 v)
{
    KOR_LowLevelAPI_Put16(p, v);
    KOR_LowLevelAPI_Put16(p + 2, v >> 16);
}

static void KOR_LowLevelAPI_DumpFailed(const char* strName, const char* strWhy)
{
    if (!s_bDumpFailing)
        fprintf(stderr, "Frame dump: could not write %s: %s\n", strName, strWhy);
    s_bDumpFailing = true;
}

int KOR_LowLevelAPI_SaveBMP(const char* path)
{
    if (!g_Screen || !path)
        return 0;
    const bool bTV = KOR_LowLevelAPI_IsTVMode(g_ulDISPLAY_MODE);
    const int W = bTV ? KOR_OUT_TV_W : KOR_OUT_LCD_W;
    const int H = KOR_LowLevelAPI_OutputHeight(g_ulDISPLAY_MODE);
    const int nLeft = bTV ? 0 : KOR_WIN_SCREEN_X, nTop = bTV ? 0 : KOR_WIN_SCREEN_Y;
    if (g_Screen->format->BytesPerPixel != 3 || g_Screen->w < nLeft + W || g_Screen->h < nTop + H)
        return 0;
    const u32 ulSize = 3u * (u32)W * (u32)H;
    u8* pBuffer = (u8*)malloc(ulSize);
    if (!pBuffer)
        return 0;
    const u8* pWindow = (const u8*)g_Screen->pixels;
    for (int i = 0; i < H; i++)
        memcpy(pBuffer + (size_t)(H - 1 - i) * 3 * W,
               pWindow + (size_t)(nTop + i) * g_Screen->pitch + 3 * nLeft, (size_t)(3 * W));

    // The longest prefix, "_", an int's digits, ".bmp" and the terminator. A longer path cannot
    // be named and counts as a file that could not be created.
    char strName[KOR_SAVE_PATH_MAX + 1 + 11 + 4 + 1];
    const int nLen = snprintf(strName, sizeof strName, "%s_%.6d.bmp", path, g_nDiskWriteFrameID);
    g_nDiskWriteFrameID++;
    const bool bNamed = nLen >= 0 && (size_t)nLen < sizeof strName;
    FILE* f = bNamed ? fopen(strName, "wb") : nullptr;
    if (!f) {
        KOR_LowLevelAPI_DumpFailed(bNamed ? strName : path, bNamed ? strerror(errno) : "path too long");
        free(pBuffer);
        return 0;
    }

    u8 hdr[54] = {'B', 'M'};
    KOR_LowLevelAPI_Put32(hdr + 2, ulSize + 54);
    KOR_LowLevelAPI_Put32(hdr + 10, 54);
    KOR_LowLevelAPI_Put32(hdr + 14, 40);
    KOR_LowLevelAPI_Put32(hdr + 18, (u32)W);
    KOR_LowLevelAPI_Put32(hdr + 22, (u32)H);
    KOR_LowLevelAPI_Put16(hdr + 26, 1);
    KOR_LowLevelAPI_Put16(hdr + 28, 24);
    KOR_LowLevelAPI_Put32(hdr + 34, ulSize);
    KOR_LowLevelAPI_Put32(hdr + 38, 4000);
    KOR_LowLevelAPI_Put32(hdr + 42, 3000);
    bool bOK = fwrite(hdr, 1, sizeof hdr, f) == sizeof hdr;
    bOK = bOK && fwrite(pBuffer, 1, ulSize, f) == ulSize;
    bOK = (fclose(f) == 0) && bOK;
    free(pBuffer);
    // A short write (a full disk) leaves no half-written picture behind.
    if (!bOK) {
        KOR_LowLevelAPI_DumpFailed(strName, "write failed");
        remove(strName);
        return 0;
    }
    s_bDumpFailing = false;
    return 1;
}

int KOR_SaveOnDisk(u32 bEnable, const char* prefix)
{
    g_bSaveOnDisk = bEnable;
    s_bDumpFailing = false;  // a new arming says again why its files cannot be written
    // An over-long prefix is cut to the buffer.
    snprintf(g_strSaveFilePath, sizeof g_strSaveFilePath, "%s", prefix ? prefix : "");
    return KOR_NOT_AVAILABLE;
}
