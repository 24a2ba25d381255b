// kor_sim_regs.cpp -- the simulated MMSP2 register block (64 KB of 16-bit registers, also read as
// 32-bit words) and the blitter's window: stored values, the hooks of the devices that act on
// them, the log of every write, and the firmware values the unit starts with.
#include "kor_sim.h"
#include "sim_twowire_tv.h"
#include <cstring>

// Stores every simulated register and passes each access to the device model hooked to it. Program
// writes are logged, stored and then handed to the write hook, so a hook finds the new value in
// place and may change the store further; register reads are counted before a read hook may
// replace the stored value. The peek, poke and block accessors reach the same storage with no
// hook, log or count. KOR_SimReset must run before the devices respond, since it is what makes
// them install their hooks.
enum : u32 { REG_HALFWORDS = 0x8000, BLIT_WORDS = 0x80 };

static u16 s_usRegs[REG_HALFWORDS];
static u32 s_ulBlit[BLIT_WORDS];
static KOR_SIM_READ16 s_pfnRead16[REG_HALFWORDS];
static KOR_SIM_WRITE16 s_pfnWrite16[REG_HALFWORDS];
// One entry per 32-bit word, apart from the 16-bit hooks: a 32-bit read never consults
// s_pfnRead16.
static KOR_SIM_READ32 s_pfnRead32[REG_HALFWORDS / 2];
static KOR_SIM_READ32 s_pfnBlitRead[BLIT_WORDS];
static void (*s_pfnBlitWrite[BLIT_WORDS])(u32, u32);
static u32 s_ulReads[REG_HALFWORDS];

static KOR_SIM_WRITE s_log[KOR_SIM_WRITE_LOG];
// Goes on counting past the log's capacity; KOR_SimWrites clamps it.
static u32 s_nLog;

// What the stock firmware leaves in the registers the library reads before it writes them.
struct FirmwareValue {
    u32 ulOffset;
    u16 usValue;
};
// Offsets are in bytes; registers not listed start at 0. Bit 0x80 in 0x3B48 and the clear bit 0 in
// 0x0904 leave the second processor held and unclocked.
static const FirmwareValue s_firmware[] = {
    {0x0904, 0x0102}, {0x090A, 0x7FFF}, {0x0910, 0x4904}, {0x0912, 0x4904}, {0x091C, 0x0000},
    {0x1182, 0xFFCF}, {0x1184, 0xFFFF}, {0x1186, 0xFFFF}, {0x118E, 0xFFFF}, {0x1190, 0xBFFF},
    {0x1198, 0xFFFF}, {0x1050, 0x0355}, {0x3B48, 0x0083},
    {0x2800, 0x0001}, {0x2818, 0x00F0}, {0x2880, 0x0040},
    {0x290C, 0x0280}, {0x290E, 0x1000}, {0x2910, 0x0380}, {0x2912, 0x1000}, {0x2914, 0x0380},
    {0x4674, 0xFEF0},
};

void KOR_SimReset()
{
    memset(s_usRegs, 0, sizeof(s_usRegs));
    memset(s_ulBlit, 0, sizeof(s_ulBlit));
    memset(s_pfnRead16, 0, sizeof(s_pfnRead16));
    memset(s_pfnWrite16, 0, sizeof(s_pfnWrite16));
    memset(s_pfnRead32, 0, sizeof(s_pfnRead32));
    memset(s_pfnBlitRead, 0, sizeof(s_pfnBlitRead));
    memset(s_pfnBlitWrite, 0, sizeof(s_pfnBlitWrite));
    memset(s_ulReads, 0, sizeof(s_ulReads));
    // Stored directly, so no hook fires, and before the device resets because KOR_SimArm940Reset
    // peeks at 0x0904 for its clock state.
    for (const FirmwareValue& v : s_firmware)
        s_usRegs[v.ulOffset >> 1] = v.usValue;
    // The second processor first: its thread must be gone before memory is cleared under it.
    KOR_SimArm940Reset();
    KOR_SimRtcReset();
    KOR_SimSyncReset();
    KOR_SimPllReset();
    KOR_SimBlitReset();
    KOR_SimMemoryReset();
    KOR_SimFilesReset();
    KOR_SimTvReset();
    // Last, so that a write made during the resets would not show up in the log.
    s_nLog = 0;
}

