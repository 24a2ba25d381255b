// gpe_test_tv.cpp -- the TV encoder on the simulated console: the two-wire bus transactions as
// the stand-in encoder sees them, the encoder programming of every change of output class and of
// the interlace switch with its waits on the simulated clock, and a missing or silent encoder.
#include "gpe_encoder_util.h"
#include "kor_lowLevelGP2X_display.h"
#include "sim_twowire_tv.h"
#include <string>

namespace {

// One encoder register access made of the logged transactions: a write is one transaction
// (address, register, value), a read two (address and register; read address and value).
struct Access {
    char cKind;   // 'W', 'R', or 'X' for a transaction that did not complete
    // For 'X' this field holds the first byte sent, or 0 when none was, and ulValue holds the
    // number of bytes. A write cut off after its address byte 0x8A therefore appears as X(0x8A,
    // 0x01).
    u32 ulRegister;
    u32 ulValue;
    bool operator==(const Access& o) const { return cKind == o.cKind && ulRegister == o.ulRegister && ulValue == o.ulValue; }
};

// Lets a failed comparison of access lists print readable entries, for example W(0xBA, 0x80),
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Access& a)
{
    char s[32];
    snprintf(s, sizeof(s), "%c(0x%02X, 0x%02X)", a.cKind, a.ulRegister, a.ulValue);
    return os << s;
}

// An access with the clock reading logged for it. A read is built from two transactions and
// carries the time of the first.
struct Timed {
    Access a;
    u32 ulTicks;
};

// Folds the raw bus log into register accesses in bus order. Whatever fits neither the write nor
// the read pattern stays in the list as 'X', so a broken transaction makes an exact comparison
// fail instead of vanishing.
std::vector<Timed> EncoderAccesses()
{
    u32 n;
    const KOR_SIM_TV_TRANSACTION* t = KOR_SimTvLog(&n);
    std::vector<Timed> v;
    for (u32 i = 0; i < n; i++) {
        const KOR_SIM_TV_TRANSACTION& x = t[i];
        // The acknowledge mask has one bit per byte, the first byte in bit 0: 7 means that
        // address, register and value were all acknowledged.
        if (x.nBytes == 3 && x.ucBytes[0] == 0x8A && x.ulAckMask == 7) {
            v.push_back({{'W', x.ucBytes[1], x.ucBytes[2]}, x.ulTicks});
        } else if (x.nBytes == 2 && x.ucBytes[0] == 0x8A && x.ulAckMask == 3 && i + 1 < n &&
                   t[i + 1].nBytes == 2 && t[i + 1].ucBytes[0] == 0x8B && (t[i + 1].ulAckMask & 1)) {
            // In the second half only the address byte has to be acknowledged, since the program
            // leaves the data byte it reads unacknowledged. The value comes from that second
            // transaction, the register from the first.
            v.push_back({{'R', x.ucBytes[1], t[i + 1].ucBytes[1]}, x.ulTicks});
            // Skips the second half of the read, which would otherwise be listed again as an 'X'.
            i++;
        } else {
            v.push_back({{'X', x.nBytes ? x.ucBytes[0] : 0u, x.nBytes}, x.ulTicks});
        }
    }
    return v;
}

std::vector<Access> Plain(const std::vector<Timed>& v)
{
    std::vector<Access> r;
    for (const Timed& t : v)
        r.push_back(t.a);
    return r;
}

// Milliseconds of the simulated clock in a number of tick-register reads (one tick a read).
u32 TicksToMS(u32 ulTicks) { return ulTicks * 1000 / 1024; }

// Called after a test's preparation and just before the call under test, so that the register
// writes and bus traffic of the preparation don't count.
void ClearLogs()
{
    KOR_SimClearWrites();
    KOR_SimTvClearLog();
}

class ConsoleTv : public GpeLib {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: clearing afterwards drops any bus traffic it caused,
        // so tests that expect no transactions count from zero.
        GpeLib::SetUp();
        KOR_SimTvClearLog();
    }
};

