// The second processor's command queue and the desktop thread that plays it: order of the words,
// the ring's wrap, a full ring that holds its sender, stops that never cut a command off, and a
// thread that cannot be started.
#include <gtest/gtest.h>
#include "kor_lowLevel.h"
#include "main940t.h"
#include <SDL.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// What the thread ran, in order; written by the emulation thread only.
const u32 kMaxRecorded = 4096;
u32 s_ulRecorded[kMaxRecorded];
// Record stores the word first and then raises this count with release order, so a reader that
// loads the count with acquire also sees each word below it. Words past kMaxRecorded are counted
// but not stored, so the count can exceed the array.
std::atomic<u32> s_ulRecordedCount;
std::atomic<int> s_nRunning, s_nMostRunning;
std::atomic<bool> s_bStarted, s_bRelease;
std::atomic<u32> s_ulFinished;

void Record(int cmd)
{
    // Relaxed order is enough here because the thread that runs commands is the only writer while
    // it runs.
    u32 i = s_ulRecordedCount.load(std::memory_order_relaxed);
    if (i < kMaxRecorded)
        s_ulRecorded[i] = (u32)cmd;
    s_ulRecordedCount.store(i + 1, std::memory_order_release);
}

// A command that takes as long as the test wants: it runs until released.
void SlowCommand(int cmd)
{
    int n = s_nRunning.fetch_add(1) + 1;
    // Atomic maximum: a failed exchange reloads most, and the loop ends once the stored value is
    // at least n. With n = 2 and a stored 1 it becomes 2, which is how an overlap of two commands
    // would stay visible after both have ended.
    int most = s_nMostRunning.load();
    while (n > most && !s_nMostRunning.compare_exchange_weak(most, n)) {
    }
    s_bStarted.store(true);
    while (!s_bRelease.load())
        SDL_Delay(1);
    // Recorded only after the release, so a word in the list stands for a command that got past
    // its wait, not one that merely began.
    Record(cmd);
    s_nRunning.fetch_sub(1);
    s_ulFinished.fetch_add(1);
}

u32 Processed()
{
    u32 n;
    KOR_DualCoreGetCmdProcessedCount(&n);
    return n;
}

u32 Sent()
{
    u32 n;
    KOR_DualCoreGetSendCmdCount(&n);
    return n;
}

u32 Pending()
{
    // The header field is a plain u32 that the thread may be changing at the same moment, so it is
    // read through atomic_ref.
    return std::atomic_ref<u32>(g_dualCoreItemHdr.ulPendingCount).load(std::memory_order_acquire);
}

// Waits for a condition that a working queue reaches in milliseconds; the limit only keeps a
// broken one from hanging the suite.
template <typename F>
bool Eventually(F done)
{
    // 20000 tries with at least 1 ms between them, so a condition that stays false gives up after
    // 20 seconds or more.
    for (int i = 0; i < 20000; i++) {
        if (done())
            return true;
        SDL_Delay(1);
    }
    return false;
}

// Takes the place of the thread creator and returns null, as SDL does when it cannot create a
// thread.
SDL_Thread* NoThread(int (*)(void*), void*)
{
    return nullptr;
}

class Queue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A thread left running would still use the indices that the next line resets, so it is
        // stopped first.
        KOR_DualCoreStop();
        KOR_LowLevelAPI_InitDualCoreQueue();
        KOR_LowLevelAPI_SetDualCoreRunner(Record);
        s_ulRecordedCount = 0;
        s_nRunning = 0;
        s_nMostRunning = 0;
        s_bStarted = false;
        s_bRelease = false;
        s_ulFinished = 0;
    }
    void TearDown() override
    {
        // The release has to come before the stop: the stop waits for the command in progress, and
        // a SlowCommand that is never released would hold it forever.
        s_bRelease = true;
        KOR_DualCoreStop();
        KOR_LowLevelAPI_SetDualCoreRunner(nullptr);
        KOR_LowLevelAPI_SetThreadCreator(nullptr);
    }
    static std::vector<u32> Recorded()
    {
        // The acquire load pairs with the release store in Record; the clamp keeps the copy inside
        // the array when more words ran than it holds.
        u32 n = std::min(s_ulRecordedCount.load(std::memory_order_acquire), kMaxRecorded);
        return std::vector<u32>(s_ulRecorded, s_ulRecorded + n);
    }
};

}  // namespace

