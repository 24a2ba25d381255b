// Console back end on the simulated console: start and end of the library (register writes,
// mappings, failures), the clock, the sync waits, the buttons and the device status.
#include "gpe_util.h"
#include <cstring>

namespace {

// The order matters: the shutdown test expects the writes in exactly this sequence, and a
// register's index here decides the test value it is given.
const u16 kSavedList[51] = {
    0x0904, 0x090A, 0x0912, 0x091C, 0x091E, 0x0924, 0x3010, 0x3014, 0x2800, 0x280A, 0x280C,
    0x280E, 0x2820, 0x2822, 0x2804, 0x2806, 0x2808, 0x2816, 0x281A, 0x281C, 0x281E, 0x2882,
    0x2824, 0x2848, 0x2818, 0x2892, 0x28DA, 0x28DC, 0x2880, 0x2826, 0x2846, 0x28DE, 0x28E0,
    0x2906, 0x2908, 0x290C, 0x290E, 0x183A, 0x181E, 0x1820, 0x291E, 0x2920, 0x2922, 0x2924,
    0x2926, 0x2928, 0x292A, 0x292C, 0x292E, 0x2930, 0x2932,
};

}  // namespace

using GpePlatform = GpeSim;
using GpePlatformLib = GpeLib;

TEST_F(GpePlatform, StartPrintsTheBannerAndWritesTheClockEnablesAndPriorityLast) {
    struct Case { bool bTouch; u16 usPortI; u32 ulModel; std::vector<RegWrite> want; };
    // Units with a touch screen get one more write, to 0x1050, ahead of these three. 0x0502 has
    // bit 0 clear, the bit that KOR_DualCorePause switches, so the second processor's clock is
    // stopped after the start.
    const std::vector<RegWrite> tail = {{0x090A, 0xFFFF}, {0x0904, 0x0502}, {0x2884, 0x0000}};
    std::vector<RegWrite> touchWrites = {{0x1050, 0x0055}};
    touchWrites.insert(touchWrites.end(), tail.begin(), tail.end());
    // The two touch models differ in bit 12 of port I: set in 0xBFFF, clear in 0xAFFF. Without a
    // touch screen the model is HWMODEL_NO_TOUCH.
    for (const Case& c : {Case{false, 0xBFFF, HWMODEL_NO_TOUCH, tail},
                          Case{true, 0xBFFF, HWMODEL_TOUCH, touchWrites},
                          Case{true, 0xAFFF, HWMODEL_TOUCH_B, touchWrites}}) {
        KOR_SimReset();
        KOR_SimSetTouchScreen(c.bTouch);
        KOR_SimPoke16(0x1190, c.usPortI);
        testing::internal::CaptureStdout();
        ASSERT_EQ(KOR_InitLowLevelAPI("Zyla by Korvalune"), KOR_OK);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Hardware GP2X Library v1.02\n");
        EXPECT_EQ(IoWrites(), c.want) << "touch " << c.bTouch << " port I 0x" << std::hex << c.usPortI;
        u32 ulModel = 0;
        KOR_GetHardwareModel(&ulModel);
        EXPECT_EQ(ulModel, c.ulModel);
        KOR_FreeLowLevelAPI(0);
    }
}

TEST_F(GpePlatform, StartMapsTheFourWindowsAndKeepsTheFirmwareFrameBuffer) {
    Start();
    // The 16-bit and 32-bit register pointers share one window, so these five pointers come from
    // four mappings.
    EXPECT_EQ((void*)g_pGP2X_REGS16, (void*)KOR_SimRegisters());
    EXPECT_EQ((void*)g_pGP2X_REGS32, (void*)KOR_SimRegisters());
    EXPECT_EQ((void*)g_pGP2X_BLITTER_REGS, (void*)KOR_SimBlitRegisters());
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR, KOR_SimVideo());
    EXPECT_EQ(g_pGP2X_DUALCORE_MEM, KOR_SimBank());
    EXPECT_EQ(g_ulGP2X_VIDEO_PHYS, 0x03800000u);
    EXPECT_EQ(KOR_SimLiveMaps(), 4u);
    EXPECT_EQ(KOR_SimOpenFlags("/dev/mem"), O_RDWR);
    // The frame buffer address in the display registers, 0x1000 bytes into the video memory that
    // begins at 0x03800000. The shutdown needs it to clear the firmware's picture.
    EXPECT_EQ(g_ulFirmwareFrameBuffer, 0x03801000u);
    EXPECT_EQ(g_bDisplayRegsSaved, 1u);
    void* pVideo = nullptr;
    EXPECT_EQ(KOR_GetVideoBasePtr(&pVideo), KOR_OK);
    EXPECT_EQ(pVideo, KOR_SimVideo());
}

