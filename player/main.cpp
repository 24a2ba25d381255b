// main.cpp -- the demo player: entry, start-up, frame loop and shutdown. The start-up order
// matters across the processors: the sine tables are in the shared memory before the second
// processor starts, and it runs before the main effects part queues its first command.
#include "main.h"
#include "main_trig.h"
#include "main_music.h"
#include "kor_lowLevel.h"
#include "kor_tinymenu_vol.h"
#include "main940t.h"
#include "dp_splashkor.h"
#include "dp_testCode.h"
#include "icon.h"
#ifdef KOR_GP2X
#include "main_gpe.h"
#endif
#include <SDL.h>
#include <mikmod.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char* const KOR_CAPTION = "Zyla by Korvalune";

void KOR_Player_FillPartTable(DP_PART* pParts)
{
    pParts[0] = {0, 10100, KOR_DP_SplashKor_Reset, KOR_DP_SplashKor_Paint};
    pParts[1] = {10100, KOR_DEMO_LENGTH_MS, KOR_DP_TestCode_Reset, KOR_DP_TestCode_Paint};
}

void KOR_Player_UpdateMusic()
{
    if (Player_Active())
        MikMod_Update();
}

int KOR_Player_FramePass(const DP_PART* pParts, int nParts, int nDisplayMode, u32* pulPrevButtons)
{
    u32 t = KOR_TMV_Retrieve_Absolute_Timer();
    u32 ulButtons = 0;
    KOR_GetGP2XInputState(&ulButtons);
    // The quit button is seen before the overlay, so nothing else runs in that frame.
    if (ulButtons & BTN_QUIT)
        return 0;
    KOR_TMV_HandleVolAndTinyMenu(ulButtons, *pulPrevButtons);
    if (KOR_TMV_TinyMenu_GetState() == TMV_TINYMENU_STATE_CLOSED) {
        for (int i = 0; i < nParts; i++)
            if (pParts[i].ulStartTime <= t && t < pParts[i].ulEndTime)
                pParts[i].pfnPaint(t - pParts[i].ulStartTime, pParts[i].ulEndTime - pParts[i].ulStartTime,
                                   nDisplayMode);
        KOR_Player_UpdateMusic();
    }
    KOR_WaitVSync();
    KOR_Player_UpdateMusic();
#ifndef KOR_GP2X
    KOR_LowLevelAPI_SoftRender();
    SDL_Delay(1);
    KOR_Player_UpdateMusic();
#endif
    *pulPrevButtons = ulButtons;
    return !(t > KOR_DEMO_LENGTH_MS - 1 || KOR_TMV_TinyMenu_GetState() == TMV_TINYMENU_STATE_EXIT);
}

#ifndef KOR_GP2X
// The icon's alpha is stored inverted (0 opaque); SDL wants it the usual way round.
SDL_Surface* KOR_Player_CreateIcon()
{
    SDL_Surface* pIcon = SDL_CreateRGBSurface(0, DEMOICON_SIZE, DEMOICON_SIZE, 32, 0x00FF0000, 0x0000FF00,
                                              0x000000FF, 0xFF000000);
    if (!pIcon)
        return nullptr;
    for (u32 y = 0; y < DEMOICON_SIZE; y++) {
        u32* pRow = (u32*)((u8*)pIcon->pixels + y * pIcon->pitch);
        for (u32 x = 0; x < DEMOICON_SIZE; x++)
            pRow[x] = DEMOICON[y * DEMOICON_SIZE + x] ^ 0xFF000000u;
    }
    return pIcon;
}
#endif

// Clears the 720x576 16-bit RGB area from video offset 0 and shows it.
static void KOR_Player_ClearRGBArea()
{
    KOR_HwBitBlt(0, 720, 720, 576, 0, 720, 0, 0, 0, 0);
    KOR_SetRGBStartAddress(0);
}

extern "C" int SDL_main(int argc, char* argv[])
{
    DP_PART parts[KOR_PART_COUNT];
    KOR_Player_FillPartTable(parts);
    u32 ulPrevButtons = 0;
    int bExtract = 0;
    g_pMusicModule = nullptr;

#ifdef KOR_GP2X
    puts("Zyla_Korvalune.gpe [/?] [/music]");
#else
    puts("Zyla_Korvalune.exe [/?] [/music]");
#endif
    if (argc > 1) {
        if (strcmp(argv[1], "/MUSIC") == 0)
            bExtract = 1;
        if (strcmp(argv[1], "/?") == 0) {
            puts("  /?       HELP (this note)");
            puts("  /music   Extract music module to disk.\n");
            exit(0);
        }
    }

#ifdef KOR_GP2X
    KOR_GPE_ReadConfig();
    SDL_Init(SDL_INIT_AUDIO);
    SDL_Surface* pIcon = nullptr;
#else
    // Without an X display SDL falls back to drivers that draw in the terminal, which can crash
    // there; the demo needs its window, so unless a driver is named only X11 is tried, and a
    // missing display ends the program below with a message.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO);
    // The window calls need the video subsystem; without it SDL 1.2 crashes in them, and the
    // library's start below reports the missing display.
    SDL_Surface* pIcon = KOR_Player_CreateIcon();
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (pIcon)
            SDL_WM_SetIcon(pIcon, nullptr);
        SDL_ShowCursor(1);
    }
