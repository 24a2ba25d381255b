// test_arm_image.cpp -- the second processor's program image on the emulated ARM940T: its results
// against the desktop engine, bit for bit; its reset routine's protection and cache set-up; the
// cache clean before the done flag; the queue across the ring's wrap and under every interleaving
// with the main processor's send; and its instruction set.
#include "arm940_emu.h"
#include "arm940_image.h"
#include "main940t.h"
#include "main_trig.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr u32 kHdr = ARM940_QUEUE_HDR_ADDR - ARM940_SHARED_BLOCK_ADDR;  // in the block
static_assert(kHdr == 0xFE0);

// The console's two memories as host buffers and the emulated second processor over them.
struct Console {
    std::vector<u8> bank = std::vector<u8>(ARM940_BANK_SIZE);
    std::vector<u8> video = std::vector<u8>(KOR_VIDEO_MEM_SIZE);
    KOR_ARM940_EMU* pEmu = KOR_Arm940EmuCreate(bank.data(), video.data());

    Console() { Load(0); }
    ~Console() { KOR_Arm940EmuFree(pEmu); }
    DUALCORE_SHARED_MEM* mem() { return (DUALCORE_SHARED_MEM*)(bank.data() + ARM940_SHARED_BLOCK_ADDR); }
    u32* hdr() { return mem()->ulQueueHdr; }
    u32* ring() { return mem()->ulQueueRing; }

    // As the loader does it while the processor is held in reset: the image at address 0, the
    // queue empty, the ring cleared. ulSlot starts both indexes and counters further on, as if that
    // many words had already run.
    void Load(u32 ulSlot)
    {
        ASSERT_NE(pEmu, nullptr);
        ASSERT_EQ(KOR_Arm940EmuLoad(pEmu, g_ucARM940_IMAGE, g_nARM940_IMAGE_SIZE, g_ulARM940_IMAGE_IDLE_PC), KOR_OK);
        u32* h = hdr();
        h[ARM940_HDR_WRITE_INDEX] = h[ARM940_HDR_READ_INDEX] = ulSlot;
        h[ARM940_HDR_SENT] = h[ARM940_HDR_PROCESSED] = ulSlot;
        h[ARM940_HDR_PENDING] = 0;
        h[ARM940_HDR_CAPACITY] = 1000;
        h[ARM940_HDR_RING_SEND] = 0x03100040;  // the main processor's view; the image never reads it
        h[ARM940_HDR_RING_CORE] = ARM940_QUEUE_RING_ADDR;
        memset(ring(), 0, 1000 * 4);
    }

    // Until idle, without a limit: the image's free runs are the fast ones, and a limit would make
    // the emulator count every instruction.
    int Run() { return KOR_Arm940EmuRun(pEmu, 0); }
};

// The main processor's send, one memory access per step, as its code does it (the rule in
// arm940_image.h). Step returns true once the word is handed over; while the ring is full it
// goes back to reading the counts.
struct Sender {
    u32 ulCmd;
    int nStep = 0;
    u32 ulSent = 0, ulProcessed = 0, ulCapacity = 0, ulWrite = 0;
    static constexpr int kSteps = 7;

    bool Step(u32* h, u32* pRing)
    {
        switch (nStep) {
        case 0: ulSent = h[ARM940_HDR_SENT]; break;
        case 1: ulProcessed = h[ARM940_HDR_PROCESSED]; break;
        case 2:
            ulCapacity = h[ARM940_HDR_CAPACITY];
            if (ulSent - ulProcessed >= ulCapacity) {
                nStep = 0;
                return false;
            }
            break;
        case 3: ulWrite = h[ARM940_HDR_WRITE_INDEX]; break;
        case 4: pRing[ulWrite] = ulCmd; break;
        case 5: h[ARM940_HDR_WRITE_INDEX] = ulWrite + 1 < ulCapacity ? ulWrite + 1 : 0; break;
        case 6: h[ARM940_HDR_SENT] = ulSent + 1; break;
        }
        return ++nStep == kSteps;
    }
};

// A whole send; false when the ring stays full.
bool Send(Console& c, u32 ulCmd)
{
    Sender s{ulCmd};
    for (int i = 0; i < 3 * Sender::kSteps; i++)
        if (s.Step(c.hdr(), c.ring()))
            return true;
    return false;
}

// The desktop engine over blocks of its own, through the library's globals.
struct Desktop {
    std::vector<u8> block = std::vector<u8>(KOR_DUALCORE_MEM_SIZE);
    std::vector<u8> video = std::vector<u8>(KOR_VIDEO_MEM_SIZE);
    u8* pSavedMem = g_pGP2X_DUALCORE_MEM;
    u8* pSavedVideo = g_GP2X_VIDEO_BASE_PTR;
    Desktop()
    {
        g_pGP2X_DUALCORE_MEM = block.data();
        g_GP2X_VIDEO_BASE_PTR = video.data();
    }
    ~Desktop()
    {
        g_pGP2X_DUALCORE_MEM = pSavedMem;
        g_GP2X_VIDEO_BASE_PTR = pSavedVideo;
    }
    DUALCORE_SHARED_MEM* mem() { return (DUALCORE_SHARED_MEM*)block.data(); }
};