TEST_F(GpePlatform, StartFindsTheDisplayModeFromTheDisplayRegisters) {
    struct Case { u16 usControl, usLines; u32 ulMode; };
    // Bit 8 of the control register tells TV from LCD. Without it the mode is 0 whatever the line
    // count; with it, up to 270 lines give 5 and 271 or more give 19. 0x1101 shows that other bits
    // do not disturb the test of bit 8.
    for (Case c : {Case{0x0001, 240, 0}, Case{0x0001, 288, 0}, Case{0x0101, 240, 5},
                   Case{0x0101, 270, 5}, Case{0x0101, 271, 19}, Case{0x1101, 288, 19}}) {
        KOR_SimReset();
        KOR_SimPoke16(0x2800, c.usControl);
        KOR_SimPoke16(0x2818, c.usLines);
        // 99 is none of the expected modes, so a start that leaves the variable alone fails even
        // where the mode is 0.
        g_ulDISPLAY_MODE = 99;
        Start();
        EXPECT_EQ(g_ulDISPLAY_MODE, c.ulMode) << std::hex << c.usControl << " " << std::dec << c.usLines;
        KOR_FreeLowLevelAPI(0);
    }
}

TEST_F(GpePlatform, ShutdownHoldsTheSecondProcessorAndPutsBackEveryFirmwareRegisterInOrder) {
    // Each register gets a value made from its index, so two registers swapped on the way back are
    // noticed. 0x0904 and 0x0912 keep the simulated console's own values, 0x0102 and 0x4904, which
    // the expected list below fills in.
    for (u32 i = 0; i < 51; i++)
        if (kSavedList[i] != 0x0904 && kSavedList[i] != 0x0912)
            KOR_SimPoke16(kSavedList[i], (u16)(0x1100 + i));
    // These three are not in kSavedList; the shutdown restores them separately. 0x2912 and 0x2914
    // are the low and high halves of the picture's address, here 0x03822000, which lies in video
    // memory.
    KOR_SimPoke16(0x2910, 0x0381);
    KOR_SimPoke16(0x2912, 0x2000);
    KOR_SimPoke16(0x2914, 0x0382);
    Start();
    // The demo changes them all.
    for (u32 i = 0; i < 51; i++)
        if (kSavedList[i] != 0x0904 && kSavedList[i] != 0x0912)
            KOR_SimPoke16(kSavedList[i], 0xDEAD);
    for (u32 r : {0x2910u, 0x2912u, 0x2914u})
        KOR_SimPoke16(r, 0xBEEF);
    // Drops the writes of the start, so that the comparison below sees those of the shutdown
    // alone.
    KOR_SimClearWrites();

    EXPECT_EQ(KOR_FreeLowLevelAPI(0), KOR_OK);
    // The first two writes are the same as KOR_DualCoreStop makes. Then come the four frame buffer
    // address registers, and after them the whole list, in which 0x290E (index 36) is written a
    // second time: 6 + 51 = 57 writes in all.
    std::vector<RegWrite> want = {{0x3B48, 0x0083}, {0x0904, 0x0503},
                                  {0x290E, 0x1100 + 36}, {0x2910, 0x0381}, {0x2912, 0x2000}, {0x2914, 0x0382}};
    for (u32 i = 0; i < 51; i++) {
        u32 v = 0x1100 + i;
        // The value from before the start, not the 0x0502 or 0x0503 that the library itself has
        // put there since.
        if (kSavedList[i] == 0x0904)
            v = 0x0102;
        if (kSavedList[i] == 0x0912)
            v = 0x4904;
        want.push_back({kSavedList[i], v});
    }
    EXPECT_EQ(IoWrites(), want);
    EXPECT_EQ(KOR_SimLiveMaps(), 0u);
    EXPECT_EQ(KOR_SimBadUnmaps(), 0u);
    EXPECT_EQ(KOR_SimOpenDescriptors(), 0u);
    EXPECT_EQ(g_nMemFd, -1);
    EXPECT_EQ(g_pGP2X_REGS16, nullptr);
    EXPECT_EQ(g_pGP2X_REGS32, nullptr);
    EXPECT_EQ(g_pGP2X_BLITTER_REGS, nullptr);
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR, nullptr);
    EXPECT_EQ(g_pGP2X_DUALCORE_MEM, nullptr);
}

