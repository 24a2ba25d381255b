// kor_sim_blitter.cpp -- the blitter and the rotator as far as their control words go: setting the
// busy bit (bit 0 of word 0x34, resp. of word 0x100) starts them, and the bit clears by itself
// after a few polls. They move no pixels.
#include "kor_sim.h"

enum : u32 { BLIT_CONTROL = 0x34, ROT_CONTROL = 0x100, BUSY_POLLS = 3 };

static u32 s_nBusy[2];   // polls left before the blitter (0) and the rotator (1) are idle

static u32 Unit(u32 ulOffset) { return ulOffset == ROT_CONTROL ? 1 : 0; }

static void WriteControl(u32 ulOffset, u32 ulValue) { s_nBusy[Unit(ulOffset)] = (ulValue & 1) ? (u32)BUSY_POLLS : 0u; }

static u32 ReadControl(u32 ulOffset, u32 ulStored)
{
    u32& n = s_nBusy[Unit(ulOffset)];
    if (n && --n == 0)
        KOR_SimBlitRegisters()[ulOffset >> 2] = ulStored &= ~1u;
    return ulStored;
}

void KOR_SimBlitReset()
{
    s_nBusy[0] = s_nBusy[1] = 0;
    KOR_SimHookBlit(BLIT_CONTROL, ReadControl, WriteControl);
    KOR_SimHookBlit(ROT_CONTROL, ReadControl, WriteControl);
}
