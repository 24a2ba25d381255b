// Console back end on the simulated console: loading, starting, holding and pausing the second
// processor, and its command queue driven against the real program image in the ARM emulator.
#include "gpe_util.h"
#include "arm940_image.h"
#include "main940t.h"
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

namespace {

DUALCORE_ITEM_HDR* Hdr() { return KOR_LowLevelAPI_DualCoreHdr(); }

u32 Volatile(const u32& w) { return *(const volatile u32*)&w; }

// The second processor is done with everything sent; the counts say so.
void ExpectQueueDrained(u32 nSent)
{
    u32 nS = 0, nP = 0;
    KOR_DualCoreGetSendCmdCount(&nS);
    KOR_DualCoreGetCmdProcessedCount(&nP);
    EXPECT_EQ(nS, nSent);
    EXPECT_EQ(nP, nSent);
    EXPECT_EQ(Volatile(Hdr()->ulPendingCount), 0u);
    EXPECT_EQ(Volatile(Hdr()->ulReadIndex), nSent % 1000);
    EXPECT_EQ(Volatile(Hdr()->ulWriteIndex), nSent % 1000);
    EXPECT_STREQ(KOR_SimArm940Fault(), "");
}

// Frames the presentation test has converted: each costs the emulated processor some 10 ms, and
// several times that in a sanitizer build.
#if defined(__SANITIZE_ADDRESS__)
const u32 kPresentationCommands = 30;
#else
const u32 kPresentationCommands = 200;
#endif

// Words the second processor takes and counts without any work.
enum : u32 { CMD_NONE = 0x7FFF0000 };

}  // namespace

using GpeDualCore = GpeLib;

TEST_F(GpeDualCore, StartHoldsLoadsEmptiesTheQueueAndReleasesTheSecondProcessor) {
    // Whatever an earlier run left in the bank.
    memset(g_pGP2X_DUALCORE_MEM, 0x5A, 0x102000);
    EXPECT_EQ(KOR_DualCoreStart(nullptr, 0), KOR_OK);
    std::vector<RegWrite> want = {{0x3B48, 0x0083}, {0x3B40, 0x0000}, {0x3B42, 0x0000}, {0x3B44, 0xFFFF},
                                  {0x3B46, 0xFFFF}, {0x0904, 0x0503}, {0x3B48, 0x0003}};
    EXPECT_EQ(IoWrites(), want);
    EXPECT_EQ(memcmp(g_pGP2X_DUALCORE_MEM, g_ucARM940_IMAGE, g_nARM940_IMAGE_SIZE & ~3u), 0);
    const u32* h = (const u32*)(g_pGP2X_DUALCORE_MEM + 0x100FE0);
    EXPECT_EQ(Volatile(h[0]), 0u);       // write index
    EXPECT_EQ(Volatile(h[1]), 0u);       // read index
    EXPECT_EQ(Volatile(h[2]), 0u);       // pending
    EXPECT_EQ(Volatile(h[3]), 1000u);    // capacity
    EXPECT_EQ(Volatile(h[4]), 0u);       // sent
    EXPECT_EQ(Volatile(h[5]), 0u);       // processed
    EXPECT_EQ(h[6], (u32)(uintptr_t)(g_pGP2X_DUALCORE_MEM + 0x100040));
    EXPECT_EQ(h[7], 0x00100040u);
    const u32* pulRing = (const u32*)(g_pGP2X_DUALCORE_MEM + 0x100040);
    u32 nDirty = 0;
    for (u32 i = 0; i < 1000; i++)
        nDirty += pulRing[i] != 0;
    EXPECT_EQ(nDirty, 0u);
    EXPECT_EQ(KOR_SimArm940Starts(), 1u);
    EXPECT_TRUE(KOR_SimArm940Running());
}