#endif

    // Without a window or video memory there is nothing to draw into: leave before any of it
    // is written.
    if (KOR_InitLowLevelAPI(KOR_CAPTION) != KOR_OK) {
        printf("Could not start the display; the demo cannot run.\n");
#ifdef KOR_GP2X
        // Nothing else brings the console's menu back: it is started as at every other end.
        KOR_FreeLowLevelAPI(1);
#else
        KOR_FreeLowLevelAPI(0);
#endif
        if (pIcon)
            SDL_FreeSurface(pIcon);
        SDL_Quit();
        return 1;
    }

    u32 ulSavedMode = 0, ulSavedDepth = 0;
#ifdef KOR_GP2X
    // The warning screen's quit hands the console back from inside; only SDL is left to close.
    const int nDisplayMode = KOR_GPE_StartDisplay(&ulSavedMode, &ulSavedDepth);
    if (nDisplayMode < 0) {
        SDL_Quit();
        return 0;
    }
#else
    KOR_GetDisplayMode(&ulSavedMode, &ulSavedDepth);
    const int nDisplayMode = DISPLAY_MODE_LCD;
    KOR_SetDisplayMode(nDisplayMode, 16);
#endif

    KOR_Player_ClearRGBArea();
    precalc_sincos();

#ifdef KOR_GP2X
    KOR_GPE_SetClock();
    KOR_TMV_Vol_Initialize(!g_KOR_GPE.bTV, g_KOR_GPE.bPAL);
    KOR_TMV_TinyMenu_Initialize(!g_KOR_GPE.bTV, g_KOR_GPE.bPAL);
#else
    u32 ulSavedClock = 0;
    KOR_GetCPUClock(&ulSavedClock);
    KOR_SetCPUClock(200);

    KOR_TMV_Vol_Initialize(1, 0);
    KOR_TMV_TinyMenu_Initialize(1, 0);
#endif

    g_pMainMusic = g_MUSIC_MAIN;
    g_nMainMusicLength = (int)sizeof g_MUSIC_MAIN;
    if (bExtract) {
#ifdef KOR_GP2X
        // The extraction ends the process; the console still gets back its own state and menu.
        KOR_GPE_RestoreOnExit();
#endif
        KOR_ExtractMainMusic();
    }

    PrepareMainMusicMREADER();
#ifdef KOR_GP2X
    // The console's driver writes to the sound device inside the updates, on this thread.
    MikMod_RegisterDriver(KOR_GPE_MusicDriver());
    MikMod_RegisterLoader(&load_it);
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_MUSIC;
    md_mixfreq = 22050;
#else
    MikMod_RegisterDriver(KOR_MusicHostDriver());
    MikMod_RegisterLoader(&load_it);
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_MUSIC;
    md_mixfreq = 44100;
    MikMod_InitThreads();
#endif
    if (MikMod_Init("")) {
        printf("Could not init sound: %s\n", MikMod_strerror(MikMod_errno));
#ifdef KOR_GP2X
        // Without sound the demo does not run, and a TV must not be left progressive.
        KOR_GPE_RestoreTvInterlace();
#endif
    } else {
        g_pMusicModule = Player_LoadGeneric(&g_MainMusic, 16, 0);

        KOR_DualCoreStart(nullptr, 0);
        for (u32 i = 0; i < KOR_PART_COUNT; i++)
            parts[i].pfnReset();
        KOR_DP_SplashKor_Init(nDisplayMode);
        KOR_DP_TestCode_Init(nDisplayMode);

        if (g_pMusicModule) {
            Player_Start(g_pMusicModule);
            Player_SetVolume((SWORD)KOR_TMV_Vol_GetVolume());
        }
        KOR_TMV_Start_Absolute_Timer();

        while (KOR_Player_FramePass(parts, KOR_PART_COUNT, nDisplayMode, &ulPrevButtons))
            ;

        // The display back: no planes, no overlays, region 5 alone.
        KOR_SetYUVVideoPlane(1, 0, 0, 0, 319, 240, 240, 320, 0, 0, 0, 0, 0, 0);
        KOR_SetSPUPlane(0, 0, 0, 0, 0);
        KOR_SetOSDPlane(0, 0, 0);
        KOR_SetYUVVideoPlaneScaler(1, 1, 1024, 1024);
        KOR_SetYUVVideoPlaneScaler(1, 0, 1024, 1024);
        KOR_SetYUVVideoPlanePriority(1);
        KOR_Player_ClearRGBArea();
        KOR_SetRGBRegionOperation(5, 1, 1, 0, 0, 0, 0, 0, 0);
        for (u32 n = 1; n <= 4; n++)
            KOR_SetRGBRegionOperation(n, 0, 0, 0, 0, 0, 0, 0, 0);
        KOR_WaitVSync();
#ifdef KOR_GP2X
        KOR_GPE_RestoreTvInterlace();
#endif
    }

    // A failed sound start joins here: the stop of a never-started second processor is a no-op.
    KOR_DualCoreStop();
    Player_Stop();
    Player_Free(g_pMusicModule);
    g_pMusicModule = nullptr;
#ifndef KOR_GP2X
    // The output driver's thread mixes under the music library's lock, and the library closes the
    // driver while holding that lock: closing SDL's audio first ends the thread while nobody holds
    // it, where the other order can hang at exit.
    SDL_CloseAudio();
#endif
    MikMod_Exit();

#ifdef KOR_GP2X
    KOR_GPE_RestoreClock();
#else
    KOR_SetCPUClock(ulSavedClock);
#endif
    KOR_SetRGBRegionOperation(5, 1, 1, 0, 0, 0, 0, 0, 0);
    KOR_SetDisplayMode(ulSavedMode, ulSavedDepth);
    KOR_FreeLowLevelAPI(1);
    if (pIcon)
        SDL_FreeSurface(pIcon);
    SDL_Quit();
    return 0;
}
