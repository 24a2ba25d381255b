// gpe_test_cc.cpp -- closed captions on the simulated console: the codes that commands, colours
// and text queue, the pairs handed to the stand-in encoder one a call, and a queue that refuses
// what it cannot hold instead of overwriting what it still holds.
#include "gpe_util.h"
#include "sim_twowire_tv.h"
#include <string>

// The caption state, file-level globals of the back end.
extern u32 g_ulCCChannel;
extern u16 g_usCCQueue[256];
extern u32 g_ulCCWriteIndex;
extern u32 g_ulCCReadIndex;
extern u32 g_bCCHalfPair;
extern u8 g_ucCCStyle;
extern u8 g_ucCCColor;

namespace {

// The state lives from program start and nothing resets it: each test starts from it afresh.
class ConsoleCaptions : public GpeLib {
protected:
    void SetUp() override
    {
        GpeLib::SetUp();
        g_ulCCChannel = 1;
        for (u16& e : g_usCCQueue)
            e = 0;
        g_ulCCWriteIndex = g_ulCCReadIndex = 0;
        g_bCCHalfPair = 0;
        g_ucCCStyle = g_ucCCColor = 0;
        KOR_SimTvClearLog();
    }
};

// The whole entries between the read and the write index.
std::vector<u16> Queued()
{
    std::vector<u16> v;
    for (u32 i = g_ulCCReadIndex; i != g_ulCCWriteIndex; i = (i + 1) % 256)
        v.push_back(g_usCCQueue[i]);
    return v;
}

// The caption pairs the encoder received: writes of register 0xC0 then 0xC2.
std::vector<u16> Sent()
{
    u32 n;
    const KOR_SIM_TV_TRANSACTION* t = KOR_SimTvLog(&n);
    std::vector<u16> v;
    int nFirst = -1;
    for (u32 i = 0; i < n; i++) {
        if (t[i].nBytes != 3 || t[i].ucBytes[0] != 0x8A || t[i].ulAckMask != 7)
            continue;
        if (t[i].ucBytes[1] == 0xC0)
            nFirst = t[i].ucBytes[2];
        else if (t[i].ucBytes[1] == 0xC2 && nFirst >= 0)
            v.push_back((u16)(nFirst << 8 | t[i].ucBytes[2]));
    }
    return v;
}

typedef std::vector<u16> Codes;

TEST_F(ConsoleCaptions, TextQueuesItsCharacterCodesInPairs) {
    struct Case { u32 ulChannel; const char* strText; Codes want; u32 bHalf; };
    const Case cases[] = {
        {1, "AB", {0xC1C2}, 0},
        {1, "A", {}, 1},
        {1, "ABC", {0xC1C2}, 1},
        {2, "\n", {0x1CAD}, 0},
        {1, "\n", {0x94AD}, 0},
        {3, "\x07\x08\x09\x0A", {0x15A4, 0x15A1, 0x97A1, 0x15AD}, 0},
        {4, "\t", {0x1FA1}, 0},
        // A half pair before a two-byte code is completed with the empty byte.
        {1, "A\n", {0xC180, 0x94AD}, 0},
        // Characters without a code are skipped.
        {1, "A\xC8" "B", {0xC1C2}, 0},
        {1, "\x01\x06" "AB\xFF", {0xC1C2}, 0},
        // Channels 2 and 4 have the two-byte characters in their own form.
        {1, "\x0B\x0E", {0x97A2, 0x1334}, 0},
        {2, "\x0B\x0E", {0x1FA2, 0x9B34}, 0},
        {4, "\x0B" "AB", {0x1FA2, 0xC1C2}, 0},
        {3, "\x0B" "AB", {0x97A2, 0xC1C2}, 0},
        {1, "\xBC", {0x13B5}, 0},
        {2, "\xBC", {0x9BB5}, 0},
        {1, " !", {0x20A1}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_EQ(KOR_CC_SetChannel(c.ulChannel), KOR_OK);
        ASSERT_EQ(KOR_CC_printf("%s", c.strText), KOR_OK) << c.strText;
        EXPECT_EQ(Queued(), c.want) << "channel " << c.ulChannel << " text " << c.strText;
        EXPECT_EQ(g_bCCHalfPair, c.bHalf) << c.strText;
    }
}

TEST_F(ConsoleCaptions, AHalfPairIsCompletedAndSentByTheNextOutput) {
    ASSERT_EQ(KOR_CC_printf("A"), KOR_OK);
    EXPECT_EQ(g_usCCQueue[0], 0xC100);
    EXPECT_EQ(g_ulCCWriteIndex, 0u) << "a half pair is not counted between the indexes";
    ASSERT_EQ(KOR_CC_OutputToTV(), KOR_OK);
    EXPECT_EQ(Sent(), Codes{0xC180});
    EXPECT_EQ(g_bCCHalfPair, 0u);
    EXPECT_EQ(g_ulCCReadIndex, 1u);
    EXPECT_EQ(g_ulCCWriteIndex, 1u);
}

TEST_F(ConsoleCaptions, OutputSendsOnePairACallAfterTheEncoderTookThePreviousOne) {
    ASSERT_EQ(KOR_CC_printf("ABCDEF"), KOR_OK);
    ASSERT_EQ(KOR_CC_OutputToTV(), KOR_OK);
    EXPECT_EQ(Sent(), Codes{0xC1C2});
    ASSERT_EQ(KOR_CC_OutputToTV(), KOR_OK);
    ASSERT_EQ(KOR_CC_OutputToTV(), KOR_OK);
    EXPECT_EQ(Sent(), (Codes{0xC1C2, 0x43C4, 0x4546}));
    // Each pair waits for the caption bit of register 2: the stand-in holds it for two reads.
    u32 n;
    const KOR_SIM_TV_TRANSACTION* t = KOR_SimTvLog(&n);
    u32 nStatusReads = 0;
    for (u32 i = 0; i < n; i++)
        nStatusReads += t[i].nBytes == 2 && t[i].ucBytes[0] == 0x8A && t[i].ucBytes[1] == 0x02;
    EXPECT_EQ(nStatusReads, 1u + 3u + 3u);
    // An empty queue sends nothing and reads nothing.
    KOR_SimTvClearLog();
    ASSERT_EQ(KOR_CC_OutputToTV(), KOR_OK);
    KOR_SimTvLog(&n);
    EXPECT_EQ(n, 0u);
}

TEST_F(ConsoleCaptions, AnEncoderThatDoesNotTakeThePairKeepsItQueued) {
    ASSERT_EQ(KOR_CC_printf("AB"), KOR_OK);
    KOR_SimTvFreezeStatus(true);
    u32 t0 = KOR_SimReadCount(0x0C08);
    EXPECT_EQ(KOR_CC_OutputToTV(), KOR_ERROR);
    EXPECT_LE((KOR_SimReadCount(0x0C08) - t0) * 1000 / 1024, 2u * 100u) << "the wait has a limit";
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Queued(), Codes{0xC1C2});
    KOR_SimTvFreezeStatus(false);
    KOR_SimTvAckBudget(0);
    EXPECT_EQ(KOR_CC_OutputToTV(), KOR_ERROR) << "a missing encoder";
    EXPECT_EQ(Queued(), Codes{0xC1C2});
    KOR_SimTvAckBudget(~0u);
    EXPECT_EQ(KOR_CC_OutputToTV(), KOR_OK);
    EXPECT_EQ(Sent(), Codes{0xC1C2});
    EXPECT_TRUE(Queued().empty());
}

TEST_F(ConsoleCaptions, WriteCloseCaptionWaitsForTheEncoderThenWritesBothBytes) {
    ASSERT_EQ(KOR_WriteCloseCaption(0x1234), KOR_OK);
    ASSERT_EQ(KOR_WriteCloseCaption(0x94AD), KOR_OK);
    EXPECT_EQ(Sent(), (Codes{0x1234, 0x94AD}));
    KOR_SimTvFreezeStatus(true);
    EXPECT_EQ(KOR_WriteCloseCaption(0x5678), KOR_ERROR);
    EXPECT_EQ(Sent(), (Codes{0x1234, 0x94AD})) << "the pair still waiting is not written over";
}

TEST_F(ConsoleCaptions, CommandsQueueTheChannelPrefixAndTheCommandCode) {
    struct Case { u32 ulChannel; u16 usCommand; u16 usWant; };
    for (Case c : {Case{3, 0, 0x1520}, Case{1, 0, 0x9420}, Case{2, 9, 0x1C2F}, Case{4, 4, 0x9DA7}, Case{1, 7, 0x942C}}) {
        SetUp();
        ASSERT_EQ(KOR_CC_SetChannel(c.ulChannel), KOR_OK);
        ASSERT_EQ(KOR_CC_SetCommand(c.usCommand), KOR_OK);
        EXPECT_EQ(Queued(), Codes{c.usWant}) << c.ulChannel << " " << c.usCommand;
    }
    // A pending half pair is completed first.
    SetUp();
    KOR_CC_printf("A");
    KOR_CC_SetCommand(2);
    EXPECT_EQ(Queued(), (Codes{0xC180, 0x9425}));
}

TEST_F(ConsoleCaptions, ChannelsAndCommandsOutsideTheirTablesAreRefused) {
    ASSERT_EQ(KOR_CC_SetChannel(2), KOR_OK);
    for (u32 ulChannel : {0u, 5u, 0xFFFFFFFFu})
        EXPECT_EQ(KOR_CC_SetChannel(ulChannel), KOR_ERR_PARAM) << ulChannel;
    EXPECT_EQ(g_ulCCChannel, 2u);
    for (u16 usCommand : {10, 11, 0xFFFF})
        EXPECT_EQ(KOR_CC_SetCommand(usCommand), KOR_ERR_PARAM) << usCommand;
    EXPECT_TRUE(Queued().empty());
    KOR_CC_SetCommand(0);
    EXPECT_EQ(Queued(), Codes{0x1C20}) << "still on channel 2";
}

TEST_F(ConsoleCaptions, ColoursQueueOnlyWhatChanges) {
    struct Step { u8 ucStyle, ucColor; Codes want; };
    struct Case { u32 ulChannel; std::vector<Step> steps; };
    const Case cases[] = {
        // Foreground index 8, black with underline, then italics with underline.
        {1, {{0x60, 0, {0x972F, 0x912F}}}},
        {1, {{0, 5, {0x102C}}, {0x80, 5, {0x94A8}}}},
        {3, {{0, 5, {0x102C}}, {0x80, 5, {0x15A8}}}},
        {2, {{0, 2, {0x98A8}}, {0x80, 2, {0x1CA8}}}},
        {1, {{0, 0, {}}}},
        {1, {{0x03, 0x1A, {0x97AD, 0x9126}}}},
        {4, {{0x03, 0x1A, {0x1FAD, 0x1926}}}},
        {1, {{0, 0x0B, {0x10A7}}}},
        // Italics alone from the plain style queue no foreground.
        {1, {{0x40, 0, {0x91AE}}}},
        {2, {{0x40, 0, {0x19AE}}}},
        {1, {{0x01, 0, {0x9120}}, {0x41, 0, {0x9120, 0x91AE}}}},
        {1, {{0xC5, 0, {0x912C, 0x91AE, 0x94A8}}}},
        {1, {{0x07, 0x03, {0x1026, 0x912A}}, {0x07, 0x03, {}}}},
    };
    for (const Case& c : cases) {
        SetUp();
        KOR_CC_SetChannel(c.ulChannel);
        for (const Step& s : c.steps) {
            u32 w0 = g_ulCCWriteIndex;
            ASSERT_EQ(KOR_CC_SetColor(s.ucStyle, s.ucColor), KOR_OK);
            Codes got;
            for (u32 i = w0; i != g_ulCCWriteIndex; i = (i + 1) % 256)
                got.push_back(g_usCCQueue[i]);
            EXPECT_EQ(got, s.want) << "channel " << c.ulChannel << " style " << (int)s.ucStyle << " colour "
                                   << (int)s.ucColor;
            EXPECT_EQ(g_ucCCStyle, s.ucStyle);
            EXPECT_EQ(g_ucCCColor, s.ucColor);
        }
    }
}

// A letter's caption byte: the letter with odd parity in bit 7.
u8 CcLetter(char c)
{
    u8 v = (u8)c & 0x7F;
    return (__builtin_popcount(v) & 1) ? v : (u8)(v | 0x80);
}

// Fills the queue with n whole entries, each a distinct pair of letters, sent a letter a call so
// that the last free entry can be filled too.
void Fill(u32 n)
{
    for (u32 i = 0; i < n; i++) {
        ASSERT_EQ(KOR_CC_printf("%c", 'A' + i % 26), KOR_OK) << i;
        ASSERT_EQ(KOR_CC_printf("%c", 'a' + (i / 26) % 26), KOR_OK) << i;
    }
}

TEST_F(ConsoleCaptions, TextThatDoesNotFitTheFreeEntriesIsRefusedWhole) {
    // 255 entries at most: one entry always stays free, so that a full ring never reads empty.
    struct Case { u32 nRead, nUsed, nLength; int nWant; };
    const Case cases[] = {
        {0, 156, 99, KOR_OK}, {0, 156, 100, KOR_CC_BUFFER_FULL}, {0, 156, 101, KOR_CC_BUFFER_FULL},
        {200, 156, 99, KOR_OK}, {200, 156, 100, KOR_CC_BUFFER_FULL},
        {0, 0, 255, KOR_OK}, {0, 1, 255, KOR_CC_BUFFER_FULL}, {0, 255, 1, KOR_CC_BUFFER_FULL},
        {0, 0, 256, KOR_CC_BUFFER_FULL},
    };
    for (const Case& c : cases) {
        SetUp();
        g_ulCCReadIndex = g_ulCCWriteIndex = c.nRead;
        Fill(c.nUsed);
        std::string strText(c.nLength, 'x');
        u32 w0 = g_ulCCWriteIndex;
        EXPECT_EQ(KOR_CC_printf("%s", strText.c_str()), c.nWant) << c.nRead << " " << c.nUsed << " " << c.nLength;
        if (c.nWant != KOR_OK) {
            EXPECT_EQ(g_ulCCWriteIndex, w0);
            EXPECT_EQ(g_bCCHalfPair, 0u);
        }
    }
}

TEST_F(ConsoleCaptions, AHalfPairAndTwoByteCodesCannotRunTheWriteIndexOntoTheReadIndex) {
    Fill(155);
    KOR_CC_printf("A");   // a half pair waits: 100 two-byte codes would need 101 of the 100 entries
    std::string strText(100, '\n');
    EXPECT_EQ(KOR_CC_printf("%s", strText.c_str()), KOR_CC_BUFFER_FULL);
    EXPECT_EQ(Queued().size(), 155u);
    EXPECT_EQ(g_bCCHalfPair, 1u);
    strText.pop_back();
    EXPECT_EQ(KOR_CC_printf("%s", strText.c_str()), KOR_OK);
    EXPECT_EQ(Queued().size(), 255u);
    EXPECT_EQ(Queued()[155], 0xC180);
}

TEST_F(ConsoleCaptions, AFullQueueRefusesEveryCodeAndLosesNothing) {
    Fill(255);
    EXPECT_EQ(KOR_CC_SetCommand(0), KOR_CC_BUFFER_FULL);
    EXPECT_EQ(KOR_CC_SetColor(0x01, 0x02), KOR_CC_BUFFER_FULL);
    EXPECT_EQ(g_ucCCStyle, 0) << "a refused colour is not taken as sent";
    EXPECT_EQ(g_ucCCColor, 0);
    EXPECT_EQ(KOR_CC_printf("A"), KOR_CC_BUFFER_FULL);
    EXPECT_EQ(Queued().size(), 255u);
    // Every entry comes out, in order.
    for (u32 i = 0; i < 255; i++)
        ASSERT_EQ(KOR_CC_OutputToTV(), KOR_OK);
    Codes want;
    for (u32 i = 0; i < 255; i++)
        want.push_back((u16)(CcLetter('A' + i % 26) << 8 | CcLetter('a' + (i / 26) % 26)));
    EXPECT_EQ(Sent(), want);
    EXPECT_TRUE(Queued().empty());
    // With one entry free a command fits again; with a half pair waiting it needs two.
    Fill(254);
    KOR_CC_printf("A");
    EXPECT_EQ(KOR_CC_SetCommand(0), KOR_CC_BUFFER_FULL);
    KOR_CC_OutputToTV();
    EXPECT_EQ(KOR_CC_SetCommand(0), KOR_OK);
    EXPECT_EQ(Queued().back(), 0x9420);
}

} // namespace