TEST_F(GpePlatform, ShutdownClearsTheFirmwarePictureOnlyWhereItLiesInVideoMemory) {
    // 153600 bytes, one 320 x 240 picture of 16-bit pixels.
    const u32 kFB = 320 * 240 * 2;
    struct Case { u32 ulAddress; u64 ulClearFrom, ulClearTo; };  // video offsets
    // The third picture begins 100 bytes before the end of the 8 MB and is cut there; the fourth
    // begins 100 bytes too early, so only its last 153500 bytes are cleared. 0x03101000 lies in
    // the second processor's bank, which must stay as it is. 0xFFFFF000 plus the picture size
    // passes 2 to the 32, and a wrapped end address must not lead to any clearing.
    for (Case c : {Case{0x03801000, 0x1000, 0x1000 + kFB},
                   Case{0x03800000, 0, kFB},
                   Case{0x03800000 + 0x800000 - 100, 0x800000 - 100, 0x800000},
                   Case{0x03800000 - 100, 0, kFB - 100},
                   Case{0x03101000, 0, 0},
                   Case{0x00000000, 0, 0},
                   Case{0xFFFFF000, 0, 0}}) {
        KOR_SimReset();
        // The address goes in before the start, which is when the library notes it; the shutdown
        // works from that note.
        KOR_SimPoke16(0x2912, (u16)c.ulAddress);
        KOR_SimPoke16(0x2914, (u16)(c.ulAddress >> 16));
        Start();
        memset(KOR_SimVideo(), 0xAA, 0x800000);
        memset(KOR_SimBank(), 0xAA, 0x600000);
        KOR_FreeLowLevelAPI(0);
        const u8* v = KOR_SimVideo();
        u64 nBad = 0;
        // Mismatches are counted over the whole 8 MB and checked once, which covers the bytes just
        // outside the picture too and keeps a failure to one message.
        for (u64 i = 0; i < 0x800000; i++)
            nBad += v[i] != ((i >= c.ulClearFrom && i < c.ulClearTo) ? 0 : 0xAA);
        EXPECT_EQ(nBad, 0u) << "firmware picture at 0x" << std::hex << c.ulAddress;
        const u8* b = KOR_SimBank();
        // 0x101000 is the bank offset of the picture at 0x03101000; the other two bytes are the
        // ends of the bank.
        EXPECT_TRUE(b[0] == 0xAA && b[0x101000] == 0xAA && b[0x5FFFFF] == 0xAA) << std::hex << c.ulAddress;
    }
}

TEST_F(GpePlatform, ShutdownPutsBackTheProcessorClockFoundAtStartExactly) {
    struct Case { u16 usPLL, usDiv; u32 ulDemoMHz; };
    // A clock in MHz cannot carry the exact setting: 0x4904 reads as 199. KOR_SetCPUClock also
    // clears bits 6 to 8 of 0x091C, all set in 0x01C3. The shutdown therefore has to restore both
    // registers from what it saved at the start, not from the player's MHz value.
    for (Case c : {Case{0x4904, 0x0000, 250}, Case{0x3A08, 0x0001, 200}, Case{0x5105, 0x01C3, 175}}) {
        KOR_SimReset();
        KOR_SimPoke16(0x0910, c.usPLL);
        // A new PLL value is written to 0x0910, while the clock is read from 0x0912, so both have
        // to agree before the start.
        KOR_SimPoke16(0x0912, c.usPLL);
        KOR_SimPoke16(0x091C, c.usDiv);
        Start();
        // What the player does: save the clock in MHz, set its own, and put the saved one back.
        u32 ulSaved = 0;
        KOR_GetCPUClock(&ulSaved);
        KOR_SetCPUClock(c.ulDemoMHz);
        KOR_SetCPUClock(ulSaved);
        KOR_FreeLowLevelAPI(0);
        EXPECT_EQ(KOR_SimPeek16(0x0912), c.usPLL) << std::hex << c.usPLL;
        EXPECT_EQ(KOR_SimPeek16(0x091C), c.usDiv) << std::hex << c.usPLL;
    }
}

TEST_F(GpePlatform, ShutdownWithoutAClockChangeDoesNotTouchThePLL) {
    Start();
    KOR_SimClearWrites();
    KOR_FreeLowLevelAPI(0);
    // 0x0912 and 0x091C are in the list that is written back at each shutdown after a good start,
    // so 0x0910 alone tells whether the PLL was set again.
    for (const RegWrite& w : IoWrites())
        EXPECT_NE(w.ulOffset, 0x0910u);
}