// What the main processor puts in the block before it queues work: tables, size, pictures.
void SetInputs(DUALCORE_SHARED_MEM* p, u32 w, u32 h)
{
    KOR_BuildSinCosTables();
    for (int i = 0; i < 4096; i++) {
        p->lSinTable[i] = g_SIN[i];
        p->lCosTable[i] = g_COS[i];
    }
    p->ulWidth = w;
    p->ulHeight = h;
    p->ulPixelCount = w * h;
    p->ulRandSeed = 12345;
    u32 ulSeed = 0x2468ACE1u + w + h;
    for (u32 f = 0; f < 3; f++)
        for (u32 i = 0; i < SRC_FRAME_PIXELS; i++) {
            ulSeed = ulSeed * 1664525u + 1013904223u;
            p->SrcFrame[f].pixels[i] = ulSeed >> 8;  // top byte 0, as the passes need
        }
}

// Offset of the first byte where the two differ, or -1.
long FirstDiff(const u8* a, const u8* b, size_t n)
{
    if (memcmp(a, b, n) == 0)
        return -1;
    const u8* d = std::mismatch(a, a + n, b).first;
    return d == a + n ? -1 : (long)(d - a);
}

// The console's block and video memory against the desktop's, from the done flag on (the ring
// and header are the console's alone).
void ExpectSameResults(Console& c, Desktop& d, const std::string& strWhat)
{
    const u8* pBlock = c.bank.data() + ARM940_SHARED_BLOCK_ADDR;
    EXPECT_EQ(FirstDiff(pBlock + 0x1000, d.block.data() + 0x1000, KOR_DUALCORE_MEM_SIZE - 0x1000), -1)
        << strWhat << ": shared block";
    EXPECT_EQ(FirstDiff(c.video.data(), d.video.data(), KOR_VIDEO_MEM_SIZE), -1) << strWhat << ": video memory";
}

void ExpectIdleQueue(Console& c, u32 ulCount, const std::string& strWhat)
{
    const u32* h = c.hdr();
    EXPECT_EQ(h[ARM940_HDR_SENT], ulCount) << strWhat;
    EXPECT_EQ(h[ARM940_HDR_PROCESSED], ulCount) << strWhat;
    EXPECT_EQ(h[ARM940_HDR_PENDING], 0u) << strWhat;
    EXPECT_EQ(h[ARM940_HDR_READ_INDEX], ulCount % 1000) << strWhat;
    EXPECT_EQ(h[ARM940_HDR_WRITE_INDEX], ulCount % 1000) << strWhat;
    EXPECT_EQ(h[ARM940_HDR_CAPACITY], 1000u) << strWhat;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Results

// One output size per test, so that the three run side by side.
struct Worked { u32 ulEntry, a0, a1, b0, b1; };
struct OutputSize { u32 w, h; std::vector<Worked> worked; };

class ArmImageAtSize : public testing::TestWithParam<OutputSize> {};

// Worked map entries (tap A w0, w1; tap B w0, w1) that the comparison must also meet.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ArmImageAtSize,
    testing::Values(OutputSize{320, 240, {{0, 0x0005A81B, 0x00001A1E, 0x0005081B, 0x00001A1F},
                                          {120 * 160 + 80, 0x00252FE6, 0x0000D2E6, 0x002530E6, 0x0000D2E6}}},
                    OutputSize{360, 240, {{0, 0x0006E018, 0x0000171B, 0x00064019, 0x0000181B},
                                          {120 * 180 + 90, 0x00252FDB, 0x0000C8DB, 0x00252FDB, 0x0000C8DB}}},
                    OutputSize{360, 288, {{0, 0x0006E018, 0x0000171B, 0x00064019, 0x0000181B},
                                          {144 * 180 + 90, 0x00252FE6, 0x0000D2E6, 0x00252FE6, 0x0000D2E6}}}),
    [](const testing::TestParamInfo<OutputSize>& i) {
        return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
    });

