// gpe_test_display.cpp -- the display controller, blitter and rotator on the simulated console:
// the register writes of every display function, the refusal of numbers that would become wrong
// register offsets, the words the writers leave in video memory, and the blitter's and rotator's
// register programming carried out by the desktop's software blitter and compared with it.
#include "gpe_encoder_util.h"
#include "kor_blitcore.h"
#include "main940t.h"
#include "sim_blitter.h"
#include "sim_twowire_tv.h"
#include <cstring>
#include <memory>

namespace {

// Reads the simulator's write log for one register block. The expectations below give offsets
// within that block, such as 0x34 for the blitter's start register and 0x100 for the rotator's
// control word, so both units are checked through this one helper.
std::vector<RegWrite> BlitterWrites() { return BlockWrites(KOR_SIM_BLITTER); }

// Fixture for the whole file, built on the library fixture that starts the simulated console.
// Tests preload registers with pokes, clear the write log, make one call and compare the log in
// order. A changed order of writes therefore fails a test even when the final register values are
// the same.
class ConsoleDisplay : public GpeLib {
protected:
    void TearDown() override
    {
        // The model is a global that several tests overwrite. Putting it back here, before the
        // base class tears down, keeps a touch model chosen by one test from changing the register
        // writes expected by the next.
        g_ulHardwareModel = HWMODEL_NO_TOUCH;
        GpeLib::TearDown();
    }
    // Registers that a mode change reads before it writes, set to values whose bits all show.
    static void DirtyModeRegisters()
    {
        // All ones make a cleared field visible: in mode 0 the register 0x2822 goes from 0xFFFF to
        // 0xFE00 when its field is masked out, then to 0xFE16 when the new value is merged in.
        // With zeros here the masking step would leave no trace.
        for (u32 r : {0x2800u, 0x2820u, 0x2822u, 0x281Au, 0x2824u, 0x106Au})
            KOR_SimPoke16(r, 0xFFFF);
        // These two start at zero so that a bit the mode change sets stands out, such as the
        // 0x0006 that mode 0 puts in 0x106E.
        for (u32 r : {0x106Eu, 0x1076u})
            KOR_SimPoke16(r, 0x0000);
    }
    // Chooses a mode and then empties the log, so the caller sees only the writes of the function
    // under test. ASSERT_EQ needs a void function and returns from this helper alone: after a
    // failed mode change the calling test still runs on, with the failure recorded.
    static void SetMode(u32 ulMode, u32 ulDepth = 16)
    {
        ASSERT_EQ(KOR_SetDisplayMode(ulMode, ulDepth), KOR_OK);
        KOR_SimClearWrites();
    }
};

// ---------------------------------------------------------------------------------------------
// Display modes

struct ModeCase {
    u32 ulMode;
    u32 ulModel;
    // The writes special to the mode, without the tail that the cases share. The fifth entry has
    // to be the new value of 0x2800, because the test derives the final write from it by position.
    std::vector<RegWrite> want;
};

TEST_F(ConsoleDisplay, ModeChangeWritesEachClassWithTheDisplayOffFirstAndOnLast) {
    // The writes that follow in the same way for the three cases. The registers 0x280A, 0x280C and
    // 0x280E, zeroed at the very start of the change, get their 0xFFFF back here, just before the
    // display is switched on.
    const std::vector<RegWrite> tail = {
        {0x2826, 0x0270}, {0x2846, 0}, {0x280A, 0xFFFF}, {0x280C, 0xFFFF}, {0x280E, 0xFFFF},
    };
    // One LCD mode and two TV modes. The LCD case shows pairs of writes to 0x2820, 0x2822, 0x281A
    // and 0x2824, a field cleared and then filled, so the bits outside the field survive. The TV
    // cases write these registers once with a full value, which is why the dirty 0xFFFF doesn't
    // show through there.
    std::vector<ModeCase> cases = {
        {0, HWMODEL_NO_TOUCH, {
            {0x280A, 0}, {0x280C, 0}, {0x280E, 0}, {0x2800, 0xFFFE},
            {0x2800, 0x8804}, {0x2820, 0x00F0}, {0x2820, 0x05F2}, {0x2822, 0xFE00}, {0x2822, 0xFE16},
            {0x2906, 1024}, {0x2908, 640},
            {0x091E, 0x9000}, {0x0924, 0x8A80}, {0x2804, 1}, {0x2806, 0xFFFF}, {0x2808, 0x00FF},
            {0x2816, 0x013F}, {0x281A, 0xFF00}, {0x281A, 0xFF1D}, {0x281E, 1}, {0x281C, 1},
            {0x2824, 0xF00F}, {0x2824, 0xF25F}, {0x106E, 0x0006}, {0x2848, 0x0010},
            {0x2818, 0x00F0},
            {0x183A, 0x0E13}, {0x1824, 240}, {0x181E, 240}, {0x1826, 319}, {0x1820, 319},
            {0x2892, 320}, {0x3010, 320}, {0x3014, 240}, {0x290C, 640}, {0x290E, 0},
            {0x28DA, 0x05AA}, {0x28DC, 0}, {0x2880, 0x1040}}},
        {12, HWMODEL_NO_TOUCH, {
            {0x280A, 0}, {0x280C, 0}, {0x280E, 0}, {0x2800, 0xFFFE},
            {0x2800, 0x8BA8}, {0x2820, 0x0180}, {0x2822, 0x3816}, {0x2906, 512}, {0x2908, 720},
            {0x106E, 0x0018}, {0x091E, 0x4170}, {0x0924, 0x0100}, {0x2804, 0x0013}, {0x2806, 0},
            {0x2808, 0}, {0x2816, 0x02CF}, {0x281A, 0x041F}, {0x281E, 0x0020}, {0x281C, 0x0020},
            {0x2824, 0}, {0x2848, 0x000A},
            {0x2818, 0x00EF},
            {0x183A, 0x0E15}, {0x1824, 240}, {0x181E, 240}, {0x1826, 359}, {0x1820, 359},
            {0x2892, 360}, {0x3010, 360}, {0x3014, 240}, {0x290C, 720}, {0x290E, 0},
            {0x28DA, 0x05AA}, {0x28DC, 0}, {0x2880, 0x1040}}},
        {26, HWMODEL_TOUCH, {
            {0x280A, 0}, {0x280C, 0}, {0x280E, 0}, {0x2800, 0xFFFE},
            {0x2800, 0x9BA8}, {0x2820, 0x0181}, {0x2822, 0x3818}, {0x2906, 512}, {0x2908, 720},
            {0x106E, 0x0018}, {0x091E, 0x4170}, {0x0924, 0x0100}, {0x2804, 0x0013}, {0x2806, 0},
            {0x2808, 0}, {0x2816, 0x02CF}, {0x281A, 0x041F}, {0x281E, 0x0023}, {0x281C, 0x0023},
            {0x2824, 0}, {0x2848, 0x000A}, {0x1076, 0x0000}, {0x106A, 0xFFF7},
            {0x2818, 0x011F},
            {0x183A, 0x1115}, {0x1824, 288}, {0x181E, 288}, {0x1826, 359}, {0x1820, 359},
            {0x2892, 360}, {0x3010, 360}, {0x3014, 288}, {0x290C, 720}, {0x290E, 0},
            {0x28DA, 0x05AA}, {0x28DC, 0}, {0x2880, 0x1040}}},
    };
    for (ModeCase& c : cases) {
        // A fresh console for each case keeps the registers of the previous mode out of this one.
        // The dirtying has to follow Start(), and the log is cleared last so that it holds the
        // mode change alone.
        KOR_SimReset();
        Start();
        g_ulHardwareModel = c.ulModel;
        DirtyModeRegisters();
        KOR_SimClearWrites();
        ASSERT_EQ(KOR_SetDisplayMode(c.ulMode, 16), KOR_OK) << c.ulMode;
        c.want.insert(c.want.end(), tail.begin(), tail.end());
        // Bit 0 of 0x2800 switches the display on. It was cleared by the fourth write (0xFFFE) and
        // is set again only once the rest is programmed: mode 0 writes 0x8804 early and 0x8805 at
        // the end.
        c.want.push_back({0x2800, (u32)(c.want[4].ulValue | 1)});
        EXPECT_EQ(DisplayWrites(), c.want) << "mode " << c.ulMode;
        u32 ulMode, ulDepth;
        KOR_GetDisplayMode(&ulMode, &ulDepth);
        EXPECT_EQ(ulMode, c.ulMode);
        EXPECT_EQ(ulDepth, 16u);
    }
}

TEST_F(ConsoleDisplay, ModeChangeSelectsTheUnitsOwnLcdLinesAndPins) {
    struct Case { u32 ulModel; u16 us2804, us2806, us2808, us1076, us106A; };
    // The first touch model shares the LCD lines of the model without touch but also needs bit 11
    // of 0x1076 and bit 3 of 0x106A. The second has other line settings and leaves both pin
    // registers alone. Both start from zero, so a bit seen here was set by the mode change.
    for (Case c : {Case{HWMODEL_NO_TOUCH, 1, 0xFFFF, 0x00FF, 0, 0}, Case{HWMODEL_TOUCH, 1, 0xFFFF, 0x00FF, 0x0800, 0x0008},
                   Case{HWMODEL_TOUCH_B, 4, 0, 0, 0, 0}}) {
        g_ulHardwareModel = c.ulModel;
        KOR_SimPoke16(0x1076, 0);
        KOR_SimPoke16(0x106A, 0);
        SetMode(0);
        EXPECT_EQ(KOR_SimPeek16(0x2804), c.us2804) << c.ulModel;
        EXPECT_EQ(KOR_SimPeek16(0x2806), c.us2806) << c.ulModel;
        EXPECT_EQ(KOR_SimPeek16(0x2808), c.us2808) << c.ulModel;
        EXPECT_EQ(KOR_SimPeek16(0x1076), c.us1076) << c.ulModel;
        EXPECT_EQ(KOR_SimPeek16(0x106A), c.us106A) << c.ulModel;
    }
}

TEST_F(ConsoleDisplay, ModeChangeGivesThePictureSizeScalesAndPitchOfEveryExample) {
    struct Case { u32 ulMode, ulDepth; int w, h; u16 us2906, us2908, us290C, us183A, us28DA; };
    // The expected values follow from size and depth. The pitch is width times depth over 8, and
    // 0x290C holds it doubled in the interlaced modes 6 and 20. 0x2906 is 1024 times the width
    // over 320 on the LCD or 720 on TV, rounded down: 184 gives 261. 0x2908 is the pitch times the
    // height over the lines of one field: 192 x 120 / 240 = 96 for mode 17.
    const Case cases[] = {
        {0, 16, 320, 240, 1024, 640, 640, 0x0E13, 0x05AA},
        {0, 8, 320, 240, 1024, 320, 320, 0x1D27, 0x03AA},
        {0, 4, 320, 240, 1024, 160, 160, 0x3B4F, 0x01AA},
        {12, 16, 360, 240, 512, 720, 720, 0x0E15, 0x05AA},
        {26, 16, 360, 288, 512, 720, 720, 0x1115, 0x05AA},
        {6, 16, 720, 480, 1024, 2880, 2880, 0x0E2C, 0x05AA},
        {20, 8, 720, 576, 1024, 1440, 1440, 0x2359, 0x03AA},
        {4, 24, 80, 60, 256, 60, 240, 0x0102, 0x07AA},
        // The console's own widths.
        {15, 16, 184, 240, 261, 368, 368, 0x0E0A, 0x05AA},
        {17, 16, 96, 120, 136, 96, 192, 0x0605, 0x05AA},
        {29, 16, 184, 288, 261, 368, 368, 0x110A, 0x05AA},
        {31, 16, 96, 144, 136, 96, 192, 0x0805, 0x05AA},
    };
    for (const Case& c : cases) {
        // 0x183A packs two counts, each less one: the field's height over the depth in the high
        // byte and the width over the depth in the low byte. Mode 0 at 16 bits gives 240/16 - 1 =
        // 14 and 320/16 - 1 = 19, so 0x0E13. In 0x28DA the depth is a code from 0 (4 bits) to 3
        // (24 bits) at bit 9, above a constant 0x01AA.
        SetMode(c.ulMode, c.ulDepth);
        int w, h;
        KOR_GetDisplaySize(&w, &h);
        EXPECT_EQ(w, c.w) << c.ulMode;
        EXPECT_EQ(h, c.h) << c.ulMode;
        EXPECT_EQ(g_nDisplayModeSizeX[c.ulMode], c.w) << c.ulMode;
        EXPECT_EQ(KOR_SimPeek16(0x2906), c.us2906) << c.ulMode;
        EXPECT_EQ(KOR_SimPeek16(0x2908), c.us2908) << c.ulMode;
        EXPECT_EQ(KOR_SimPeek16(0x290C), c.us290C) << c.ulMode;
        EXPECT_EQ(KOR_SimPeek16(0x183A), c.us183A) << c.ulMode;
        EXPECT_EQ(KOR_SimPeek16(0x28DA), c.us28DA) << c.ulMode;
    }
}

// A refusal must leave no half-changed state: no register write, no traffic to the TV encoder, and
// the earlier mode 12 at 16 bits still reported. The last case has both numbers wrong, and
// 0xFFFFFFFF would index far outside a mode table.
TEST_F(ConsoleDisplay, ModeChangeRefusesADepthOrModeItHasNotBeforeTouchingAnything) {
    SetMode(12);
    struct Case { u32 ulMode, ulDepth; };
    for (Case c : {Case{0, 15}, Case{0, 0}, Case{0, 32}, Case{26, 1}, Case{33, 16}, Case{0xFFFFFFFF, 16}, Case{33, 15}}) {
        KOR_SimTvClearLog();
        EXPECT_EQ(KOR_SetDisplayMode(c.ulMode, c.ulDepth), KOR_ERR_PARAM) << c.ulMode << " " << c.ulDepth;
        EXPECT_TRUE(IoWrites().empty()) << c.ulMode << " " << c.ulDepth;
        u32 n;
        KOR_SimTvLog(&n);
        EXPECT_EQ(n, 0u);
        u32 ulMode, ulDepth;
        KOR_GetDisplayMode(&ulMode, &ulDepth);
        EXPECT_EQ(ulMode, 12u);
        EXPECT_EQ(ulDepth, 16u);
    }
}

// ---------------------------------------------------------------------------------------------
// RGB layer

TEST_F(ConsoleDisplay, StartAddressPairsStartTheOddFieldALineOnInTallPictures) {
    struct Case { u32 ulMode, ulDepth, ulOffset, ulOdd, ulEven; };
    // The physical address is the offset plus 0x03800000. In tall TV pictures the odd field begins
    // one line further on: 720 pixels of 2 bytes are 0x5A0 in mode 6, and 0xB4 in mode 11 is 360
    // pixels at 4 bits. Pictures that fit in a single field give both fields the same start.
    const Case cases[] = {
        {6, 16, 0x220000, 0x03A205A0, 0x03A20000},
        {12, 16, 0x220000, 0x03A20000, 0x03A20000},
        {0, 16, 0x220000, 0x03A20000, 0x03A20000},
        {26, 16, 0x285400, 0x03A85400, 0x03A85400},
        {20, 8, 0x100000, 0x039002D0, 0x03900000},
        {11, 4, 0x100000, 0x039000B4, 0x03900000},
        {8, 24, 0x100000, 0x039006D8, 0x03900000},
        // The offset is not rounded.
        {0, 16, 0x220003, 0x03A20003, 0x03A20003},
    };
    for (const Case& c : cases) {
        SetMode(c.ulMode, c.ulDepth);
        ASSERT_EQ(KOR_SetRGBStartAddress(c.ulOffset), KOR_OK);
        // Each 32-bit address goes out as two 16-bit writes, low half first, with the odd field's
        // pair before the even field's.
        EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{{0x290E, c.ulOdd & 0xFFFF}, {0x2910, c.ulOdd >> 16},
                                                     {0x2912, c.ulEven & 0xFFFF}, {0x2914, c.ulEven >> 16}}))
            << "mode " << c.ulMode;
    }
}