TEST_F(Queue, InitialisationEmptiesItAndPointsBothRingsAtTheLibrarysRing) {
    // Each number starts nonzero and unlike its expected value, and both ring pointers start null,
    // so a field that initialisation skipped would show.
    g_dualCoreItemHdr = {7, 8, 9, 10, 11, 12, nullptr, nullptr};
    g_ulDualCoreMsg[3] = 0x1234;
    KOR_LowLevelAPI_InitDualCoreQueue();
    const DUALCORE_ITEM_HDR& h = g_dualCoreItemHdr;
    EXPECT_EQ(h.ulWriteIndex, 0u);
    EXPECT_EQ(h.ulReadIndex, 0u);
    EXPECT_EQ(h.ulPendingCount, 0u);
    EXPECT_EQ(h.ulCapacity, 1000u);
    EXPECT_EQ(h.ulSentCount, 0u);
    EXPECT_EQ(h.ulProcessedCount, 0u);
    EXPECT_EQ(h.pulQueueSend, g_ulDualCoreMsg);
    EXPECT_EQ(h.pulQueueCore, g_ulDualCoreMsg);
    EXPECT_EQ(g_ulDualCoreMsg[3], 0x1234u);  // the ring words stay as they are
}

TEST_F(Queue, WordsRunInTheOrderSent) {
    // Sent before a thread exists, so the words have to wait in the ring. The last one has its top
    // bit set and must survive the trip through the runner's int parameter.
    for (u32 w : {5u, 3u, 0u, 1u, 0xDEADBEEFu})
        EXPECT_EQ(KOR_DualCoreSendCmd(w), KOR_OK);
    EXPECT_EQ(KOR_DualCoreStart(nullptr, 0), KOR_OK);
    ASSERT_TRUE(Eventually([] { return Processed() == 5; }));
    EXPECT_EQ(Recorded(), (std::vector<u32>{5, 3, 0, 1, 0xDEADBEEF}));
    EXPECT_EQ(Sent(), 5u);
    EXPECT_EQ(Pending(), 0u);
    EXPECT_EQ(KOR_WaitArm940T(), KOR_OK);
}

TEST_F(Queue, TheRingWrapsFromSlot999ToSlot0) {
    // The queue as it stands after 997 completed words.
    g_dualCoreItemHdr.ulWriteIndex = 997;
    g_dualCoreItemHdr.ulReadIndex = 997;
    for (u32 w = 100; w < 106; w++)
        KOR_DualCoreSendCmd(w);
    // Words 100 to 102 fill slots 997 to 999 and 103 to 105 fill slots 0 to 2, which leaves the
    // next write at slot 3.
    EXPECT_EQ(g_dualCoreItemHdr.ulWriteIndex, 3u);
    EXPECT_EQ(g_ulDualCoreMsg[999], 102u);
    EXPECT_EQ(g_ulDualCoreMsg[0], 103u);
    KOR_DualCoreStart(nullptr, 0);
    ASSERT_TRUE(Eventually([] { return Processed() == 6; }));
    EXPECT_EQ(Recorded(), (std::vector<u32>{100, 101, 102, 103, 104, 105}));
    KOR_DualCoreStop();
    EXPECT_EQ(g_dualCoreItemHdr.ulReadIndex, 3u);
}

