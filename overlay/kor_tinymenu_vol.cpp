// kor_tinymenu_vol.cpp -- the overlay's input side: the pausable demo clock, the menu's state
// machine and its actions, and the per-frame handler that turns new presses into volume and menu
// actions and tells the player when to change the volume or to pause.
#include "kor_tinymenu_vol.h"
#include "kor_lowLevel.h"
#include "main_music.h"

u32 g_TMV_ABSOLUTE_TIMER_START;
u32 g_TMV_ABSOLUTE_TIMER_START_PAUSE;

int g_TMV_TINYMENU_STATE;
int g_TMV_TINYMENU_SELITEM;
int g_TMV_TINYMENU_SHOW;
u32 g_TMV_TINYMENU_FADEIN_UNTIL_TIME;
u32 g_TMV_TINYMENU_FADEOUT_UNTIL_TIME;
u32 g_TMV_TINYMENU_DO_PREV_UNTIL_TIME;
u32 g_TMV_TINYMENU_DO_NEXT_UNTIL_TIME;
u32 g_TMV_TINYMENU_TIME_START_SHOWING;
int g_TMV_TINYMENU_PREV_PRESSED;
int g_TMV_TINYMENU_NEXT_PRESSED;

static u32 (*s_pfnNow)();

void KOR_TMV_SetTimeSource(u32 (*pfnNow)())
{
    s_pfnNow = pfnNow;
}

u32 KOR_TMV_GetTime()
{
    if (s_pfnNow)
        return s_pfnNow();
    u32 now = 0;
    KOR_GetTime(&now);
    return now;
}

// ---------------------------------------------------------------------------------------------
// Demo clock; all of it modulo 2^32, so that the library clock's wrap does not show.

int KOR_TMV_Start_Absolute_Timer()
{
    g_TMV_ABSOLUTE_TIMER_START = KOR_TMV_GetTime();
    return 0;
}

u32 KOR_TMV_Retrieve_Absolute_Timer()
{
    const u32 now = KOR_TMV_GetTime();
    u32 t = now - g_TMV_ABSOLUTE_TIMER_START;
    if (g_TMV_ABSOLUTE_TIMER_START_PAUSE)
        t -= now - g_TMV_ABSOLUTE_TIMER_START_PAUSE;
    return t;
}

// A pause that is already running is restarted without changing the clock's value.
static void KOR_TMV_PauseClock(u32 now)
{
    if (g_TMV_ABSOLUTE_TIMER_START_PAUSE)
        g_TMV_ABSOLUTE_TIMER_START += now - g_TMV_ABSOLUTE_TIMER_START_PAUSE;
    g_TMV_ABSOLUTE_TIMER_START_PAUSE = now;
}

