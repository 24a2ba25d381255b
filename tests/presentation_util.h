// presentation_util.h -- the whole presentation played offline: the real program's entry runs on
// a clock that moves only in the frame pacing's wait, one 60 Hz frame at a time, and each frame
// waits there for the second processor to finish what was queued, so that every run draws the same
// pictures whatever the machine's speed. Chosen frames are written out through the frame dump,
// with the 160x120 picture that reached the screen in them. Shared by the presentation's test and
// its benchmark; header only, for one translation unit per program (it defines SDL_Delay).
#pragma once
#include "kor_lowLevel.h"
#include "kor_lowLevelWin.h"
#include "kor_tinymenu_vol.h"
#include "main.h"
#include "main940t.h"
#include <SDL.h>
#include <dlfcn.h>
#include <sched.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// One frame written out by the dump.
typedef struct {
    u32 ulWanted;        // the time asked for
    u32 ulPassTime;      // demo time of the frame pass that composed it
    u32 ulShownTime;     // demo time at which its picture was drawn
    bool bMainPart;      // the picture came through the second processor
    u32 ulCmd;           // the command that converted it (main effects part)
    std::string strPath; // the dump file
    std::vector<u32> picture;  // the 160x120 source picture (main effects part)
} PRES_SHOT;

// What a whole run leaves behind.
typedef struct {
    int nExit;                        // what SDL_main returned
    int nPasses;                      // frame passes, the one that ends the loop included
    u32 ulLastPassTime;               // demo time of the last pass
    int nMainPasses;                  // passes that painted the main effects part
    int nMainPassesWithoutCmd;        // of those, the ones that queued no command (skipped)
    int nPassesWithMenu;              // passes in which the menu was not closed
    std::vector<PRES_SHOT> shots;
    std::vector<u8> sharedCopy;       // the shared block as the TV map left it
} PRES_RUN;

static constexpr u32 PRES_DEMO_LENGTH = 196600;
static constexpr u32 PRES_MAIN_START = 10100;
static constexpr u32 PRES_LOGO_DRAWS_UNTIL = 10000;

// ---------------------------------------------------------------------------------------------
// Virtual time. The pacing's sleep (the library's host-clock seam) is where a frame ends; every
// other sleep of the main thread passes no time, and the emulation thread's sleeps shrink to a
// yield, so the second processor answers at once. Sleeps of any other thread (the sound output)
// stay real.

static std::atomic<bool> s_bPresVirtual;
static std::atomic<u32> s_ulPresNow{1000};
static thread_local bool s_bPresMainThread;
static thread_local bool s_bPresEmulationThread;

extern "C" void SDL_Delay(Uint32 ms)
{
    typedef void (*PFN)(Uint32);
    static PFN s_pfnReal = (PFN)dlsym(RTLD_NEXT, "SDL_Delay");
    if (s_bPresVirtual.load(std::memory_order_relaxed)) {
        if (s_bPresMainThread)
            return;
        if (s_bPresEmulationThread) {
            sched_yield();
            return;
        }
    }
    s_pfnReal(ms);
}

static int (*s_pfnPresThreadBody)(void*);
static int KOR_PresThreadEntry(void* pData)
{
    s_bPresEmulationThread = true;
    return s_pfnPresThreadBody(pData);
}
static SDL_Thread* KOR_PresCreateThread(int (*pfnBody)(void*), void* pData)
{
    s_pfnPresThreadBody = pfnBody;
    return SDL_CreateThread(KOR_PresThreadEntry, pData);
}