TEST_F(Queue, AFullRingHoldsItsSenderUntilAWordIsCompleted) {
    for (u32 w = 0; w < 1000; w++)
        KOR_DualCoreSendCmd(w);
    EXPECT_EQ(Pending(), 1000u);
    // After 1000 words the write index is back at the read index, just as in an empty ring; the
    // pending count is what tells full from empty.
    EXPECT_EQ(g_dualCoreItemHdr.ulWriteIndex, 0u);
    std::atomic<bool> bSent{false};
    std::thread sender([&] {
        KOR_DualCoreSendCmd(1000);
        bSent = true;
    });
    // Gives the sender time to go wrong: a send that did not wait would by now have replaced the 0
    // in slot 0 with 1000.
    SDL_Delay(50);
    EXPECT_FALSE(bSent.load()) << "the 1001st word went into a full ring";
    EXPECT_EQ(g_ulDualCoreMsg[0], 0u);
    KOR_LowLevelAPI_SetDualCoreRunner(SlowCommand);
    s_bRelease = true;
    KOR_DualCoreStart(nullptr, 0);
    sender.join();
    KOR_DualCoreStop();
    std::vector<u32> ran = Recorded();
    ASSERT_GE(ran.size(), 1u);
    EXPECT_EQ(ran[0], 0u);
    EXPECT_EQ(g_ulDualCoreMsg[0], 1000u);
    EXPECT_EQ(g_dualCoreItemHdr.ulWriteIndex, 1u);
    EXPECT_EQ(Sent(), 1001u);
    // How many words ran before the stop depends on timing, so only the relation is checked: with
    // 400 processed, 601 would be pending.
    EXPECT_EQ(Sent() - Processed(), Pending());
}

TEST_F(Queue, StopWaitsForTheCommandInProgressAndKeepsTheRest) {
    KOR_LowLevelAPI_SetDualCoreRunner(SlowCommand);
    for (u32 w : {1u, 2u, 3u})
        KOR_DualCoreSendCmd(w);
    KOR_DualCoreStart(nullptr, 0);
    ASSERT_TRUE(Eventually([] { return s_bStarted.load(); }));
    std::atomic<bool> bStopped{false};
    std::thread stopper([&] {
        KOR_DualCoreStop();
        bStopped = true;
    });
    // The pause also lets the stop request arrive before the release. Were the release first, the
    // thread could go on to word 2 and the counts below would differ.
    SDL_Delay(30);
    EXPECT_FALSE(bStopped.load()) << "the stop returned while the command still ran";
    s_bRelease = true;
    stopper.join();
    EXPECT_EQ(s_ulFinished.load(), 1u);
    EXPECT_EQ(Recorded(), (std::vector<u32>{1}));
    EXPECT_EQ(g_ThreadId, nullptr);
    EXPECT_EQ(Pending(), 2u);
    EXPECT_EQ(Processed(), 1u);
    // A new thread runs what was left.
    KOR_DualCoreStart(nullptr, 0);
    ASSERT_TRUE(Eventually([] { return Processed() == 3; }));
    EXPECT_EQ(Recorded(), (std::vector<u32>{1, 2, 3}));
}

TEST_F(Queue, StartWhileAThreadRunsStopsItFirst) {
    KOR_LowLevelAPI_SetDualCoreRunner(SlowCommand);
    for (u32 w = 0; w < 4; w++)
        KOR_DualCoreSendCmd(w);
    KOR_DualCoreStart(nullptr, 0);
    ASSERT_TRUE(Eventually([] { return s_bStarted.load(); }));
    // The second start blocks in its own stop until the running command ends, so the release has
    // to come from another thread.
    std::thread releaser([] {
        SDL_Delay(20);
        s_bRelease = true;
    });
    EXPECT_EQ(KOR_DualCoreStart(nullptr, 0), KOR_OK);
    releaser.join();
    ASSERT_TRUE(Eventually([] { return Processed() == 4; }));
    EXPECT_EQ(s_nMostRunning.load(), 1) << "two consumers ran at once";
    EXPECT_EQ(Recorded(), (std::vector<u32>{0, 1, 2, 3}));
}

TEST_F(Queue, StopWithoutAThreadAndPauseChangeNothing) {
    KOR_DualCoreSendCmd(9);
    DUALCORE_ITEM_HDR before = g_dualCoreItemHdr;
    EXPECT_EQ(KOR_DualCoreStop(), KOR_OK);
    EXPECT_EQ(KOR_DualCorePause(1), KOR_NOT_AVAILABLE);
    EXPECT_EQ(KOR_DualCorePause(0), KOR_NOT_AVAILABLE);
    EXPECT_EQ(std::memcmp(&before, &g_dualCoreItemHdr, sizeof before), 0);
    EXPECT_EQ(g_ThreadId, nullptr);
}