// Expected encoder bytes for modes 5, 6 and 12. The position decides the register: entry 0 goes to
// 0x38, entries 1 to 32 to the even registers from 0x76, and the last three to 0xC6, 0xC8 and
// 0x6C. TableAndSettings does this mapping.
const u8 NTSC[36] = {
    0x10, 0xB4, 0xD0, 0x7E, 0x90, 0x58, 0x03, 0x14, 0xF0, 0x26, 0x15, 0x5A, 0x28, 0x13, 0x06, 0x13, 0xF0,
    0x31, 0x00, 0x40, 0x00, 0x00, 0x8C, 0x0A, 0xE5, 0x76, 0xC1, 0x89, 0x9A, 0x1F, 0x7C, 0xF0, 0x21,
    0x06, 0xC0, 0xC6,
};
// The same layout for modes 19 and 26.
const u8 PAL[36] = {
    0x10, 0xC0, 0xD0, 0x7E, 0x98, 0x54, 0x15, 0x17, 0x20, 0xA6, 0xFA, 0x60, 0x28, 0x13, 0x38, 0x16, 0x20,
    0x35, 0x00, 0x40, 0x00, 0x00, 0x8C, 0x24, 0xF0, 0x59, 0xCF, 0x93, 0xA4, 0xCB, 0x8A, 0x09, 0x2A,
    0x06, 0xC0, 0xC6,
};

// The table writes of a change to TV output, then the output settings every TV mode gets, with
// 0x5E holding 0xAB and 0xC4 holding 0xFF beforehand.
std::vector<Access> TableAndSettings(const u8* t)
{
    std::vector<Access> v = {{'W', 0x38, t[0]}};
    // Registers go up in steps of two: k = 1 gives 0x76 and k = 32 gives 0x76 + 62 = 0xB4.
    for (u32 k = 1; k <= 32; k++)
        v.push_back({'W', 0x76 + 2 * (k - 1), t[k]});
    // Registers 0x5E and 0xC4 are read before they are written, so the values written depend on
    // the preset ones: 0xAB becomes 0xA4, keeping its upper four bits, and 0xFF becomes 0xDF,
    // losing bit 5 alone.
    std::vector<Access> tail = {
        {'W', 0xC6, t[33]}, {'W', 0xC8, t[34]}, {'W', 0x6C, t[35]}, {'W', 0x8C, 0x43},
        {'R', 0x5E, 0xAB}, {'W', 0x5E, 0xA4}, {'R', 0xC4, 0xFF}, {'W', 0xC4, 0xDF},
        {'W', 0xD0, 0x4A}, {'W', 0xD2, 0x8C}, {'W', 0xD4, 0x59},
    };
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
}

// Sets the simulated registers directly, without a bus transaction. Needed before each comparison
// with TableAndSettings, whose two reads expect exactly these values.
void PresetEncoder()
{
    KOR_SimTvRegisters()[0x5E] = 0xAB;
    KOR_SimTvRegisters()[0xC4] = 0xFF;
}

// ---------------------------------------------------------------------------------------------
// The bus

TEST_F(ConsoleTv, WriteIsOneTransactionOfAddressRegisterAndValueEachAcknowledged) {
    struct Case { u16 usRegister, usValue; u8 ucReg, ucVal; };
    // Only the low bytes reach the bus: register 0x1FF is sent as 0xFF and value 0x1234 as 0x34.
    for (Case c : {Case{0x5E, 0x1234, 0x5E, 0x34}, Case{0x1FF, 0x00, 0xFF, 0x00}, Case{0x00, 0xFF, 0x00, 0xFF}}) {
        KOR_SimTvClearLog();
        ASSERT_EQ(KOR_OutCX25874(c.usRegister, c.usValue), KOR_OK) << c.usRegister;
        u32 n;
        const KOR_SIM_TV_TRANSACTION* t = KOR_SimTvLog(&n);
        ASSERT_EQ(n, 1u);
        EXPECT_EQ(t[0].nBytes, 3u);
        EXPECT_EQ(t[0].ucBytes[0], 0x8A);
        EXPECT_EQ(t[0].ucBytes[1], c.ucReg);
        EXPECT_EQ(t[0].ucBytes[2], c.ucVal);
        EXPECT_EQ(t[0].ulAckMask, 7u);
        EXPECT_EQ(KOR_SimTvRegisters()[c.ucReg], c.ucVal);
        // Both pins are left inputs: the lines float high until the next transaction.
        EXPECT_EQ(KOR_SimPeek16(GPE_PORT_B_FUNC) & 0xF, 0);
    }
}

// A write leaves its own transaction open. The first one is marked as stopped because a second
// followed, while the second is still open when the log is read.
TEST_F(ConsoleTv, TheNextTransactionsOpeningStopsTheWrite) {
    KOR_OutCX25874(0x10, 1);
    KOR_OutCX25874(0x11, 2);
    u32 n;
    const KOR_SIM_TV_TRANSACTION* t = KOR_SimTvLog(&n);
    ASSERT_EQ(n, 2u);
    EXPECT_TRUE(t[0].bStopped);
    EXPECT_FALSE(t[1].bStopped);
}

