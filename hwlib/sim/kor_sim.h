// kor_sim.h -- our simulation of the console, for host builds of the console back end: the MMSP2's
// register block with the devices that act on it (real-time clock, sync pins, PLL, blitter, the
// second processor's reset and clock), the video memory and the second processor's bank behind
// "/dev/mem", the input devices and the touch screen as byte streams a test feeds, the firmware's
// version file and its menu program. Each device is one file of this folder; kor_gp2x_io.h is
// the only caller on the library's side, the tests drive and observe the rest.
#pragma once
#include "kor_types.h"
#include <cstdio>

// ---------------------------------------------------------------------------------------------
// What the back end's accessors call.

u16 KOR_SimRegRead16(u32 ulOffset);
void KOR_SimRegWrite16(u32 ulOffset, u16 usValue);
u32 KOR_SimRegRead32(u32 ulOffset);
u32 KOR_SimBlitRead32(u32 ulOffset);
void KOR_SimBlitWrite32(u32 ulOffset, u32 ulValue);
void* KOR_SimMap(int nFd, u32 ulPhys, u32 ulBytes);   // null: not mappable
void KOR_SimUnmap(void* p, u32 ulBytes);
int KOR_SimOpen(const char* strPath, int nFlags);      // -1: no such device
long KOR_SimRead(int nFd, void* pBuf, u32 ulBytes);    // -1: nothing to read now
void KOR_SimClose(int nFd);
FILE* KOR_SimOpenText(const char* strPath);
void KOR_SimStartProgram(const char* strDir, const char* strPath);   // recorded, not run

// ---------------------------------------------------------------------------------------------
// For the tests.

// The unit as the stock firmware hands it over: registers at their firmware values, no button
// held, every device present but the touch screen, clocks at zero, logs empty, the second
// processor held in reset, memory cleared.
void KOR_SimReset();

// Registers without their devices' hooks and without the log.
u16 KOR_SimPeek16(u32 ulOffset);
void KOR_SimPoke16(u32 ulOffset, u16 usValue);
u32 KOR_SimBlitPeek32(u32 ulOffset);

// Every write, in order: 16-bit register writes and blitter word writes.
enum : u32 { KOR_SIM_IO = 0, KOR_SIM_BLITTER = 1 };
typedef struct {
    u32 ulBlock;    // KOR_SIM_IO or KOR_SIM_BLITTER
    u32 ulOffset;
    u32 ulValue;
} KOR_SIM_WRITE;
enum : u32 { KOR_SIM_WRITE_LOG = 1 << 16 };
const KOR_SIM_WRITE* KOR_SimWrites(u32* pnCount);   // the first KOR_SIM_WRITE_LOG writes
void KOR_SimClearWrites();
// Reads of a 16-bit register (or of the 32-bit word at that offset) since the reset.
u32 KOR_SimReadCount(u32 ulOffset);

// Device models hook registers: a read hook gives the value read from the stored one, a write
// hook acts after the value is stored. 32-bit hooks serve the 32-bit view of the block.
typedef u16 (*KOR_SIM_READ16)(u32 ulOffset, u16 usStored);
typedef void (*KOR_SIM_WRITE16)(u32 ulOffset, u16 usValue);
typedef u32 (*KOR_SIM_READ32)(u32 ulOffset, u32 ulStored);
void KOR_SimHook16(u32 ulOffset, KOR_SIM_READ16 pfnRead, KOR_SIM_WRITE16 pfnWrite);
void KOR_SimHook32(u32 ulOffset, KOR_SIM_READ32 pfnRead);
void KOR_SimHookBlit(u32 ulOffset, KOR_SIM_READ32 pfnRead, void (*pfnWrite)(u32, u32));
u16* KOR_SimRegisters();   // the stored block, 0x8000 halfwords
u32* KOR_SimBlitRegisters();   // the blitter's stored window, 0x80 words

// Real-time clock: counts ticks (1024 a second); every read of the tick register moves it on by
// the step (1 at reset), so that time passes exactly as fast as the program polls it.
void KOR_SimRtcSet(u32 ulSeconds, u32 ulTicks);
void KOR_SimRtcStep(u32 ulTicksPerRead);
// The next nCount reads of the tick register return these raw values instead (counting resumes
// from the last one); the seconds register reads ulSeconds meanwhile.
void KOR_SimRtcScript(u32 ulSeconds, const u32* pulTicks, u32 nCount);

// Sync pins and the TV encoder's sync status: they run on as the program reads them.
enum : u32 {
    KOR_SIM_LCD_LINE_READS = 4,     // reads of the pin register per line
    KOR_SIM_LCD_FRAME_LINES = 16,   // lines per frame, the first with the vertical sync high
    KOR_SIM_TV_FRAME_READS = 32,    // reads of the status register per TV field
};
u32 KOR_SimLcdFrames();   // vertical sync pulses that ended so far
u32 KOR_SimTvFrames();

// Descriptors the simulated device files hand out.
enum : int { KOR_SIM_FD_MEM = 100, KOR_SIM_FD_TOUCH = 101, KOR_SIM_FD_INPUT0 = 110 };

// Memory behind "/dev/mem".
u8* KOR_SimVideo();       // 8 MB
u8* KOR_SimBank();        // 6 MB
void KOR_SimFailMap(u32 ulPhys);   // mapping a window at this address fails (0: none fails)
u32 KOR_SimLiveMaps();    // mappings not yet released
u32 KOR_SimBadUnmaps();   // releases of something not mapped, or with another length

// Device files.
void KOR_SimFailOpen(const char* strPath);          // opening it fails (null: none fails)
void KOR_SimSetInputDevice(u32 n, bool bPresent);   // "/dev/input/eventN", N 0..3
void KOR_SimFeedInputDevice(u32 n, const void* pData, u32 ulBytes);
void KOR_SimSetTouchScreen(bool bPresent);
void KOR_SimFeedTouchScreen(const void* pData, u32 ulBytes);
void KOR_SimSetVersionFile(const char* strText);    // null: no version file
int KOR_SimOpenFlags(const char* strPath);          // flags of the last attempt to open it, or -1
u32 KOR_SimOpenDescriptors();                       // device files open now

// The menu program's start.
typedef struct {
    u32 nStarts;
    char strDir[64];
    char strPath[64];
    size_t nStdoutPending;   // bytes still in standard output's buffer when it was started
} KOR_SIM_PROGRAM;
const KOR_SIM_PROGRAM* KOR_SimProgram();

// The second processor: released from reset it runs the bank's program in the ARM emulator on a
// thread of its own, while its clock is enabled.
bool KOR_SimArm940Running();
u32 KOR_SimArm940Starts();
u64 KOR_SimArm940Instructions();
const char* KOR_SimArm940Fault();   // "" while nothing went wrong

// ---------------------------------------------------------------------------------------------
// Each device's reset, called by KOR_SimReset after the block is at its firmware values.

void KOR_SimRtcReset();
void KOR_SimSyncReset();
void KOR_SimPllReset();
void KOR_SimBlitReset();
void KOR_SimMemoryReset();
void KOR_SimFilesReset();
void KOR_SimArm940Reset();