static void LogWrite(u32 ulBlock, u32 ulOffset, u32 ulValue)
{
    // Once the log is full the earliest writes are kept and later ones are only counted.
    if (s_nLog < KOR_SIM_WRITE_LOG)
        s_log[s_nLog] = {ulBlock, ulOffset, ulValue};
    s_nLog++;
}

u16 KOR_SimRegRead16(u32 ulOffset)
{
    // Offsets wrap at 64 KB and lose their low bit: 0x0905 selects index 0x482, and the hook is
    // given 0x0904.
    u32 i = (ulOffset & 0xFFFF) >> 1;
    s_ulReads[i]++;
    return s_pfnRead16[i] ? s_pfnRead16[i](i << 1, s_usRegs[i]) : s_usRegs[i];
}

void KOR_SimRegWrite16(u32 ulOffset, u16 usValue)
{
    u32 i = (ulOffset & 0xFFFF) >> 1;
    LogWrite(KOR_SIM_IO, i << 1, usValue);
    s_usRegs[i] = usValue;
    if (s_pfnWrite16[i])
        s_pfnWrite16[i](i << 1, usValue);
}

u32 KOR_SimRegRead32(u32 ulOffset)
{
    u32 w = (ulOffset & 0xFFFF) >> 2;
    // Counted under the low halfword only: reading 0x0C08 gives w = 0x302 and raises entry 0x604,
    // the one KOR_SimReadCount(0x0C08) returns.
    s_ulReads[w * 2]++;
    u32 ulStored = (u32)s_usRegs[w * 2] | (u32)s_usRegs[w * 2 + 1] << 16;
    return s_pfnRead32[w] ? s_pfnRead32[w](w << 2, ulStored) : ulStored;
}

u32 KOR_SimBlitRead32(u32 ulOffset)
{
    // The window repeats every 0x200 bytes: 0x100 is word 0x40, 0x200 is word 0 again.
    u32 w = (ulOffset >> 2) % BLIT_WORDS;
    return s_pfnBlitRead[w] ? s_pfnBlitRead[w](w << 2, s_ulBlit[w]) : s_ulBlit[w];
}

void KOR_SimBlitWrite32(u32 ulOffset, u32 ulValue)
{
    u32 w = (ulOffset >> 2) % BLIT_WORDS;
    LogWrite(KOR_SIM_BLITTER, w << 2, ulValue);
    s_ulBlit[w] = ulValue;
    if (s_pfnBlitWrite[w])
        s_pfnBlitWrite[w](w << 2, ulValue);
}

u16 KOR_SimPeek16(u32 ulOffset) { return s_usRegs[(ulOffset & 0xFFFF) >> 1]; }
void KOR_SimPoke16(u32 ulOffset, u16 usValue) { s_usRegs[(ulOffset & 0xFFFF) >> 1] = usValue; }
u32 KOR_SimBlitPeek32(u32 ulOffset) { return s_ulBlit[(ulOffset >> 2) % BLIT_WORDS]; }
u16* KOR_SimRegisters() { return s_usRegs; }
u32* KOR_SimBlitRegisters() { return s_ulBlit; }

const KOR_SIM_WRITE* KOR_SimWrites(u32* pnCount)
{
    *pnCount = s_nLog < KOR_SIM_WRITE_LOG ? s_nLog : KOR_SIM_WRITE_LOG;
    return s_log;
}

void KOR_SimClearWrites() { s_nLog = 0; }
u32 KOR_SimReadCount(u32 ulOffset) { return s_ulReads[(ulOffset & 0xFFFF) >> 1]; }

// Replaces both hooks of the register; a null one restores plain storage for that direction.
void KOR_SimHook16(u32 ulOffset, KOR_SIM_READ16 pfnRead, KOR_SIM_WRITE16 pfnWrite)
{
    s_pfnRead16[(ulOffset & 0xFFFF) >> 1] = pfnRead;
    s_pfnWrite16[(ulOffset & 0xFFFF) >> 1] = pfnWrite;
}

void KOR_SimHook32(u32 ulOffset, KOR_SIM_READ32 pfnRead) { s_pfnRead32[(ulOffset & 0xFFFF) >> 2] = pfnRead; }

void KOR_SimHookBlit(u32 ulOffset, KOR_SIM_READ32 pfnRead, void (*pfnWrite)(u32, u32))
{
    s_pfnBlitRead[(ulOffset >> 2) % BLIT_WORDS] = pfnRead;
    s_pfnBlitWrite[(ulOffset >> 2) % BLIT_WORDS] = pfnWrite;
}