TEST_F(Queue, AThreadThatCannotBeCreatedIsReported) {
    KOR_DualCoreSendCmd(1);
    KOR_LowLevelAPI_SetThreadCreator(NoThread);
    testing::internal::CaptureStdout();
    int status = KOR_DualCoreStart(nullptr, 0);
    // Stdio may still hold the message in its buffer, and the capture only sees what has been
    // written out.
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, KOR_ERROR);
    EXPECT_NE(out.find("Could not start the second processor's thread"), std::string::npos) << out;
    EXPECT_EQ(g_ThreadId, nullptr);
    EXPECT_EQ(Pending(), 1u);
    EXPECT_EQ(KOR_DualCoreStop(), KOR_OK);
    // Words wait for a thread that can start.
    KOR_LowLevelAPI_SetThreadCreator(nullptr);
    EXPECT_EQ(KOR_DualCoreStart(nullptr, 0), KOR_OK);
    ASSERT_TRUE(Eventually([] { return Processed() == 1; }));
}

// ---------------------------------------------------------------------------------------------
// The queue with the real engine behind it

namespace {

// Points the engine's two memory globals at the test's own vectors and puts the old pointers back
// at the end. No command may be running when it goes out of scope: the vectors are freed then,
// before TearDown stops the thread.
struct EngineBlocks {
    std::vector<u32> shared = std::vector<u32>(KOR_DUALCORE_MEM_SIZE / 4, 0xA5A5A5A5u);
    std::vector<u32> video = std::vector<u32>(KOR_VIDEO_MEM_SIZE / 4, 0x5A5A5A5Au);
    // Member initialisers run before the constructor body, so the old pointers are saved before
    // they are replaced.
    u8* pSavedMem = g_pGP2X_DUALCORE_MEM;
    u8* pSavedVideo = g_GP2X_VIDEO_BASE_PTR;
    EngineBlocks()
    {
        g_pGP2X_DUALCORE_MEM = (u8*)shared.data();
        g_GP2X_VIDEO_BASE_PTR = (u8*)video.data();
    }
    ~EngineBlocks()
    {
        g_pGP2X_DUALCORE_MEM = pSavedMem;
        g_GP2X_VIDEO_BASE_PTR = pSavedVideo;
    }
    DUALCORE_SHARED_MEM* mem() { return (DUALCORE_SHARED_MEM*)shared.data(); }
};

// One full turn in 4096 steps, shifted to stay positive: entry 0 is 32768, entry 1024 is 65535 and
// entry 3072 is 1.
void FillSin(DUALCORE_SHARED_MEM* p)
{
    for (int i = 0; i < 4096; i++)
        p->lSinTable[i] = 32768 + (int)(std::sin(i * 6.28318530718 / 4096) * 32767.0);
}

}  // namespace

TEST_F(Queue, APassRightBehindTheMapSeesTheWholeMap) {
    KOR_LowLevelAPI_SetDualCoreRunner(nullptr);
    EngineBlocks b;
    DUALCORE_SHARED_MEM* p = b.mem();
    FillSin(p);
    p->ulWidth = 360;
    p->ulHeight = 288;
    p->ulPixelCount = 360 * 288;
    p->ulBufferIndex = 0;
    for (u32 i = 0; i < SRC_FRAME_PIXELS; i++)
        p->SrcFrame[0].pixels[i] = (i * 2654435761u) & 0xFFFFFF;
    // The same work done here, on copies, is what the thread must produce.
    std::vector<u32> shared = b.shared, video(KOR_VIDEO_MEM_SIZE / 4, 0x5A5A5A5Au);
    BuildTVMap940((DUALCORE_SHARED_MEM*)shared.data());
    PassFx940((DUALCORE_SHARED_MEM*)shared.data(), (u8*)video.data());

    p->ulCmdDone = 0;
    KOR_DualCoreSendCmd(DUALCORE_CMD_INIT_TV);
    KOR_DualCoreSendCmd(DUALCORE_CMD_TV_FX);
    KOR_DualCoreStart(nullptr, 0);
    ASSERT_TRUE(Eventually([] { return Processed() == 2; }));
    // With the thread ended, the vectors can be compared by plain reads.
    KOR_DualCoreStop();
    EXPECT_EQ(std::atomic_ref<u32>(p->ulCmdDone).load(std::memory_order_acquire), 1u);
    // Offsets are in bytes and the vectors hold u32, hence the division by 4; two 16-bit pixels
    // share a word, so the frame is 51840 words.
    u32 ulFirst = FRAME_BUFFER_OFFSET(0) / 4, ulWords = 360 * 288 / 2;
    EXPECT_TRUE(std::equal(video.begin() + ulFirst, video.begin() + ulFirst + ulWords,
                           b.video.begin() + ulFirst));
    EXPECT_TRUE(std::equal(shared.begin() + 0x18000 / 4, shared.begin() + 0x1AD000 / 4,
                           b.shared.begin() + 0x18000 / 4));
}