TEST_P(ArmImageAtSize, MapAndPassesMatchTheDesktopEngine) {
    const OutputSize& s = GetParam();
    Console c;
    Desktop d;
    SetInputs(c.mem(), s.w, s.h);
    SetInputs(d.mem(), s.w, s.h);
    u32 ulSent = 0;
    struct Step { u32 ulCmd, ulIndex; };
    const Step steps[] = {{0, 2}, {1, 0}, {1, 1}, {1, 5}, {2, 2}, {2, 0}, {3, 1}, {3, 2}, {3, 0}, {7, 1}};
    for (const Step& st : steps) {
        std::string strWhat = std::to_string(s.w) + "x" + std::to_string(s.h) + " command " +
                              std::to_string(st.ulCmd) + " index " + std::to_string(st.ulIndex);
        c.mem()->ulBufferIndex = d.mem()->ulBufferIndex = st.ulIndex;
        c.mem()->ulCmdDone = d.mem()->ulCmdDone = 0;
        ASSERT_TRUE(Send(c, st.ulCmd)) << strWhat;
        ulSent++;
        ASSERT_EQ(c.Run(), KOR_ARM940_IDLE) << strWhat << ": " << KOR_Arm940EmuMessage(c.pEmu);
        KOR_Arm940T_Main((int)st.ulCmd);
        EXPECT_EQ(c.mem()->ulCmdDone, 1u) << strWhat;
        ExpectIdleQueue(c, ulSent, strWhat);
        ExpectSameResults(c, d, strWhat);
        if (st.ulCmd == 0) {
            for (const Worked& w : s.worked) {
                const TV_MAP_ENTRY& e = c.mem()->TVMap[w.ulEntry];
                EXPECT_EQ(e.tapA.w0, w.a0) << strWhat << " entry " << w.ulEntry;
                EXPECT_EQ(e.tapA.w1, w.a1) << strWhat << " entry " << w.ulEntry;
                EXPECT_EQ(e.tapB.w0, w.b0) << strWhat << " entry " << w.ulEntry;
                EXPECT_EQ(e.tapB.w1, w.b1) << strWhat << " entry " << w.ulEntry;
            }
        }
    }
    // The passes did write frames: a black frame buffer would compare equal as well.
    const u32* pFrame = (const u32*)(c.video.data() + FRAME_BUFFER_OFFSET(0));
    EXPECT_NE(std::count(pFrame, pFrame + s.w * s.h / 2, 0u), (long)(s.w * s.h / 2)) << s.w << "x" << s.h;
}

TEST(ArmImage, QueueWrapsPastSlot999AndRunsWordsInOrder) {
    Console c;
    Desktop d;
    SetInputs(c.mem(), 320, 240);
    SetInputs(d.mem(), 320, 240);
    c.mem()->ulBufferIndex = d.mem()->ulBufferIndex = 1;
    // 999 words that do no work, in bursts the ring holds, take the indexes to slot 999.
    for (u32 n = 0; n < 999; n++) {
        ASSERT_TRUE(Send(c, 7 + n)) << n;
        if (n % 400 == 399) {
            ASSERT_EQ(c.Run(), KOR_ARM940_IDLE) << KOR_Arm940EmuMessage(c.pEmu);
        }
    }
    ASSERT_EQ(c.Run(), KOR_ARM940_IDLE);
    ExpectIdleQueue(c, 999, "after 999 words");
    // Across the wrap: the doubling pass in slot 999, then a pass through the (empty, all-zero)
    // map in slot 0 over the same frame buffer. Only this order leaves the frame black.
    ASSERT_TRUE(Send(c, DUALCORE_CMD_HD60));
    ASSERT_TRUE(Send(c, DUALCORE_CMD_TV_FX));
    EXPECT_EQ(c.hdr()[ARM940_HDR_WRITE_INDEX], 1u);
    EXPECT_EQ(c.ring()[999], DUALCORE_CMD_HD60);
    EXPECT_EQ(c.ring()[0], DUALCORE_CMD_TV_FX);
    ASSERT_EQ(c.Run(), KOR_ARM940_IDLE);
    KOR_Arm940T_Main(DUALCORE_CMD_HD60);
    KOR_Arm940T_Main(DUALCORE_CMD_TV_FX);
    ExpectIdleQueue(c, 1001, "across the wrap");
    ExpectSameResults(c, d, "across the wrap");
    const u32* pFrame = (const u32*)(c.video.data() + FRAME_BUFFER_OFFSET(1));
    EXPECT_EQ(std::count(pFrame, pFrame + 320 * 240 / 2, 0u), 320 * 240 / 2);
    // And the next word, in slot 1, paints it again.
    ASSERT_TRUE(Send(c, DUALCORE_CMD_HD60));
    ASSERT_EQ(c.Run(), KOR_ARM940_IDLE);
    KOR_Arm940T_Main(DUALCORE_CMD_HD60);
    ExpectIdleQueue(c, 1002, "after the wrap");
    ExpectSameResults(c, d, "after the wrap");
}

