// Text terminal: the character set, the control codes, the script timings of both terminals, a
// late call catching up, and how each terminal paints its grid.
#include <gtest/gtest.h>
#include "dp_testCode.h"
#include "intro.h"
#include <cstring>
#include <string>
#include <vector>

namespace {

// Text of one grid row, glyph indices turned back into their characters, trailing blanks cut.
std::string Row(const KOR_TERMINAL& term, int r)
{
    std::string s;
    for (int c = 0; c < TERM_COLS; c++)
        s += g_strTerminalCharset[term.s_scrn[r * TERM_COLS + c]];
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The same without cutting: all 21 cells.
std::string RawRow(const KOR_TERMINAL& term, int r)
{
    std::string s;
    for (int c = 0; c < TERM_COLS; c++)
        s += g_strTerminalCharset[term.s_scrn[r * TERM_COLS + c]];
    return s;
}

std::string Screen(const KOR_TERMINAL& term)
{
    std::string s;
    for (int r = 0; r < TERM_ROWS; r++)
        s += Row(term, r) + "\n";
    return s;
}

bool Blank(const KOR_TERMINAL& term)
{
    for (u8 g : term.s_scrn)
        if (g)
            return false;
    return true;
}

// Runs a script on a fresh terminal, calling it at every given time.
struct Typist {
    KOR_TERMINAL term = {};
    const char* script;
    u32 len;
    explicit Typist(const char* s) : script(s), len((u32)strlen(s)) {}
    int at(u32 t) { return KOR_DP_Terminal_Update(&term, script, len, t); }
    void every(u32 from, u32 to, u32 step)
    {
        for (u32 t = from; t <= to; t += step)
            at(t);
    }
};

const u32 OPENING_LEN = 336, CLOSING_LEN = 137;

}  // namespace

TEST(TerminalCharset, NinetySixSingleByteCharacters) {
    EXPECT_EQ(strlen(g_strTerminalCharset), 96u);
    for (int i = 0; i < 64; i++)
        EXPECT_EQ((unsigned char)g_strTerminalCharset[i], 0x20 + i) << i;
    EXPECT_EQ((unsigned char)g_strTerminalCharset[64], 0xA3);
    for (int i = 0; i < 26; i++)
        EXPECT_EQ(g_strTerminalCharset[65 + i], 'a' + i);
    EXPECT_EQ(std::string(g_strTerminalCharset + 91, 3), "{|}");
    EXPECT_EQ((unsigned char)g_strTerminalCharset[94], 0xB1);
    EXPECT_EQ((unsigned char)g_strTerminalCharset[95], 0xB0);
    EXPECT_EQ(strlen(g_strTerminalScript1), OPENING_LEN);
    EXPECT_EQ(strlen(g_strTerminalScript2), CLOSING_LEN);
}

TEST(TerminalControlCodes, CursorMovesTabsAndDeletion) {
    struct Case { const char* script; int x, y; const char* row0; };
    for (Case c : {Case{"~F~t", 5, 0, ""},
                   Case{"~F~R~R~R~R~R~R~R~R~R~R~R~R~R~R~R~R~R~R~R~t", 20, 0, ""},      // 19 -> 20
                   Case{"~F~R~R~R~R~R~R~R~R~R~R~R~R~R~R~R~R~R~R~R~R~R~R~t", 20, 0, ""},  // stays 20
                   Case{"~F~d~d", 0, 0, ""},                        // nothing to delete at column 0
                   Case{"~FABCD~L~L~d", 1, 0, "ACD"},               // the rest of the row moves left
                   Case{"~FAB~L~L~L~U~UC", 1, 0, "CB"},             // column and row stop at 0
                   Case{"~F~D~D~R~R~nX", 1, 3, ""},                 // ~n: column 0, next row
                   Case{"~FAB~c~DZ", 1, 1, ""},                     // ~c clears and homes
                   Case{"~F~ZQ", 2, 0, "ZQ"},                       // an unknown code types its letter
                   Case{"~F`A", 1, 0, "A"}}) {                      // a character outside the set
        Typist run(c.script);
        run.at(10000);
        EXPECT_EQ(run.term.s_cur_x, c.x) << c.script;
        EXPECT_EQ(run.term.s_cur_y, c.y) << c.script;
        EXPECT_EQ(Row(run.term, 0), c.row0) << c.script;
        EXPECT_EQ(run.term.s_script_pos, run.len) << c.script;
    }
}

TEST(TerminalControlCodes, SkippedCharacterAndUnknownCodeStillCostAStep) {
    // At very fast speed every step is 1 ms: the unknown byte takes step 1, A takes step 2.
    Typist a("~F`A");
    a.at(1);
    EXPECT_EQ(Row(a.term, 0), "");
    a.at(2);
    EXPECT_EQ(Row(a.term, 0), "A");
    Typist b("~F~ZQ");
    b.at(2);
    EXPECT_EQ(Row(b.term, 0), "Z");  // the tilde alone was step 1
    b.at(3);
    EXPECT_EQ(Row(b.term, 0), "ZQ");
}

TEST(TerminalControlCodes, LineFeedBelowTheLastRowScrolls) {
    std::string s = "~FTOP~nSECOND";
    for (int i = 0; i < 13; i++)
        s += "~D";
    s += "~nEND";
    Typist run(s.c_str());
    run.at(100000);
    EXPECT_EQ(Row(run.term, 0), "SECOND");  // the first row scrolled away
    EXPECT_EQ(run.term.s_cur_y, 14);
    EXPECT_EQ(Row(run.term, 14), "END");
    EXPECT_EQ(Row(run.term, 13), "");
}

TEST(TerminalTiming, PauseIsNeverSkipped) {
    // ~p at normal speed: the step ends at 132, the pause at 732, so A is due at 864. A call in
    // the middle of the pause, when the script time is ahead of t, must not type A.
    Typist run("~pA");
    for (u32 t : {0u, 132u, 200u, 731u, 733u, 863u}) {
        run.at(t);
        EXPECT_EQ(Row(run.term, 0), "") << "t = " << t;
    }
    run.at(864);
    EXPECT_EQ(Row(run.term, 0), "A");
}

TEST(TerminalTiming, OpeningScriptWorkedTimes) {
    Typist run(g_strTerminalScript1);
    run.every(0, 1451, 1);
    EXPECT_EQ(run.term.s_cur_y, 5);
    EXPECT_EQ(run.term.s_cur_x, 5);  // five spaces typed, the sixth is due at 1452
    run.at(1452);
    EXPECT_EQ(run.term.s_cur_x, 6);
    const char* name = "KORVALUNE";
    for (int i = 0; i < 9; i++) {
        run.at(1480 + 28 * i - 1);
        EXPECT_EQ(RawRow(run.term, 5).substr(0, 6 + i), std::string("      ") + std::string(name, i)) << i;
        EXPECT_EQ(run.term.s_cur_x, 6 + i);
        run.at(1480 + 28 * i);
        EXPECT_EQ(RawRow(run.term, 5).substr(0, 7 + i), std::string("      ") + std::string(name, i + 1)) << i;
    }
    run.every(1705, 15791, 16);
    run.at(15791);
    EXPECT_FALSE(Blank(run.term));
    EXPECT_NE(Screen(run.term).find("\n  ANOTHER GP2X DEMO\n"), std::string::npos) << Screen(run.term);
    EXPECT_NE(Screen(run.term).find("\n  2AA BAT. REQUIRED\n"), std::string::npos);
    EXPECT_NE(Screen(run.term).find("*** NOT  Included ***\n"), std::string::npos);
    run.at(15792);  // ~c
    EXPECT_TRUE(Blank(run.term));

    run.every(15800, 21791, 16);
    const std::string before = Screen(run.term);
    run.at(21791);
    EXPECT_EQ(Screen(run.term), before);
    run.at(21792);  // the last three spaces end here
    EXPECT_EQ(run.term.s_lastTimeWrite, 21792);
    EXPECT_NE(Screen(run.term).find(" our first dual cpu\n     production\n"), std::string::npos) << Screen(run.term);
    EXPECT_NE(Screen(run.term).find(" .920-> demo & music\n .940-> pixel shader\n"), std::string::npos);
    // Six slow pauses: each a 350 ms step and 1000 ms of pause; the last is taken at 28892.
    run.at(28891);
    EXPECT_LT(run.term.s_script_pos, OPENING_LEN);
    run.at(28892);
    EXPECT_EQ(run.term.s_script_pos, OPENING_LEN);
    EXPECT_EQ(run.term.s_lastTimeWrite, 29892);
    const std::string last = Screen(run.term);
    run.at(1000000);
    EXPECT_EQ(Screen(run.term), last) << "nothing happens once the script is used up";
}

TEST(TerminalTiming, TwentyOneCharactersWrapBeforeTheLineFeed) {
    Typist run(g_strTerminalScript1);
    run.every(0, 15000, 10);
    int row = -1;
    for (int r = 0; r < TERM_ROWS; r++)
        if (Row(run.term, r) == "*** NOT  Included ***")
            row = r;
    ASSERT_GE(row, 0) << Screen(run.term);
    // The wrap and the ~n after it leave one empty row below the stars.
    EXPECT_EQ(Row(run.term, row + 1), "");
}

TEST(TerminalTiming, ClosingScriptDeletesAndRetypes) {
    Typist run(g_strTerminalScript2);
    run.every(0, 8703, 5);
    EXPECT_EQ(Row(run.term, 2), "Seeya @ FOLDSTORM201");
    for (int i = 0; i < 15; i++) {
        run.at(8704 + 28 * i);
        EXPECT_EQ(run.term.s_cur_x, 20 - 1 - i) << i;
        EXPECT_EQ(RawRow(run.term, 2).substr(0, 19 - i), std::string("Seeya @ FOLDSTORM201").substr(0, 19 - i));
        EXPECT_EQ(RawRow(run.term, 2).substr(19 - i), std::string(2 + i, ' '));
    }
    EXPECT_EQ(Row(run.term, 2), "Seeya");
    run.every(9100, 18635, 7);
    EXPECT_EQ(Row(run.term, 2), "Seeya@ FOLDSTORM2012");
    EXPECT_EQ(Row(run.term, 1), "This was Zyla...");
    EXPECT_EQ(Row(run.term, 3), "Nov. 23-25, Tessavik");
    EXPECT_LT(run.term.s_script_pos, CLOSING_LEN);
    run.at(18636);  // the final space
    EXPECT_EQ(run.term.s_script_pos, CLOSING_LEN);
}

TEST(TerminalTiming, LateCallsCatchUpToTheSameText) {
    for (const char* script : {g_strTerminalScript1, g_strTerminalScript2}) {
        Typist everyFrame(script), late(script);
        for (u32 t = 0; t <= 27000; t += 16) {
            everyFrame.at(t);
            if (t % 1008 == 0)  // one call in 63 frames: over a second late each time
                late.at(t);
            if (t % 1008 == 0) {
                ASSERT_EQ(Screen(late.term), Screen(everyFrame.term)) << "t = " << t;
                ASSERT_EQ(late.term.s_cur_x, everyFrame.term.s_cur_x);
                ASSERT_EQ(late.term.s_cur_y, everyFrame.term.s_cur_y);
                ASSERT_EQ(late.term.s_lastTimeWrite, everyFrame.term.s_lastTimeWrite);
            }
        }
        Typist once(script);
        once.at(27000);
        EXPECT_EQ(Screen(once.term), Screen(everyFrame.term));
    }
}

TEST(TerminalTiming, CursorBlinksAfterTheScript) {
    Typist run("~FAB");
    run.at(5);
    int shown = 0;
    for (u32 t = 1000; t < 6000; t++)
        shown += run.at(t);
    EXPECT_EQ(shown, 5000 * 150 / 500);
}

namespace {

const int FW = 160, FH = 120;

// The glyph drawn at a cell, or -1 when the cell's pixels match no glyph in these colours.
int GlyphAt(const u32* frame, int c, int r, u32 paper, u32 ink)
{
    for (int g = 0; g < 96; g++) {
        bool match = true;
        for (int y = 0; y < 8 && match; y++)
            for (int x = 0; x < 6 && match; x++)
                match = frame[(8 * r + y) * FW + 17 + 6 * c + x] == (CHARSET_BITMAP[g * 48 + y * 6 + x] ? ink : paper);
        if (match)
            return g;
    }
    return -1;
}

}  // namespace

TEST(TerminalDrawing, OpeningTerminalPaintsTheWholeGridWhiteOnBlue) {
    Typist run(g_strTerminalScript1);
    run.every(0, 1704, 16);
    run.at(1704);
    std::vector<u32> frame(FW * FH, 0x00777777);
    KOR_DP_Terminal_Draw(&run.term, 0, frame.data(), 0x0000FF, 0xFFFFFF, 1);
    for (int y = 0; y < FH; y++)
        for (int x = 0; x < FW; x++) {
            bool grid = x >= 17 && x <= 142;
            u32 p = frame[y * FW + x];
            ASSERT_TRUE(grid ? (p == 0x0000FF || p == 0xFFFFFF) : p == 0x00777777) << x << "," << y;
        }
    std::string text;
    for (int c = 0; c < TERM_COLS; c++)
        text += g_strTerminalCharset[GlyphAt(frame.data(), c, 5, 0x0000FF, 0xFFFFFF)];
    EXPECT_EQ(text, "      KORVALUNE      ");
    // With the cursor on, its cell shows the block.
    KOR_DP_Terminal_Draw(&run.term, 1, frame.data(), 0x0000FF, 0xFFFFFF, 1);
    EXPECT_EQ(GlyphAt(frame.data(), run.term.s_cur_x, run.term.s_cur_y, 0x0000FF, 0xFFFFFF), 94);
}

TEST(TerminalDrawing, ClosingTerminalChangesOnlyInkPixels) {
    std::vector<u32> frame(FW * FH), before(FW * FH);
    for (int i = 0; i < FW * FH; i++)
        before[i] = frame[i] = 0x00010101u * (u32)(i % 200);
    // The real closing terminal, called as the finale calls it.
    for (u32 t = 0; t <= 3000; t += 20)
        Draw_Terminal2(frame.data(), t);
    int ink = 0;
    for (int i = 0; i < FW * FH; i++)
        if (frame[i] != before[i]) {
            ASSERT_EQ(frame[i], 0x30FF30u) << i;
            ink++;
        }
    EXPECT_GT(ink, 60);  // "This was Zyla..." is on the screen by 3000 ms
}

TEST(TerminalDrawing, OpeningTerminalTypesTheNameAsTheSequencerCallsIt) {
    std::vector<u32> frame(FW * FH);
    for (u32 t = 0; t <= 1800; t += 17) {
        std::fill(frame.begin(), frame.end(), 0x0000FFu);
        Draw_Terminal(frame.data(), t);
    }
    std::string text;
    for (int c = 6; c < 15; c++) {
        int g = GlyphAt(frame.data(), c, 5, 0x0000FF, 0xFFFFFF);
        ASSERT_GE(g, 0);
        text += g_strTerminalCharset[g];
    }
    EXPECT_EQ(text, "KORVALUNE");
}