static void KOR_TMV_ResumeClock(u32 now)
{
    if (g_TMV_ABSOLUTE_TIMER_START_PAUSE) {
        g_TMV_ABSOLUTE_TIMER_START += now - g_TMV_ABSOLUTE_TIMER_START_PAUSE;
        g_TMV_ABSOLUTE_TIMER_START_PAUSE = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Menu actions

int KOR_TMV_TinyMenu_GetState()
{
    return g_TMV_TINYMENU_STATE;
}

// Presses are dropped, not queued, while the menu fades or changes items.
static bool KOR_TMV_TinyMenu_IsStill()
{
    return g_TMV_TINYMENU_FADEIN_UNTIL_TIME == 0 && g_TMV_TINYMENU_FADEOUT_UNTIL_TIME == 0 &&
           g_TMV_TINYMENU_DO_PREV_UNTIL_TIME == 0 && g_TMV_TINYMENU_DO_NEXT_UNTIL_TIME == 0;
}

// Opening and waking share the fade-in; only opening resets the item and pauses the clock.
static void KOR_TMV_TinyMenu_FadeIn(u32 now)
{
    g_TMV_TINYMENU_STATE = TMV_TINYMENU_STATE_OPEN;
    g_TMV_TINYMENU_TIME_START_SHOWING = now;
    g_TMV_TINYMENU_FADEIN_UNTIL_TIME = now + TMV_TINYMENU_FADE_MS;
    g_TMV_TINYMENU_FADEOUT_UNTIL_TIME = 0;
    g_TMV_TINYMENU_DO_PREV_UNTIL_TIME = 0;
    g_TMV_TINYMENU_DO_NEXT_UNTIL_TIME = 0;
}

int KOR_TMV_TinyMenu_Awake()
{
    KOR_TMV_TinyMenu_FadeIn(KOR_TMV_GetTime());
    return 0;
}

int KOR_TMV_TinyMenu_Activate()
{
    const u32 now = KOR_TMV_GetTime();
    g_TMV_TINYMENU_SELITEM = TMV_ITEM_PLAY;
    g_TMV_TINYMENU_SHOW = 1;
    KOR_TMV_PauseClock(now);
    KOR_TMV_TinyMenu_FadeIn(now);
    return 0;
}

int KOR_TMV_TinyMenu_Select()
{
    if (!KOR_TMV_TinyMenu_IsStill())
        return 0;
    const u32 now = KOR_TMV_GetTime();
    switch (g_TMV_TINYMENU_SELITEM) {
    case TMV_ITEM_PLAY:
        g_TMV_TINYMENU_STATE = TMV_TINYMENU_STATE_CLOSED;
        KOR_TMV_ResumeClock(now);
        g_TMV_TINYMENU_FADEOUT_UNTIL_TIME = now + TMV_TINYMENU_FADE_MS;
        g_TMV_TINYMENU_FADEIN_UNTIL_TIME = 0;
        break;
    case TMV_ITEM_CAMERA:
        // The clock stays paused: the viewer looks at the frozen frame.
        g_TMV_TINYMENU_STATE = TMV_TINYMENU_STATE_CAMERA;
        g_TMV_TINYMENU_FADEOUT_UNTIL_TIME = now + TMV_TINYMENU_FADE_MS;
        g_TMV_TINYMENU_FADEIN_UNTIL_TIME = 0;
        break;
    case TMV_ITEM_EXIT:
        // The menu stays drawn until the player has ended.
        g_TMV_TINYMENU_STATE = TMV_TINYMENU_STATE_EXIT;
        break;
    default:
        break;
    }
    return 0;
}

// The item itself changes when the transition's deadline passes (the menu's update).
int KOR_TMV_TinyMenu_Prev()
{
    if (!KOR_TMV_TinyMenu_IsStill())
        return 0;
    const u32 now = KOR_TMV_GetTime();
    g_TMV_TINYMENU_TIME_START_SHOWING = now;
    g_TMV_TINYMENU_DO_PREV_UNTIL_TIME = now + TMV_TINYMENU_TRANSITION_MS;
    return 0;
}

int KOR_TMV_TinyMenu_Next()
{
    if (!KOR_TMV_TinyMenu_IsStill())
        return 0;
    const u32 now = KOR_TMV_GetTime();
    g_TMV_TINYMENU_TIME_START_SHOWING = now;
    g_TMV_TINYMENU_DO_NEXT_UNTIL_TIME = now + TMV_TINYMENU_TRANSITION_MS;
    return 0;
}

int KOR_TMV_TinyMenu_SetPreviousState(int bPressed)
{
    g_TMV_TINYMENU_PREV_PRESSED = bPressed;
    return 0;
}

int KOR_TMV_TinyMenu_SetNextState(int bPressed)
{
    g_TMV_TINYMENU_NEXT_PRESSED = bPressed;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Per-frame handler

// Select in the open state; the music's pause is toggled back only when it really closed the
// menu on Play, so that the pause calls stay paired (a refused press or Camera keeps it paused).
static void KOR_TMV_TinyMenu_SelectAndResume()
{
    KOR_TMV_TinyMenu_Select();
    if (g_TMV_TINYMENU_STATE == TMV_TINYMENU_STATE_CLOSED)
        TinyMenu_TogglePause(0);
}

void KOR_TMV_HandleVolAndTinyMenu(u32 ulButtons, u32 ulPrevButtons)
{
    const u32 ulNew = ulButtons & ~ulPrevButtons;

    // Both volume keys mute; the single ones count only when no volume key was held before, so
    // letting go of one key of the pair changes nothing.
    const u32 v = ulButtons & (BTN_VOLUP | BTN_VOLDOWN), pv = ulPrevButtons & (BTN_VOLUP | BTN_VOLDOWN);
    if (v == (BTN_VOLUP | BTN_VOLDOWN) && pv != v)
        KOR_TMV_Vol_Mute();
    else if (v == BTN_VOLDOWN && pv == 0)
        KOR_TMV_Vol_DecVolume();
    else if (v == BTN_VOLUP && pv == 0)
        KOR_TMV_Vol_IncVolume();
    if (KOR_TMV_Vol_Update())
        TinyMenu_VolumeUpdate();

    KOR_TMV_TinyMenu_SetPreviousState((ulButtons & (BTN_RIGHT | BTN_SELECT)) != 0);
    KOR_TMV_TinyMenu_SetNextState((ulButtons & BTN_LEFT) != 0);

    if (g_TMV_TINYMENU_STATE == TMV_TINYMENU_STATE_CAMERA && ulButtons != 0 && ulPrevButtons == 0) {
        // Only a press after a frame with nothing held: the button that chose Camera may still be down.
        KOR_TMV_TinyMenu_Awake();
    } else if (ulNew & BTN_START) {
        if (g_TMV_TINYMENU_STATE == TMV_TINYMENU_STATE_CLOSED) {
            TinyMenu_TogglePause(1);
            KOR_TMV_TinyMenu_Activate();
        } else if (g_TMV_TINYMENU_STATE == TMV_TINYMENU_STATE_OPEN) {
            KOR_TMV_TinyMenu_SelectAndResume();
        }
    } else if (ulButtons & BTN_B) {
        // Held, not only new: holding B from the opening selects as soon as the fade-in is over.
        if (g_TMV_TINYMENU_STATE == TMV_TINYMENU_STATE_OPEN)
            KOR_TMV_TinyMenu_SelectAndResume();
    } else if (g_TMV_TINYMENU_STATE == TMV_TINYMENU_STATE_OPEN) {
        // LEFT moves on to the next item, RIGHT and SELECT back to the previous one; a LEFT
        // refused during a transition does not fall through to them.
        if (ulNew & BTN_LEFT)
            KOR_TMV_TinyMenu_Next();
        else if (ulNew & (BTN_RIGHT | BTN_SELECT))
            KOR_TMV_TinyMenu_Prev();
    }

    KOR_TMV_TinyMenu_Update();
}