TEST_F(ConsoleDisplay, RegionOperationSetsItsBitsNibbleAndRectangle) {
    struct Case { u32 ulRegion; u32 bEnable, bShow; u16 usMode, usAlpha; std::vector<RegWrite> want; };
    // For region n the enable bit in 0x2880 is bit n + 1, the show bit in 0x28DA is bit 2(n - 1),
    // and the mode takes two bits of 0x28DC from that same position. Region 4 with mode 2 clears
    // bits 6 and 7 (0xFF3F) and then sets bit 7 (0xFFBF). The alpha nibbles of regions 1 to 3
    // share 0x28DE, while 4 and 5 use 0x28E0. Fields are cleared before they are filled, which
    // gives the paired writes.
    const Case cases[] = {
        {1, 1, 1, 1, 15, {{0x2880, 0x0004}, {0x28DA, 0xFFFF}, {0x28DC, 0xFFFC}, {0x28DC, 0xFFFD},
                          {0x28DE, 0xFFF0}, {0x28DE, 0xFFFF}, {0x28E2, 10}, {0x28E4, 30}, {0x28E6, 20}, {0x28E8, 40}}},
        {2, 1, 0, 3, 9, {{0x2880, 0x0008}, {0x28DA, 0xFFFB}, {0x28DC, 0xFFF3}, {0x28DC, 0xFFFF},
                         {0x28DE, 0xFF0F}, {0x28DE, 0xFF9F}, {0x28EA, 10}, {0x28EC, 30}, {0x28EE, 20}, {0x28F0, 40}}},
        {3, 0, 1, 0, 0, {{0x2880, 0x0000}, {0x28DA, 0xFFFF}, {0x28DC, 0xFFCF}, {0x28DC, 0xFFCF},
                         {0x28DE, 0xF0FF}, {0x28DE, 0xF0FF}, {0x28F2, 10}, {0x28F4, 30}, {0x28F6, 20}, {0x28F8, 40}}},
        {4, 1, 0, 2, 5, {{0x2880, 0x0020}, {0x28DA, 0xFFBF}, {0x28DC, 0xFF3F}, {0x28DC, 0xFFBF},
                         {0x28E0, 0xFFF0}, {0x28E0, 0xFFF5}, {0x28FA, 10}, {0x28FC, 30}, {0x28FE, 20}, {0x2900, 40}}},
        // Region 5 is the whole picture: it has no rectangle.
        {5, 1, 0, 1, 7, {{0x2880, 0x0040}, {0x28DA, 0xFEFF}, {0x28DC, 0xFCFF}, {0x28DC, 0xFDFF},
                         {0x28E0, 0xFF0F}, {0x28E0, 0xFF7F}}},
    };
    for (const Case& c : cases) {
        // Starting from all ones shows that only the region's own bits are cleared and that its
        // neighbours keep theirs. 0x2880 starts at zero instead, so the enable bit stands alone.
        for (u32 r : {0x28DAu, 0x28DCu, 0x28DEu, 0x28E0u})
            KOR_SimPoke16(r, 0xFFFF);
        KOR_SimPoke16(0x2880, 0);
        KOR_SimClearWrites();
        // The rectangle arguments 10, 20, 30, 40 reach the registers as 10, 30, 20, 40: the two
        // horizontal edges come first, then the two vertical ones. The four registers of region n
        // start at 0x28E2 + 8(n - 1).
        ASSERT_EQ(KOR_SetRGBRegionOperation(c.ulRegion, c.bEnable, c.bShow, c.usMode, c.usAlpha, 10, 20, 30, 40), KOR_OK);
        EXPECT_EQ(IoWrites(), c.want) << "region " << c.ulRegion;
    }
}

