// main_music.cpp -- the music of the player: the reader that hands the embedded module to the
// module library straight from memory, the overlay's two hooks into the music, the host's output
// driver and the "/MUSIC" extraction.
#include "main_music.h"
#include "kor_tinymenu_vol.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

const u8* g_pMainMusic;
int g_nMainMusicLength;
int g_nMainMusicPtr;
MREADER g_MainMusic;
MODULE* g_pMusicModule;

static_assert(sizeof(g_MUSIC_MAIN) == 205065, "the module's size is fixed");

static const char* const KOR_MUSIC_FILE_NAME = "Ripple Cloud.it";

// The reader has no state besides the globals above, so any other record is not ours to serve.
static bool KOR_Music_IsOurs(const MREADER* reader)
{
    return reader == &g_MainMusic;
}

int MIKMOD_MEM_SEEK(MREADER* reader, long offset, int whence)
{
    if (!KOR_Music_IsOurs(reader))
        return 1;
    long lBase;
    switch (whence) {
    case SEEK_SET:
        lBase = 0;
        break;
    case SEEK_CUR:
        lBase = g_nMainMusicPtr;
        break;
    case SEEK_END:
        lBase = g_nMainMusicLength;
        break;
    default:
        return 1;
    }
    // Compared before adding, so that a far offset clamps instead of overflowing.
    long lPos;
    if (offset > (long)g_nMainMusicLength - lBase)
        lPos = g_nMainMusicLength;
    else if (offset < -lBase)
        lPos = 0;
    else
        lPos = lBase + offset;
    g_nMainMusicPtr = (int)lPos;
    return 0;
}

long MIKMOD_MEM_TELL(MREADER* reader)
{
    if (!KOR_Music_IsOurs(reader))
        return 0;
    return g_nMainMusicPtr;
}

BOOL MIKMOD_MEM_READ(MREADER* reader, void* dest, size_t count)
{
    if (!KOR_Music_IsOurs(reader))
        return 0;
    size_t nLeft = (size_t)(g_nMainMusicLength - g_nMainMusicPtr);
    size_t n = count < nLeft ? count : nLeft;
    if (n)
        memcpy(dest, g_pMainMusic + g_nMainMusicPtr, n);
    g_nMainMusicPtr += (int)n;
    return (BOOL)n;
}

int MIKMOD_MEM_GET(MREADER* reader)
{
    if (!KOR_Music_IsOurs(reader) || g_nMainMusicLength <= 0)
        return 0;
    // At the end (after a Read or a Seek there) the last byte answers again and the position
    // stays, so Eof keeps telling the truth and nothing past the module is touched.
    if (g_nMainMusicPtr >= g_nMainMusicLength)
        return g_pMainMusic[g_nMainMusicLength - 1];
    int nByte = g_pMainMusic[g_nMainMusicPtr];
    if (g_nMainMusicPtr < g_nMainMusicLength - 1)
        g_nMainMusicPtr++;
    return nByte;
}

BOOL MIKMOD_MEM_EOF(MREADER* reader)
{
    if (!KOR_Music_IsOurs(reader))
        return 1;
    return g_nMainMusicPtr >= g_nMainMusicLength;
}

void PrepareMainMusicMREADER()
{
    g_nMainMusicPtr = 0;
    g_MainMusic.Seek = MIKMOD_MEM_SEEK;
    g_MainMusic.Tell = MIKMOD_MEM_TELL;
    g_MainMusic.Read = MIKMOD_MEM_READ;
    g_MainMusic.Get = MIKMOD_MEM_GET;
    g_MainMusic.Eof = MIKMOD_MEM_EOF;
}

// The desktop plays through the library's SDL driver: it opens SDL's audio, so the music goes
// wherever SDL sends sound (SDL_AUDIODRIVER picks the device, "disk" captures it to a file), and
// a missing sound card makes its initialisation fail instead of ending the process.
MDRIVER* KOR_MusicHostDriver()
{
#ifdef KOR_GP2X
    return &drv_oss;
#else
    return &drv_sdl;
#endif
}

void TinyMenu_VolumeUpdate()
{
    Player_SetVolume((SWORD)KOR_TMV_Vol_GetVolume());
}

// The overlay calls with 1 on opening and 0 on Play; the calls alternate, so a toggle suffices.
void TinyMenu_TogglePause(int bPause)
{
    (void)bPause;
    Player_TogglePause();
}

void KOR_ExtractMainMusic()
{
    FILE* pFile = fopen(KOR_MUSIC_FILE_NAME, "wb");
    if (!pFile) {
        puts("Error: could not write on disk.");
        exit(-1);
    }
    size_t nWant = (size_t)g_nMainMusicLength;
    bool bOk = fwrite(g_pMainMusic, 1, nWant, pFile) == nWant;
    bOk = (fclose(pFile) == 0) && bOk;
    // A full disk shows as a short write or a failing close: a truncated module is worse than
    // none, so it goes.
    if (!bOk) {
        remove(KOR_MUSIC_FILE_NAME);
        puts("Error: could not write on disk.");
        exit(-1);
    }
#ifdef KOR_GP2X
    puts("Music saved -- Enjoy!!!");
#else
    puts("Music ripped -- Enjoy!!!");
#endif
    exit(0);
}
