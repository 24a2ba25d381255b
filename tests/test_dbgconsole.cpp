// test_dbgconsole.cpp -- the debug text console: printing with tabs, wraps, newlines and
// scrolling, the bounded formatting and the refused positions, and drawing into video memory in
// every colour depth with the border, the layouts of the display sizes, the blend levels and the
// font's glyphs.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "dbgfont.h"
#include "window_util.h"

namespace {

// Prints into the console's cell grid and checks the cells, then draws the grid into video memory
// and checks the pixels. The console lives in globals: a cursor, one character and one colour byte
// per cell, and the screen colour. The fixture therefore resets display, text colour and screen
// before each of its tests. Drawing tests set colours, print, often prefill the target so that
// untouched pixels show, call KOR_DbgDrawScr and read single pixels back. The environment is
// registered here during static initialisation, so GoogleTest owns it and runs its setup before
// the first test.
auto* s_pEnv = ::testing::AddGlobalTestEnvironment(new KOR_TestLibraryEnv);

class DbgConsole : public ::testing::Test {
protected:
    // The text colour is set before the clear because clearing gives each cell the current text
    // foreground. In the other order the cells would keep the foreground left by the previous
    // test. Here they become 0xE6: foreground 14 in the high nibble, background 6 in the low one.
    void SetUp() override
    {
        KOR_TestPlainDisplay();
        KOR_DbgColor(14, 6);
        KOR_DbgClrScr(14, 6);
    }
    // The cursor is a cell number, row * 40 + column. It can also be 1000, one past the grid,
    // while a scroll is pending.
    static int Pos() { return g_nKOR_DBG_CURPOS; }
    static u8 Ch(int cell) { return g_ucKOR_DBG_CHAR_SCREEN[cell]; }
    // Reads the pixel at (x, y) of a 16-bit picture that starts at offset 0 and is w pixels wide.
    // A wrong w reads from another row. Copying with memcpy avoids alignment and aliasing trouble
    // on the byte buffer.
    static u16 Px16(int x, int y, int w)
    {
        u16 v;
        memcpy(&v, g_GP2X_VIDEO_BASE_PTR + 2 * (y * w + x), 2);
        return v;
    }
    // The count n is in pixels, not bytes, and the fill begins at offset 0.
    static void Fill16(u16 v, int n)
    {
        for (int i = 0; i < n; i++)
            memcpy(g_GP2X_VIDEO_BASE_PTR + 2 * i, &v, 2);
    }
};

// ---------------------------------------------------------------------------------------------
// Printing.

TEST_F(DbgConsole, TabsMoveToTheNextMultipleOfFive)
{
    // From 0, "AB" leaves the cursor at 2, the tab moves it to 5, C lands there and the end is 6.
    // A cursor already on a multiple of five moves a whole stop, 5 to 10. Two tabs from 3 go to 5
    // and then 10, and a tab from 39 crosses into row 1 at 40.
    struct Case { int from; const char* text; int cell; char ch; int end; };
    for (Case c : {Case{0, "AB\tC", 5, 'C', 6}, Case{5, "\tX", 10, 'X', 11}, Case{3, "\t\tY", 10, 'Y', 11},
                   Case{39, "\tZ", 40, 'Z', 41}}) {
        KOR_DbgClrScr(14, 6);
        // The start cell is stored straight into the global, since the cases give cell numbers
        // rather than a column and a row.
        g_nKOR_DBG_CURPOS = c.from;
        KOR_DbgPrint("%s", c.text);
        EXPECT_EQ(Ch(c.cell), (u8)c.ch) << "from " << c.from << " " << c.text;
        EXPECT_EQ(Pos(), c.end) << "from " << c.from << " " << c.text;
    }
    KOR_DbgClrScr(14, 6);
    KOR_DbgPrint("AB\tC");
    EXPECT_EQ(Ch(0), 'A');
    EXPECT_EQ(Ch(1), 'B');
    // Skipped cells hold 0, the code of an empty cell, and not the space character.
    for (int i = 2; i < 5; i++)
        EXPECT_EQ(Ch(i), 0) << "a tab leaves its cells empty";
}

TEST_F(DbgConsole, FullRowWrapsAndNewlineSkipsTheNext)
{
    KOR_DbgPrint("%s", std::string(41, 'q').c_str());
    EXPECT_EQ(Ch(39), 'q');
    EXPECT_EQ(Ch(40), 'q') << "the 41st character starts row 1";
    EXPECT_EQ(Pos(), 41);
    KOR_DbgPrint("\n");
    // Cell 41 lies in row 1, so the newline goes to the start of row 2, which is cell 80.
    EXPECT_EQ(Pos(), 80);
    KOR_DbgClrScr(14, 6);
    // After 40 characters the cursor is already at 40, the start of row 1. The newline therefore
    // moves on from row 1 to cell 80.
    KOR_DbgPrint("%s\n", std::string(40, 'r').c_str());
    EXPECT_EQ(Pos(), 80) << "a newline right after a full row leaves one empty row";
}

TEST_F(DbgConsole, PrintingPastTheLastCellScrolls)
{
    KOR_DbgPrint("top");
    KOR_DbgGotoXY(0, 24);
    // Row 24 covers cells 960 to 999, so 39 characters leave just the last cell free.
    KOR_DbgPrint("%s", std::string(39, 'b').c_str());
    // The colour changes before the scroll so that the row it opens can be told apart: the text
    // background is now 2 while the screen background is still 6.
    KOR_DbgColor(1, 2);
    KOR_DbgPrint("XY");
    // X went to 999; Y scrolled everything up one row first and landed at 960.
    EXPECT_EQ(Ch(0), 0) << "row 0 scrolled away";
    // Scrolling subtracts 40 from each cell number: X moves from 999 to 959 and the first b from
    // 960 to 920.
    EXPECT_EQ(Ch(959), 'X');
    EXPECT_EQ(Ch(920), 'b');
    EXPECT_EQ(Ch(960), 'Y');
    EXPECT_EQ(g_ucKOR_DBG_CHARCOLOR_TABLE[960], 0x12);
    EXPECT_EQ(Pos(), 961);
    for (int i = 961; i < 1000; i++) {
        ASSERT_EQ(Ch(i), 0) << "cell " << i;
        // The 1 comes from the text colour (1, 2) and the 6 from the last clear, so the text
        // background 2 is not used for empty cells.
        ASSERT_EQ(g_ucKOR_DBG_CHARCOLOR_TABLE[i], 0x16) << "text foreground over the screen background";
    }
}

TEST_F(DbgConsole, NewlineOnTheLastRowWaitsForTheNextCharacter)
{
    KOR_DbgPrint("keep");
    KOR_DbgGotoXY(5, 24);
    KOR_DbgPrint("\n");
    // Cell 965 is in row 24, so the newline points at row 25, which does not exist. The value 1000
    // is kept as a pending scroll, and the next character carries it out before it is stored at
    // 960.
    EXPECT_EQ(Pos(), 1000);
    EXPECT_EQ(Ch(0), 'k') << "no scroll yet";
    KOR_DbgPrint("Z");
    EXPECT_EQ(Ch(0), 0);
    EXPECT_EQ(Ch(960), 'Z');
    EXPECT_EQ(Pos(), 961);
}

TEST_F(DbgConsole, ClearScreenTakesTheTextForeground)
{
    KOR_DbgPrint("some text");
    KOR_DbgColor(7, 0);
    KOR_DbgClrScr(0, 0);
    EXPECT_EQ(g_ucKOR_DBG_SCREEN_COLOR, 0x00);
    EXPECT_EQ(Pos(), 0);
    for (int i = 0; i < KOR_DBG_CELLS; i++) {
        ASSERT_EQ(Ch(i), 0) << "cell " << i;
        // The high nibble 7 comes from the earlier KOR_DbgColor call, as the clear's own arguments
        // are both 0.
        ASSERT_EQ(g_ucKOR_DBG_CHARCOLOR_TABLE[i], 0x70) << "cell " << i;
    }
}

TEST_F(DbgConsole, FormattedOutputIsCutAt159Characters)
{
    std::string longText(300, 'w');
    // The full result would have 301 characters. The cut keeps the first 159, in cells 0 to 158,
    // and the 7 at the end is lost.
    KOR_DbgPrint("%s%d", longText.c_str(), 7);
    EXPECT_EQ(Pos(), 159);
    EXPECT_EQ(Ch(158), 'w');
    EXPECT_EQ(Ch(159), 0);
    KOR_DbgClrScr(14, 6);
    KOR_DbgPrint("%d-%s", 42, "x");
    EXPECT_EQ(std::string((const char*)g_ucKOR_DBG_CHAR_SCREEN, 4), "42-x");
    KOR_DbgPrint("");
    EXPECT_EQ(Pos(), 4);
}

TEST_F(DbgConsole, PositionsOffTheGridAreRefused)
{
    struct Case { int x, y; };
    // Column 3 of row 2 is cell 2 * 40 + 3 = 83. The refused calls below must leave the cursor
    // there.
    KOR_DbgGotoXY(3, 2);
    // The first four cases are one step outside each edge, because column 39 and row 24 are the
    // last valid ones.
    for (Case c : {Case{40, 0}, Case{-1, 0}, Case{0, 25}, Case{0, -1}, Case{1000, 1000}}) {
        EXPECT_EQ(KOR_DbgGotoXY(c.x, c.y), KOR_ERR_PARAM) << c.x << "," << c.y;
        EXPECT_EQ(Pos(), 83) << c.x << "," << c.y;
    }
    EXPECT_EQ(KOR_DbgGotoXY(39, 24), KOR_OK);
    EXPECT_EQ(Pos(), 999);
    // Even a position stored straight into the global never writes before the grid.
    g_nKOR_DBG_CURPOS = -7;
    KOR_DbgPrint("n");
    // Printing from -7 starts at cell 0 instead.
    EXPECT_EQ(Ch(0), 'n');
}

// ---------------------------------------------------------------------------------------------
// Drawing.

TEST_F(DbgConsole, LcdModeZeroWithTheInitialColours)
{
    // The grid is 40 * 8 = 320 pixels wide and 25 * 8 = 200 high. In 320x240 it fills the width
    // and leaves bands of 20 rows above and below, so the text covers rows 20 to 219. Colour 14 is
    // 0x045F and colour 6 is 0x0015 in 16 bits.
    KOR_DbgDrawScr(0, 0);
    for (int y : {0, 19, 220, 239})
        for (int x : {0, 160, 319})
            EXPECT_EQ(Px16(x, y, 320), 0x045F) << x << "," << y;
    for (int y : {20, 120, 219})
        for (int x : {0, 160, 319})
            EXPECT_EQ(Px16(x, y, 320), 0x0015) << x << "," << y;
}

TEST_F(DbgConsole, PrintedGlyphIsDrawnAsItsFontBits)
{
    KOR_DbgColor(1, 0);
    KOR_DbgGotoXY(2, 1);
    // The second code is above 0x7F, so it checks that characters index the font as unsigned
    // values.
    KOR_DbgPrint("A%c", 0xE1);
    KOR_DbgDrawScr(0, 0);
    for (int k = 0; k < 2; k++) {
        // A glyph is eight bytes, one per pixel row from the top, with bit 0x80 as the leftmost
        // pixel.
        const u8* glyph = g_uc_KOR_DBG_CHARSET + 8 * (k ? 0xE1 : 'A');
        for (int r = 0; r < 8; r++)
            for (int b = 0; b < 8; b++) {
                u16 want = (glyph[r] & (0x80 >> b)) ? 0xFFFF : 0x0000;
                // Cell (2, 1) starts at x = 2 * 8 = 16 and y = 20 + 8 = 28, where 20 is the height
                // of the top band.
                ASSERT_EQ(Px16(16 + 8 * k + b, 20 + 8 + r, 320), want) << "glyph " << k << " row " << r << " bit " << b;
            }
    }
    // The font itself: blank glyph 0 and space, a letter with ink.
    for (int r = 0; r < 8; r++)
        EXPECT_EQ(g_uc_KOR_DBG_CHARSET[r] | g_uc_KOR_DBG_CHARSET[8 * ' ' + r], 0);
    EXPECT_NE(memcmp(g_uc_KOR_DBG_CHARSET + 8 * 'A', g_uc_KOR_DBG_CHARSET + 8 * 'B', 8), 0);
}

// Finds the display mode of a picture size among the TV modes when tv is set.
u32 ModeOfSize(int w, int h, bool tv)
{
    // TV modes start at 5, so the search skips the LCD modes when tv is set. The first match wins
    // if several modes share a size.
    for (u32 m = tv ? 5 : 0; m < KOR_DISPLAY_MODE_COUNT; m++)
        if (g_nDisplayModeSizeX[m] == w && g_nDisplayModeSizeY[m] == h)
            return m;
    // No mode has this number. Callers must check for it before they use the result.
    return 0xFFFFFFFF;
}

TEST_F(DbgConsole, LayoutFollowsTheDisplaySize)
{
    // The case holds the picture size, the scale, the text's top left corner and the number of
    // drawn columns and rows. At 360x288 the left margin is (360 - 320) / 2 = 20, but the top of a
    // TV picture is a quarter of the spare height, (288 - 200) / 4 = 22. At 720x576 the text is
    // doubled to 640x400, giving 40 and 44. At 160x120 just 20 columns and 15 rows fit.
    struct Case { int w, h; bool tv; int sx, sy, left, top, cols, rows; };
    for (Case c : {Case{320, 240, false, 1, 1, 0, 20, 40, 25}, Case{360, 288, true, 1, 1, 20, 22, 40, 25},
                   Case{720, 576, true, 2, 2, 40, 44, 40, 25}, Case{160, 120, false, 1, 1, 0, 0, 20, 15}}) {
        u32 m = ModeOfSize(c.w, c.h, c.tv);
        ASSERT_NE(m, 0xFFFFFFFFu) << c.w << "x" << c.h;
        KOR_TestPlainDisplay(m, 16);
        KOR_DbgColor(1, 0);
        KOR_DbgClrScr(14, 6);
        // Full blocks in the first and in the last drawn cell.
        KOR_DbgGotoXY(0, 0);
        KOR_DbgPrint("%c", 0xDB);
        // In the full grid this is cell 999. Printing there leaves the scroll pending, so the
        // block in row 0 stays where it is.
        KOR_DbgGotoXY(c.cols - 1, c.rows - 1);
        KOR_DbgPrint("%c", 0xDB);
        if (c.cols < 40) {
            // A cell beyond the drawn columns: drawn, it would spill into the next row's start.
            KOR_DbgGotoXY(c.cols, 1);
            KOR_DbgPrint("%c", 0xDB);
        }
        KOR_DbgDrawScr(0, 0);
        const int cw = 8 * c.sx, ch = 8 * c.sy;
        const int right = c.left + c.cols * cw, bottom = c.top + c.rows * ch;
        auto px = [&](int x, int y) { return Px16(x, y, c.w); };
        std::string where = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(px(c.left, c.top), 0xFFFF) << where;
        // At scale 2 the block covers 16x16 pixels, and this far corner would show the background
        // if the glyph were drawn at its plain size.
        EXPECT_EQ(px(c.left + cw - 1, c.top + ch - 1), 0xFFFF) << where << ": the block is scaled";
        EXPECT_EQ(px(c.left + cw, c.top), 0x0015) << where << ": the next cell is empty";
        EXPECT_EQ(px(right - 1, bottom - 1), 0xFFFF) << where;
        EXPECT_EQ(px(right - cw, bottom - ch), 0xFFFF) << where;
        if (c.top > 0) {
            EXPECT_EQ(px(c.left, c.top - 1), 0x045F) << where << ": top band";
        }
        if (bottom < c.h) {
            EXPECT_EQ(px(c.left, bottom), 0x045F) << where << ": bottom band";
        }
        if (c.left > 0) {
            EXPECT_EQ(px(c.left - 1, c.top), 0x045F) << where << ": left margin";
            EXPECT_EQ(px(right, c.top), 0x045F) << where << ": right margin";
        }
        if (c.cols < 40) {
            // The undrawn cell would begin at x = 160, which is x = 0 of the following pixel line.
            // Any spill would show here, inside the empty first cell of row 1.
            EXPECT_EQ(px(c.left, c.top + ch + 4), 0x0015) << where << ": columns past the picture";
        }
        // The bottom right pixel is border when there is room below the text. At 160x120 the text
        // ends exactly at the picture's edge, so it belongs to the last block.
        EXPECT_EQ(px(c.w - 1, c.h - 1), c.h > bottom ? 0x045F : 0xFFFF) << where;
    }
}

TEST_F(DbgConsole, BlendLevelsOnAWhiteTarget)
{
    struct Case { u32 mode; u16 want; };
    // With border and screen both black, the pixel read back is the target's share alone.
    KOR_DbgClrScr(0, 0);
    // Modes 0 to 3 keep none, a quarter, a half and three quarters of the target. For white these
    // are 0x39E7, 0x7BEF and their sum 0xB5D6.
    for (Case c : {Case{0, 0x0000}, Case{1, 0x39E7}, Case{2, 0x7BEF}, Case{3, 0xB5D6}}) {
        // White is filled in again for each case, since the previous draw changed the target.
        Fill16(0xFFFF, 320 * 240);
        KOR_DbgDrawScr(c.mode, 0);
        EXPECT_EQ(Px16(5, 5, 320), c.want) << "border, mode " << c.mode;
        EXPECT_EQ(Px16(100, 100, 320), c.want) << "cell, mode " << c.mode;
    }
    // A coloured console over black: level 2 halves the colour, level 1 gives 3/4.
    KOR_DbgClrScr(1, 1);
    Fill16(0x0000, 320 * 240);
    KOR_DbgDrawScr(2, 0);
    EXPECT_EQ(Px16(5, 5, 320), 0x7BEF);
    Fill16(0x0000, 320 * 240);
    KOR_DbgDrawScr(1, 0);
    // Three quarters are built as a half plus a quarter, 0x7BEF + 0x39E7 = 0xB5D6.
    EXPECT_EQ(Px16(5, 5, 320), 0x7BEF + 0x39E7);
}

TEST_F(DbgConsole, TwentyFourBitTargetsBlendEachByte)
{
    KOR_TestPlainDisplay(0, 24);
    KOR_DbgClrScr(0, 8);  // border black, screen 0xDD8855
    struct Case { u32 mode; int border, b, g, r; };
    // Bytes are stored blue, green, red, and the shares are cut per byte. In mode 2 blue is 0x55 /
    // 2 = 0x2A plus 0xFF / 2 = 0x7F. In mode 3 it is 0x55 / 4 = 0x15 plus 0x7F + 0x3F = 0xBE. The
    // black border adds nothing, so it shows the target's share.
    for (Case c : {Case{0, 0x00, 0x55, 0x88, 0xDD}, Case{2, 0x7F, 0x2A + 0x7F, 0x44 + 0x7F, 0x6E + 0x7F},
                   Case{3, 0x7F + 0x3F, 0x15 + 0xBE, 0x22 + 0xBE, 0x37 + 0xBE}}) {
        memset(g_GP2X_VIDEO_BASE_PTR, 0xFF, 320 * 240 * 3);
        KOR_DbgDrawScr(c.mode, 0);
        const u8* border = g_GP2X_VIDEO_BASE_PTR + 3 * (5 * 320 + 5);
        const u8* cell = g_GP2X_VIDEO_BASE_PTR + 3 * (100 * 320 + 100);
        EXPECT_EQ(border[0], c.border) << "mode " << c.mode;
        EXPECT_EQ(border[2], c.border) << "mode " << c.mode;
        EXPECT_EQ(cell[0], c.b) << "blue, mode " << c.mode;
        EXPECT_EQ(cell[1], c.g) << "green, mode " << c.mode;
        EXPECT_EQ(cell[2], c.r) << "red, mode " << c.mode;
    }
}

TEST_F(DbgConsole, PaletteTargetsAreWrittenOpaque)
{
    KOR_DbgColor(1, 0);
    KOR_DbgPrint("%c", 0xDB);
    // The switch to 8 bits keeps the printed cells, so the block from before it is still drawn.
    KOR_TestPlainDisplay(0, 8);
    KOR_DbgDrawScr(3, 0);  // the blend level does not apply
    // Console colours occupy the palette entries from 240 on, one byte per pixel.
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR[0], 240 + 14) << "border";
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR[20 * 320], 240 + 1) << "the block";
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR[20 * 320 + 8], 240 + 6) << "an empty cell";

    KOR_TestPlainDisplay(0, 4);
    KOR_DbgDrawScr(0, 0);
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR[0], 0xEE) << "border in both nibbles";
    // Two pixels share a byte here, so a picture row is 160 bytes and a cell is four bytes wide.
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR[20 * 160], 0x11) << "the block";
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR[20 * 160 + 4], 0x66) << "an empty cell";
    // Mode 8 over a prepared byte: only the glyph's set bits are written, nibble by nibble.
    KOR_DbgClrScr(14, 6);
    KOR_DbgColor(1, 0);
    KOR_DbgPrint("%c", 0xDD);  // left half block: pixels 0..3 set
    memset(g_GP2X_VIDEO_BASE_PTR, 0x99, 320 * 240 / 2);
    KOR_DbgDrawScr(8, 0);
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR[20 * 160 + 1], 0x11);
    // Byte 1 holds pixels 2 and 3 of the glyph, which are set. Byte 2 holds pixels 4 and 5, which
    // are clear.
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR[20 * 160 + 2], 0x99) << "clear bits keep the target";
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR[0], 0x99) << "no border in mode 8";
}