TEST_F(ConsoleDisplay, RegionsPalettesAndSpuColoursOutsideTheirRangesAreRefusedUnwritten) {
    const u32 ulColors[2] = {0x123456, 0x654321};
    // The last number checks for wraparound: 0x80000001 less one, times the 8 bytes between
    // rectangles, is zero in 32 bits, so an unchecked offset would hit the registers of region 1.
    for (u32 r : {0u, 6u, 0x80000001u})
        EXPECT_EQ(KOR_SetRGBRegionOperation(r, 1, 1, 0, 0, 0, 0, 0, 0), KOR_ERR_PARAM) << r;
    struct Range { u16 usFirst, usCount; };
    // An entry range has to end within 256. 0xFFFF with a count of 2 passes a check made in 16
    // bits, where the sum wraps to 1. A count of 257 must be refused before the colours are read,
    // since the array here holds just two.
    for (Range c : {Range{255, 2}, Range{256, 1}, Range{0xFFFF, 2}, Range{0, 257}}) {
        EXPECT_EQ(KOR_SetPalette(c.usFirst, ulColors, c.usCount), KOR_ERR_PARAM) << c.usFirst;
        EXPECT_EQ(KOR_SetOSDPalette(c.usFirst, ulColors, c.usCount), KOR_ERR_PARAM) << c.usFirst;
        EXPECT_EQ(KOR_SetGamma(c.usFirst, ulColors, c.usCount), KOR_ERR_PARAM) << c.usFirst;
    }
    for (u16 i : {16, 17, 0xFFFF})
        EXPECT_EQ(KOR_SetSPUColor(i, 0x11223344), KOR_ERR_PARAM) << i;
    // This has to be checked before the valid calls below, which do write to the registers.
    EXPECT_TRUE(IoWrites().empty());
    // The last entries are still reachable.
    EXPECT_EQ(KOR_SetPalette(254, ulColors, 2), KOR_OK);
    EXPECT_EQ(KOR_SetSPUColor(15, 0x11223344), KOR_OK);
}