TEST_F(ConsoleTv, ReadIsARegisterWriteThenARepeatedStartAndOneByteLeftUnacknowledged) {
    for (u8 ucValue : {0x00, 0xFF, 0xA5, 0x5A, 0x80, 0x01}) {
        KOR_SimTvClearLog();
        KOR_SimTvRegisters()[0x44] = ucValue;
        // Starts as the complement of the expected value, so a read that never stores its result
        // can't pass by chance.
        u8 v = (u8)~ucValue;
        ASSERT_EQ(KOR_InCX25874(0x44, &v), KOR_OK);
        EXPECT_EQ(v, ucValue);
        u32 n;
        const KOR_SIM_TV_TRANSACTION* t = KOR_SimTvLog(&n);
        ASSERT_EQ(n, 2u);
        EXPECT_EQ(t[0].nBytes, 2u);
        EXPECT_EQ(t[0].ucBytes[0], 0x8A);
        EXPECT_EQ(t[0].ucBytes[1], 0x44);
        EXPECT_TRUE(t[0].bStopped) << "the repeated start begins with a stop";
        EXPECT_EQ(t[1].nBytes, 2u);
        EXPECT_EQ(t[1].ucBytes[0], 0x8B);
        EXPECT_EQ(t[1].ucBytes[1], ucValue);
        EXPECT_EQ(t[1].ulAckMask, 1u) << "the program does not acknowledge the byte it read";
        // Both pins stay outputs, both low.
        EXPECT_EQ(KOR_SimPeek16(GPE_PORT_B_FUNC) & 0xF, 0x5);
        // The function register has two bits per pin; 0x5 is 01 for both pins, which is output.
        EXPECT_EQ(KOR_SimPeek16(GPE_PORT_B_OUT) & 0x3, 0);
    }
}

TEST_F(ConsoleTv, AMissingAcknowledgeEndsTheTransactionWithAnErrorAndReleasesTheLines) {
    struct Case { bool bRead; u32 nAcks; };
    // The budget is the number of acknowledges given before the encoder falls silent. Budgets 0, 1
    // and 2 make a write fail at its address, register or value byte, and a read at its address,
    // register or read-address byte.
    for (Case c : {Case{false, 0}, Case{false, 1}, Case{false, 2}, Case{true, 0}, Case{true, 1}, Case{true, 2}}) {
        KOR_SimTvReset();
        KOR_SimTvRegisters()[0x30] = 0x99;
        KOR_SimTvAckBudget(c.nAcks);
        std::string strCase = std::string(c.bRead ? "read" : "write") + " after " + std::to_string(c.nAcks) + " acks";
        if (c.bRead) {
            u8 v = 0x77;
            EXPECT_EQ(KOR_InCX25874(0x30, &v), KOR_ERROR) << strCase;
            // A failed read leaves the caller's variable as it was.
            EXPECT_EQ(v, 0x77) << strCase;
        } else {
            EXPECT_EQ(KOR_OutCX25874(0x30, 0x12), KOR_ERROR) << strCase;
            // The value byte had gone out in the case of two acknowledges, but without its own
            // acknowledge it isn't stored.
            EXPECT_EQ(KOR_SimTvRegisters()[0x30], 0x99) << strCase;
        }
        EXPECT_EQ(KOR_SimPeek16(GPE_PORT_B_FUNC) & 0xF, 0) << strCase;
        // The bus comes back with the encoder.
        KOR_SimTvAckBudget(~0u);
        EXPECT_EQ(KOR_OutCX25874(0x31, 0x56), KOR_OK) << strCase;
        EXPECT_EQ(KOR_SimTvRegisters()[0x31], 0x56) << strCase;
        u8 v = 0;
        EXPECT_EQ(KOR_InCX25874(0x30, &v), KOR_OK) << strCase;
        EXPECT_EQ(v, 0x99) << strCase;
    }
}

// ---------------------------------------------------------------------------------------------
// Changes of output class