TEST(ArmImage, FullRingHoldsTheThousandAndFirstWordUntilOneCompletes) {
    Console c;
    for (u32 n = 0; n < 1000; n++)
        ASSERT_TRUE(Send(c, 7)) << n;
    EXPECT_EQ(c.hdr()[ARM940_HDR_WRITE_INDEX], 0u);
    EXPECT_FALSE(Send(c, 7));
    // The second processor completes its first word; only then is there room.
    while (c.hdr()[ARM940_HDR_PROCESSED] == 0) {
        ASSERT_EQ(KOR_Arm940EmuStep(c.pEmu, 16), KOR_ARM940_BUDGET) << KOR_Arm940EmuMessage(c.pEmu);
        ASSERT_LT(KOR_Arm940EmuInstructions(c.pEmu), 100000u);
    }
    EXPECT_EQ(c.hdr()[ARM940_HDR_PENDING], 999u);
    EXPECT_TRUE(Send(c, 7));
    EXPECT_EQ(c.hdr()[ARM940_HDR_WRITE_INDEX], 1u);
    ASSERT_EQ(c.Run(), KOR_ARM940_IDLE);
    ExpectIdleQueue(c, 1001, "full ring");
}

// ---------------------------------------------------------------------------------------------
// The queue protocol: the main processor's send placed at every instruction of the second
// processor's iteration. The second processor has taken word A (a command without work) and runs
// it; the main processor sends word B, pausing after any of its memory accesses for k of the
// second processor's instructions. Whatever the interleaving, both words run once, in order, and
// the counts agree.
TEST(ArmImage, NoWordOrCountIsLostAtAnyInterleavingWithTheSend) {
    Console c;
    c.Load(998);  // B goes into slot 999 and the write index wraps
    ASSERT_EQ(c.Run(), KOR_ARM940_IDLE);
    ASSERT_TRUE(Send(c, 0x100));  // A: unknown, no work
    c.mem()->ulCmdDone = 0;
    KOR_Arm940EmuClearCp15Writes(c.pEmu);

    // The moment to return to: processor state and the memory it and the sender touch (stack,
    // ring, header, done flag).
    KOR_ARM940_STATE* pState = KOR_Arm940EmuSaveState(c.pEmu);
    ASSERT_NE(pState, nullptr);
    const u32 ulLow = 0xF0000, ulHigh = 0x102000;
    std::vector<u8> saved(c.bank.begin() + ulLow, c.bank.begin() + ulHigh);

    // Length of the iteration for A alone: until the processor polls an empty queue again.
    u32 nIteration = 0;
    while (!(KOR_Arm940EmuGetPC(c.pEmu) == g_ulARM940_IMAGE_IDLE_PC &&
             c.hdr()[ARM940_HDR_SENT] == c.hdr()[ARM940_HDR_PROCESSED])) {
        ASSERT_EQ(KOR_Arm940EmuStep(c.pEmu, 1), KOR_ARM940_BUDGET);
        ASSERT_LT(++nIteration, 10000u);
    }
    ASSERT_GT(nIteration, 256u);  // the cache clean alone is 256 writes

    u32 nScenarios = 0;
    for (u32 k = 0; k <= nIteration + 4; k++) {
        for (int j = 0; j <= Sender::kSteps; j++) {
            ASSERT_EQ(KOR_Arm940EmuRestoreState(c.pEmu, pState), KOR_OK);
            std::copy(saved.begin(), saved.end(), c.bank.begin() + ulLow);
            std::string strWhat = "send paused after access " + std::to_string(j) + " for " + std::to_string(k) +
                                  " instructions";
            Sender s{DUALCORE_CMD_HD60 + 0x200};  // B: unknown too
            bool bSent = false;
            for (int i = 0; i < j && !bSent; i++)
                bSent = s.Step(c.hdr(), c.ring());
            ASSERT_EQ(KOR_Arm940EmuStep(c.pEmu, k), KOR_ARM940_BUDGET) << strWhat;
            while (!bSent)
                bSent = s.Step(c.hdr(), c.ring());
            ASSERT_EQ(c.Run(), KOR_ARM940_IDLE) << strWhat << ": " << KOR_Arm940EmuMessage(c.pEmu);
            const u32* h = c.hdr();
            ASSERT_EQ(h[ARM940_HDR_SENT], 1000u) << strWhat;
            ASSERT_EQ(h[ARM940_HDR_PROCESSED], 1000u) << strWhat;
            ASSERT_EQ(h[ARM940_HDR_PENDING], 0u) << strWhat;
            ASSERT_EQ(h[ARM940_HDR_READ_INDEX], 0u) << strWhat;
            ASSERT_EQ(h[ARM940_HDR_WRITE_INDEX], 0u) << strWhat;
            ASSERT_EQ(c.ring()[998], 0x100u) << strWhat;
            ASSERT_EQ(c.ring()[999], DUALCORE_CMD_HD60 + 0x200) << strWhat;
            ASSERT_EQ(c.mem()->ulCmdDone, 1u) << strWhat;
            // Two iterations ran: A's and B's, each ending with its cache clean.
            u64 ulWrites = 0;
            KOR_Arm940EmuCp15Writes(c.pEmu, nullptr, &ulWrites);
            ASSERT_EQ(ulWrites, 2u * 257u) << strWhat;
            nScenarios++;
        }
    }
    KOR_Arm940EmuFreeState(pState);
    EXPECT_EQ(nScenarios, (nIteration + 5) * (Sender::kSteps + 1));
}

