// main_gpe.h -- the steps of the player that only the console has: the optional "config.txt" that
// sets the processor clock, the display mode taken from the output the console is set to, the
// warning screen shown under a firmware other than the stock one, TV interlacing switched off for
// the run, and putting all of it back when the program ends by any path.
#pragma once
#include "kor_types.h"
#include <mikmod.h>

enum : u32 {
    KOR_GPE_SPEED_MIN = 175,              // MHz the clock is held to when "config.txt" sets it
    KOR_GPE_SPEED_MAX = 266,
    KOR_GPE_STOCK_RGB_ADDRESS = 0x1000,   // what the stock firmware leaves in register 0x2912
    KOR_GPE_REG_RGB_EVEN_LOW = 0x2912,
    // A configuration holds a few short lines; anything larger is not one, and is not read.
    KOR_GPE_CONFIG_MAX_BYTES = 64 * 1024,
};

// What the console's start-up found and changed, kept for the shutdown.
typedef struct {
    u32 ulSpeed;         // MHz asked for by "config.txt" after clamping, 0: none
    u32 ulSavedClock;    // the clock before the speed was set (read only with a speed)
    int bClockChanged;   // the speed was set and the saved clock must go back
    u16 usRegister;      // register 0x2912 as found after the library's start
    u32 ulSavedMode;     // display mode and depth as found
    u32 ulSavedDepth;
    int bTV;             // the console drives a TV (saved mode above 4)
    int bPAL;            // a 576-line TV (saved mode above 18)
    int nPartsMode;      // DISPLAY_MODE_LCD, _TV_NTSC or _TV_PAL
    int bInterlaceOff;   // TV interlacing was switched off and must go back on
} KOR_GPE_STATE;
extern KOR_GPE_STATE g_KOR_GPE;

// The speed a configuration text asks for, before clamping: every digit after the last "SPEED"
// keyword up to its line's end (wrapping modulo 2^32 like the console's 32-bit arithmetic);
// 0 when there is none.
u32 KOR_GPE_ScanConfig(const u8* pucText, long nSize);
// Brings a nonzero speed into 175..266; 0 stays 0.
u32 KOR_GPE_ClampSpeed(u32 ulSpeed);
// Reads the file and scans it; a missing, unreadable or oversized file gives 0.
u32 KOR_GPE_ReadConfigFile(const char* strPath);
// The display mode handed to the parts for the display mode found at start.
int KOR_GPE_PartsDisplayMode(u32 ulSavedMode);

// The start-up warning on the debug console. Returns 1 when B was pressed afresh (go on), 0 when
// the quit combination was held (leave the program).
int KOR_GPE_WarningScreen();

// Start-up, in the order of the player's entry.
void KOR_GPE_ReadConfig();   // "config.txt" in the current directory into g_KOR_GPE
// After the library's start: reads register 0x2912, saves the display mode, sets the parts' one
// at 16 bits, shows the warning screen when the firmware is not the stock one and switches TV
// interlacing off. Returns the parts' display mode, or -1 when the warning screen was left with
// the quit combination: the display is then restored and the library freed, and the caller only
// closes SDL and returns.
int KOR_GPE_StartDisplay(u32* pulSavedMode, u32* pulSavedDepth);
void KOR_GPE_SetClock();       // only with a speed from "config.txt"
void KOR_GPE_RestoreClock();   // only when KOR_GPE_SetClock changed it
void KOR_GPE_RestoreTvInterlace();   // on TV output: interlacing back on, once
// "/MUSIC" ends the process from inside the extraction: the console is handed back as the
// normal shutdown does (interlacing, clock, display mode, the menu program) when it exits.
void KOR_GPE_RestoreOnExit();

// The module library's output driver of the console.
MDRIVER* KOR_GPE_MusicDriver();

#ifdef KOR_GP2X_SIM
// The simulated console's sound device: present by default (the library's no-sound driver plays
// into nothing); absent, the music's initialisation fails as on a unit without one.
void KOR_GPE_SimSetSoundDevice(int bPresent);
#endif