TEST_F(ConsoleTv, LcdToTvResetsTheEncoderWakesItAndWritesTheTableWithItsWaits) {
    struct Case { u32 ulMode; const u8* pTable; };
    for (Case c : {Case{12, NTSC}, Case{5, NTSC}, Case{26, PAL}, Case{19, PAL}}) {
        // Starting the console and library anew puts each case back on the LCD; otherwise the
        // second case would be a change from TV to TV, which skips the reset and the wake-up.
        KOR_SimReset();
        Start();
        PresetEncoder();
        // Bits 2 and 3 high, as a return to the LCD leaves them.
        KOR_SimRegWrite16(GPE_PORT_B_OUT, 0x000C);
        ClearLogs();
        ASSERT_EQ(KOR_SetDisplayMode(c.ulMode, 16), KOR_OK);

        // The port starts at 0xC. Clearing bit 2 gives 0x8, then bit 3 goes low (0x0) and high
        // again (0x8), the reset pulse for the encoder.
        u32 nLines;
        const KOR_SIM_TV_LINES* pLines = KOR_SimTvControlLines(&nLines);
        ASSERT_EQ(nLines, 3u) << c.ulMode;
        EXPECT_EQ(pLines[0].ulLevels, 0x8u) << "bit 2 cleared first";
        EXPECT_EQ(pLines[1].ulLevels, 0x0u);
        EXPECT_EQ(pLines[2].ulLevels, 0x8u);
        EXPECT_EQ(pLines[0].ulTicks, pLines[1].ulTicks);
        // TicksToMS rounds down, so one tick counts as 0 ms and this asks for at least two ticks;
        // the 10 ms waits below need eleven.
        EXPECT_GE(TicksToMS(pLines[2].ulTicks - pLines[1].ulTicks), 1u);

        std::vector<Timed> v = EncoderAccesses();
        std::vector<Access> want = {{'W', 0xBA, 0x80}};
        std::vector<Access> rest = TableAndSettings(c.pTable);
        want.insert(want.end(), rest.begin(), rest.end());
        ASSERT_EQ(Plain(v), want) << c.ulMode;
        EXPECT_EQ(want.size(), 45u) << "43 writes and 2 reads";
        EXPECT_GE(TicksToMS(v[0].ulTicks - pLines[2].ulTicks), 1u);
        // Waits only after the wake-up and before the last two table bytes.
        for (size_t i = 1; i < v.size(); i++) {
            u32 ms = TicksToMS(v[i].ulTicks - v[i - 1].ulTicks);
            // Access 0 is the wake-up, 1 the table's first byte to 0x38, 2 to 33 the bytes to 0x76
            // and up, 34 and 35 those to 0xC6 and 0xC8. Access 36 is thus the table's last byte,
            // to 0x6C.
            if (i == 1 || i == 36) {
                EXPECT_GE(ms, 10u) << c.ulMode << " before " << v[i].a;
            } else {
                // The clock advances with each read of the tick register, so equal ticks show that
                // the program didn't look at the clock between these two accesses.
                EXPECT_EQ(v[i].ulTicks, v[i - 1].ulTicks) << c.ulMode << " before " << v[i].a;
            }
        }
    }
}

TEST_F(ConsoleTv, TvToLcdPutsTheEncoderToSleepThenRaisesItsControlLine) {
    ASSERT_EQ(KOR_SetDisplayMode(12, 16), KOR_OK);
    ClearLogs();
    ASSERT_EQ(KOR_SetDisplayMode(0, 16), KOR_OK);
    std::vector<Timed> v = EncoderAccesses();
    ASSERT_EQ(Plain(v), (std::vector<Access>{{'W', 0xBA, 0x80}}));
    u32 nLines;
    const KOR_SIM_TV_LINES* pLines = KOR_SimTvControlLines(&nLines);
    ASSERT_EQ(nLines, 1u);
    // Only bit 2 is checked; the test leaves the state of the other line open.
    EXPECT_EQ(pLines[0].ulLevels & 0x4, 0x4u);
    EXPECT_GE(TicksToMS(pLines[0].ulTicks - v[0].ulTicks), 10u);
}

TEST_F(ConsoleTv, TvToTvWritesOnlyTheNewTableAndTheSettings) {
    struct Case { u32 ulFrom, ulTo; const u8* pTable; };
    // The last case sets the mode already active: the table is written again in full, not skipped.
    for (Case c : {Case{12, 26, PAL}, Case{26, 6, NTSC}, Case{12, 12, NTSC}}) {
        ASSERT_EQ(KOR_SetDisplayMode(c.ulFrom, 16), KOR_OK);
        // Has to follow the first mode change, which itself rewrites 0x5E and 0xC4.
        PresetEncoder();
        ClearLogs();
        ASSERT_EQ(KOR_SetDisplayMode(c.ulTo, 16), KOR_OK);
        EXPECT_EQ(Plain(EncoderAccesses()), TableAndSettings(c.pTable)) << c.ulFrom << " to " << c.ulTo;
        u32 nLines;
        KOR_SimTvControlLines(&nLines);
        EXPECT_EQ(nLines, 0u);
    }
}