// The same harness finds the fault of the plain shared count: a consumer that raises the done flag
// and then decrements the pending count by load, subtract and store, against a sender that
// increments it the same way. Some interleavings lose a count: the second word is never run, or
// the count stays up for a word already done.
TEST(ArmImage, InterleavingFindsTheLostCountOfASharedPendingCount) {
    const u32 prog[] = {
        0xE3A00601,  // mov r0, #0x100000
        0xE3800EFE,  // orr r0, r0, #0xFE0: the header
        0xE5901008,  // 0x08: ldr r1, [r0, #8]: pending
        0xE3510000,  // cmp r1, #0
        0x0AFFFFFC,  // beq 0x08
        0xE3A02001,  // mov r2, #1
        0xE5802020,  // str r2, [r0, #0x20]: done flag
        0xE5901008,  // ldr r1, [r0, #8]
        0xE2411001,  // sub r1, r1, #1
        0xE5801008,  // str r1, [r0, #8]: pending - 1
        0xE5903014,  // ldr r3, [r0, #0x14]
        0xE2833001,  // add r3, r3, #1
        0xE5803014,  // str r3, [r0, #0x14]: processed + 1
        0xEAFFFFF3,  // b 0x08
    };
    Console c;
    ASSERT_EQ(KOR_Arm940EmuLoad(c.pEmu, (const u8*)prog, sizeof(prog), 0x08), KOR_OK);
    u32* h = c.hdr();
    h[ARM940_HDR_PENDING] = h[ARM940_HDR_SENT] = 1;  // word A sent
    KOR_ARM940_STATE* pState = KOR_Arm940EmuSaveState(c.pEmu);
    ASSERT_NE(pState, nullptr);
    u32 nLost = 0, nScenarios = 0;
    for (u32 k = 0; k <= 20; k++) {
        for (int j = 0; j <= 4; j++) {
            ASSERT_EQ(KOR_Arm940EmuRestoreState(c.pEmu, pState), KOR_OK);
            h[ARM940_HDR_PENDING] = h[ARM940_HDR_SENT] = 1;
            h[ARM940_HDR_PROCESSED] = 0;
            // The sender's four accesses: load and store of the pending count, then of the sent count.
            u32 ulPending = 0, ulSent = 0;
            auto access = [&](int n) {
                if (n == 0) ulPending = h[ARM940_HDR_PENDING];
                if (n == 1) h[ARM940_HDR_PENDING] = ulPending + 1;
                if (n == 2) ulSent = h[ARM940_HDR_SENT];
                if (n == 3) h[ARM940_HDR_SENT] = ulSent + 1;
            };
            for (int n = 0; n < j; n++)
                access(n);
            ASSERT_EQ(KOR_Arm940EmuStep(c.pEmu, k), KOR_ARM940_BUDGET);
            for (int n = j; n < 4; n++)
                access(n);
            KOR_Arm940EmuRun(c.pEmu, 1000);
            nScenarios++;
            if (h[ARM940_HDR_PROCESSED] != 2 || h[ARM940_HDR_PENDING] != 0)
                nLost++;
        }
    }
    KOR_Arm940EmuFreeState(pState);
    EXPECT_GT(nLost, 0u) << nScenarios << " interleavings";
    EXPECT_LT(nLost, nScenarios);
}

// ---------------------------------------------------------------------------------------------
// Start-up and caches

