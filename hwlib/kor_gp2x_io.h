// kor_gp2x_io.h -- the one small set of accessors through which the console back end reaches the
// hardware and the firmware: 16-bit registers, 32-bit registers, register pairs, the blitter's
// words, mapped blocks, device files and the menu program. The real build and the simulated build
// (KOR_GP2X_SIM, hwlib/sim/) differ here and nowhere else.
#pragma once
#include "kor_gp2x.h"
#include <cstdio>
#include <fcntl.h>

#ifdef KOR_GP2X_SIM
#include "kor_sim.h"

static inline u16 KOR_IoRead16(u32 ulOffset) { return KOR_SimRegRead16(ulOffset); }
static inline void KOR_IoWrite16(u32 ulOffset, u16 usValue) { KOR_SimRegWrite16(ulOffset, usValue); }
static inline u32 KOR_IoRead32(u32 ulOffset) { return KOR_SimRegRead32(ulOffset); }
static inline u32 KOR_IoBlitRead32(u32 ulOffset) { return KOR_SimBlitRead32(ulOffset); }
static inline void KOR_IoBlitWrite32(u32 ulOffset, u32 ulValue) { KOR_SimBlitWrite32(ulOffset, ulValue); }
static inline void* KOR_IoMapBlock(int nFd, u32 ulPhys, u32 ulBytes) { return KOR_SimMap(nFd, ulPhys, ulBytes); }
static inline void KOR_IoUnmapBlock(void* p, u32 ulBytes) { KOR_SimUnmap(p, ulBytes); }
static inline int KOR_IoOpen(const char* strPath, int nFlags) { return KOR_SimOpen(strPath, nFlags); }
static inline long KOR_IoReadFd(int nFd, void* pBuf, u32 ulBytes) { return KOR_SimRead(nFd, pBuf, ulBytes); }
static inline void KOR_IoClose(int nFd) { KOR_SimClose(nFd); }
static inline FILE* KOR_IoOpenText(const char* strPath) { return KOR_SimOpenText(strPath); }
static inline void KOR_IoStartProgram(const char* strDir, const char* strPath) { KOR_SimStartProgram(strDir, strPath); }

#else
#include <sys/mman.h>
#include <unistd.h>

static inline u16 KOR_IoRead16(u32 ulOffset) { return g_pGP2X_REGS16[ulOffset >> 1]; }
static inline void KOR_IoWrite16(u32 ulOffset, u16 usValue) { g_pGP2X_REGS16[ulOffset >> 1] = usValue; }
static inline u32 KOR_IoRead32(u32 ulOffset) { return g_pGP2X_REGS32[ulOffset >> 2]; }
static inline u32 KOR_IoBlitRead32(u32 ulOffset) { return g_pGP2X_BLITTER_REGS[ulOffset >> 2]; }
static inline void KOR_IoBlitWrite32(u32 ulOffset, u32 ulValue) { g_pGP2X_BLITTER_REGS[ulOffset >> 2] = ulValue; }
// Null when the block cannot be mapped.
static inline void* KOR_IoMapBlock(int nFd, u32 ulPhys, u32 ulBytes)
{
    void* p = mmap(nullptr, ulBytes, PROT_READ | PROT_WRITE, MAP_SHARED, nFd, (off_t)ulPhys);
    return p == MAP_FAILED ? nullptr : p;
}
static inline void KOR_IoUnmapBlock(void* p, u32 ulBytes) { munmap(p, ulBytes); }
static inline int KOR_IoOpen(const char* strPath, int nFlags) { return open(strPath, nFlags); }
static inline long KOR_IoReadFd(int nFd, void* pBuf, u32 ulBytes) { return (long)read(nFd, pBuf, ulBytes); }
static inline void KOR_IoClose(int nFd) { close(nFd); }
static inline FILE* KOR_IoOpenText(const char* strPath) { return fopen(strPath, "r"); }
// Replaces the program; returns only when that fails.
static inline void KOR_IoStartProgram(const char* strDir, const char* strPath)
{
    if (chdir(strDir) == 0)
        execl(strPath, strPath, (char*)nullptr);
}
#endif

// A 32-bit value held in a pair of 16-bit registers: the low half is written first.
static inline void KOR_IoWrite32Pair(u32 ulOffset, u32 ulValue)
{
    KOR_IoWrite16(ulOffset, (u16)(ulValue & 0xFFFF));
    KOR_IoWrite16(ulOffset + 2, (u16)(ulValue >> 16));
}
static inline u32 KOR_IoRead32Pair(u32 ulOffset)
{
    return (u32)KOR_IoRead16(ulOffset + 2) << 16 | KOR_IoRead16(ulOffset);
}
static inline void KOR_IoSetBits16(u32 ulOffset, u16 usBits) { KOR_IoWrite16(ulOffset, KOR_IoRead16(ulOffset) | usBits); }
static inline void KOR_IoClearBits16(u32 ulOffset, u16 usBits) { KOR_IoWrite16(ulOffset, KOR_IoRead16(ulOffset) & (u16)~usBits); }
