// kor_tinymenu_vol.cpp -- the overlay: demo clock, volume control and the tiny menu.
// For now the clock pauses and resumes, the volume keys step the level and the menu only keeps
// its state; the cursor drawing comes with the menu's pictures.
#include "kor_tinymenu_vol.h"
#include "kor_lowLevel.h"

void TinyMenu_VolumeUpdate();
void TinyMenu_TogglePause(int bPause);

u32 g_TMV_ABSOLUTE_TIMER_START;
u32 g_TMV_ABSOLUTE_TIMER_START_PAUSE;
int g_TMV_TINYMENU_STATE;
int g_TMV_TINYMENU_SELITEM;
int g_TMV_TINYMENU_SHOW;
int g_TMV_VOLUME_INDEX = 8;
int g_TMV_MUTE_ENABLE;
int g_TMV_IS_VOLUME_CHANGE;

static u32 KOR_TMV_Now()
{
    u32 now = 0;
    KOR_GetTime(&now);
    return now;
}

int KOR_TMV_Start_Absolute_Timer()
{
    g_TMV_ABSOLUTE_TIMER_START = KOR_TMV_Now();
    return 0;
}

u32 KOR_TMV_Retrieve_Absolute_Timer()
{
    u32 now = KOR_TMV_Now();
    u32 t = now - g_TMV_ABSOLUTE_TIMER_START;
    if (g_TMV_ABSOLUTE_TIMER_START_PAUSE)
        t -= now - g_TMV_ABSOLUTE_TIMER_START_PAUSE;
    return t;
}

void KOR_TMV_HandleVolAndTinyMenu(u32 ulButtons, u32 ulPrevButtons)
{
    u32 v = ulButtons & (BTN_VOLUP | BTN_VOLDOWN), pv = ulPrevButtons & (BTN_VOLUP | BTN_VOLDOWN);
    if (v == (BTN_VOLUP | BTN_VOLDOWN) && pv != v)
        KOR_TMV_Vol_Mute();
    else if (v == BTN_VOLDOWN && pv == 0)
        KOR_TMV_Vol_DecVolume();
    else if (v == BTN_VOLUP && pv == 0)
        KOR_TMV_Vol_IncVolume();
    if (KOR_TMV_Vol_Update())
        TinyMenu_VolumeUpdate();
    KOR_TMV_TinyMenu_Update();
}

void KOR_TMV_TinyMenu_Initialize(int, int)
{
    g_TMV_TINYMENU_STATE = TMV_TINYMENU_STATE_CLOSED;
    g_TMV_TINYMENU_SELITEM = TMV_ITEM_PLAY;
    g_TMV_TINYMENU_SHOW = 0;
}

void KOR_TMV_TinyMenu_Update()
{
}

int KOR_TMV_TinyMenu_GetState()
{
    return g_TMV_TINYMENU_STATE;
}

int KOR_TMV_TinyMenu_Awake()
{
    g_TMV_TINYMENU_STATE = TMV_TINYMENU_STATE_OPEN;
    return 0;
}

int KOR_TMV_TinyMenu_Activate()
{
    g_TMV_TINYMENU_SELITEM = TMV_ITEM_PLAY;
    g_TMV_TINYMENU_STATE = TMV_TINYMENU_STATE_OPEN;
    g_TMV_TINYMENU_SHOW = 1;
    u32 now = KOR_TMV_Now();
    if (g_TMV_ABSOLUTE_TIMER_START_PAUSE)
        g_TMV_ABSOLUTE_TIMER_START += now - g_TMV_ABSOLUTE_TIMER_START_PAUSE;
    g_TMV_ABSOLUTE_TIMER_START_PAUSE = now;
    return 0;
}

int KOR_TMV_TinyMenu_Select()
{
    if (g_TMV_TINYMENU_SELITEM == TMV_ITEM_PLAY) {
        g_TMV_TINYMENU_STATE = TMV_TINYMENU_STATE_CLOSED;
        g_TMV_TINYMENU_SHOW = 0;
        if (g_TMV_ABSOLUTE_TIMER_START_PAUSE) {
            g_TMV_ABSOLUTE_TIMER_START += KOR_TMV_Now() - g_TMV_ABSOLUTE_TIMER_START_PAUSE;
            g_TMV_ABSOLUTE_TIMER_START_PAUSE = 0;
        }
    } else if (g_TMV_TINYMENU_SELITEM == TMV_ITEM_CAMERA) {
        g_TMV_TINYMENU_STATE = TMV_TINYMENU_STATE_CAMERA;
    } else if (g_TMV_TINYMENU_SELITEM == TMV_ITEM_EXIT) {
        g_TMV_TINYMENU_STATE = TMV_TINYMENU_STATE_EXIT;
    }
    return 0;
}

int KOR_TMV_TinyMenu_Prev()
{
    g_TMV_TINYMENU_SELITEM = g_TMV_TINYMENU_SELITEM == 0 ? 2 : g_TMV_TINYMENU_SELITEM - 1;
    return 0;
}

int KOR_TMV_TinyMenu_Next()
{
    g_TMV_TINYMENU_SELITEM = g_TMV_TINYMENU_SELITEM == 2 ? 0 : g_TMV_TINYMENU_SELITEM + 1;
    return 0;
}

int KOR_TMV_TinyMenu_SetPreviousState(int)
{
    return 0;
}

int KOR_TMV_TinyMenu_SetNextState(int)
{
    return 0;
}

int KOR_TMV_Vol_Initialize(int, int)
{
    g_TMV_VOLUME_INDEX = 8;
    g_TMV_MUTE_ENABLE = 0;
    g_TMV_IS_VOLUME_CHANGE = 1;
    return 0;
}

int KOR_TMV_Vol_Update()
{
    return g_TMV_IS_VOLUME_CHANGE;
}

int KOR_TMV_Vol_GetVolume()
{
    g_TMV_IS_VOLUME_CHANGE = 0;
    return g_TMV_MUTE_ENABLE ? 0 : g_TMV_VOLUME_INDEX * 128 / 20;
}

int KOR_TMV_Vol_Mute()
{
    if (!g_TMV_MUTE_ENABLE) {
        g_TMV_MUTE_ENABLE = 1;
        g_TMV_IS_VOLUME_CHANGE = 1;
    }
    return 0;
}

int KOR_TMV_Vol_DecVolume()
{
    if (g_TMV_MUTE_ENABLE)
        g_TMV_MUTE_ENABLE = 0;
    else if (g_TMV_VOLUME_INDEX > 0)
        g_TMV_VOLUME_INDEX--;
    else
        return 0;
    g_TMV_IS_VOLUME_CHANGE = 1;
    return 0;
}

int KOR_TMV_Vol_IncVolume()
{
    if (g_TMV_MUTE_ENABLE)
        g_TMV_MUTE_ENABLE = 0;
    else if (g_TMV_VOLUME_INDEX < 20)
        g_TMV_VOLUME_INDEX++;
    else
        return 0;
    g_TMV_IS_VOLUME_CHANGE = 1;
    return 0;
}
