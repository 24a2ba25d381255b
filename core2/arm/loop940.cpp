// loop940.cpp -- the second processor's command loop: takes command words from the queue in the
// shared block and runs them through the same engine as the desktop's KOR_Arm940T_Main, over the
// addresses this processor sees. The queue rule both sides follow is in arm940_image.h.
#include "arm940_image.h"
#include "main940t.h"

extern "C" {
u32 KOR_Arm940WaitCmd(volatile u32* pulHdr);
void KOR_Arm940CleanDCache();
[[noreturn]] void KOR_Arm940CommandLoop();
}

static_assert(ARM940_QUEUE_HDR_ADDR == ARM940_SHARED_BLOCK_ADDR + offsetof(DUALCORE_SHARED_MEM, ulQueueHdr));
static_assert(ARM940_QUEUE_RING_ADDR == ARM940_SHARED_BLOCK_ADDR + offsetof(DUALCORE_SHARED_MEM, ulQueueRing));

void KOR_Arm940CommandLoop()
{
    DUALCORE_SHARED_MEM* pMem = (DUALCORE_SHARED_MEM*)ARM940_SHARED_BLOCK_ADDR;
    u8* pVideo = (u8*)ARM940_VIDEO_ADDR;
    // The header lies in the uncached region: every access goes to memory, and volatile keeps the
    // compiler from merging or reordering them.
    volatile u32* pulHdr = (volatile u32*)ARM940_QUEUE_HDR_ADDR;
    volatile u32* pulDone = &pMem->ulCmdDone;
    for (;;) {
        u32 ulProcessed = KOR_Arm940WaitCmd(pulHdr);
        u32 ulRead = pulHdr[ARM940_HDR_READ_INDEX];
        const volatile u32* pulRing = (const volatile u32*)pulHdr[ARM940_HDR_RING_CORE];
        u32 ulCmd = pulRing[ulRead];
        u32 ulNext = ulRead + 1;
        pulHdr[ARM940_HDR_READ_INDEX] = ulNext < pulHdr[ARM940_HDR_CAPACITY] ? ulNext : 0;

        RunCmd940(pMem, pVideo, ulCmd);

        // The main processor reads memory, not this cache: the result must be there before the
        // flag says so.
        KOR_Arm940CleanDCache();
        *pulDone = 1;
        ulProcessed++;
        pulHdr[ARM940_HDR_PENDING] = pulHdr[ARM940_HDR_SENT] - ulProcessed;
        pulHdr[ARM940_HDR_PROCESSED] = ulProcessed;
    }
}