// The log isn't cleared between the modes, so the zero after each one covers all changes up to
// there.
TEST_F(ConsoleTv, LcdToLcdLeavesTheEncoderAlone) {
    for (u32 ulMode : {0u, 4u, 1u}) {
        ASSERT_EQ(KOR_SetDisplayMode(ulMode, 16), KOR_OK);
        u32 n;
        KOR_SimTvLog(&n);
        EXPECT_EQ(n, 0u) << ulMode;
    }
}

// ---------------------------------------------------------------------------------------------
// Interlacing

struct InterlaceCase {
    u32 ulMode;
    bool bInterlace;
    std::vector<Access> encoder;
    std::vector<RegWrite> display;
    u32 ulWaitMS;   // before the scan-mode write
};

TEST_F(ConsoleTv, InterlaceSwitchWritesTheEncoderAndTheControllerInOrder) {
    std::vector<Access> progressive480 = {{'W', 0x6C, 0x42}};
    // The field status counts 0 to 15 and wraps: the seventeenth read gives 0 again, and there the
    // polling ends. The switch to interlaced has no such reads.
    for (u32 i = 0; i <= 16; i++)
        progressive480.push_back({'R', 0x06, i & 0xF});
    // Copied at this point because both lists share the opening write and the polling; only the
    // value for register 0x90 differs, 0x04 against 0x37.
    std::vector<Access> progressive576 = progressive480;
    progressive480.push_back({'W', 0x90, 0x04});
    progressive576.push_back({'W', 0x90, 0x37});
    progressive480.push_back({'W', 0x6C, 0x46});
    progressive576.push_back({'W', 0x6C, 0x46});
    // Order matters as well as values: going progressive writes 0x2820 first, going interlaced
    // writes 0x2822 first. Mode 26 has no write to 0x2822 when it goes progressive. A wait of 0
    // means that no wait is checked.
    const InterlaceCase cases[] = {
        {12, false, progressive480, {{0x2820, 0x01C0}, {0x2800, 0x0389}, {0x2826, 0x0270}, {0x2822, 0x3815}}, 40},
        {26, false, progressive576, {{0x2820, 0x01C1}, {0x2800, 0x1389}, {0x2826, 0x0270}}, 48},
        {12, true, {{'W', 0x6C, 0x42}, {'W', 0x90, 0x06}, {'W', 0x6C, 0x46}},
         {{0x2822, 0x3816}, {0x2800, 0x03A9}, {0x2820, 0x0180}, {0x2826, 0x0270}}, 0},
        {26, true, {{'W', 0x6C, 0x42}, {'W', 0x90, 0x38}, {'W', 0x6C, 0x46}},
         {{0x2822, 0x3818}, {0x2800, 0x13A9}, {0x2820, 0x0181}, {0x2826, 0x0270}}, 0},
    };
    for (const InterlaceCase& c : cases) {
        KOR_SimReset();
        Start();
        ASSERT_EQ(KOR_SetDisplayMode(c.ulMode, 16), KOR_OK);
        // The interlaced case is tried from progressive output.
        if (c.bInterlace) {
            ASSERT_EQ(KOR_SetTvInterlace(0), KOR_OK);
        }
        // The expected polling begins at field count 0, so the encoder is reset after the
        // preparation, and then the logs are emptied.
        KOR_SimTvReset();
        ClearLogs();
        ASSERT_EQ(KOR_SetTvInterlace(c.bInterlace), KOR_OK) << c.ulMode << " " << c.bInterlace;
        std::vector<Timed> v = EncoderAccesses();
        EXPECT_EQ(Plain(v), c.encoder) << c.ulMode << " " << c.bInterlace;
        EXPECT_EQ(DisplayWrites(), c.display) << c.ulMode << " " << c.bInterlace;
        if (c.ulWaitMS && v.size() >= 2) {
            // Counted from the end: the last access is the closing 0x46 to 0x6C, the one before it
            // the scan-mode write to 0x90, and the third from last the final status read.
            const Timed& scan = v[v.size() - 2];
            const Timed& lastPoll = v[v.size() - 3];
            EXPECT_GE(TicksToMS(scan.ulTicks - lastPoll.ulTicks), c.ulWaitMS) << c.ulMode;
        }
    }
}