TEST_F(GpePlatform, FailedOpenOrMappingSaysWhyReturnsAnErrorAndLeavesNothingMapped) {
    struct Case { const char* strFailOpen; u32 ulFailMap; const char* strSays; };
    // A null path or an address of 0 means that this kind of failure is switched off, so each case
    // has a single cause. Mappings made before the failing one have to be undone, and the failed
    // one must not be unmapped, which KOR_SimBadUnmaps would count.
    for (Case c : {Case{"/dev/mem", 0, "cannot open /dev/mem"},
                   Case{nullptr, 0xC0000000, "I/O registers"},
                   Case{nullptr, 0xE0024000, "blitter registers"},
                   Case{nullptr, 0x03800000, "video memory"},
                   Case{nullptr, 0x03000000, "second processor's memory"}}) {
        KOR_SimReset();
        KOR_SimSetTouchScreen(true);
        KOR_SimFailOpen(c.strFailOpen);
        KOR_SimFailMap(c.ulFailMap);
        testing::internal::CaptureStderr();
        EXPECT_EQ(KOR_InitLowLevelAPI("Zyla by Korvalune"), KOR_ERROR) << c.strSays;
        std::string strErr = testing::internal::GetCapturedStderr();
        EXPECT_NE(strErr.find("Hardware GP2X Library"), std::string::npos) << strErr;
        EXPECT_NE(strErr.find(c.strSays), std::string::npos) << strErr;
        EXPECT_EQ(KOR_SimLiveMaps(), 0u) << c.strSays;
        EXPECT_EQ(KOR_SimBadUnmaps(), 0u) << c.strSays;
        EXPECT_EQ(KOR_SimOpenDescriptors(), 0u) << c.strSays;
        EXPECT_EQ(g_nMemFd, -1);
        EXPECT_TRUE(!g_pGP2X_REGS16 && !g_pGP2X_BLITTER_REGS && !g_GP2X_VIDEO_BASE_PTR && !g_pGP2X_DUALCORE_MEM);
        // The end after a failed start writes no register and still returns to the menu.
        KOR_SimClearWrites();
        // No register window is mapped here, so the shutdown has to skip its restoring writes and
        // go straight on to the menu.
        EXPECT_EQ(KOR_FreeLowLevelAPI(1), KOR_OK);
        EXPECT_TRUE(IoWrites().empty()) << c.strSays;
        EXPECT_EQ(KOR_SimProgram()->nStarts, 1u);
    }
}

// ---------------------------------------------------------------------------------------------
// Clock

TEST_F(GpePlatform, ClockStartsAtTheFirstReadingInsideTheStartAndHasRunTheDetectionWait) {
    // The clock chip counts 1024 ticks a second: 100 s and 512 ticks make 100000 + 500 = 100500
    // ms, the base that later readings are subtracted from.
    KOR_SimRtcSet(100, 512);
    Start();
    EXPECT_EQ(g_ulGP2XTimeBase, 100500u);
    u32 t = 0;
    KOR_GetTime(&t);
    // At least the 20 ms the input device detection waits; the upper limit leaves a few
    // milliseconds for the rest of the start.
    EXPECT_GE(t, 20u);
    EXPECT_LT(t, 25u);
}

TEST_F(GpePlatformLib, ClockIsMillisecondsFromSecondsAndTicksModulo2To32) {
    struct Case { u32 ulSeconds, ulTicks, want; };
    // With a base of 1 each result is one less than the clock's own milliseconds. One tick is 1000
    // / 1024, truncated to 0, so 1 s and 1 tick gives 999; two ticks give 1. 4294968 s is
    // 4294968000 ms, which is 704 modulo 2 to the 32, hence 703.
    g_ulGP2XTimeBase = 1;
    // The simulated clock stands still between reads, so the results are exact.
    KOR_SimRtcStep(0);
    for (Case c : {Case{1, 0, 999}, Case{2, 0, 1999}, Case{1, 512, 1499}, Case{1, 1022, 1997},
                   Case{1, 1, 999}, Case{1, 2, 1000}, Case{4294967, 0, 4294966999u}, Case{4294968, 0, 703}}) {
        KOR_SimRtcSet(c.ulSeconds, c.ulTicks);
        u32 t = 0;
        EXPECT_EQ(KOR_GetTime(&t), KOR_OK);
        EXPECT_EQ(t, c.want) << c.ulSeconds << " s " << c.ulTicks << " ticks";
    }
}

