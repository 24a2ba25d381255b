// kor_lowLevelGP2X_display.h -- what the console back end's display half and its TV encoder half
// share: the output class of a display mode and the encoder programming that a mode change makes.
#pragma once
#include "kor_display.h"

// Output classes of the display modes.
enum : u32 {
    KOR_CLASS_LCD = 0,
    KOR_CLASS_TV480 = 1,
    KOR_CLASS_TV576 = 2,
};

static inline u32 KOR_LowLevelAPI_ModeClass(u32 ulMode)
{
    if (ulMode < KOR_DISPLAY_MODE_FIRST_TV480)
        return KOR_CLASS_LCD;
    return ulMode < KOR_DISPLAY_MODE_FIRST_TV576 ? KOR_CLASS_TV480 : KOR_CLASS_TV576;
}

// The encoder's part of a change of output class, from the class of one mode to that of another:
// its control lines on GPIO port B and, towards TV output, its TV table.
void KOR_LowLevelAPI_TvChangeClass(u32 ulFromMode, u32 ulToMode);
// The encoder's output settings that every TV mode gets.
void KOR_LowLevelAPI_TvOutputSettings();

// The longest any poll of the encoder's status waits, in ms: a few fields' time, so that a
// missing or silent encoder cannot hold the program.
enum : u32 { KOR_TV_POLL_LIMIT_MS = 100 };