// The index register counts 16-bit halves, so it takes twice the entry number: entry 3 is written
// as 6 and entry 5 as 10. The data register is then written repeatedly at one address, low half
// first, with no new index between entries.
TEST_F(ConsoleDisplay, TablesAreWrittenAsAnIndexThenTwoHalvesAnEntry) {
    const u32 ulColors[2] = {0x00112233, 0xF0C08040};
    ASSERT_EQ(KOR_SetPalette(3, ulColors, 2), KOR_OK);
    ASSERT_EQ(KOR_SetGamma(0, ulColors, 1), KOR_OK);
    ASSERT_EQ(KOR_SetOSDPalette(5, ulColors + 1, 1), KOR_OK);
    ASSERT_EQ(KOR_SetRGBRegionColorKey(0x00ABCDEF), KOR_OK);
    // In the OSD entry 0xF0C08040 only the upper four bits of the alpha byte are kept, and they
    // move down to bits 8 to 11: the high half 0xF0C0 becomes 0x0FC0. The colour key is a plain
    // register pair without an index.
    EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{
                              {0x2958, 6}, {0x295A, 0x2233}, {0x295A, 0x0011}, {0x295A, 0x8040}, {0x295A, 0xF0C0},
                              {0x295C, 0}, {0x295E, 0x2233}, {0x295E, 0x0011},
                              // OSD entries: Y and Cb, then the alpha nibble and Cr.
                              {0x2954, 10}, {0x2956, 0x8040}, {0x2956, 0x0FC0},
                              {0x2902, 0xCDEF}, {0x2904, 0x00AB}}));
}

// Bit 12 of 0x2880 is set to bypass gamma, so the sense is inverted: 0 sets it and a nonzero
// argument such as 5 clears it. The 0x0040 already there must survive both calls.
TEST_F(ConsoleDisplay, GammaEnableClearsTheBypassBit) {
    KOR_SimPoke16(0x2880, 0x0040);
    KOR_EnableGamma(0);
    EXPECT_EQ(KOR_SimPeek16(0x2880), 0x1040);
    KOR_EnableGamma(5);
    EXPECT_EQ(KOR_SimPeek16(0x2880), 0x0040);
}

// ---------------------------------------------------------------------------------------------
// Cursor

TEST_F(ConsoleDisplay, CursorParamsWriteSizeAlphasColoursAndBothRowAddresses) {
    struct Case { u16 usSize; u32 ulOddRows; };
    // The address for the odd rows lies size x size / 4 bytes after the other one: 256 bytes for
    // 32 (0x4800 to 0x4900) and 1024 for 64 (0x4800 to 0x4C00).
    for (Case c : {Case{32, 0x03FF4900}, Case{64, 0x03FF4C00}}) {
        KOR_SimPoke16(0x2880, 0x1040);
        KOR_SimClearWrites();
        ASSERT_EQ(KOR_SetCursorParams(1, c.usSize, 0xA0112233, 0x50445566, 0x7F4800), KOR_OK);
        // 0x291E joins the size with the top four bits of both colours: 0xA of the first in bits 8
        // to 11 and 0x5 of the second in bits 12 to 15. The enable bit 0x0200 comes last, when the
        // size, colours and addresses are already in place.
        EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{
                                  {0x291E, (u32)(c.usSize | 0x5A00)}, {0x2924, 0x5566}, {0x2926, 0x5044},
                                  {0x2928, 0x2233}, {0x292A, 0xA011},
                                  {0x292C, c.ulOddRows & 0xFFFF}, {0x292E, c.ulOddRows >> 16},
                                  {0x2930, 0x4800}, {0x2932, 0x03FF}, {0x2880, 0x1240}}))
            << c.usSize;
    }
    KOR_SimClearWrites();
    ASSERT_EQ(KOR_SetCursorParams(0, 64, 0xFFFFFFFF, 0xFFFFFFFF, 0), KOR_OK);
    EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{{0x2880, 0x1040}})) << "switched off, the rest kept";
    KOR_SimClearWrites();
    ASSERT_EQ(KOR_MoveCursor(100, 50), KOR_OK);
    EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{{0x2920, 100}, {0x2922, 50}}));
}

// ---------------------------------------------------------------------------------------------
// YUV planes

TEST_F(ConsoleDisplay, YuvPlaneOnTheLcdGivesBothFieldsTheSameAddresses) {
    // All ones in 0x2882 let the test see which region bits are cleared. For each region the first
    // flag clears its bit when it is 1 and the second sets its bit when it is 1, so region A with
    // 1, 0 loses bits 1 and 2, while region B with 0, 1 keeps bits 3 and 4.
    KOR_SimPoke16(0x2882, 0xFFFF);
    KOR_SimPoke16(0x2880, 0);
    ASSERT_EQ(KOR_SetYUVVideoPlane(1, 1, 10, 20, 200, 150, 100, 160, 0x100000, 1, 0, 0x200000, 0, 1), KOR_OK);
    EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{
                              {0x2892, 160}, {0x2894, 160}, {0x2896, 10}, {0x2898, 200}, {0x289A, 20},
                              {0x289C, 100}, {0x289E, 150},
                              {0x28A0, 0}, {0x28A2, 0x0390}, {0x28A4, 0}, {0x28A6, 0x0390},
                              {0x28A8, 0}, {0x28AA, 0x03A0}, {0x28AC, 0}, {0x28AE, 0x03A0},
                              {0x2882, 0xFFF9}, {0x2882, 0xFFF9}, {0x2880, 0x0001}}));
}