TEST_F(Queue, DoneFlagPublishesTheFrameToTheMainThread) {
    // The main effects part's hand-off: clear the flag, queue, wait for 1, read the frame.
    KOR_LowLevelAPI_SetDualCoreRunner(nullptr);
    EngineBlocks b;
    DUALCORE_SHARED_MEM* p = b.mem();
    p->ulWidth = 320;
    p->ulHeight = 240;
    p->ulPixelCount = 320 * 240;
    KOR_DualCoreStart(nullptr, 0);
    std::atomic_ref<u32> done(p->ulCmdDone);
    for (u32 frame = 0; frame < 6; frame++) {
        u32 ulIndex = frame % 3;
        for (u32& px : p->SrcFrame[ulIndex].pixels)
            px = 0x10 * (frame + 1) << 16;
        p->ulBufferIndex = ulIndex;
        // Cleared before the send: a clear that came later could erase the thread's 1, and the
        // wait below would run to its limit.
        done.store(0, std::memory_order_relaxed);
        KOR_DualCoreSendCmd(DUALCORE_CMD_HD60);
        // Acquire order makes the frame written before the flag visible to the plain reads that
        // follow.
        ASSERT_TRUE(Eventually([&] { return done.load(std::memory_order_acquire) == 1; }));
        // The 8-bit red loses its low 3 bits and moves to the top of a 565 pixel: frame 0 has
        // 0x10, which gives 2 and then 0x1000, so each word is 0x10001000.
        u32 p565 = (0x10 * (frame + 1)) >> 3 << 11;
        u32 ulFirst = FRAME_BUFFER_OFFSET(ulIndex) / 4;
        for (u32 k = 0; k < 320 * 240 / 2; k++)
            ASSERT_EQ(b.video[ulFirst + k], p565 | p565 << 16) << "frame " << frame << " word " << k;
    }
}

// The library's own shutdown: it must wait for the thread before it frees the shared memory.
TEST(DualCoreLibrary, FreeWaitsForTheCommandInProgress) {
    // The window plays no part here: SDL's dummy video keeps the test off the X server.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(KOR_InitLowLevelAPI("queue test"), KOR_OK);
    KOR_LowLevelAPI_SetDualCoreRunner([](int cmd) {
        s_bStarted = true;
        // Keeps the command in progress long enough for the shutdown to be called in the middle of
        // it.
        SDL_Delay(60);
        KOR_Arm940T_Main(cmd);  // touches the shared block after the delay
        s_ulFinished.fetch_add(1);
    });
    // This test has no fixture, so values left by earlier tests are cleared by hand before the
    // first word is sent.
    s_bStarted = false;
    s_ulFinished = 0;
    KOR_SharedMem()->ulCmdDone = 0;
    KOR_DualCoreSendCmd(7);
    // The second word should never run: a finished count of 1 after the shutdown shows that it
    // waited for the first command and took no other.
    KOR_DualCoreSendCmd(7);
    EXPECT_EQ(KOR_DualCoreStart(nullptr, 0), KOR_OK);
    ASSERT_TRUE(Eventually([] { return s_bStarted.load(); }));
    KOR_FreeLowLevelAPI(0);
    EXPECT_EQ(s_ulFinished.load(), 1u);
    EXPECT_EQ(g_ThreadId, nullptr);
    EXPECT_EQ(g_pGP2X_DUALCORE_MEM, nullptr);
    KOR_LowLevelAPI_SetDualCoreRunner(nullptr);
}