TEST_F(GpePlatformLib, ClockReadsTheTicksAgainOnTheLastTickADecreaseOrAJump) {
    // Ticks are read in pairs and the first of a good pair is used. A pair is dropped if either
    // value is 0x3FF, if the second is smaller, or if it is more than 5 ahead: 10, 15 passes and
    // 10, 16 does not. Only the low ten bits count. The last case drops three pairs and takes 600
    // after eight reads.
    struct Case { std::vector<u32> ticks; u32 ulUsed; u32 nReads; };
    for (const Case& c : {Case{{0x3FF, 0x000, 7, 8}, 7, 4}, Case{{0x3FE, 0x3FF, 7, 8}, 7, 4},
                          Case{{10, 9, 20, 21}, 20, 4},
                          Case{{10, 16, 30, 31}, 30, 4}, Case{{10, 15}, 10, 2}, Case{{10, 10}, 10, 2},
                          Case{{0xFFFFFC00 | 12, 0x400 | 13}, 12, 2},
                          Case{{0x3FF, 0x3FF, 5, 4, 100, 200, 600, 600}, 600, 8}}) {
        g_ulGP2XTimeBase = 1;
        KOR_SimRtcScript(3, c.ticks.data(), (u32)c.ticks.size());
        u32 nBefore = KOR_SimReadCount(0x0C08);
        u32 t = 0;
        KOR_GetTime(&t);
        // For 600 ticks: 600000 >> 10 = 585, so 3000 + 585 - 1 = 3584.
        EXPECT_EQ(t, 3000 + ((1000 * c.ulUsed) >> 10) - 1) << "first ticks " << c.ticks[0] << ", " << c.ticks[1];
        EXPECT_EQ(KOR_SimReadCount(0x0C08) - nBefore, c.nReads) << "first ticks " << c.ticks[0];
    }
}

TEST_F(GpePlatformLib, DelayWaitsUntilTheClockHasMovedOnByTheTime) {
    // A wait of 1000 ms has to pass a change of the seconds, where the ticks fall back to 0. The
    // limit of 6 ms above the time leaves room for the clock moving on around the calls.
    for (u32 ms : {0u, 1u, 50u, 1000u}) {
        u32 t0 = 0, t1 = 0;
        KOR_GetTime(&t0);
        EXPECT_EQ(KOR_DelayMS(ms), KOR_OK);
        KOR_GetTime(&t1);
        EXPECT_GE(t1 - t0, ms) << ms;
        EXPECT_LE(t1 - t0, ms + 6) << ms;
    }
}

TEST_F(GpePlatformLib, FrameTimeCountsFromItsFirstCallAfterAReset) {
    u32 t = 99, n = 99;
    KOR_GetFrameTime(&t);
    EXPECT_EQ(t, 0u);
    KOR_DelayMS(30);
    KOR_GetFrameTime(&t);
    EXPECT_GE(t, 30u);
    KOR_GetFrameCount(&n);
    // Each call of KOR_GetFrameTime counts as a frame, including the first one, which sets the
    // zero point and returns 0.
    EXPECT_EQ(n, 2u);
    KOR_ResetFrameTime();
    KOR_GetFrameCount(&n);
    EXPECT_EQ(n, 0u);
    KOR_GetFrameTime(&t);
    EXPECT_EQ(t, 0u);
    KOR_GetFrameCount(&n);
    EXPECT_EQ(n, 1u);
}

// ---------------------------------------------------------------------------------------------
// Sync waits

TEST_F(GpePlatformLib, EachSyncWaitEndsOnItsOwnEdgeOfItsOwnPin) {
    // From the start of a line in the frame's first line (both pins high): a falling edge is
    // the read after the pin's high part, a rising one the first read of the next pulse.
    struct Case { const char* strWhat; int (*pfnWait)(); u32 nReads; };
    // A line takes four reads, two high and two low: the third read is the fall and the fifth the
    // next rise. The vertical pin is high for four reads and rises again at the 65th, after a
    // frame of 64. A rising wait that begins on a high pin must not take that for its edge.
    for (Case c : {Case{"vertical sync", KOR_WaitVSync, 5}, Case{"vertical sync rising", KOR_WaitVSync2, 65},
                   Case{"horizontal sync", KOR_WaitHSync, 3}, Case{"horizontal sync rising", KOR_WaitHSync2, 5}}) {
        KOR_SimReset();
        Start();
        u32 nBefore = KOR_SimReadCount(0x1182);
        EXPECT_EQ(c.pfnWait(), KOR_OK);
        EXPECT_EQ(KOR_SimReadCount(0x1182) - nBefore, c.nReads) << c.strWhat;
        KOR_FreeLowLevelAPI(0);
    }
}