TEST_F(ConsoleDisplay, YuvPlaneOnTvDoublesTheWidthAndStartsOneFieldALineOn) {
    SetMode(12);
    // Bit 4 belongs to the first plane and must survive. Bit 9 belongs to region B of the second
    // plane and must go: 0x0210 becomes 0x02D0 after region A and 0x00D0 after region B.
    KOR_SimPoke16(0x2882, 0x0210);
    KOR_SimPoke16(0x2880, 0);
    // Second plane, region A flipped vertically, region B empty (y2 = y3).
    ASSERT_EQ(KOR_SetYUVVideoPlane(0, 1, 0, 0, 719, 240, 240, 360, 0x300000, 0, 1, 0x310000, 1, 0), KOR_OK);
    // The width 360 is doubled to 720, and one line of 360 two-byte pixels is 0x2D0 bytes. The
    // vertical flip of region A exchanges the fields: its second address pair is the one a line
    // on, whereas in the unflipped region B it is the first.
    EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{
                              {0x28BC, 720}, {0x28BE, 720}, {0x28C0, 0}, {0x28C2, 719}, {0x28C4, 0},
                              {0x28C6, 240}, {0x28C8, 240},
                              {0x28CA, 0x0000}, {0x28CC, 0x03B0}, {0x28CE, 0x02D0}, {0x28D0, 0x03B0},
                              {0x28D2, 0x02D0}, {0x28D4, 0x03B1}, {0x28D6, 0x0000}, {0x28D8, 0x03B1},
                              {0x2882, 0x02D0}, {0x2882, 0x00D0}, {0x2880, 0x0002}}));
    KOR_SimClearWrites();
    ASSERT_EQ(KOR_SetYUVVideoPlane(0, 0, 1, 2, 3, 4, 5, 6, 7, 1, 1, 8, 1, 1), KOR_OK);
    EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{{0x2880, 0x0000}})) << "switched off, the rest kept";
}

// The vertical step is multiplied by the width register of the plane and shifted right by 10, so
// the plane has to be set up before its scaler. In mode 6 the width 720 is stored doubled, as
// 1440.
TEST_F(ConsoleDisplay, YuvScalerMultipliesTheVerticalStepByTheWidthRegister) {
    SetMode(6);
    ASSERT_EQ(KOR_SetYUVVideoPlane(1, 1, 0, 0, 719, 240, 120, 720, 0, 0, 0, 0x100000, 0, 0), KOR_OK);
    KOR_SimClearWrites();
    ASSERT_EQ(KOR_SetYUVVideoPlaneScaler(1, 1, 512, 60000), KOR_OK);
    ASSERT_EQ(KOR_SetYUVVideoPlaneScaler(1, 0, 256, 1024), KOR_OK);
    // The scaler reads the width back from the register, so a poked value is enough for the second
    // plane: 2048 x 100 / 1024 = 200 and 512 x 100 / 1024 = 50.
    KOR_SimPoke16(0x28BC, 100);
    ASSERT_EQ(KOR_SetYUVVideoPlaneScaler(0, 1, 1024, 2048), KOR_OK);
    ASSERT_EQ(KOR_SetYUVVideoPlaneScaler(0, 0, 300, 512), KOR_OK);
    EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{
                              // 60000 x 1440 = 86400000: >> 10 is 84375 (0x14997), >> 26 is 1.
                              {0x2886, 512}, {0x288A, 0x4997}, {0x288C, 1},
                              {0x2888, 256}, {0x288E, 1440}, {0x2890, 0},
                              {0x28B0, 1024}, {0x28B4, 200}, {0x28B6, 0},
                              {0x28B2, 300}, {0x28B8, 50}, {0x28BA, 0}}));
}

TEST_F(ConsoleDisplay, YuvPriorityBrightnessContrastAndChroma) {
    KOR_SimPoke16(0x2884, 0x0000);
    KOR_SetYUVVideoPlanePriority(0);
    EXPECT_EQ(KOR_SimPeek16(0x2884), 0x0400);
    KOR_SetYUVVideoPlanePriority(1);
    EXPECT_EQ(KOR_SimPeek16(0x2884), 0x0000);

    // Brightness is a signed byte in the low half and contrast sits in bits 8 to 10 of the same
    // register. The negative values check that the sign extension of -1 doesn't spill into the
    // contrast bits. Contrast 3 written over all ones clears bit 10 alone, which gives 0xFBFF.
    KOR_SimPoke16(0x2934, 0x0500);
    KOR_SetYUVBrightness(-1);
    EXPECT_EQ(KOR_SimPeek16(0x2934), 0x05FF) << "the contrast bits are kept";
    KOR_SetYUVBrightness(-128);
    EXPECT_EQ(KOR_SimPeek16(0x2934), 0x0580);
    KOR_SimPoke16(0x2934, 0xFFFF);
    KOR_SetYUVContrast(3);
    EXPECT_EQ(KOR_SimPeek16(0x2934), 0xFBFF);

    struct Case { u32 ulQuadrant; u8 ucSaturation, ucHue; u32 ulCbReg; u16 usCb, usCr; };
    // Only the low two bits of the quadrant count, so 5 uses the registers of quadrant 1. The hue
    // has 256 steps a turn, which makes 64 a quarter turn. The factors fit 127 x saturation / 256
    // rounded down: for saturation 128, 63.5 becomes 63 (0x3F) and -63.5 becomes -64 (0xC0).
    for (Case c : {Case{5, 128, 0, 0x293A, 0x3F00, 0x003F}, Case{0, 255, 64, 0x2936, 0x007E, 0x8100},
                   Case{3, 128, 128, 0x2942, 0xC000, 0x00C0}}) {
        KOR_SimClearWrites();
        ASSERT_EQ(KOR_SetYUVSaturationAndHUE(c.ulQuadrant, c.ucSaturation, c.ucHue), KOR_OK);
        EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{{c.ulCbReg, c.usCb}, {c.ulCbReg + 2, c.usCr}}))
            << c.ulQuadrant << " " << (int)c.ucSaturation << " " << (int)c.ucHue;
    }
}

// ---------------------------------------------------------------------------------------------
// OSD and SPU

TEST_F(ConsoleDisplay, OsdPlaneTakesThePhysicalAddressesOfBothHeaders) {
    KOR_SimPoke16(0x2880, 0x1040);
    ASSERT_EQ(KOR_SetOSDPlane(1, 0x1000, 0x2000), KOR_OK);
    ASSERT_EQ(KOR_SetOSDPlane(0, 0x5000, 0x6000), KOR_OK);
    // The header given as the second address is written first. Switching off clears only bit 7 of
    // 0x2880, so the addresses passed with the second call leave no write.
    EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{{0x2916, 0x2000}, {0x2918, 0x0380}, {0x291A, 0x1000},
                                                 {0x291C, 0x0380}, {0x2880, 0x10C0}, {0x2880, 0x1040}}));
}

// Reads a 32-bit word byte by byte, low byte first, as the OSD headers are stored. Going through
// bytes makes the result independent of the desktop's own byte order.
u32 LoadLE(u32 ulOffset)
{
    const u8* p = KOR_SimVideo() + ulOffset;
    return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24;
}

// The counterpart with the high byte first, for the SPU commands, which are laid out the other way
// round from the OSD headers in the same memory.
u32 LoadBE(u32 ulOffset)
{
    const u8* p = KOR_SimVideo() + ulOffset;
    return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | (u32)p[3];
}

