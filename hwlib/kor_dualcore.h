// kor_dualcore.h -- the second processor's command queue (one producer, the main thread; one
// consumer, the second processor) and, on the desktop, the thread that plays the second processor.
#pragma once
#include "kor_types.h"

enum : u32 { DUALCORE_QUEUE_CAPACITY = 1000 };

// Queue header. On the console it lies in memory both processors address, as eight 32-bit
// little-endian words; there the two ring fields are the two processors' addresses of the ring.
// On the desktop they are plain host pointers to the library's own ring.
typedef struct {
    u32 ulWriteIndex;       // next free slot: producer only
    u32 ulReadIndex;        // next slot to run: consumer only
    u32 ulPendingCount;     // sent, not yet completed (the running word counts): both, atomically
    u32 ulCapacity;         // number of ring slots
    u32 ulSentCount;        // producer only
    u32 ulProcessedCount;   // consumer only
#ifdef KOR_GP2X
    u32 pulQueueSend;       // the ring as the main processor addresses it
    u32 pulQueueCore;       // the ring as the second processor addresses it
#else
    u32* pulQueueSend;
    u32* pulQueueCore;
#endif
} DUALCORE_ITEM_HDR;

#ifdef KOR_GP2X
static_assert(sizeof(DUALCORE_ITEM_HDR) == 32);
#endif

// Queue operations. Every one returns KOR_OK but KOR_DualCoreStart on a thread it cannot create
// (KOR_ERROR) and KOR_DualCorePause on the desktop (KOR_NOT_AVAILABLE).
int KOR_DualCoreSendCmd(u32 ulCmd);                       // waits while the ring is full
int KOR_DualCoreStart(const void* pImage, u32 ulSize);   // desktop: ignores both arguments
int KOR_DualCoreStop();                                   // after the command in progress
int KOR_DualCorePause(u32 bPause);
int KOR_WaitArm940T();                                    // until nothing is pending
int KOR_DualCoreGetSendCmdCount(u32* pulCount);
int KOR_DualCoreGetCmdProcessedCount(u32* pulCount);

#ifndef KOR_GP2X
struct SDL_Thread;

// The desktop queue: its header and its ring.
extern DUALCORE_ITEM_HDR g_dualCoreItemHdr;
extern u32 g_ulDualCoreMsg[DUALCORE_QUEUE_CAPACITY];
// The running emulation thread, or null.
extern SDL_Thread* g_ThreadId;

// Body of the emulation thread: one queued word at a time through KOR_Arm940T_Main.
int Arm940Thread(void* pData);

// Empties the queue and points both ring fields at the library's ring; the library's
// initialisation calls it. Leaves the ring words as they are.
void KOR_LowLevelAPI_InitDualCoreQueue();

// Seams for the tests: the host's thread creation (null: back to SDL_CreateThread) and the
// command runner of the thread (null: back to KOR_Arm940T_Main).
void KOR_LowLevelAPI_SetThreadCreator(SDL_Thread* (*pfnCreate)(int (*)(void*), void*));
void KOR_LowLevelAPI_SetDualCoreRunner(void (*pfnRun)(int));
#endif