TEST_F(DbgConsole, ModesFourAndEightSkipBorderEmptyCellsAndGlyphBackground)
{
    KOR_DbgColor(1, 0);
    KOR_DbgGotoXY(1, 0);
    KOR_DbgPrint("%c", 0xDD);
    // The fill value differs from the colours in use, so an untouched pixel can be recognised.
    Fill16(0x1234, 320 * 240);
    KOR_DbgDrawScr(4, 0);
    EXPECT_EQ(Px16(0, 0, 320), 0x1234) << "no border";
    EXPECT_EQ(Px16(0, 20, 320), 0x1234) << "empty cell untouched";
    EXPECT_EQ(Px16(8, 20, 320), 0xFFFF);
    EXPECT_EQ(Px16(12, 20, 320), 0x0000) << "mode 4 draws the glyph's background";
    // Mode 4 wrote the glyph's background at x = 12, so the target is prepared again before mode 8
    // is checked there.
    Fill16(0x1234, 320 * 240);
    KOR_DbgDrawScr(8, 0);
    EXPECT_EQ(Px16(8, 20, 320), 0xFFFF);
    EXPECT_EQ(Px16(12, 20, 320), 0x1234) << "mode 8 keeps it";
    EXPECT_EQ(Px16(0, 20, 320), 0x1234);
}