TEST(ArmImage, ResetRoutineSetsUpStackProtectionUnitAndCaches) {
    Console c;
    // The reset vector, then the stack pointer.
    ASSERT_EQ(KOR_Arm940EmuStep(c.pEmu, 2), KOR_ARM940_BUDGET);
    EXPECT_EQ(KOR_Arm940EmuGetReg(c.pEmu, 13), ARM940_STACK_TOP);
    ASSERT_EQ(c.Run(), KOR_ARM940_IDLE) << KOR_Arm940EmuMessage(c.pEmu);

    struct Write { u32 crn, crm, op2, value; const char* what; };
    const Write want[] = {
        {6, 0, 0, 0x0000003F, "data region 0: 4 GB at 0"},
        {6, 0, 1, 0x0000003F, "instruction region 0"},
        {6, 1, 0, 0x00100019, "data region 1: 8 KB at 0x100000"},
        {6, 1, 1, 0x00100019, "instruction region 1"},
        {2, 0, 0, 1, "data cacheable: region 0 only"},
        {2, 0, 1, 1, "instruction cacheable: region 0 only"},
        {3, 0, 0, 1, "write buffer: region 0 only"},
        {5, 0, 0, 0xF, "data access: full for regions 0 and 1"},
        {5, 0, 1, 0xF, "instruction access"},
        {7, 5, 0, 0, "instruction cache invalidated before it is on"},
        {7, 6, 0, 0, "data cache invalidated before it is on"},
        {1, 0, 0, 0x78 | 0xC0001005, "control: protection, both caches, asynchronous clock"},
    };
    u32 nCount = 0;
    const KOR_ARM940_CP15_WRITE* w = KOR_Arm940EmuCp15Writes(c.pEmu, &nCount, nullptr);
    ASSERT_EQ(nCount, std::size(want));
    for (u32 i = 0; i < nCount; i++) {
        EXPECT_EQ(w[i].ulCRn, want[i].crn) << want[i].what;
        EXPECT_EQ(w[i].ulCRm, want[i].crm) << want[i].what;
        EXPECT_EQ(w[i].ulOp2, want[i].op2) << want[i].what;
        EXPECT_EQ(w[i].ulValue, want[i].value) << want[i].what;
    }
    // The control register is changed by read-modify-write: the bits the routine does not own keep
    // their reset values (0x78 here).
    EXPECT_EQ(w[nCount - 1].ulValue & ~0xC0001005u, 0x78u);
    // Ring, header and parameters are in region 1, which is neither cached nor buffered.
    EXPECT_GE(ARM940_QUEUE_RING_ADDR, 0x100000u);
    EXPECT_LT(ARM940_SHARED_BLOCK_ADDR + offsetof(DUALCORE_SHARED_MEM, ulHeight), 0x102000u);
}

TEST(ArmImage, EveryVectorRestartsTheResetRoutine) {
    const u32* pWords = (const u32*)g_ucARM940_IMAGE;
    for (u32 v = 0; v < 8; v++) {
        u32 ulInsn = pWords[v];
        // ldr pc, [pc, #imm]: the literal lies at vector + 8 + imm.
        ASSERT_EQ(ulInsn & 0xFFFFF000u, 0xE59FF000u) << "vector " << v;
        EXPECT_EQ(v * 4 + 8 + (ulInsn & 0xFFF), 0x34u) << "vector " << v;
    }
    // The reset routine right after the vectors starts with the stack pointer's load.
    u32 ulReset = pWords[0x34 / 4];
    EXPECT_EQ(ulReset, 0x20u);
    EXPECT_EQ(pWords[ulReset / 4] & 0xFF7FF000u, 0xE51FD000u) << "ldr sp, [pc, #+-imm]";
    EXPECT_EQ(pWords[0x38 / 4], ARM940_STACK_TOP);
    EXPECT_EQ(pWords[0x44 / 4], 0x00100019u) << "protection region 1";
    EXPECT_EQ(g_nARM940_IMAGE_SIZE, 3148u);
}

TEST(ArmImage, DataCacheIsCleanedAndWriteBufferDrainedBeforeTheDoneFlag) {
    for (u32 ulCmd : {7u, (u32)DUALCORE_CMD_HD60}) {
        Console c;
        SetInputs(c.mem(), 320, 240);
        ASSERT_EQ(c.Run(), KOR_ARM940_IDLE);
        KOR_Arm940EmuClearCp15Writes(c.pEmu);
        c.mem()->ulCmdDone = 0;
        ASSERT_TRUE(Send(c, ulCmd));
        // Run in small steps until the flag is raised, then look at what came before it.
        while (c.mem()->ulCmdDone == 0) {
            ASSERT_EQ(KOR_Arm940EmuStep(c.pEmu, ulCmd == 7 ? 1 : 64), KOR_ARM940_BUDGET);
            ASSERT_LT(KOR_Arm940EmuInstructions(c.pEmu), 20000000u);
        }
        u32 nCount = 0;
        const KOR_ARM940_CP15_WRITE* w = KOR_Arm940EmuCp15Writes(c.pEmu, &nCount, nullptr);
        ASSERT_EQ(nCount, 257u) << ulCmd;
        std::set<u32> lines;
        for (u32 i = 0; i < 256; i++) {
            EXPECT_TRUE(w[i].ulCRn == 7 && w[i].ulCRm == 14 && w[i].ulOp2 == 2) << "write " << i;
            EXPECT_EQ(w[i].ulValue & ~0xFC000030u, 0u) << "write " << i;
            lines.insert(w[i].ulValue);
        }
        EXPECT_EQ(lines.size(), 256u) << "every line of every segment once";
        EXPECT_TRUE(w[256].ulCRn == 7 && w[256].ulCRm == 10 && w[256].ulOp2 == 4) << "drain last";
        EXPECT_EQ(w[256].ulValue, 0u);
    }
}

// ---------------------------------------------------------------------------------------------
// Instruction set