TEST_F(ConsoleDisplay, OsdHeaderLinksByPhysicalAddressAndEndsBeyondVideoMemory) {
    struct Case { u32 ulNext, ulLink; bool bLast; };
    // An offset up to and including 0x800000 becomes a link by adding 0x03800000. One byte more
    // marks the header as the last: the number is stored unchanged and bit 31 of the second word
    // is set.
    for (Case c : {Case{0x1000, 0x03801000, false}, Case{0x800000, 0x04000000, false},
                   Case{0x800001, 0x800001, true}, Case{0xFFFFFFFF, 0xFFFFFFFF, true}}) {
        // The header offset 0x4002 is not a multiple of four. It is rounded down, so the words are
        // expected from 0x4000 on.
        ASSERT_EQ(KOR_WriteOSDHeader(0x4002, c.ulNext, 5, 6, 300, 200, 8, 1, 1, 0, 9, 3), KOR_OK);
        EXPECT_EQ(LoadLE(0x4000), c.ulLink) << std::hex << c.ulNext;
        u32 w1 = 200 | 6u << 11 | 9u << 22 | 1u << 26 | 1u << 29 | 1u << 30 | (c.bLast ? 1u << 31 : 0);
        EXPECT_EQ(LoadLE(0x4004), w1) << std::hex << c.ulNext;
        EXPECT_EQ(LoadLE(0x4008), 300 | 5u << 11 | 3u << 22);
    }
    // A header has three words, 12 bytes, and only 8 are left before 0x800000.
    EXPECT_EQ(KOR_WriteOSDHeader(0x7FFFF8, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0), KOR_ERR_PARAM) << "past the end";
}

TEST_F(ConsoleDisplay, SpuColourAndPlaneRegisters) {
    // The bytes of 0xC0004080 are regrouped: the first register takes the top byte and the third
    // (0xC0, 0x40), the second takes the other two (0x00, 0x80). Four bytes an entry put colour 3
    // at 0x298C.
    ASSERT_EQ(KOR_SetSPUColor(3, 0xC0004080), KOR_OK);
    EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{{0x298C, 0xC040}, {0x298E, 0x0080}}));
    struct Case { u32 bOnTop, bHighlight; u16 usControl; u32 ulEnable; };
    for (Case c : {Case{0, 1, 7, 0x1940}, Case{1, 0, 3, 0x1140}}) {
        // Bit 11 of 0x2880 set means that the plane is not on top. The register is preloaded with
        // the opposite of what the case asks for, so the change has to show.
        KOR_SimPoke16(0x2880, 0x1040 | (c.bOnTop ? 0x0800 : 0));
        KOR_SimClearWrites();
        ASSERT_EQ(KOR_SetSPUPlane(1, c.bOnTop, c.bHighlight, 0x10000, 0x20004), KOR_OK);
        // Three steps after the addresses: the priority bit, then the control word (7 with
        // highlight, 3 without), and the enable bit 8 last, so the plane comes on with its
        // addresses and control already valid.
        EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{
                                  {0x2976, 0}, {0x2978, 0x0000}, {0x297A, 0x0381}, {0x297C, 0x0004}, {0x297E, 0x0382},
                                  {0x2880, (u32)((c.ulEnable & ~0x100u) | (c.bOnTop ? 0 : 0x800))},
                                  {0x2974, c.usControl}, {0x2880, c.ulEnable}}))
            << c.bOnTop << c.bHighlight;
    }
    KOR_SimClearWrites();
    ASSERT_EQ(KOR_SetSPUPlane(0, 1, 1, 0x30000, 0x40000), KOR_OK);
    EXPECT_EQ(IoWrites(), (std::vector<RegWrite>{{0x2974, 0}, {0x2880, 0x1040}}));
}

TEST_F(ConsoleDisplay, SpuBaseCommandHoldsPhysicalAddressesAndTheModesWidth) {
    struct Case { u32 ulMode; u32 w0, w2; };
    // The command covers the line of the output, not the picture: mode 12 is 360 pixels wide but
    // gets 719 as its last column. The first word is twice the line's pixels plus one, 640 + 1 =
    // 0x281 and 1440 + 1 = 0x5A1.
    for (Case c : {Case{0, 0x281, 319}, Case{12, 0x5A1, 719}}) {
        SetMode(c.ulMode);
        ASSERT_EQ(KOR_WriteSPUBaseCmd(0x8000, 1, 0x9000, 0x1234, 0xFFFF, 10, 20, 0xA000, 0xB000), KOR_OK);
        EXPECT_EQ(LoadBE(0x8000), c.w0) << c.ulMode;
        EXPECT_EQ(LoadBE(0x8004), 0x1234FFFFu);
        EXPECT_EQ(LoadBE(0x8008), c.w2);
        EXPECT_EQ(LoadBE(0x800C), 0x000A0014u);
        EXPECT_EQ(LoadBE(0x8010), 0x0380A000u);
        EXPECT_EQ(LoadBE(0x8014), 0x0380B000u);
        EXPECT_EQ(LoadBE(0x8018), 0x03809000u);
    }
    const u16 x0[2] = {1, 100}, x1[2] = {50, 200}, col[2] = {0x1234, 0x5678}, con[2] = {0xFFFF, 0x0F0F};
    ASSERT_EQ(KOR_WriteSPUChangeCmd(0x9000, 1, 30, 40, 2, x0, x1, col, con), KOR_OK);
    EXPECT_EQ(LoadBE(0x9000), 30u << 16 | 2u << 12 | 40);
    EXPECT_EQ(LoadBE(0x9004), 0x1234FFFFu);
    EXPECT_EQ(LoadBE(0x9008), 1u << 16 | 50);
    EXPECT_EQ(LoadBE(0x900C), 0x56780F0Fu);
    EXPECT_EQ(LoadBE(0x9010), 100u << 16 | 200);
    EXPECT_EQ(LoadBE(0x9014), 0xFFFFFFFFu);
    ASSERT_EQ(KOR_WriteSPUHighlightInfo(0x9100, 1, 2, 3, 4, 5, 6), KOR_OK);
    EXPECT_EQ(LoadBE(0x9100), 0x00010003u);
    EXPECT_EQ(LoadBE(0x9104), 0x00020004u);
    EXPECT_EQ(LoadBE(0x9108), 0x00050006u);
    // One change needs a head word, two words and the end mark, 16 bytes in all, where 8 are left.
    EXPECT_EQ(KOR_WriteSPUChangeCmd(0x7FFFF8, 1, 0, 0, 1, x0, x1, col, con), KOR_ERR_PARAM);
}

// ---------------------------------------------------------------------------------------------
// Blitter and rotator

struct BlitCase {
    const char* strName;
    u32 ulDst, ulDstStride;
    u16 usWidth, usHeight;
    u32 ulSrc, ulSrcStride, ulFlags;
    u16 usTransparent, usColor0, usColor1;
};