TEST_F(GpePlatform, VerticalSyncWaitsOneFrameOnTheLcdAndOnTv) {
    struct Case { u16 usControl; u32 nFrames; };
    // Bit 8 of the control register selects TV. There each wait also makes one write of 0x0020 to
    // 0x2846, while a wait on the LCD writes nothing.
    for (Case c : {Case{0x0001, 1}, Case{0x0001, 7}, Case{0x0101, 1}, Case{0x0101, 7}}) {
        KOR_SimReset();
        KOR_SimPoke16(0x2800, c.usControl);
        Start();
        KOR_SimClearWrites();
        for (u32 i = 0; i < c.nFrames; i++)
            KOR_WaitVSync();
        bool bTV = c.usControl & 0x100;
        EXPECT_EQ(bTV ? KOR_SimTvFrames() : KOR_SimLcdFrames(), c.nFrames) << "TV " << bTV;
        EXPECT_EQ(bTV ? KOR_SimLcdFrames() : KOR_SimTvFrames(), 0u) << "TV " << bTV;
        std::vector<RegWrite> want(bTV ? c.nFrames : 0, RegWrite{0x2846, 0x0020});
        EXPECT_EQ(IoWrites(), want);
        KOR_FreeLowLevelAPI(0);
    }
}

// ---------------------------------------------------------------------------------------------
// Buttons

TEST_F(GpePlatformLib, ButtonMaskComesFromPortsMCAndDWithPressedPinsLow) {
    // Port M gives mask bits 0 to 7, so 0xFFAA, with pins 0, 2, 4 and 6 low, is the four straight
    // directions. Port C gives bits 8 to 15 from its upper byte, and port D gives three more from
    // pins 6, 7 and 11. L and R held together add bit 19 to their own two bits, which makes
    // 0x80C00.
    struct Case { u16 usPortM, usPortC, usPortD; u32 want; };
    for (Case c : {Case{0xFFFF, 0xFFFF, 0xFFFF, 0},
                   Case{0xFFFE, 0xFFFF, 0xFFFF, BTN_UP},
                   Case{0xFF7F, 0xFFFF, 0xFFFF, BTN_UPRIGHT},
                   Case{0xFFAA, 0xFFFF, 0xFFFF, BTN_UP | BTN_LEFT | BTN_DOWN | BTN_RIGHT},
                   Case{0x00FF, 0xFF00, 0x08C0, 0},                       // pins that are no buttons
                   Case{0xFFFF, 0xFEFF, 0xFFFF, BTN_START},
                   Case{0xFFFF, 0xDFFF, 0xFFFF, BTN_B},
                   Case{0xFFFF, 0x7FFF, 0xFFFF, BTN_Y},
                   Case{0xFFFF, 0xFFFF, 0xFFBF, BTN_VOLDOWN},
                   Case{0xFFFF, 0xFFFF, 0xFF7F, BTN_VOLUP},
                   Case{0xFFFF, 0xFFFF, 0xF7FF, BTN_CLICK},
                   Case{0xFFFF, 0xFBFF, 0xFFFF, BTN_L},
                   Case{0xFFFF, 0xF7FF, 0xFFFF, BTN_R},
                   Case{0xFFFF, 0xF3FF, 0xFFFF, 0x80C00},
                   Case{0xFF00, 0x00FF, 0xF73F, 0xFFFFF}}) {
        KOR_SimPoke16(0x1198, c.usPortM);
        KOR_SimPoke16(0x1184, c.usPortC);
        KOR_SimPoke16(0x1186, c.usPortD);
        // A filled word, so that a result merged into the old contents would fail.
        u32 ulState = 0xDEADBEEF;
        EXPECT_EQ(KOR_GetGP2XInputState(&ulState), KOR_OK);
        EXPECT_EQ(ulState, c.want) << std::hex << c.usPortM << " " << c.usPortC << " " << c.usPortD;
    }
}