namespace {

// Mnemonics of instructions the ARM940T (ARMv4T) lacks, as the disassembler spells them, with or
// without a condition suffix.
bool IsBeyondArmV4T(const std::string& strMnemonic, u32 ulInsn)
{
    static const std::regex s_beyond(
        "^(blx|clz|ldrd|strd|pld|pli|bkpt|q(d)?(add|sub)|smul[bt][bt]|smulw[bt]|smla[bt][bt]|smlaw[bt]|"
        "smlal[bt][bt]|ldrex|strex|clrex|rev|sxt|uxt|mcrr|mrrc|mcr2|mrc2|cdp2|ldc2|stc2|cps|srs|rfe|setend|"
        "sel|ssat|usat|pkh|udf|yield|wf[ie]|sev|dmb|dsb|isb|movw|movt|bf[ci]|[us]bfx|rbit|mls|[us]div|smc|"
        "smmul|smmla|smuad|smusd|smlad|smlsd|umaal|[us]add|[us]sub|[us]q|[us]h|usad|ldrht|strht|ldrs[bh]t|vmsr|"
        "vmrs|v[a-z]+\\.)");
    if (std::regex_search(strMnemonic, s_beyond))
        return true;
    // The hint form of nop is ARMv6K; the disassembler also names mov r0, r0 nop.
    return strMnemonic == "nop" && (ulInsn & 0x0FFFFFFF) == 0x0320F000;
}

}  // namespace

TEST(ArmImage, InstructionCheckRejectsWhatTheArm940TLacks) {
    struct Case { const char* m; u32 insn; bool beyond; };
    for (Case cs : {Case{"blx", 0xE12FFF33, true}, Case{"clz", 0xE16F0F11, true}, Case{"ldrd", 0xE1C000D0, true},
                    Case{"strdeq", 0x01C000F0, true}, Case{"smulbb", 0xE1600080, true}, Case{"qadd", 0xE1000050, true},
                    Case{"pld", 0xF5D0F000, true}, Case{"nop", 0xE320F000, true}, Case{"nop", 0xE1A00000, false},
                    Case{"add", 0xE0800001, false}, Case{"ldrh", 0xE1D000B0, false}, Case{"bx", 0xE12FFF1E, false},
                    Case{"umull", 0xE0810392, false}, Case{"smlal", 0xE0E10392, false}, Case{"mcr", 0xEE010F10, false},
                    Case{"bls", 0x9A000000, false}, Case{"push", 0xE92D4010, false}})
        EXPECT_EQ(IsBeyondArmV4T(cs.m, cs.insn), cs.beyond) << cs.m;
}

TEST(ArmImage, BuiltImageHoldsArmV4TCodeOnlyAndIsTheEmbeddedOne) {
    std::ifstream bin(KOR_ARM940_BIN, std::ios::binary);
    ASSERT_TRUE(bin) << KOR_ARM940_BIN;
    std::vector<u8> bytes((std::istreambuf_iterator<char>(bin)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), g_nARM940_IMAGE_SIZE);
    EXPECT_EQ(memcmp(bytes.data(), g_ucARM940_IMAGE, bytes.size()), 0);
    EXPECT_EQ(g_nARM940_IMAGE_SIZE % 4, 0u);

    std::string strCmd = std::string(KOR_ARM_OBJDUMP) + " -d " + KOR_ARM940_ELF;
    FILE* pPipe = popen(strCmd.c_str(), "r");
    ASSERT_NE(pPipe, nullptr);
    // "  a4:\te5902010 \tldr\tr2, [r0, #16]"
    static const std::regex s_line("^\\s*([0-9a-f]+):\\s+([0-9a-f]{8})\\s+([a-z0-9.]+)");
    static const std::regex s_thumb("^\\s*[0-9a-f]+:\\s+[0-9a-f]{4}\\s+");
    char str[512];
    u32 nInstructions = 0;
    std::string strBad;
    while (fgets(str, sizeof(str), pPipe)) {
        std::cmatch m;
        std::string line(str);
        if (std::regex_search(str, m, s_line)) {
            std::string strMnemonic = m[3].str();
            u32 ulInsn = (u32)std::stoul(m[2].str(), nullptr, 16);
            // Literal words within the code show as data, not instructions.
            if (strMnemonic == ".word")
                continue;
            nInstructions++;
            if (IsBeyondArmV4T(strMnemonic, ulInsn) || line.find("UNDEFINED") != std::string::npos ||
                line.find("unpredictable") != std::string::npos)
                strBad += line;
        } else if (std::regex_search(str, s_thumb)) {
            strBad += line;  // Thumb code: the image is ARM state throughout
        }
    }
    EXPECT_EQ(pclose(pPipe), 0);
    EXPECT_EQ(strBad, "");
    // Vectors, reset routine, loop and the engine: far more than a handful.
    EXPECT_GT(nInstructions, 400u);
    EXPECT_LT(nInstructions, g_nARM940_IMAGE_SIZE / 4 + 1);
}

