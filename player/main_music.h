// main_music.h -- the embedded music module and the reader that feeds it from memory to the
// module library. The set-up, start, updates and shutdown are steps of the player's entry.
#pragma once
#include <mikmod.h>
#include "kor_types.h"

extern const u8 g_MUSIC_MAIN[205065];    // the Impulse Tracker module
extern const int g_nMUSIC_MAIN_SIZE;     // its length, for checks

extern const u8* g_pMainMusic;           // the module being read
extern int g_nMainMusicLength;           // its length in bytes
extern int g_nMainMusicPtr;              // the reader's position, 0..length
extern MREADER g_MainMusic;              // the one reader of the module

// The reader's operations; each answers a fixed value for any record but g_MainMusic. Seek
// clamps its target to 0..length; Get stays on the last byte and never reads past the module.
int MIKMOD_MEM_SEEK(MREADER* reader, long offset, int whence);
long MIKMOD_MEM_TELL(MREADER* reader);
BOOL MIKMOD_MEM_READ(MREADER* reader, void* dest, size_t count);
int MIKMOD_MEM_GET(MREADER* reader);
BOOL MIKMOD_MEM_EOF(MREADER* reader);
void PrepareMainMusicMREADER();

// The output driver of this host; selected once, registered as the only driver.
MDRIVER* KOR_MusicHostDriver();

// Callbacks of the overlay into the player.
void TinyMenu_VolumeUpdate();
void TinyMenu_TogglePause(int bPause);

// The module handle of the running program: null until loaded.
extern MODULE* g_pMusicModule;

// "/MUSIC": writes the module to "Ripple Cloud.it" and ends the process (0, or -1 on failure).
void KOR_ExtractMainMusic();
