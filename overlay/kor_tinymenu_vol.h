// kor_tinymenu_vol.h -- the overlay: the pausable demo clock, the volume control and the tiny
// menu (Play, Camera, Exit) drawn with the hardware cursor, and their button handling. Main
// thread only, once a frame from the player's loop.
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

// Where the cursor images live: the menu's at the bottom of the overlay's area, then the muted
// panel and the 21 level panels, 2048 bytes each; the last ends with video memory.
enum : u32 {
    TMV_TINYMENU_CURSOR_OFFSET = 0x7F4800,
    TMV_VOLUME_MUTED_CURSOR_OFFSET = 0x7F5000,
    TMV_VOLUME_LEVEL_CURSOR_OFFSET = 0x7F5800,
    TMV_CURSOR_SLOT_SIZE = 0x800,
};

// Row pitches of the cursor images, in bits: 32-pixel rows on the LCD; on TV 64-pixel rows in
// two fields, the odd image rows' field starting this many bytes in.
enum : u32 {
    TMV_SMALL_PITCH = 64,
    TMV_BIG_PITCH = 128,
    TMV_BIG_FIELD = 1024,
};

// Volume levels 0..20.
enum { TMV_VOLUME_LEVELS = 21 };

// Times, ms.
enum : u32 {
    TMV_TINYMENU_FADE_MS = 320,
    TMV_TINYMENU_TRANSITION_MS = 290,
    TMV_VOLCTRL_SHOW_MS = 2000,
    TMV_VOLCTRL_TILD_MS = 200,
    TMV_VOLCTRL_FADE_MS = 240,
};

// Demo clock: milliseconds of the library's clock since the start, paused time excluded.
extern u32 g_TMV_ABSOLUTE_TIMER_START;
extern u32 g_TMV_ABSOLUTE_TIMER_START_PAUSE;
int KOR_TMV_Start_Absolute_Timer();
u32 KOR_TMV_Retrieve_Absolute_Timer();

// The overlay's clock, the library's KOR_GetTime unless a source is set (tests hold the time in
// their hand with it); null puts the library's clock back.
void KOR_TMV_SetTimeSource(u32 (*pfnNow)());
u32 KOR_TMV_GetTime();

// Per-frame handling of the volume keys and the menu buttons; calls back into the player
// (TinyMenu_VolumeUpdate, TinyMenu_TogglePause) and lets the menu draw itself.
void KOR_TMV_HandleVolAndTinyMenu(u32 ulButtons, u32 ulPrevButtons);

// Menu state and its deadlines (absolute ms, 0 none).
extern int g_TMV_TINYMENU_STATE;
extern int g_TMV_TINYMENU_SELITEM;
extern int g_TMV_TINYMENU_SHOW;
extern u32 g_TMV_TINYMENU_FADEIN_UNTIL_TIME;
extern u32 g_TMV_TINYMENU_FADEOUT_UNTIL_TIME;
extern u32 g_TMV_TINYMENU_DO_PREV_UNTIL_TIME;
extern u32 g_TMV_TINYMENU_DO_NEXT_UNTIL_TIME;
extern u32 g_TMV_TINYMENU_TIME_START_SHOWING;
extern int g_TMV_TINYMENU_PREV_PRESSED;
extern int g_TMV_TINYMENU_NEXT_PRESSED;

// Menu rendering: layout, rest position and the image under composition.
extern int g_TMV_Tinymenu_LCD;
extern u16 g_TMV_TINYMENU_POSX;
extern u16 g_TMV_TINYMENU_POSY;
extern u8 g_TMV_TINYMENU_BUFFER[2048];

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

// Volume control: 21 levels, starting at level 8 (volume 51 of 128), plus mute.
extern int g_TMV_VOLUME_TABLE[TMV_VOLUME_LEVELS];
extern int g_TMV_VOLUME_INDEX;
extern int g_TMV_MUTE_ENABLE;
extern int g_TMV_IS_VOLUME_CHANGE;
extern int g_TMV_IS_VOLUME_SHOW;
extern u32 g_TMV_VOLCTRL_SHOW_UNTIL_TIME;
extern u32 g_TMV_VOLCTRL_TILD_TIME;
extern u16 g_TMV_VOLCTRL_POSX;
extern u16 g_TMV_VOLCTRL_POSY;
extern int g_TMV_Volume_LCD;

int KOR_TMV_Vol_Initialize(int bLCD, int bPAL);
int KOR_TMV_Vol_Update();
int KOR_TMV_Vol_GetVolume();
int KOR_TMV_Vol_Mute();
int KOR_TMV_Vol_DecVolume();
int KOR_TMV_Vol_IncVolume();