TEST(ArmImage, EmulatorRefusesWhatItCannotRun) {
    std::vector<u8> bank(ARM940_BANK_SIZE), video(KOR_VIDEO_MEM_SIZE);
    EXPECT_EQ(KOR_Arm940EmuCreate(nullptr, video.data()), nullptr);
    EXPECT_EQ(KOR_Arm940EmuCreate(bank.data(), nullptr), nullptr);
    KOR_ARM940_EMU* pEmu = KOR_Arm940EmuCreate(bank.data(), video.data());
    ASSERT_NE(pEmu, nullptr);
    EXPECT_EQ(KOR_Arm940EmuLoad(pEmu, g_ucARM940_IMAGE, 0, 0), KOR_ERR_PARAM);
    EXPECT_EQ(KOR_Arm940EmuLoad(pEmu, g_ucARM940_IMAGE, 6, 0), KOR_ERR_PARAM);
    EXPECT_EQ(KOR_Arm940EmuLoad(pEmu, nullptr, 8, 0), KOR_ERR_PARAM);
    EXPECT_EQ(KOR_Arm940EmuLoad(pEmu, bank.data(), ARM940_BANK_SIZE + 4, 0), KOR_ERR_PARAM);
    // An undefined instruction is an exception: reported, not run on into its vector.
    const u32 prog[] = {0xE7F000F0};  // permanently undefined
    ASSERT_EQ(KOR_Arm940EmuLoad(pEmu, (const u8*)prog, sizeof(prog), 0), KOR_OK);
    EXPECT_EQ(KOR_Arm940EmuRun(pEmu, 1000), KOR_ARM940_FAULT);
    EXPECT_STRNE(KOR_Arm940EmuMessage(pEmu), "");
    // A load outside both memories is a fault too.
    const u32 prog2[] = {0xE3A00402, 0xE5901000};  // mov r0, #0x02000000; ldr r1, [r0]
    ASSERT_EQ(KOR_Arm940EmuLoad(pEmu, (const u8*)prog2, sizeof(prog2), 0), KOR_OK);
    EXPECT_EQ(KOR_Arm940EmuRun(pEmu, 1000), KOR_ARM940_FAULT);
    // An image a loader has already copied into the bank runs from there.
    memcpy(bank.data(), g_ucARM940_IMAGE, g_nARM940_IMAGE_SIZE);
    ASSERT_EQ(KOR_Arm940EmuLoad(pEmu, bank.data(), g_nARM940_IMAGE_SIZE, g_ulARM940_IMAGE_IDLE_PC), KOR_OK);
    u32* pHdr = (u32*)(bank.data() + ARM940_QUEUE_HDR_ADDR);
    pHdr[ARM940_HDR_CAPACITY] = 1000;
    pHdr[ARM940_HDR_RING_CORE] = ARM940_QUEUE_RING_ADDR;
    EXPECT_EQ(KOR_Arm940EmuRun(pEmu, 0), KOR_ARM940_IDLE) << KOR_Arm940EmuMessage(pEmu);
    u32 nCount = 0;
    KOR_Arm940EmuCp15Writes(pEmu, &nCount, nullptr);
    EXPECT_EQ(nCount, 12u);
    KOR_Arm940EmuFree(pEmu);
}

TEST(ArmImage, EmulatorStopsAtItsLimitEvenInALoopThatNeverIdles) {
    std::vector<u8> bank(ARM940_BANK_SIZE), video(KOR_VIDEO_MEM_SIZE);
    KOR_ARM940_EMU* pEmu = KOR_Arm940EmuCreate(bank.data(), video.data());
    ASSERT_NE(pEmu, nullptr);
    const u32 prog[] = {0xE2800001, 0xEAFFFFFD};  // 0: add r0, r0, #1; b 0
    ASSERT_EQ(KOR_Arm940EmuLoad(pEmu, (const u8*)prog, sizeof(prog), 0), KOR_OK);
    struct Case { u64 n; u32 r0; };
    u64 ulTotal = 0;
    for (Case cs : {Case{1000, 500}, Case{1, 501}, Case{7, 504}}) {
        EXPECT_EQ(KOR_Arm940EmuRun(pEmu, cs.n), KOR_ARM940_BUDGET) << cs.n;
        ulTotal += cs.n;
        EXPECT_EQ(KOR_Arm940EmuInstructions(pEmu), ulTotal) << cs.n;
        EXPECT_EQ(KOR_Arm940EmuGetReg(pEmu, 0), cs.r0) << cs.n;
    }
    EXPECT_EQ(KOR_Arm940EmuStep(pEmu, 2), KOR_ARM940_BUDGET);
    EXPECT_EQ(KOR_Arm940EmuGetReg(pEmu, 0), 505u);
    KOR_Arm940EmuFree(pEmu);
}