TEST_F(GpePlatform, TouchScreenUnitsNeverReportDiagonalsOrTheClick) {
    struct Case { bool bTouch; u16 usPortI; u32 want; };
    // All twenty mask bits. 0x400AA takes away bits 1, 3, 5 and 7, the diagonals, and bit 18, the
    // click. Bit 19 stays, since L and R are both down.
    const u32 kAll = 0xFFFFF;
    for (Case c : {Case{false, 0xBFFF, kAll}, Case{true, 0xBFFF, kAll & ~0x400AAu},
                   Case{true, 0xAFFF, kAll & ~0x400AAu}}) {
        KOR_SimReset();
        KOR_SimSetTouchScreen(c.bTouch);
        KOR_SimPoke16(0x1190, c.usPortI);
        Start();
        KOR_SimPoke16(0x1198, 0);
        KOR_SimPoke16(0x1184, 0);
        KOR_SimPoke16(0x1186, 0);
        u32 ulState = 0;
        KOR_GetGP2XInputState(&ulState);
        EXPECT_EQ(ulState, c.want) << "touch " << c.bTouch << " port I " << std::hex << c.usPortI;
        KOR_FreeLowLevelAPI(0);
    }
}

// ---------------------------------------------------------------------------------------------
// Device status

TEST_F(GpePlatform, BatteryLedIsMissingOnTheFirstTouchModelOnly) {
    struct Case { bool bTouch; u16 usPortI; bool bLed; };
    for (Case c : {Case{false, 0xBFFF, true}, Case{true, 0xBFFF, false}, Case{true, 0xAFFF, true}}) {
        KOR_SimReset();
        KOR_SimSetTouchScreen(c.bTouch);
        KOR_SimPoke16(0x1190, c.usPortI);
        Start();
        KOR_SimClearWrites();
        // Bit 4 low is a lit LED and bit 4 high a dark one.
        KOR_SimPoke16(0x118E, 0xFFEF);
        EXPECT_EQ(KOR_GetBatteryLEDState(), c.bLed ? KOR_LED_ON : KOR_NOT_AVAILABLE);
        KOR_SimPoke16(0x118E, 0x1234 | 0x10);
        EXPECT_EQ(KOR_GetBatteryLEDState(), c.bLed ? KOR_LED_OFF : KOR_NOT_AVAILABLE);
        // State 2 lights the LED as any non-zero state should: bit 4 is cleared in the pin value
        // 0x1234, and 0x1224 goes out to 0x106E with the other pins unchanged. State 0 sets the
        // bit and writes 0x1234. On the model without the LED nothing may be written.
        EXPECT_EQ(KOR_SetBatteryLEDState(2), c.bLed ? KOR_OK : KOR_NOT_AVAILABLE);
        KOR_SimPoke16(0x118E, 0x1234);
        EXPECT_EQ(KOR_SetBatteryLEDState(0), c.bLed ? KOR_OK : KOR_NOT_AVAILABLE);
        std::vector<RegWrite> want;
        if (c.bLed)
            want = {{0x106E, 0x1224}, {0x106E, 0x1234}};
        EXPECT_EQ(IoWrites(), want) << "touch " << c.bTouch << " port I " << std::hex << c.usPortI;
        KOR_FreeLowLevelAPI(0);
    }
}

TEST_F(GpePlatformLib, SdStateIsSevenWheneverPortIPin14ReadsOne) {
    struct Case { u16 usPortI, usPortD; int want; };
    for (Case c : {Case{0x4000, 0x0000, 7}, Case{0x4000, 0x0004, 7}, Case{0xFFFF, 0xFFFF, 7},
                   Case{0xBFFF, 0xFFFB, 8}, Case{0x0000, 0x0004, 9}, Case{0xBFFF, 0xFFFF, 9}}) {
        KOR_SimPoke16(0x1190, c.usPortI);
        KOR_SimPoke16(0x1186, c.usPortD);
        EXPECT_EQ(KOR_GetSDState(), c.want) << std::hex << c.usPortI << " " << c.usPortD;
    }
}

TEST_F(GpePlatformLib, BatteryLevelIsTheLowTenBits) {
    // 0xFC00 has nothing but upper bits and must read as 0; 0xFEF0 reads as 0x2F0.
    for (u16 v : {(u16)0xFEF0, (u16)0x03FF, (u16)0xFC00, (u16)0x0001}) {
        KOR_SimPoke16(0x4674, v);
        u16 usLevel = 0xFFFF;
        EXPECT_EQ(KOR_GetPowerState(&usLevel), KOR_OK);
        EXPECT_EQ(usLevel, v & 0x3FF);
    }
}

