// kor_lowLevelWin_dualcore.cpp -- the desktop's command queue and the thread that plays the
// second processor: one word at a time, each run to its end, so that a stop never cuts a frame
// or the TV map in half and never frees memory under a running command.
#include "kor_lowLevel.h"
#include "main940t.h"
#include <SDL.h>
#include <atomic>
#include <cstdio>

u32 g_ulDualCoreMsg[DUALCORE_QUEUE_CAPACITY];
// Usable before the library's initialisation too: a word sent then waits in the ring instead of
// going through a null ring pointer.
DUALCORE_ITEM_HDR g_dualCoreItemHdr = {0, 0, 0, DUALCORE_QUEUE_CAPACITY, 0, 0, g_ulDualCoreMsg,
                                       g_ulDualCoreMsg};
SDL_Thread* g_ThreadId;

// Raised by the main thread, read by the emulation thread between commands.
static std::atomic<bool> s_bStopRequest;

static SDL_Thread* KOR_LowLevelAPI_CreateThread(int (*pfnBody)(void*), void* pData)
{
    return SDL_CreateThread(pfnBody, pData);
}

static SDL_Thread* (*s_pfnCreateThread)(int (*)(void*), void*) = KOR_LowLevelAPI_CreateThread;
static void (*s_pfnRunCmd)(int) = KOR_Arm940T_Main;

void KOR_LowLevelAPI_SetThreadCreator(SDL_Thread* (*pfnCreate)(int (*)(void*), void*))
{
    s_pfnCreateThread = pfnCreate ? pfnCreate : KOR_LowLevelAPI_CreateThread;
}

void KOR_LowLevelAPI_SetDualCoreRunner(void (*pfnRun)(int))
{
    s_pfnRunCmd = pfnRun ? pfnRun : KOR_Arm940T_Main;
}

// The only queue word that both sides change.
static std::atomic_ref<u32> KOR_LowLevelAPI_Pending()
{
    return std::atomic_ref<u32>(g_dualCoreItemHdr.ulPendingCount);
}

void KOR_LowLevelAPI_InitDualCoreQueue()
{
    DUALCORE_ITEM_HDR* pHdr = &g_dualCoreItemHdr;
    pHdr->ulWriteIndex = 0;
    pHdr->ulReadIndex = 0;
    KOR_LowLevelAPI_Pending().store(0, std::memory_order_release);
    pHdr->ulCapacity = DUALCORE_QUEUE_CAPACITY;
    pHdr->ulSentCount = 0;
    std::atomic_ref<u32>(pHdr->ulProcessedCount).store(0, std::memory_order_relaxed);
    pHdr->pulQueueSend = g_ulDualCoreMsg;
    pHdr->pulQueueCore = g_ulDualCoreMsg;
}

static u32 KOR_LowLevelAPI_NextSlot(u32 ulIndex)
{
    u32 ulNext = ulIndex + 1;
    return ulNext >= g_dualCoreItemHdr.ulCapacity ? 0 : ulNext;
}

int KOR_DualCoreSendCmd(u32 ulCmd)
{
    DUALCORE_ITEM_HDR* pHdr = &g_dualCoreItemHdr;
    // A full ring frees a slot only when the consumer completes a word: wait for it.
    while (KOR_LowLevelAPI_Pending().load(std::memory_order_acquire) >= pHdr->ulCapacity) {
    }
    pHdr->pulQueueSend[pHdr->ulWriteIndex] = ulCmd;
    pHdr->ulWriteIndex = KOR_LowLevelAPI_NextSlot(pHdr->ulWriteIndex);
    // Release: the word stored above is visible to the consumer before the count that shows it.
    KOR_LowLevelAPI_Pending().fetch_add(1, std::memory_order_release);
    pHdr->ulSentCount++;
    return KOR_OK;
}

int Arm940Thread(void* pData)
{
    (void)pData;
    DUALCORE_ITEM_HDR* pHdr = &g_dualCoreItemHdr;
    while (!s_bStopRequest.load(std::memory_order_acquire)) {
        if (KOR_LowLevelAPI_Pending().load(std::memory_order_acquire) == 0) {
            SDL_Delay(2);
            continue;
        }
        u32 ulCmd = pHdr->pulQueueCore[pHdr->ulReadIndex];
        s_pfnRunCmd((int)ulCmd);
        pHdr->ulReadIndex = KOR_LowLevelAPI_NextSlot(pHdr->ulReadIndex);
        // Release: the command's work happens before its slot is handed back to the producer.
        KOR_LowLevelAPI_Pending().fetch_sub(1, std::memory_order_acq_rel);
        std::atomic_ref<u32>(pHdr->ulProcessedCount).fetch_add(1, std::memory_order_release);
        SDL_Delay(5);
    }
    return 0;
}

int KOR_DualCoreStart(const void* pImage, u32 ulSize)
{
    (void)pImage;
    (void)ulSize;
    // Never two consumers on one queue.
    if (g_ThreadId)
        KOR_DualCoreStop();
    s_bStopRequest.store(false, std::memory_order_release);
    g_ThreadId = s_pfnCreateThread(Arm940Thread, nullptr);
    if (!g_ThreadId) {
        printf("Could not start the second processor's thread: %s\n", SDL_GetError());
        return KOR_ERROR;
    }
    return KOR_OK;
}

int KOR_DualCoreStop()
{
    if (!g_ThreadId)
        return KOR_OK;
    // The thread reads the request only between commands, so the one in progress completes,
    // done flag included; the wait ends when the thread has returned.
    s_bStopRequest.store(true, std::memory_order_release);
    SDL_WaitThread(g_ThreadId, nullptr);
    g_ThreadId = nullptr;
    return KOR_OK;
}

int KOR_DualCorePause(u32 bPause)
{
    (void)bPause;
    return KOR_NOT_AVAILABLE;
}

int KOR_WaitArm940T()
{
    while (KOR_LowLevelAPI_Pending().load(std::memory_order_acquire) != 0) {
    }
    return KOR_OK;
}

int KOR_DualCoreGetSendCmdCount(u32* pulCount)
{
    *pulCount = g_dualCoreItemHdr.ulSentCount;
    return KOR_OK;
}

int KOR_DualCoreGetCmdProcessedCount(u32* pulCount)
{
    *pulCount = std::atomic_ref<u32>(g_dualCoreItemHdr.ulProcessedCount).load(std::memory_order_acquire);
    return KOR_OK;
}
