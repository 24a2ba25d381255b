// main940t_desktop.cpp -- the desktop's second core: the engine run over the hardware library's
// shared block and video memory, as the emulation thread calls it. Host glue only: the engine
// itself stays free of it.
#include "main940t.h"
#include <atomic>

s32 _intsin940(s32 amp, s32 num, s32 den)
{
    return IntTable940(KOR_SharedMem()->lSinTable, amp, num, den);
}

s32 _intcos940(s32 amp, s32 num, s32 den)
{
    return IntTable940(KOR_SharedMem()->lCosTable, amp, num, den);
}

u32 Rand940()
{
    return RandSeed940(&KOR_SharedMem()->ulRandSeed);
}

void Init940TVEffect()
{
    BuildTVMap940(KOR_SharedMem());
}

void processPixelShaderFx()
{
    PassFx940(KOR_SharedMem(), g_GP2X_VIDEO_BASE_PTR);
}

void processPixelShaderFxFast()
{
    PassFxFast940(KOR_SharedMem(), g_GP2X_VIDEO_BASE_PTR);
}

void processPixelShaderFxHD60()
{
    PassHD60_940(KOR_SharedMem(), g_GP2X_VIDEO_BASE_PTR);
}

void KOR_Arm940T_Main(int cmd)
{
    // Both blocks are read afresh: the library may have been freed and initialised again.
    if (!g_pGP2X_DUALCORE_MEM)
        return;
    DUALCORE_SHARED_MEM* pMem = KOR_SharedMem();
    // Without video memory only the map can be built; the done flag is still raised.
    if (g_GP2X_VIDEO_BASE_PTR || (u32)cmd == DUALCORE_CMD_INIT_TV)
        RunCmd940(pMem, g_GP2X_VIDEO_BASE_PTR, (u32)cmd);
    // Release: the main thread that reads 1 with acquire ordering sees the whole frame or map.
    std::atomic_ref<u32>(pMem->ulCmdDone).store(1, std::memory_order_release);
}