TEST_F(DbgConsole, OddMarginsLeaveThePixelNextToTheText)
{
    // 90x60 has 11 columns: the text is 88 wide with margins of one pixel on either side.
    u32 m = ModeOfSize(90, 60, true);
    ASSERT_NE(m, 0xFFFFFFFFu);
    KOR_TestPlainDisplay(m, 16);
    Fill16(0x1234, 90 * 60);
    KOR_DbgDrawScr(0, 0);
    // Seven rows of 8 pixels make 56, and a quarter of the spare 4 gives a top band of one row.
    const int top = (60 - 56) / 4;
    EXPECT_EQ(Px16(0, top, 90), 0x1234) << "left margin of one pixel: no pair";
    EXPECT_EQ(Px16(89, top, 90), 0x1234) << "right margin of one pixel: no pair";
    EXPECT_EQ(Px16(1, top, 90), 0x0015);
    EXPECT_EQ(Px16(0, 0, 90), 0x045F) << "top band";
}

TEST_F(DbgConsole, TargetOutsideVideoMemoryIsNotDrawn)
{
    // A 320x240 picture in 16 bits needs 153600 bytes, but only 1000 remain after this offset. The
    // draw still reports KOR_OK and leaves the memory as it was.
    const u32 offset = KOR_VIDEO_MEM_SIZE - 1000;
    memset(g_GP2X_VIDEO_BASE_PTR + offset, 0x42, 1000);
    EXPECT_EQ(KOR_DbgDrawScr(0, offset), KOR_OK);
    EXPECT_EQ(g_GP2X_VIDEO_BASE_PTR[offset], 0x42);
}

