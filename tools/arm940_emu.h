// arm940_emu.h -- an emulated ARM940T for this host: runs the second processor's program image
// over a 6 MB bank and the 8 MB video memory given as host buffers (the image sees the bank at its
// address 0 and video memory at 0x800000), and records what it writes to its system control
// coprocessor (protection regions, cache and write-buffer bits, access permissions, control).
// One emulator is driven by one thread at a time; the buffers stay the caller's, and whatever the
// emulated processor stores in them is visible there at once.
#pragma once
#include "kor_types.h"

typedef struct KOR_ARM940_EMU KOR_ARM940_EMU;

// One coprocessor-15 access of the program: mcr/mrc p15, 0, Rd, cCRn, cCRm, op2.
typedef struct {
    u32 ulCRn;
    u32 ulCRm;
    u32 ulOp2;
    u32 ulValue;   // the value written
    u32 ulPC;      // address of the instruction
} KOR_ARM940_CP15_WRITE;

// Why a run returned.
enum {
    KOR_ARM940_IDLE = 0,     // the program polls an empty queue
    KOR_ARM940_BUDGET = 1,   // the instructions asked for have run
    KOR_ARM940_FAULT = 2,    // the program took an exception or the emulator failed: see the message
};

// pBank: 6 MB, pVideo: 8 MB; null when either is missing or the emulator cannot start.
KOR_ARM940_EMU* KOR_Arm940EmuCreate(u8* pBank, u8* pVideo);
void KOR_Arm940EmuFree(KOR_ARM940_EMU* pEmu);
// Copies the image to bank address 0 and resets the processor (as the loader's release does).
// pImage may be the bank itself, when a loader has already copied the image there.
// ulIdlePC is the address of the image's idle poll, the load of the sent count that a run stops
// at when nothing is pending (0: runs stop only at their budget). KOR_ERR_PARAM for an image that
// is empty, not whole words or larger than the bank.
int KOR_Arm940EmuLoad(KOR_ARM940_EMU* pEmu, const u8* pImage, u32 ulBytes, u32 ulIdlePC);
// Processor reset: registers cleared, supervisor mode with interrupts masked, execution from
// address 0, protection unit and caches off; the record of coprocessor writes starts afresh.
void KOR_Arm940EmuReset(KOR_ARM940_EMU* pEmu);
// Runs until the program is idle, or at most ulMaxInstructions (0: no limit). Runs without a
// limit are the fast ones, until the first limit or step: from then on this emulator counts every
// instruction exactly, which makes its runs several times slower (use a second emulator for
// stepping where speed matters).
int KOR_Arm940EmuRun(KOR_ARM940_EMU* pEmu, u64 ulMaxInstructions);
// Runs exactly ulCount instructions, idle or not (for interleaving with the other processor).
int KOR_Arm940EmuStep(KOR_ARM940_EMU* pEmu, u64 ulCount);
// Instructions executed since the load (counted by Run and Step alike).
u64 KOR_Arm940EmuInstructions(const KOR_ARM940_EMU* pEmu);
u32 KOR_Arm940EmuGetPC(const KOR_ARM940_EMU* pEmu);
u32 KOR_Arm940EmuGetReg(const KOR_ARM940_EMU* pEmu, u32 nReg);   // r0..r15
// The coprocessor-15 writes since the last reset or clear, in program order; *pnCount gets their
// number. The record keeps the first KOR_ARM940_CP15_RECORD writes (a long run cleans its cache
// 256 lines a command); *pulTotal, when given, gets how many there were in all.
enum : u32 { KOR_ARM940_CP15_RECORD = 4096 };
const KOR_ARM940_CP15_WRITE* KOR_Arm940EmuCp15Writes(const KOR_ARM940_EMU* pEmu, u32* pnCount, u64* pulTotal);
void KOR_Arm940EmuClearCp15Writes(KOR_ARM940_EMU* pEmu);
// The processor's state (registers, coprocessor, instruction count, record size), without the
// memory, which the caller owns: to run the same moment again, e.g. against each interleaving of
// the other processor. Null when the emulator cannot save it.
typedef struct KOR_ARM940_STATE KOR_ARM940_STATE;
KOR_ARM940_STATE* KOR_Arm940EmuSaveState(const KOR_ARM940_EMU* pEmu);
int KOR_Arm940EmuRestoreState(KOR_ARM940_EMU* pEmu, const KOR_ARM940_STATE* pState);
void KOR_Arm940EmuFreeState(KOR_ARM940_STATE* pState);
// What went wrong in the last run that returned KOR_ARM940_FAULT ("" otherwise).
const char* KOR_Arm940EmuMessage(const KOR_ARM940_EMU* pEmu);
