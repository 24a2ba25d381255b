// main.h -- the demo player: the part table and one pass of the frame loop, which the entry
// function SDL_main runs between its start-up and its shutdown.
#pragma once
#include "kor_types.h"

// One entry of the part table: active over [ulStartTime, ulEndTime) of demo time.
typedef struct {
    u32 ulStartTime;
    u32 ulEndTime;
    int (*pfnReset)();
    int (*pfnPaint)(u32 tInPart, u32 partDuration, int displayMode);
} DP_PART;

enum : u32 {
    KOR_DEMO_LENGTH_MS = 196600,  // the whole presentation
    KOR_PART_COUNT = 2,
};

// The presentation's timeline: the opening logo part, then the main effects part.
void KOR_Player_FillPartTable(DP_PART* pParts);

// Feeds the module library while a module plays.
void KOR_Player_UpdateMusic();

// One pass of the frame loop: reads the demo clock and the buttons, lets the overlay react,
// paints the active parts while the menu is closed, paces the frame and composes the window.
// Returns 0 when the loop must end (quit button, the menu's Exit, or the end of the timeline).
int KOR_Player_FramePass(const DP_PART* pParts, int nParts, int nDisplayMode, u32* pulPrevButtons);

// The window icon as a 32x32 surface with straight alpha, or null when none can be had.
struct SDL_Surface;
SDL_Surface* KOR_Player_CreateIcon();

extern "C" int SDL_main(int argc, char* argv[]);
