// kor_sim_arm940.cpp -- the second processor: its reset register (0x3B48) and its clock enable
// (bit 0 of register 0x0904). Released from reset (0x0003 after a hold) it starts the program at
// its address 0 in the ARM emulator, over the simulated bank and video memory, on a thread of its
// own that runs beside the main processor as the real one does; held in reset again, or with its
// clock stopped, it takes no further command.
#include "kor_sim.h"
#include "arm940_emu.h"
#include "arm940_image.h"
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

enum : u32 { RESET_REG = 0x3B48, CLOCK_REG = 0x0904, RESET_HELD = 0x80, RELEASE = 0x0003 };
// What the emulator takes as the program: it lies below its stack, copied to address 0 by the
// loader before the release.
enum : u32 { PROGRAM_BYTES = 0x10000 };

static KOR_ARM940_EMU* s_pEmu;
static std::thread s_thread;
static std::atomic<bool> s_bStop;
static std::atomic<bool> s_bRunning;
static std::atomic<bool> s_bClock;
static std::atomic<bool> s_bInRun;    // the thread is past its look at the clock, in a run
static std::atomic<u64> s_ulInstructions;
static bool s_bHeld = true;
static u32 s_nStarts;
static char s_strFault[256];

static void Arm940Loop()
{
    while (!s_bStop.load(std::memory_order_acquire)) {
        s_bInRun.store(true);
        if (!s_bClock.load()) {
            s_bInRun.store(false);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            continue;
        }
        // Runs without a limit go many times faster than counted ones, so a run lasts until the
        // program is idle: a hold or a pause takes effect after the command in progress.
        int nResult = KOR_Arm940EmuRun(s_pEmu, 0);
        s_ulInstructions.store(KOR_Arm940EmuInstructions(s_pEmu), std::memory_order_release);
        s_bInRun.store(false);
        if (nResult == KOR_ARM940_FAULT) {
            snprintf(s_strFault, sizeof(s_strFault), "%s", KOR_Arm940EmuMessage(s_pEmu));
            break;
        }
        if (nResult == KOR_ARM940_IDLE)
            std::this_thread::sleep_for(std::chrono::microseconds(10));
    }
    s_bInRun.store(false);
    s_bRunning.store(false, std::memory_order_release);
}

static void StopThread()
{
    if (s_thread.joinable()) {
        s_bStop.store(true, std::memory_order_release);
        s_thread.join();
    }
    s_bRunning = false;
}

// A thread still running at exit would end the process with an error.
static struct StopAtExit {
    ~StopAtExit() { StopThread(); }
} s_stopAtExit;

static void StartProgram()
{
    StopThread();
    if (!s_pEmu)
        s_pEmu = KOR_Arm940EmuCreate(KOR_SimBank(), KOR_SimVideo());
    if (!s_pEmu) {
        snprintf(s_strFault, sizeof(s_strFault), "the ARM emulator could not be started");
        return;
    }
    // The loader has put the program in the bank already: the emulator takes it from there.
    if (KOR_Arm940EmuLoad(s_pEmu, KOR_SimBank(), PROGRAM_BYTES, g_ulARM940_IMAGE_IDLE_PC) != KOR_OK) {
        snprintf(s_strFault, sizeof(s_strFault), "the ARM emulator refused the program");
        return;
    }
    s_strFault[0] = 0;
    s_nStarts++;
    s_ulInstructions = 0;
    s_bStop = false;
    s_bRunning = true;
    s_thread = std::thread(Arm940Loop);
}

static void WriteReset(u32, u16 usValue)
{
    if (usValue & RESET_HELD) {
        StopThread();
        s_bHeld = true;
    } else if (usValue == RELEASE && s_bHeld) {
        s_bHeld = false;
        StartProgram();
    }
}

// A stopped clock stops the processor before the write returns, as on the unit: the run in
// progress, if any, ends first.
static void WriteClock(u32, u16 usValue)
{
    s_bClock.store(usValue & 1);
    if (!(usValue & 1))
        while (s_bInRun.load())
            std::this_thread::yield();
}

void KOR_SimArm940Reset()
{
    StopThread();
    s_bHeld = true;
    s_bClock = (KOR_SimPeek16(CLOCK_REG) & 1) != 0;
    s_nStarts = 0;
    s_ulInstructions = 0;
    s_strFault[0] = 0;
    KOR_SimHook16(RESET_REG, nullptr, WriteReset);
    KOR_SimHook16(CLOCK_REG, nullptr, WriteClock);
}

bool KOR_SimArm940Running() { return s_bRunning.load(std::memory_order_acquire); }
u32 KOR_SimArm940Starts() { return s_nStarts; }
u64 KOR_SimArm940Instructions() { return s_ulInstructions.load(std::memory_order_acquire); }

const char* KOR_SimArm940Fault()
{
    // Written by the emulator's thread before it ends.
    return KOR_SimArm940Running() ? "" : s_strFault;
}
