// main_gpe.cpp -- the console's own steps of the player's start-up and shutdown. Everything the
// program changes on the console (clock, display mode, TV interlacing) is remembered here, so that
// each way out of the program hands the console back to its menu as it found it.
#include "main_gpe.h"
#include "kor_lowLevel.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

KOR_GPE_STATE g_KOR_GPE;

static u8 KOR_GPE_Upper(u8 c)
{
    return (c >= 'a' && c <= 'z') ? (u8)(c - 'a' + 'A') : c;
}

static bool KOR_GPE_IsLineEnd(u8 c)
{
    return c == '\r' || c == '\n';
}

u32 KOR_GPE_ScanConfig(const u8* pucText, long nSize)
{
    static const u8 KEYWORD[] = {'S', 'P', 'E', 'E', 'D'};
    // The speed is kept unsigned: a long run of digits wraps instead of overflowing, and the
    // clamp then brings whatever it wrapped to into range.
    u32 ulSpeed = 0;
    // The keyword needs at least one byte after it; shorter files are not scanned.
    for (long i = 0; i < nSize - 5; i++) {
        if (pucText[i] == '#') {
            while (i < nSize && !KOR_GPE_IsLineEnd(pucText[i]))
                i++;
        } else if (KOR_GPE_Upper(pucText[i]) == KEYWORD[0] && KOR_GPE_Upper(pucText[i + 1]) == KEYWORD[1] &&
                   KOR_GPE_Upper(pucText[i + 2]) == KEYWORD[2] && KOR_GPE_Upper(pucText[i + 3]) == KEYWORD[3] &&
                   KOR_GPE_Upper(pucText[i + 4]) == KEYWORD[4]) {
            // Every digit to the line's end counts, a trailing comment's too; the last line wins.
            ulSpeed = 0;
            for (; i < nSize && !KOR_GPE_IsLineEnd(pucText[i]); i++)
                if (pucText[i] >= '0' && pucText[i] <= '9')
                    ulSpeed = ulSpeed * 10 + (u32)(pucText[i] - '0');
        }
    }
    return ulSpeed;
}

u32 KOR_GPE_ClampSpeed(u32 ulSpeed)
{
    if (ulSpeed == 0)
        return 0;
    if (ulSpeed < KOR_GPE_SPEED_MIN)
        return KOR_GPE_SPEED_MIN;
    if (ulSpeed > KOR_GPE_SPEED_MAX)
        return KOR_GPE_SPEED_MAX;
    return ulSpeed;
}

u32 KOR_GPE_ReadConfigFile(const char* strPath)
{
    FILE* pFile = fopen(strPath, "rb");
    if (!pFile)
        return 0;
    // A size that cannot be told, or one no configuration has, leaves the clock alone; so does a
    // file that cannot be read whole.
    long nSize = -1;
    if (fseek(pFile, 0, SEEK_END) == 0)
        nSize = ftell(pFile);
    u32 ulSpeed = 0;
    if (nSize >= 0 && nSize <= (long)KOR_GPE_CONFIG_MAX_BYTES && fseek(pFile, 0, SEEK_SET) == 0) {
        u8* pucText = (u8*)malloc((size_t)nSize + 1);
        if (pucText && fread(pucText, 1, (size_t)nSize, pFile) == (size_t)nSize)
            ulSpeed = KOR_GPE_ScanConfig(pucText, nSize);
        free(pucText);
    }
    fclose(pFile);
    return ulSpeed;
}

int KOR_GPE_PartsDisplayMode(u32 ulSavedMode)
{
    if (ulSavedMode > 18)
        return DISPLAY_MODE_TV_PAL;
    if (ulSavedMode > 4)
        return DISPLAY_MODE_TV_NTSC;
    return DISPLAY_MODE_LCD;
}

int KOR_GPE_WarningScreen()
{
    KOR_SetRGBStartAddress(0);
    KOR_DbgClrScr(0, 0);
    KOR_DbgColor(7, 0);
    KOR_DbgPrint("            *** WARNING ***\n");
    KOR_DbgColor(1, 0);
    KOR_DbgPrint("\n\n\n");
    KOR_DbgPrint("    WE HAVE DETECT A NO-GPH FIRMWARE\n");
    KOR_DbgPrint("       ENVIRONMENT (e.g.: ");
    KOR_DbgColor(8, 0);
    KOR_DbgPrint("Open2X");
    KOR_DbgColor(1, 0);
    KOR_DbgPrint(").\n");
    KOR_DbgPrint("\n");
    KOR_DbgPrint("\n");
    KOR_DbgPrint(" WE RECOMMEND TO GO IN COMPATIBLE MODE\n");
    KOR_DbgPrint("      FIRST, THEN LAUNCH THIS FILE!\n");
    KOR_DbgGotoXY(0, 15);
    KOR_DbgPrint("       HOLD BOTH TRIGGERS TO EXIT.\n");
    KOR_DbgGotoXY(0, 23);
    KOR_DbgColor(12, 0);
    KOR_DbgPrint("At your risk: press B to proceed anyway.");
    KOR_DbgGotoXY(20, 24);
    KOR_DbgColor(11, 0);
    KOR_DbgPrint("R-Tangle / Korvalune");
    KOR_DbgDrawScr(0, 0);

    // B counts only as a fresh press on its own: the state before the first poll stands as B
    // held, so a B already down when the screen came up has to be let go first.
    u32 ulButtons = BTN_B;
    for (;;) {
        u32 ulPrevious = ulButtons;
        KOR_GetGP2XInputState(&ulButtons);
        if (ulButtons & BTN_QUIT)
            return 0;
        SDL_Delay(15);
        if (ulPrevious == 0 && ulButtons == BTN_B)
            break;
    }
    KOR_DbgClrScr(0, 0);
    KOR_DbgDrawScr(0, 0);
    return 1;
}