TEST_F(GpeDualCore, StopHoldsTheProcessorAndPauseStopsAndResumesItsClock) {
    KOR_DualCoreStart(nullptr, 0);
    struct Case { const char* strWhat; int (*pfn)(); std::vector<RegWrite> want; bool bRunning; };
    for (const Case& c : {Case{"pause", [] { return KOR_DualCorePause(1); }, {{0x0904, 0x0502}}, true},
                          Case{"resume", [] { return KOR_DualCorePause(0); }, {{0x0904, 0x0503}}, true},
                          Case{"stop", KOR_DualCoreStop, {{0x3B48, 0x0083}, {0x0904, 0x0503}}, false}}) {
        KOR_SimClearWrites();
        EXPECT_EQ(c.pfn(), KOR_OK) << c.strWhat;
        EXPECT_EQ(IoWrites(), c.want) << c.strWhat;
        EXPECT_EQ(KOR_SimArm940Running(), c.bRunning) << c.strWhat;
    }
}

TEST_F(GpeDualCore, APausedProcessorTakesNoWordUntilItsClockRunsAgain) {
    KOR_DualCoreStart(nullptr, 0);
    KOR_WaitArm940T();
    KOR_DualCorePause(1);
    u64 ulBefore = KOR_SimArm940Instructions();
    KOR_DualCoreSendCmd(CMD_NONE);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(KOR_SimArm940Instructions(), ulBefore);
    u32 nProcessed = 9;
    KOR_DualCoreGetCmdProcessedCount(&nProcessed);
    EXPECT_EQ(nProcessed, 0u);
    // The sender hands the word over by its sent count alone: the pending count is the second
    // processor's word, and no store of the sender may race with its.
    EXPECT_EQ(Volatile(Hdr()->ulSentCount), 1u);
    EXPECT_EQ(Volatile(Hdr()->ulWriteIndex), 1u);
    EXPECT_EQ(Volatile(Hdr()->ulPendingCount), 0u);
    KOR_DualCorePause(0);
    KOR_WaitArm940T();
    ExpectQueueDrained(1);
}

TEST_F(GpeDualCore, WordsBeyondTheRingWaitForFreeSlotsAndNoneIsLostAcrossTheWraps) {
    KOR_DualCoreStart(nullptr, 0);
    for (u32 n : {1u, 999u, 1000u, 2500u}) {
        KOR_DualCoreStart(nullptr, 0);
        for (u32 i = 0; i < n; i++)
            KOR_DualCoreSendCmd(CMD_NONE + i);
        EXPECT_EQ(KOR_WaitArm940T(), KOR_OK);
        ExpectQueueDrained(n);
    }
}

TEST_F(GpeDualCore, AHeldProcessorKeepsTheQueueAndARestartEmptiesIt) {
    KOR_DualCoreStart(nullptr, 0);
    KOR_DualCoreStop();
    for (u32 i = 0; i < 5; i++)
        KOR_DualCoreSendCmd(CMD_NONE);
    u32 nSent = 0, nProcessed = 9;
    KOR_DualCoreGetSendCmdCount(&nSent);
    KOR_DualCoreGetCmdProcessedCount(&nProcessed);
    EXPECT_EQ(nSent, 5u);
    EXPECT_EQ(nProcessed, 0u);
    EXPECT_EQ(Volatile(Hdr()->ulWriteIndex), 5u);
    KOR_DualCoreStart(nullptr, 0);
    KOR_WaitArm940T();
    ExpectQueueDrained(0);
    EXPECT_EQ(KOR_SimArm940Starts(), 2u);
}