TEST_F(DbgConsole, OutputDebugPrintsAPercentSignAsItIs)
{
    // The argument contributes a "%d" to the finished text. If that text were used as a format
    // again, the "%d" would be replaced.
    EXPECT_EQ(KOR_OUTPUT_DEBUG(0, 0, "%s %d", "100%d", 5), KOR_OK);
    EXPECT_EQ(std::string((const char*)g_ucKOR_DBG_CHAR_SCREEN, 7), "100%d 5");
    EXPECT_EQ(Px16(0, 0, 320), 0x045F) << "and the console was drawn";
}

// The fixture is not needed, because the helpers work on plain buffers passed by the test.
TEST(DbgFill, HelpersWriteWholePairsUpToTheEnd)
{
    u32 w[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    struct Case { int level; u32 want; };
    // The helper adds the colour exactly as passed and scales just the target, two pixels per
    // word. Level 7 gives the same result as level 3.
    for (Case c : {Case{0, 0x00010001}, Case{1, 0x00010001 + 0x39E739E7}, Case{2, 0x00010001 + 0x7BEF7BEF},
                   Case{3, 0x00010001 + 0xB5D6B5D6}, Case{7, 0x00010001 + 0xB5D6B5D6}}) {
        std::fill(w, w + 4, 0xFFFFFFFF);
        KOR_DbgDrawScr_Fill16bit(c.level, 0x00010001, w, w + 3);
        EXPECT_EQ(w[0], c.want) << "level " << c.level;
        EXPECT_EQ(w[2], c.want) << "level " << c.level;
        EXPECT_EQ(w[3], 0xFFFFFFFFu) << "the end is exclusive";
    }
    u8 b[14];
    struct Case24 { int level; u8 want; };
    // In 24 bits level 4 is expected to leave the bytes at 0xFF, unlike the high level of the
    // 16-bit helper.
    for (Case24 c : {Case24{0, 0x01}, Case24{1, 0x01 + 0x3F}, Case24{2, 0x01 + 0x7F}, Case24{3, 0x01 + 0xBE},
                     Case24{4, 0xFF}}) {
        memset(b, 0xFF, sizeof b);
        // A pair of pixels takes six bytes. Up to b + 13 there is room for two pairs, and the
        // single byte left over is not written.
        KOR_DbgDrawScr_Fill24bit(c.level, 0x0101, 0x0101, 0x0101, b, b + 13);
        EXPECT_EQ(b[0], c.want) << "level " << c.level;
        EXPECT_EQ(b[11], c.want) << "level " << c.level;
        EXPECT_EQ(b[12], 0xFF) << "a partial pair is not written, level " << c.level;
    }
    u8 n[4] = {};
    KOR_DbgDrawScr_Fill4bit(0x5A, n, n + 3);
    EXPECT_EQ(n[2], 0x5A);
    EXPECT_EQ(n[3], 0);
    u16 s[3] = {};
    KOR_DbgDrawScr_Fill8bit(0xF1F2, s, s + 2);
    EXPECT_EQ(s[1], 0xF1F2);
    EXPECT_EQ(s[2], 0);
}

}  // namespace