void KOR_GPE_ReadConfig()
{
    memset(&g_KOR_GPE, 0, sizeof(g_KOR_GPE));
    g_KOR_GPE.ulSpeed = KOR_GPE_ClampSpeed(KOR_GPE_ReadConfigFile("config.txt"));
}

int KOR_GPE_StartDisplay(u32* pulSavedMode, u32* pulSavedDepth)
{
    KOR_GPE_STATE& g = g_KOR_GPE;
    g.usRegister = 0;
    KOR_ReadMemRegister(KOR_GPE_REG_RGB_EVEN_LOW, &g.usRegister);
    KOR_GetDisplayMode(&g.ulSavedMode, &g.ulSavedDepth);
    *pulSavedMode = g.ulSavedMode;
    *pulSavedDepth = g.ulSavedDepth;
    g.bTV = g.ulSavedMode > 4;
    g.bPAL = g.ulSavedMode > 18;
    g.nPartsMode = KOR_GPE_PartsDisplayMode(g.ulSavedMode);
    KOR_SetDisplayMode((u32)g.nPartsMode, 16);

    // Nothing else has been started yet: the clock is untouched and the music library too.
    if (g.usRegister != KOR_GPE_STOCK_RGB_ADDRESS && !KOR_GPE_WarningScreen()) {
        KOR_SetDisplayMode(g.ulSavedMode, g.ulSavedDepth);
        KOR_FreeLowLevelAPI(1);
        return -1;
    }
    if (g.bTV) {
        KOR_SetTvInterlace(0);
        g.bInterlaceOff = 1;
    }
    return g.nPartsMode;
}

void KOR_GPE_SetClock()
{
    KOR_GPE_STATE& g = g_KOR_GPE;
    if (g.ulSpeed == 0)
        return;
    KOR_GetCPUClock(&g.ulSavedClock);
    KOR_SetCPUClock(g.ulSpeed);
    g.bClockChanged = 1;
}

void KOR_GPE_RestoreClock()
{
    if (!g_KOR_GPE.bClockChanged)
        return;
    KOR_SetCPUClock(g_KOR_GPE.ulSavedClock);
    g_KOR_GPE.bClockChanged = 0;
}

void KOR_GPE_RestoreTvInterlace()
{
    if (!g_KOR_GPE.bInterlaceOff)
        return;
    KOR_SetTvInterlace(1);
    g_KOR_GPE.bInterlaceOff = 0;
}

static int s_bHandBackAtExit;

static void KOR_GPE_HandBackAtExit()
{
    if (!s_bHandBackAtExit)
        return;
    s_bHandBackAtExit = 0;
    KOR_GPE_RestoreTvInterlace();
    KOR_GPE_RestoreClock();
    KOR_SetDisplayMode(g_KOR_GPE.ulSavedMode, g_KOR_GPE.ulSavedDepth);
    KOR_FreeLowLevelAPI(1);
    SDL_Quit();
}

void KOR_GPE_RestoreOnExit()
{
    static int s_bRegistered;
    if (!s_bRegistered && atexit(KOR_GPE_HandBackAtExit) == 0)
        s_bRegistered = 1;
    s_bHandBackAtExit = 1;
}

#ifdef KOR_GP2X_SIM
// The simulated unit has no sound device of its own: the library's no-sound driver stands in for
// the Open Sound System one, and its presence is the test's to switch.
static MDRIVER s_drvSimSound;
static int s_bSimSoundPresent = 1;

static BOOL KOR_GPE_SimSoundPresent()
{
    return s_bSimSoundPresent;
}

void KOR_GPE_SimSetSoundDevice(int bPresent)
{
    s_bSimSoundPresent = bPresent;
}

MDRIVER* KOR_GPE_MusicDriver()
{
    // One record for every run in the process: the library keeps a registered driver in its
    // list for good.
    if (!s_drvSimSound.Name) {
        s_drvSimSound = drv_nos;
        s_drvSimSound.next = nullptr;
        s_drvSimSound.IsPresent = KOR_GPE_SimSoundPresent;
    }
    return &s_drvSimSound;
}
#else
MDRIVER* KOR_GPE_MusicDriver()
{
    return &drv_oss;
}
#endif