TEST_F(ConsoleDisplay, BlitterControlWordsThenTheStartBit) {
    struct Case { BlitCase b; u32 ulDstControl, ulDstStride, ulSrcControl, ulSrcStride, ulOperation; };
    // Bits 3 and 4 of both control words give the first pixel's bit position in its 32-bit word:
    // byte offset 3 gives 0x18. In the 16-bit cases the read bits, 0x40 for the destination and
    // 0x80 for the source, are set only if the operation depends on that operand, so a copy (0xC)
    // skips the destination. Transparency and 8-bit or 1-bit pixels turn on both reads.
    const Case cases[] = {
        // The presentation's clears: neither operand is read.
        {{"clear", 0x220000, 360, 360, 288, 0, 360, 0, 0, 0, 0}, 0x20, 720, 0x120, 720, 0x300},
        {{"clear 8-bit keeps both reads", 0x220000, 360, 360, 288, 0, 360, 0x100, 0, 0, 0}, 0x40, 360, 0x180, 360, 0x300},
        {{"copy", 0x100002, 100, 40, 30, 0x200000, 64, 0xC, 0, 0, 0}, 0x30, 200, 0x1A0, 128, 0x30C},
        {{"not source", 0x100000, 100, 40, 30, 0x200000, 64, 0x3, 0, 0, 0}, 0x20, 200, 0x1A0, 128, 0x303},
        {{"destination", 0x100000, 100, 40, 30, 0x200000, 64, 0xA, 0, 0, 0}, 0x60, 200, 0x120, 128, 0x30A},
        {{"not destination", 0x100000, 100, 40, 30, 0x200000, 64, 0x5, 0, 0, 0}, 0x60, 200, 0x120, 128, 0x305},
        {{"all ones", 0x100000, 100, 40, 30, 0x200000, 64, 0xF, 0, 0, 0}, 0x20, 200, 0x120, 128, 0x30F},
        {{"xor", 0x100000, 100, 40, 30, 0x200000, 64, 0x6, 0, 0, 0}, 0x60, 200, 0x1A0, 128, 0x306},
        {{"transparent copy", 0x100000, 100, 40, 30, 0x200000, 64, 0x40C, 0xF81F, 0, 0}, 0x60, 200, 0x1A0, 128, 0xF81F0B0C},
        {{"8-bit source at odd offsets", 0x100001, 50, 33, 10, 0x200003, 70, 0x10C, 0, 0, 0}, 0x48, 50, 0x198, 70, 0x30C},
        {{"8-bit source at offset 2", 0x100003, 50, 33, 10, 0x200002, 70, 0x10C, 0, 0, 0}, 0x58, 50, 0x190, 70, 0x30C},
        {{"1-bit source", 0x100000, 100, 20, 4, 0x200000, 64, 0x20C, 0, 0x1234, 0xFFFF}, 0x60, 200, 0x1C0, 8, 0x30C},
        {{"1-bit source into 8 bits, transparent", 0x100000, 100, 20, 4, 0x200000, 64, 0x70C, 2, 2, 7}, 0x40, 100, 0x1C0, 8, 0x00020B0C},
    };
    for (const Case& c : cases) {
        const BlitCase& b = c.b;
        KOR_SimClearWrites();
        ASSERT_EQ(KOR_HwBitBlt(b.ulDst, b.ulDstStride, b.usWidth, b.usHeight, b.ulSrc, b.ulSrcStride, b.ulFlags,
                               b.usTransparent, b.usColor0, b.usColor1), KOR_OK);
        // Strides are converted to bytes, so 64 pixels are 128, 64 or 8 bytes at 16, 8 or 1 bits.
        // The operation word has the transparent colour in its upper half and 0x0800 set when
        // transparency is asked for. The start bit must come last, once the operands are complete.
        EXPECT_EQ(BlitterWrites(), (std::vector<RegWrite>{
                                       {0x00, c.ulDstControl}, {0x04, 0x03800000 + b.ulDst}, {0x08, c.ulDstStride},
                                       {0x0C, c.ulSrcControl}, {0x10, 0x03800000 + b.ulSrc}, {0x14, c.ulSrcStride},
                                       {0x18, b.usColor1}, {0x1C, b.usColor0}, {0x20, 0},
                                       {0x2C, (u32)b.usWidth | (u32)b.usHeight << 16}, {0x30, c.ulOperation}, {0x34, 1}}))
            << b.strName;
        // It returns with the blit still running; a wait ends when the unit is idle.
        EXPECT_EQ(KOR_SimBlitPeek32(0x34) & 1, 1u) << b.strName;
        ASSERT_EQ(KOR_WaitHwBlitter(0), KOR_OK);
        EXPECT_EQ(KOR_SimBlitPeek32(0x34) & 1, 0u) << b.strName;
    }
}

TEST_F(ConsoleDisplay, RotatorWordsNameTheFirstPixelReadThenTheStartBit) {
    struct Case { u32 ulMode; u32 ulControl, ulStrideBytes, ulFirst; };
    // A 3x2 source at 0x1000 with a stride of 3 pixels into 0x2000 with a stride of 2.
    for (Case c : {Case{0, 0x00, 3, 0x1000}, Case{5, 0x0A, 6, 0x1006}, Case{6, 0x12, 6, 0x100A},
                   Case{7, 0x1A, 6, 0x1004}, Case{8, 0x04, 9, 0x1000}, Case{11, 0x1C, 9, 0x1006}}) {
        KOR_SimClearWrites();
        ASSERT_EQ(KOR_HwBitBltRotate(0x2000, 2, 3, 2, 0x1000, 3, c.ulMode), KOR_OK);
        // Bytes a pixel: 1 for modes 0 to 3, 2 for 4 to 7 and 3 for 8 to 11.
        u32 n = c.ulMode < 4 ? 1 : c.ulMode < 8 ? 2 : 3;
        EXPECT_EQ(BlitterWrites(), (std::vector<RegWrite>{
                                       {0x104, c.ulStrideBytes}, {0x108, 2 * n}, {0x10C, 3u | 2u << 16},
                                       {0x110, 0x03800000 + c.ulFirst}, {0x114, 0x03802000},
                                       {0x100, c.ulControl}, {0x100, c.ulControl | 1}}))
            << "mode " << c.ulMode;
        ASSERT_EQ(KOR_WaitHwBlitter(1), KOR_OK);
        EXPECT_EQ(KOR_SimBlitPeek32(0x100) & 1, 0u);
    }
}

// Video memory filled with a fixed pseudo-random pattern.
void FillVideo()
{
    u32 x = 12345;
    u8* p = KOR_SimVideo();
    for (u32 i = 0; i < KOR_VIDEO_MEM_SIZE; i++) {
        x = x * 1103515245u + 12345u;
        p[i] = (u8)(x >> 16);
    }
}

