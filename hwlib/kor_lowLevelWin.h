// kor_lowLevelWin.h -- internals of the desktop back end shared between its files and its tests.
#pragma once
#include "kor_types.h"
#include <cstddef>

// Window size of a display mode's class: 660x380 for the LCD, 720x480 or 720x576 for TV.
int KOR_LowLevelAPI_WindowWidth(u32 ulMode);
int KOR_LowLevelAPI_WindowHeight(u32 ulMode);

// Frame pacing: how long KOR_WaitVSync sleeps when entered at ulNow, after a previous call
// entered at ulLastFrame, with nFrame calls made so far.
u32 KOR_LowLevelAPI_VSyncSleep(u32 ulNow, u32 ulLastFrame, int nFrame);

// The TV field that would be on screen at clock ulTime in display mode ulMode.
int KOR_LowLevelAPI_TVFieldAt(u32 ulMode, u32 ulTime, u32* pulField);

// Replaces the host's millisecond clock and sleep under the library's clock, frame timer and
// pacing (null: back to SDL's).
void KOR_LowLevelAPI_SetHostClock(u32 (*pfnTicks)(), void (*pfnDelay)(u32));

// Replaces the allocator of the video and shared memory (null: back to malloc).
void KOR_LowLevelAPI_SetAllocator(void* (*pfnAlloc)(size_t));

// Replaces the host's window request (null: back to SDL_SetVideoMode).
struct SDL_Surface;
void KOR_LowLevelAPI_SetWindowOpener(SDL_Surface* (*pfnSetVideoMode)(int, int, int, u32));