// Every reading of the clock on the main thread first lets the second processor finish what is
// queued: the frame pass's first reading so waits for the picture converted while the previous
// pass composed the screen, and no paint ever finds the second processor busy.
static u32 KOR_PresTicks()
{
    // Without a running second processor nothing would ever finish: the frames are then
    // skipped, which the run counts, instead of waiting for ever.
    if (s_bPresMainThread && g_ThreadId)
        KOR_WaitArm940T();
    return s_ulPresNow.load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------------
// The run.

static struct {
    PRES_RUN* pRun;
    std::vector<u32> wanted;  // ascending
    size_t nNextWanted;
    std::string strPrefix;
    int nPass;
    // The two previous passes of the main effects part: drawn time and queued command.
    u32 ulDrawn[2];
    u32 ulCmd[2];
    int nMainSeen;
    bool bArmed;
    bool bLast;  // the last pass: its frame is shot whatever was asked
} s_pres;

static u32 KOR_PresLastQueued()
{
    const DUALCORE_ITEM_HDR* pHdr = &g_dualCoreItemHdr;
    return pHdr->pulQueueSend[(pHdr->ulWriteIndex + pHdr->ulCapacity - 1) % pHdr->ulCapacity];
}

// The end of a frame pass's paint: the pacing's wait. The dump is armed for this pass's
// composition when its picture is one asked for, and the clock moves on to the next 60 Hz frame.
static void KOR_PresFrameEnd(u32 ulSleep)
{
    (void)ulSleep;
    PRES_RUN* pRun = s_pres.pRun;
    static u32 s_ulSentBefore;
    const u32 t = KOR_TMV_Retrieve_Absolute_Timer();
    pRun->nPasses++;
    pRun->ulLastPassTime = t;
    if (KOR_TMV_TinyMenu_GetState() != TMV_TINYMENU_STATE_CLOSED)
        pRun->nPassesWithMenu++;

    // What this pass's composition shows: the logo part draws and shows in the same pass; the
    // main effects part shows the picture drawn two passes before, converted by the command
    // queued one pass before.
    bool bShows = false, bMain = false;
    u32 ulShown = 0, ulCmd = 0;
    const bool bMainPass = t >= PRES_MAIN_START && t < PRES_DEMO_LENGTH;
    const u32 ulSent = g_dualCoreItemHdr.ulSentCount;
    if (t <= PRES_LOGO_DRAWS_UNTIL) {
        bShows = true;
        ulShown = t;
    } else if (bMainPass) {
        pRun->nMainPasses++;
        if (ulSent == s_ulSentBefore)
            pRun->nMainPassesWithoutCmd++;
        if (s_pres.nMainSeen >= 2) {
            bShows = true;
            bMain = true;
            ulShown = s_pres.ulDrawn[1];
            ulCmd = s_pres.ulCmd[0];
        }
        s_pres.ulDrawn[1] = s_pres.ulDrawn[0];
        s_pres.ulCmd[1] = s_pres.ulCmd[0];
        s_pres.ulDrawn[0] = t;
        s_pres.ulCmd[0] = KOR_PresLastQueued();
        s_pres.nMainSeen++;
    }
    s_ulSentBefore = ulSent;

    const bool bLast = t + 17 >= PRES_DEMO_LENGTH && bMainPass;
    bool bShoot = false;
    u32 ulWanted = 0;
    if (bShows && s_pres.nNextWanted < s_pres.wanted.size() && ulShown >= s_pres.wanted[s_pres.nNextWanted]) {
        ulWanted = s_pres.wanted[s_pres.nNextWanted];
        // A time that fell between two pictures is taken once, by the first picture after it.
        while (s_pres.nNextWanted < s_pres.wanted.size() && s_pres.wanted[s_pres.nNextWanted] <= ulShown)
            s_pres.nNextWanted++;
        bShoot = true;
    }
    if (bLast && bShows) {
        bShoot = true;
        ulWanted = PRES_DEMO_LENGTH;
    }
    if (bShoot) {
        PRES_SHOT shot;
        shot.ulWanted = ulWanted;
        shot.ulPassTime = t;
        shot.ulShownTime = ulShown;
        shot.bMainPart = bMain;
        shot.ulCmd = ulCmd;
        char strName[600];
        snprintf(strName, sizeof strName, "%s_%.6d.bmp", s_pres.strPrefix.c_str(), g_nDiskWriteFrameID);
        shot.strPath = strName;
        if (bMain) {
            // The shown picture's source frame is drawn into again only in the next pass.
            DUALCORE_SHARED_MEM* pMem = KOR_SharedMem();
            const u32* pSrc = pMem->SrcFrame[(pMem->ulBufferIndex + 2) % 3].pixels;
            shot.picture.assign(pSrc, pSrc + SRC_FRAME_PIXELS);
            // The TV map, taken once while the second processor is idle.
            if (pRun->sharedCopy.empty() && g_ThreadId && KOR_WaitArm940T() == KOR_OK)
                pRun->sharedCopy.assign((const u8*)pMem, (const u8*)pMem + sizeof(DUALCORE_SHARED_MEM));
        }
        pRun->shots.push_back(shot);
        KOR_SaveOnDisk(1, s_pres.strPrefix.c_str());
        s_pres.bArmed = true;
    } else if (s_pres.bArmed) {
        KOR_SaveOnDisk(0, s_pres.strPrefix.c_str());
        s_pres.bArmed = false;
    }

    s_pres.nPass++;
    s_ulPresNow.store(g_TMV_ABSOLUTE_TIMER_START + (u32)((u64)s_pres.nPass * 1000 / 60), std::memory_order_relaxed);
}

// Plays the whole presentation through the program's entry, writing the dumps of the frames
// whose pictures were drawn at the wanted demo times (the first picture at or after each) and of
// the last frame, as strPrefix_NNNNNN.bmp.
static inline PRES_RUN KOR_PresRun(const std::vector<u32>& wanted, const std::string& strPrefix)
{
    PRES_RUN run = {};
    s_pres.pRun = &run;
    s_pres.wanted = wanted;
    std::sort(s_pres.wanted.begin(), s_pres.wanted.end());
    s_pres.nNextWanted = 0;
    s_pres.strPrefix = strPrefix;
    s_pres.nPass = 0;
    s_pres.nMainSeen = 0;
    s_pres.bArmed = false;

    s_bPresMainThread = true;
    s_bPresVirtual.store(true);
    KOR_LowLevelAPI_SetHostClock(KOR_PresTicks, KOR_PresFrameEnd);
    KOR_LowLevelAPI_SetThreadCreator(KOR_PresCreateThread);
    // Nothing needs to be seen: SDL's window without a display is a surface in memory, which the
    // compositor fills and the dump reads as it would the X window's.
    const char* strDriver = getenv("SDL_VIDEODRIVER");
    const std::string strSavedDriver = strDriver ? strDriver : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    char strProgram[] = "Zyla_Korvalune";
    char* argv[] = {strProgram, nullptr};
    run.nExit = SDL_main(1, argv);
    if (strDriver)
        setenv("SDL_VIDEODRIVER", strSavedDriver.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    KOR_LowLevelAPI_SetThreadCreator(nullptr);
    KOR_LowLevelAPI_SetHostClock(nullptr, nullptr);
    s_bPresVirtual.store(false);
    s_pres.pRun = nullptr;
    return run;
}

// The 320x240 screen that the second processor and the compositor make of a shot's picture,
// rows top to bottom, bytes blue, green, red: the command's pass run once more on the TV map of
// the run.
static inline std::vector<u8> KOR_PresExpectedScreen(const PRES_RUN& run, const PRES_SHOT& shot)
{
    std::vector<u8> screen;
    if (run.sharedCopy.size() != sizeof(DUALCORE_SHARED_MEM) || shot.picture.size() != SRC_FRAME_PIXELS)
        return screen;
    std::vector<u8> mem(run.sharedCopy);
    DUALCORE_SHARED_MEM* pMem = (DUALCORE_SHARED_MEM*)mem.data();
    memcpy(pMem->SrcFrame[0].pixels, shot.picture.data(), SRC_FRAME_PIXELS * 4);
    pMem->ulBufferIndex = 0;
    std::vector<u8> video(FRAME_BUFFER_OFFSET(1));
    if (shot.ulCmd == DUALCORE_CMD_HD60)
        PassHD60_940(pMem, video.data());
    else if (shot.ulCmd == DUALCORE_CMD_TV_FX_FAST)
        PassFxFast940(pMem, video.data());
    else
        PassFx940(pMem, video.data());
    const u8* fb = video.data() + FRAME_BUFFER_OFFSET(0);
    screen.resize(320 * 240 * 3);
    for (int i = 0; i < 320 * 240; i++) {
        u32 v = fb[2 * i] | fb[2 * i + 1] << 8;
        screen[3 * i] = (u8)((v << 3) & 0xF8);
        screen[3 * i + 1] = (u8)((v >> 3) & 0xFC);
        screen[3 * i + 2] = (u8)((v >> 8) & 0xF8);
    }
    return screen;
}
