// test_music_util.h -- helpers of the music tests: the library set up as the player sets it up,
// the module rendered with libmikmod's WAV writer, and measures of what came out.
#pragma once
#include <mikmod.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "main_music.h"
#include "program_util.h"

// The names the music tests know the shared helpers by.
static inline std::string MusicTestTempDir()
{
    return KOR_ProgTempDir("kor_music_");
}

static inline void MusicTestRemoveTree(const std::string& dir)
{
    KOR_ProgRemoveTree(dir);
}

static inline std::string MusicTestReadFile(const std::string& path)
{
    return KOR_ProgReadFile(path);
}

static inline int MusicTestRun(const std::string& cmd, std::string* pOut)
{
    return KOR_ProgShell(cmd, pOut);
}

// Drivers and loader are registered once per process; the library keeps them until it exits.
static inline void MusicTestRegister()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    MikMod_RegisterDriver(&drv_nos);
    MikMod_RegisterDriver(&drv_wav);
    MikMod_RegisterLoader(&load_it);
    s_bDone = true;
}

// The library set up as the player sets it up, with the named driver in place of the host's:
// the reader on the embedded module, 16-bit stereo software mixing at 44,100 Hz. Returns what
// MikMod_Init returns.
static inline int MusicTestInit(const char* strDriverAlias)
{
    g_pMainMusic = g_MUSIC_MAIN;
    g_nMainMusicLength = 205065;
    PrepareMainMusicMREADER();
    MusicTestRegister();
    md_device = MikMod_DriverFromAlias((CHAR*)strDriverAlias);
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_MUSIC;
    md_mixfreq = 44100;
    MikMod_InitThreads();
    return MikMod_Init("");
}

// 16-bit stereo sound, interleaved.
typedef struct {
    std::vector<short> samples;
    int nRate;
    std::string strError;
} MUSIC_PCM;

// Interleaved 16-bit stereo from a RIFF file's data chunk.
static inline MUSIC_PCM MusicTestParseWav(const std::string& wav)
{
    MUSIC_PCM pcm = {{}, 0, ""};
    if (wav.size() < 44 || wav.compare(0, 4, "RIFF") != 0) {
        pcm.strError = "not a WAV file";
        return pcm;
    }
    int nRate = 0;
    for (size_t at = 12; at + 8 <= wav.size();) {
        u32 len;
        memcpy(&len, wav.data() + at + 4, 4);
        if (wav.compare(at, 4, "fmt ") == 0)
            memcpy(&nRate, wav.data() + at + 12, 4);
        if (wav.compare(at, 4, "data") == 0) {
            size_t n = std::min((size_t)len, wav.size() - at - 8) / 2;
            pcm.samples.resize(n);
            memcpy(pcm.samples.data(), wav.data() + at + 8, n * 2);
            pcm.nRate = nRate;
            return pcm;
        }
        at += 8 + len;
    }
    pcm.strError = "no data chunk";
    return pcm;
}

// The whole song at full volume through the library's WAV writer, which writes "music.wav" into
// the current directory: so it runs in a scratch one.
static inline MUSIC_PCM MusicTestRenderWithLibrary()
{
    MUSIC_PCM pcm = {{}, 0, ""};
    std::string dir = MusicTestTempDir();
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || chdir(dir.c_str()) != 0) {
        pcm.strError = "no scratch directory";
        return pcm;
    }
    if (MusicTestInit("wav") == 0) {
        MODULE* m = Player_LoadGeneric(&g_MainMusic, 16, 0);
        if (m) {
            Player_Start(m);
            Player_SetVolume(128);
            // The song ends by itself; the bound only keeps a broken module from running forever.
            for (long i = 0; i < 2000000 && Player_Active(); i++)
                MikMod_Update();
            Player_Stop();
            Player_Free(m);
        } else {
            pcm.strError = "the module did not load";
        }
        MikMod_Exit();
    } else {
        pcm.strError = MikMod_strerror(MikMod_errno);
    }
    md_device = 0;
    std::string wav = MusicTestReadFile(dir + "/music.wav");
    if (chdir(cwd) != 0)
        pcm.strError = "lost the working directory";
    MusicTestRemoveTree(dir);
    if (!pcm.strError.empty())
        return pcm;
    return MusicTestParseWav(wav);
}

// Peak of both channels over the frames [from, to).
static inline int MusicTestPeak(const MUSIC_PCM& pcm, size_t from, size_t to)
{
    int nPeak = 0;
    for (size_t i = 2 * from; i < 2 * to && i < pcm.samples.size(); i++)
        nPeak = std::max(nPeak, std::abs((int)pcm.samples[i]));
    return nPeak;
}

// RMS level, dB of full scale, of both channels between two times in seconds.
static inline double MusicTestRmsDb(const MUSIC_PCM& pcm, double dFrom, double dTo)
{
    size_t a = (size_t)(dFrom * pcm.nRate) * 2, b = (size_t)(dTo * pcm.nRate) * 2;
    double sum = 0;
    size_t n = 0;
    for (size_t i = a; i < b && i < pcm.samples.size(); i++, n++)
        sum += (double)pcm.samples[i] * pcm.samples[i];
    if (!n || sum == 0)
        return -200.0;
    return 10 * std::log10(sum / n / (32768.0 * 32768.0));
}