TEST_F(ConsoleTv, InterlaceAndFieldQueryAreRefusedOnTheLcd) {
    EXPECT_EQ(KOR_SetTvInterlace(0), KOR_ERROR);
    EXPECT_EQ(KOR_SetTvInterlace(1), KOR_ERROR);
    EXPECT_TRUE(IoWrites().empty());
    // 7 is a value the query never gives, so it shows whether the variable was written.
    u32 ulField = 7;
    EXPECT_EQ(KOR_GetCurrentTVFieldOutput(&ulField), KOR_NOT_AVAILABLE);
    EXPECT_EQ(ulField, 7u);
    u32 n;
    KOR_SimTvLog(&n);
    EXPECT_EQ(n, 0u);
}

TEST_F(ConsoleTv, FieldQueryGivesBitOneOfTheFieldStatus) {
    // With bit 1 taken from the count, 0 and 1 give field 0, 2 and 3 give field 1, and 4 starts
    // over with 0.
    ASSERT_EQ(KOR_SetDisplayMode(12, 16), KOR_OK);
    // The stand-in's field counter runs 0, 1, 2, 3, ... with each read.
    for (u32 ulWant : {0u, 0u, 1u, 1u, 0u, 0u, 1u, 1u}) {
        u32 ulField = 7;
        ASSERT_EQ(KOR_GetCurrentTVFieldOutput(&ulField), KOR_OK);
        EXPECT_EQ(ulField, ulWant);
    }
    KOR_SimTvAckBudget(0);
    u32 ulField = 7;
    EXPECT_EQ(KOR_GetCurrentTVFieldOutput(&ulField), KOR_OK);
    EXPECT_EQ(ulField, 0u) << "a read that fails counts as 0";
}

TEST_F(ConsoleTv, ASilentOrMissingEncoderCannotHoldTheSwitchToProgressive) {
    // A silent encoder acknowledges but its status never changes, so polling runs into its time
    // limit, once or twice within these bounds. A missing one fails its reads at once and costs
    // little beyond the 40 ms wait.
    struct Case { const char* strName; bool bFrozen; u32 nAcks; u32 ulMinMS, ulMaxMS; };
    for (Case c : {Case{"silent", true, ~0u, KOR_TV_POLL_LIMIT_MS + 40, 2 * KOR_TV_POLL_LIMIT_MS + 40},
                   Case{"missing", false, 0, 40, KOR_TV_POLL_LIMIT_MS}}) {
        KOR_SimReset();
        Start();
        ASSERT_EQ(KOR_SetDisplayMode(12, 16), KOR_OK);
        KOR_SimTvFreezeStatus(c.bFrozen);
        KOR_SimTvAckBudget(c.nAcks);
        ClearLogs();
        // The number of reads of the tick register serves as the clock here, one tick a read.
        u32 t0 = KOR_SimReadCount(0x0C08);
        EXPECT_EQ(KOR_SetTvInterlace(0), KOR_ERROR) << c.strName;
        u32 ms = TicksToMS(KOR_SimReadCount(0x0C08) - t0);
        EXPECT_GE(ms, c.ulMinMS) << c.strName;
        EXPECT_LE(ms, c.ulMaxMS) << c.strName;
        // The controller is switched all the same.
        EXPECT_EQ(DisplayWrites(), (std::vector<RegWrite>{{0x2820, 0x01C0}, {0x2800, 0x0389},
                                                          {0x2826, 0x0270}, {0x2822, 0x3815}}))
            << c.strName;
    }
}

// Without any acknowledge the mode change still reports success, records mode 12 and sets bit 0 of
// the display control.
TEST_F(ConsoleTv, AMissingEncoderLeavesTheModeChangeToTvComplete) {
    KOR_SimTvAckBudget(0);
    EXPECT_EQ(KOR_SetDisplayMode(12, 16), KOR_OK);
    u32 ulMode, ulDepth;
    KOR_GetDisplayMode(&ulMode, &ulDepth);
    EXPECT_EQ(ulMode, 12u);
    EXPECT_EQ(KOR_SimPeek16(0x2800) & 1, 1);
    // Every attempt was made, each ending at its address byte: the wake-up, the 37 table writes,
    // the two reads and the five writes of the output settings.
    u32 n;
    KOR_SimTvLog(&n);
    // A failed read ends at its first address byte and leaves one transaction instead of two, so
    // the 43 writes and 2 reads give 45 entries.
    EXPECT_EQ(n, 45u);
}

} // namespace