TEST_F(ConsoleDisplay, BlitsProgrammedIntoTheRegistersGiveTheDesktopsResult) {
    std::vector<BlitCase> cases = {
        {"clear", 0x220000, 360, 360, 288, 0, 360, 0, 0, 0, 0},
        {"8-bit at odd offsets", 0x100001, 50, 33, 10, 0x200003, 70, 0x10C, 0, 0, 0},
        {"8-bit all ones", 0x100001, 50, 33, 10, 0x200003, 70, 0x10F, 0, 0, 0},
        {"1-bit into 16 bits", 0x100000, 100, 20, 4, 0x200000, 64, 0x20C, 0, 0x1234, 0xFFFF},
        {"1-bit into 8 bits, colour0 transparent", 0x100000, 100, 20, 4, 0x200000, 64, 0x70C, 2, 2, 7},
        {"transparent copy", 0x100000, 100, 40, 30, 0x200000, 64, 0x40C, 0, 0, 0},
    };
    // Operation 0 is already covered by the clear at the top of the list. These cases are appended
    // so that the transparent copy keeps index 5, which is used below.
    for (u32 op = 1; op < 16; op++)
        cases.push_back({"16-bit operation", 0x100000, 100, 40, 30, 0x200000, 64, op, 0, 0, 0});
    std::unique_ptr<u8[]> pBefore(new u8[KOR_VIDEO_MEM_SIZE]);
    std::unique_ptr<u8[]> pConsole(new u8[KOR_VIDEO_MEM_SIZE]);
    FillVideo();
    // A source pixel equal to the transparent colour of the transparent copy.
    memcpy(KOR_SimVideo() + 0x200000, KOR_SimVideo() + 0x200040, 2);
    // The copied bytes make pixels 0 and 32 of the first source row equal, and both lie within the
    // blit's width of 40. Their value becomes the transparent colour, so at least two pixels have
    // to be skipped. The snapshot is taken after this change, since every run starts from it.
    cases[5].usTransparent = (u16)(KOR_SimVideo()[0x200000] | KOR_SimVideo()[0x200001] << 8);
    memcpy(pBefore.get(), KOR_SimVideo(), KOR_VIDEO_MEM_SIZE);
    // From here on the simulator carries out what the registers describe, so a wrong control word
    // shows up as wrong pixels.
    KOR_SimBlitterSoftware(true);
    for (const BlitCase& b : cases) {
        memcpy(KOR_SimVideo(), pBefore.get(), KOR_VIDEO_MEM_SIZE);
        u32 nRuns = KOR_SimBlitterRuns();
        KOR_HwBitBlt(b.ulDst, b.ulDstStride, b.usWidth, b.usHeight, b.ulSrc, b.ulSrcStride, b.ulFlags,
                     b.usTransparent, b.usColor0, b.usColor1);
        // One more run proves that the blit went through the simulated registers. Without this
        // check, a path that drew the pixels directly would match the software result just as
        // well.
        ASSERT_EQ(KOR_SimBlitterRuns(), nRuns + 1) << b.strName;
        memcpy(pConsole.get(), KOR_SimVideo(), KOR_VIDEO_MEM_SIZE);
        memcpy(KOR_SimVideo(), pBefore.get(), KOR_VIDEO_MEM_SIZE);
        KOR_SoftBitBlt(KOR_SimVideo(), b.ulDst, b.ulDstStride, b.usWidth, b.usHeight, b.ulSrc, b.ulSrcStride,
                       b.ulFlags, b.usTransparent, b.usColor0, b.usColor1);
        // All of video memory is compared, not just the target rectangle, so a stray write outside
        // it is caught too.
        EXPECT_EQ(memcmp(pConsole.get(), KOR_SimVideo(), KOR_VIDEO_MEM_SIZE), 0) << b.strName << " " << b.ulFlags;
        // Operation 0xA keeps the destination as it is. It is the one operation for which
        // unchanged memory is right, and the mask removes the flags for pixel size and
        // transparency before the comparison.
        if ((b.ulFlags & 0xFF) != 0xA) {
            EXPECT_NE(memcmp(pConsole.get(), pBefore.get(), KOR_VIDEO_MEM_SIZE), 0) << b.strName << " changed nothing";
        }
    }
    // The twelve modes are three pixel sizes by four angles. An uneven 7x5 picture with different
    // strides makes swapped dimensions or mixed-up strides visible.
    for (u32 ulMode = 0; ulMode < 12; ulMode++) {
        memcpy(KOR_SimVideo(), pBefore.get(), KOR_VIDEO_MEM_SIZE);
        KOR_HwBitBltRotate(0x300000, 40, 7, 5, 0x310000, 30, ulMode);
        memcpy(pConsole.get(), KOR_SimVideo(), KOR_VIDEO_MEM_SIZE);
        memcpy(KOR_SimVideo(), pBefore.get(), KOR_VIDEO_MEM_SIZE);
        KOR_SoftBitBltRotate(KOR_SimVideo(), 0x300000, 40, 7, 5, 0x310000, 30, ulMode);
        EXPECT_EQ(memcmp(pConsole.get(), KOR_SimVideo(), KOR_VIDEO_MEM_SIZE), 0) << "rotation mode " << ulMode;
    }
}

// Results worked out by hand. The comparison with the software blitter can't notice a mistake
// shared by both sides, such as the bit order of a 1-bit source; these fixed pixels can.
TEST_F(ConsoleDisplay, BlitterAndRotatorGiveTheWorkedResults) {
    KOR_SimBlitterSoftware(true);
    u8* v = KOR_SimVideo();
    // A 1-bit source byte 0xA5 into 8-bit pixels with colour1 = 7 and colour0 = 2.
    v[0x1000] = 0xA5;
    // 0xA5 is 10100101 and the highest bit is the leftmost pixel, so ones give 7 and zeros give 2.
    // The flags 0x30C are a copy from 1 bit into 8 bits.
    KOR_HwBitBlt(0x2000, 8, 8, 1, 0x1000, 8, 0x30C, 0, 2, 7);
    const u8 want8[8] = {7, 2, 7, 2, 2, 7, 2, 7};
    EXPECT_EQ(memcmp(v + 0x2000, want8, 8), 0);
    // Mode 5 turns a 3x2 picture of 16-bit pixels a b c / d e f into d a / e b / f c.
    u16 src[6] = {0xA, 0xB, 0xC, 0xD, 0xE, 0xF};
    memcpy(v + 0x3000, src, sizeof(src));
    // A quarter turn makes the 3x2 picture 2 wide, so the destination stride is 2 here and 3 for
    // the half turn below. With these strides the rows are packed without gaps and can be compared
    // as a plain array.
    KOR_HwBitBltRotate(0x4000, 2, 3, 2, 0x3000, 3, 5);
    u16 got[6];
    memcpy(got, v + 0x4000, sizeof(got));
    const u16 want[6] = {0xD, 0xA, 0xE, 0xB, 0xF, 0xC};
    EXPECT_EQ(memcmp(got, want, sizeof(got)), 0);
    KOR_HwBitBltRotate(0x4000, 3, 3, 2, 0x3000, 3, 6);
    memcpy(got, v + 0x4000, sizeof(got));
    const u16 want180[6] = {0xF, 0xE, 0xD, 0xC, 0xB, 0xA};
    EXPECT_EQ(memcmp(got, want180, sizeof(got)), 0);
}

} // namespace