TEST_F(GpePlatformLib, RawRegisterAccessIgnoresTheOffsetsLowestBit) {
    KOR_SimPoke16(0x2912, 0x1000);
    KOR_SimPoke16(0x2914, 0x0380);
    // 0x12912 shows that bits above the low sixteen are dropped as well, so the offset stays
    // inside the 64 KB register window.
    for (u32 ulOffset : {0x2912u, 0x2913u, 0x12912u}) {
        u16 v = 0;
        EXPECT_EQ(KOR_ReadMemRegister(ulOffset, &v), KOR_OK);
        EXPECT_EQ(v, 0x1000) << std::hex << ulOffset;
    }
    // The odd offset writes to 0x3010, and the neighbour at 0x3012 must still be 0.
    KOR_WriteMemRegister(0x3011, 0xABCD);
    EXPECT_EQ(KOR_SimPeek16(0x3010), 0xABCD);
    EXPECT_EQ(KOR_SimPeek16(0x3012), 0);
}

TEST_F(GpePlatform, FirmwareVersionIsReadFromTheVersionFile) {
    struct Case { const char* strText; u32 want; };
    // Each of the three numbers takes one byte, major number highest, and missing ones are 0. Text
    // without a number, an empty file and no file give version 0, but the call still returns
    // KOR_OK.
    for (Case c : {Case{"2.1.1\n", 0x020101}, Case{"4.1", 0x040100}, Case{"3", 0x030000},
                   Case{"junk", 0}, Case{"", 0}, Case{nullptr, 0}}) {
        KOR_SimReset();
        KOR_SimSetVersionFile(c.strText);
        Start();
        u32 v = 0xDEAD;
        EXPECT_EQ(KOR_GetFirmwareVersion(&v), KOR_OK);
        EXPECT_EQ(v, c.want) << (c.strText ? c.strText : "(no file)");
        KOR_FreeLowLevelAPI(0);
    }
}

TEST_F(GpePlatformLib, FrameDumpIsNotAvailable) {
    EXPECT_EQ(KOR_SaveOnDisk(1, "frame"), KOR_NOT_AVAILABLE);
}

TEST_F(GpePlatformLib, ProcessorClockSettingsWriteThePLLAndReadBackRoundedDown) {
    struct Case { u32 ulMHz; u16 usPLL; u32 ulReadBack; };
    // The settings use p = 1 and s = 0, so the divisor is 3. For 250 MHz the high byte is 0x5D =
    // 93, and (93 + 8) x 73728 / 3 = 2482176, which reads back as 248.
    for (Case c : {Case{200, 0x4904, 199}, Case{175, 0x3F04, 174}, Case{266, 0x6404, 265},
                   Case{250, 0x5D04, 248}}) {
        // Bits 3 to 15 are set so that the write shows which ones are kept: 0xFE38 has lost just
        // bits 6 to 8.
        KOR_SimPoke16(0x091C, 0xFFF8);
        KOR_SimClearWrites();
        EXPECT_EQ(KOR_SetCPUClock(c.ulMHz), KOR_OK);
        std::vector<RegWrite> want = {{0x0910, c.usPLL}, {0x091C, 0xFE38}};
        EXPECT_EQ(IoWrites(), want) << c.ulMHz;
        u32 ulMHz = 0;
        KOR_GetCPUClock(&ulMHz);
        EXPECT_EQ(ulMHz, c.ulReadBack) << c.ulMHz;
    }
}

TEST_F(GpePlatformLib, ProcessorClockIsReadFromThePLLValueAndTheDivider) {
    // m is the high byte, p bits 2 to 7 and s the lowest two bits. 0x4904 gives 81 x 73728 / 3 =
    // 1990656, so 199; 0x4905 has s = 1 and halves that to 99; 0x4908 has p = 2 and gives 149. Of
    // the divider register the low three bits count: 0xFFF8 divides by 1 and 0x0007 by 8, giving
    // 24.
    struct Case { u16 usPLL, usDiv; u32 want; };
    // ((m + 8) x 73728 / ((p + 2) << s)) / (divider + 1) / 10000, truncated at each step.
    for (Case c : {Case{0x4904, 0x0000, 199}, Case{0x4904, 0xFFF8, 199}, Case{0x4904, 0x0001, 99},
                   Case{0x4904, 0x0007, 24}, Case{0x4905, 0x0000, 99}, Case{0x4908, 0x0000, 149},
                   Case{0x0000, 0x0000, 29}}) {
        KOR_SimPoke16(0x0912, c.usPLL);
        KOR_SimPoke16(0x091C, c.usDiv);
        u32 ulMHz = 0;
        EXPECT_EQ(KOR_GetCPUClock(&ulMHz), KOR_OK);
        EXPECT_EQ(ulMHz, c.want) << std::hex << c.usPLL << " " << c.usDiv;
    }
}