// The presentation's use of the queue: the map built once at start, then one picture a frame
// converted by the second processor into one of three frame buffers, a frame skipped while the
// done flag is still clear, the flag cleared before the word is queued. Every converted frame is
// compared with the engine's own result on this host.
TEST_F(GpeDualCore, PresentationFramesAreEachConvertedOnceWithNoCommandLost) {
    DUALCORE_SHARED_MEM* pMem = KOR_SharedMem();
    auto pRef = std::make_unique<DUALCORE_SHARED_MEM>();
    auto pRefVideo = std::make_unique<u8[]>(KOR_VIDEO_MEM_SIZE);
    u8* pVideo = g_GP2X_VIDEO_BASE_PTR;
    const u32 W = 320, H = 240, kFrameBytes = W * H * 2;

    for (int i = 0; i < 4096; i++) {
        pMem->lSinTable[i] = 32768 + (s32)(32767.0 * sin(i * 2 * M_PI / 4096));
        pMem->lCosTable[i] = 32768 + (s32)(32767.0 * cos(i * 2 * M_PI / 4096));
    }
    pMem->ulRandSeed = 17;
    pMem->ulWidth = W;
    pMem->ulHeight = H;
    pMem->ulPixelCount = W * H;
    pMem->ulBufferIndex = 2;
    pMem->ulCmdDone = 0;
    memcpy(pRef.get(), pMem, sizeof(DUALCORE_SHARED_MEM));
    RunCmd940(pRef.get(), pRefVideo.get(), DUALCORE_CMD_INIT_TV);

    KOR_DualCoreStart(nullptr, 0);
    KOR_DualCoreSendCmd(DUALCORE_CMD_INIT_TV);
    u32 nSent = 1, nFrames = 0, nSkipped = 0, nChecked = 0, nBad = 0;
    int nLastIndex = -1;
    const u32 kCommands = kPresentationCommands;
    while (nSent < 1 + kCommands) {
        KOR_WaitVSync();
        nFrames++;
        if (std::atomic_ref<u32>(pMem->ulCmdDone).load(std::memory_order_acquire) == 0) {
            nSkipped++;
            continue;
        }
        if (nLastIndex < 0) {
            nBad += memcmp(pMem->TVMap, pRef->TVMap, sizeof(pMem->TVMap)) != 0;
        } else {
            u32 ulOffset = FRAME_BUFFER_OFFSET(SelectFrame940((u32)nLastIndex));
            nBad += memcmp(pVideo + ulOffset, pRefVideo.get() + ulOffset, kFrameBytes) != 0;
            nChecked++;
        }
        u32 i = pMem->ulBufferIndex + 1 >= 3 ? 0 : pMem->ulBufferIndex + 1;
        pMem->ulBufferIndex = i;
        pRef->ulBufferIndex = i;
        memcpy(&pRef->SrcFrame[i], &pMem->SrcFrame[i], sizeof(pMem->SrcFrame[i]));
        u32 ulCmd = nSent % 7 == 0 ? DUALCORE_CMD_HD60 : nSent % 5 == 0 ? DUALCORE_CMD_TV_FX_FAST : DUALCORE_CMD_TV_FX;
        RunCmd940(pRef.get(), pRefVideo.get(), ulCmd);
        std::atomic_ref<u32>(pMem->ulCmdDone).store(0, std::memory_order_seq_cst);
        KOR_DualCoreSendCmd(ulCmd);
        nSent++;
        nLastIndex = (int)i;
        // The next picture is drawn while this one is converted.
        u32* pulNext = pMem->SrcFrame[(i + 1) % 3].pixels;
        for (u32 p = 0; p < SRC_FRAME_PIXELS; p++)
            pulNext[p] = (p * 2654435761u + nSent * 40503u) & 0x00FFFFFF;
    }
    KOR_WaitArm940T();
    u32 ulOffset = FRAME_BUFFER_OFFSET(SelectFrame940((u32)nLastIndex));
    nBad += memcmp(pVideo + ulOffset, pRefVideo.get() + ulOffset, kFrameBytes) != 0;
    nChecked++;

    EXPECT_EQ(nBad, 0u);
    EXPECT_EQ(nChecked, kCommands);
    EXPECT_EQ(nFrames, kCommands + nSkipped);
    EXPECT_GE(nFrames, 300u);
    EXPECT_EQ(Volatile(pMem->ulCmdDone), 1u);
    ExpectQueueDrained(nSent);
}
