// kor_tinymenu_vol.h -- the overlay: the pausable demo clock, the volume control and the tiny
// menu (Play, Camera, Exit) drawn with the hardware cursor, and their button handling.
#pragma once
#include "kor_types.h"

// Menu states as the player sees them.
enum {
    TMV_TINYMENU_STATE_CLOSED = 0,  // parts painted, demo clock runs
    TMV_TINYMENU_STATE_OPEN = 1,    // nothing painted, clock and music paused
    TMV_TINYMENU_STATE_EXIT = 2,    // the player leaves its frame loop
    TMV_TINYMENU_STATE_CAMERA = 3,  // menu faded out over the paused frame
};

// Menu items.
enum {
    TMV_ITEM_PLAY = 0,
    TMV_ITEM_CAMERA = 1,
    TMV_ITEM_EXIT = 2,
};

// Demo clock: milliseconds of the library's clock since the start, paused time excluded.
extern u32 g_TMV_ABSOLUTE_TIMER_START;
extern u32 g_TMV_ABSOLUTE_TIMER_START_PAUSE;
int KOR_TMV_Start_Absolute_Timer();
u32 KOR_TMV_Retrieve_Absolute_Timer();

// Per-frame handling of the volume keys and the menu buttons; calls back into the player
// (TinyMenu_VolumeUpdate, TinyMenu_TogglePause) and draws the menu.
void KOR_TMV_HandleVolAndTinyMenu(u32 ulButtons, u32 ulPrevButtons);

// Menu.
extern int g_TMV_TINYMENU_STATE;
extern int g_TMV_TINYMENU_SELITEM;
extern int g_TMV_TINYMENU_SHOW;
void KOR_TMV_TinyMenu_Initialize(int bLCD, int bPAL);
void KOR_TMV_TinyMenu_Update();
int KOR_TMV_TinyMenu_GetState();
int KOR_TMV_TinyMenu_Awake();
int KOR_TMV_TinyMenu_Activate();
int KOR_TMV_TinyMenu_Select();
int KOR_TMV_TinyMenu_Prev();
int KOR_TMV_TinyMenu_Next();
int KOR_TMV_TinyMenu_SetPreviousState(int bPressed);
int KOR_TMV_TinyMenu_SetNextState(int bPressed);

// Volume control: 21 levels, starting at level 8 (volume 51 of 128).
extern int g_TMV_VOLUME_INDEX;
extern int g_TMV_MUTE_ENABLE;
extern int g_TMV_IS_VOLUME_CHANGE;
int KOR_TMV_Vol_Initialize(int bLCD, int bPAL);
int KOR_TMV_Vol_Update();
int KOR_TMV_Vol_GetVolume();
int KOR_TMV_Vol_Mute();
int KOR_TMV_Vol_DecVolume();
int KOR_TMV_Vol_IncVolume();
