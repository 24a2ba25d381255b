// kor_lowLevelWin_dualcore.cpp -- the desktop's command queue and the thread that plays the
// second processor.
#include "kor_lowLevel.h"
#include "main940t.h"
#include <SDL.h>

DUALCORE_ITEM_HDR g_dualCoreItemHdr;
u32 g_ulDualCoreMsg[DUALCORE_QUEUE_CAPACITY];
SDL_Thread* g_ThreadId;

void KOR_LowLevelAPI_InitDualCoreQueue() {}
void KOR_LowLevelAPI_SetThreadCreator(SDL_Thread* (*pfnCreate)(int (*)(void*), void*)) { (void)pfnCreate; }
void KOR_LowLevelAPI_SetDualCoreRunner(void (*pfnRun)(int)) { (void)pfnRun; }
int KOR_DualCoreSendCmd(u32 ulCmd) { (void)ulCmd; return KOR_OK; }
int KOR_DualCoreStart(const void* pImage, u32 ulSize) { (void)pImage; (void)ulSize; return KOR_OK; }
int KOR_DualCoreStop() { return KOR_OK; }
int KOR_DualCorePause(u32 bPause) { (void)bPause; return KOR_NOT_AVAILABLE; }
int KOR_WaitArm940T() { return KOR_OK; }
int KOR_DualCoreGetSendCmdCount(u32* pulCount) { *pulCount = 0; return KOR_OK; }
int KOR_DualCoreGetCmdProcessedCount(u32* pulCount) { *pulCount = 0; return KOR_OK; }
int Arm940Thread(void* pData) { (void)pData; return 0; }
