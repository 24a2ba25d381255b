// kor_sim_memory.cpp -- physical memory as "/dev/mem" shows it: the register block, the blitter's
// window, the 8 MB video memory and the second processor's 6 MB bank. A mapping must lie wholly
// inside one of them; every mapping is tracked until it is released with its own length.
#include "kor_sim.h"
#include <cstdlib>
#include <cstring>

enum : u32 {
    IO_PHYS = 0xC0000000, IO_BYTES = 0x10000,
    BLIT_PHYS = 0xE0024000, BLIT_BYTES = 0x200,
    VIDEO_PHYS = 0x03800000, VIDEO_BYTES = 0x800000,
    BANK_PHYS = 0x03000000, BANK_BYTES = 0x600000,
    MAX_MAPS = 16,
};

static u8* s_pVideo;
static u8* s_pBank;
static u32 s_ulFailPhys;
static struct { void* p; u32 ulBytes; } s_maps[MAX_MAPS];
static u32 s_nBadUnmaps;

static void Allocate()
{
    if (!s_pVideo) {
        // Aligned like the hardware's, so that every word the processors share is aligned here too.
        s_pVideo = (u8*)aligned_alloc(4096, VIDEO_BYTES);
        s_pBank = (u8*)aligned_alloc(4096, BANK_BYTES);
        if (!s_pVideo || !s_pBank)
            abort();
    }
}

u8* KOR_SimVideo() { Allocate(); return s_pVideo; }
u8* KOR_SimBank() { Allocate(); return s_pBank; }

void KOR_SimMemoryReset()
{
    Allocate();
    memset(s_pVideo, 0, VIDEO_BYTES);
    memset(s_pBank, 0, BANK_BYTES);
    memset(s_maps, 0, sizeof(s_maps));
    s_ulFailPhys = 0;
    s_nBadUnmaps = 0;
}

void KOR_SimFailMap(u32 ulPhys) { s_ulFailPhys = ulPhys; }

// The host memory behind [phys, phys + bytes), or null when the range is not all in one window.
static u8* Window(u32 ulPhys, u32 ulBytes)
{
    struct { u32 ulPhys, ulBytes; u8* p; } windows[] = {
        {IO_PHYS, IO_BYTES, (u8*)KOR_SimRegisters()},
        {BLIT_PHYS, BLIT_BYTES, (u8*)KOR_SimBlitRegisters()},
        {VIDEO_PHYS, VIDEO_BYTES, s_pVideo},
        {BANK_PHYS, BANK_BYTES, s_pBank},
    };
    for (auto& w : windows)
        if (ulPhys >= w.ulPhys && ulBytes <= w.ulBytes && ulPhys - w.ulPhys <= w.ulBytes - ulBytes)
            return w.p + (ulPhys - w.ulPhys);
    return nullptr;
}

void* KOR_SimMap(int nFd, u32 ulPhys, u32 ulBytes)
{
    if (nFd != KOR_SIM_FD_MEM || ulBytes == 0 || (s_ulFailPhys && ulPhys == s_ulFailPhys))
        return nullptr;
    u8* p = Window(ulPhys, ulBytes);
    if (!p)
        return nullptr;
    for (auto& m : s_maps)
        if (!m.p) {
            m.p = p;
            m.ulBytes = ulBytes;
            return p;
        }
    return nullptr;
}

void KOR_SimUnmap(void* p, u32 ulBytes)
{
    for (auto& m : s_maps)
        if (m.p == p && m.ulBytes == ulBytes) {
            m.p = nullptr;
            return;
        }
    s_nBadUnmaps++;
}

u32 KOR_SimLiveMaps()
{
    u32 n = 0;
    for (auto& m : s_maps)
        n += m.p != nullptr;
    return n;
}

u32 KOR_SimBadUnmaps() { return s_nBadUnmaps; }
