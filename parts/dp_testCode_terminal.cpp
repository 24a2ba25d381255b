// dp_testCode_terminal.cpp -- the text terminal: a 21x15 grid of 6x8 character cells that types a
// script with control codes (speed, cursor moves, pauses, deletion, clearing) paced by the scene
// time, drawn every frame. The opening terminal is white on blue, the closing one green ink only.
#include "dp_testCode.h"
#include "intro.h"
#include <cstring>

// Glyph index = position in this string: 0x20..0x5F, the pound sign, a..z, braces and bar, the
// cursor block and the circled C (single bytes 0xA3, 0xB1 and 0xB0).
const char g_strTerminalCharset[97] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "\xA3"
    "abcdefghijklmnopqrstuvwxyz{|}"
    "\xB1"
    "\xB0";

// Codes are case-sensitive: ~n starts a new line while ~N sets speed 0, and ~D moves down a row
// without changing the column.
const char g_strTerminalScript1[] =
    "~D~D~D~D~D      ~fKORVALUNE~n~N~D~D  PROUDLY  PRESENTS~n~p~D~D~D~D~D~D~U  ANOTHER ~FGP2X~N DEMO~n"
    "~D~D~D~D~D~D~D~D~U~U~U~U~U  ~f2AA BAT. REQUIRED~n~N*** NOT~f~p  Included *~N**~n~n~n~n~n~U~U~t~t ~p ~p~c"
    "~D~D~D~D ~four first dual cpu~N~n     pro~fduct~Nion~n~n~f .920->~N demo ~f& musi~Nc~n~f .940->~N pixel "
    "~fshader~n~n~n   ~s~p~p~p~p~p~p";
// The run of ~d takes back text just typed, at speed 1 set by ~f, before ~N returns to speed 0 for
// the retyped ending.
const char g_strTerminalScript2[] =
    "~nThis was Zyla...~p~p~n~pSeeya @ FOLDSTORM~p201~p~f~d~d~d~d~d~d~d~d~d~d~d~d~d~d~d~N@ FOLDSTORM2012~n"
    "~p~p~p~p~pNov. 23-25, Tessavik~n ~p ";
static_assert(sizeof(g_strTerminalScript1) - 1 == 336);
static_assert(sizeof(g_strTerminalScript2) - 1 == 137);
static_assert(sizeof(g_strTerminalCharset) == 97);

// 17 centres the grid: 21 columns of 6 pixels take 126 of the 160, leaving 17 on each side.
enum { TERM_CURSOR_GLYPH = 94, TERM_LEFT = 17 };

// Step delay and pause by speed -1..2.
static const int s_nStepDelay[4] = {350, 132, 28, 1};
// Added on top of the step delay that the code itself costs, so ~p at speed 0 takes 132 + 600 =
// 732 ms.
static const int s_nPauseDelay[4] = {1000, 600, 300, 80};

// Returns -1 for a character outside the set; the caller then skips it without moving the cursor,
// though its step delay is spent.
static int TerminalGlyph(char ch)
{
    for (int i = 0; i < 96; i++)
        if (g_strTerminalCharset[i] == ch)
            return i;
    return -1;
}

// Keeps the column. Past the last row the grid scrolls up instead, losing the top row, so the
// cursor row stays within 0..14.
static void TerminalLineFeed(KOR_TERMINAL* pTerm)
{
    if (++pTerm->s_cur_y > TERM_ROWS - 1) {
        memmove(pTerm->s_scrn, pTerm->s_scrn + TERM_COLS, TERM_COLS * (TERM_ROWS - 1));
        memset(pTerm->s_scrn + TERM_COLS * (TERM_ROWS - 1), 0, TERM_COLS);
        pTerm->s_cur_y = TERM_ROWS - 1;
    }
}

// Acts on the letter after a tilde; returns 1 when the letter was a control code and is used up.
static int TerminalControl(KOR_TERMINAL* pTerm, char code)
{
    u8* row = pTerm->s_scrn + pTerm->s_cur_y * TERM_COLS;
    switch (code) {
    case 'D':
        TerminalLineFeed(pTerm);
        return 1;
    case 'n':
        pTerm->s_cur_x = 0;
        TerminalLineFeed(pTerm);
        return 1;
    case 'L':
        pTerm->s_cur_x -= pTerm->s_cur_x > 0;
        return 1;
    case 'R':
        pTerm->s_cur_x += pTerm->s_cur_x < TERM_COLS - 1;
        return 1;
    case 'U':
        pTerm->s_cur_y -= pTerm->s_cur_y > 0;
        return 1;
    case 'c':
        memset(pTerm->s_scrn, 0, sizeof(pTerm->s_scrn));
        pTerm->s_cur_x = pTerm->s_cur_y = 0;
        return 1;
    // Backspace: the rest of the row closes up over the deleted cell. From column 5 the cursor
    // goes to 4, cells 5..20 move to 4..19 and cell 20 is blanked.
    case 'd':
        if (pTerm->s_cur_x > 0) {
            pTerm->s_cur_x--;
            memmove(row + pTerm->s_cur_x, row + pTerm->s_cur_x + 1, TERM_COLS - 1 - pTerm->s_cur_x);
            row[TERM_COLS - 1] = 0;
        }
        return 1;
    case 'p':
        pTerm->s_lastTimeWrite += s_nPauseDelay[pTerm->s_nSpeed + 1];
        return 1;
    case 't':
        // Moves to the next multiple of 5, even from a tab stop: 5 and 7 both give 10. Column 20
        // would give 25 and is held at 20.
        pTerm->s_cur_x = (pTerm->s_cur_x + 5) / 5 * 5;
        if (pTerm->s_cur_x > TERM_COLS - 1)
            pTerm->s_cur_x = TERM_COLS - 1;
        return 1;
    default:
        return 0;
    }
}

// The "no speed code" result is -2 because -1 is a valid speed.
static int TerminalSpeedCode(char code)
{
    switch (code) {
    case 'F': return 2;
    case 'f': return 1;
    case 'N': return 0;
    case 's': return -1;
    default: return -2;
    }
}

// Types every item that has fallen due by t, so a late frame catches up in one call. The terminal
// must start zeroed, as the script position, cursor and speed are not set here.
int KOR_DP_Terminal_Update(KOR_TERMINAL* pTerm, const char* strScript, u32 ulLength, u32 t)
{
    if (!pTerm->s_bInit) {
        memset(pTerm->s_scrn, 0, sizeof(pTerm->s_scrn));
        pTerm->s_bInit = 1;
    }
    // Time since the last typed glyph; the cursor shows for the first 150 ms of every 500.
    int blink = (int)t - pTerm->s_lastTime + pTerm->s_blinkTime;
    pTerm->s_lastTime = (int)t;
    const int bCursor = blink % 500 <= 149;

    while (pTerm->s_script_pos < ulLength) {
        const char* item = strScript + pTerm->s_script_pos;
        if (item[0] == '~' && pTerm->s_script_pos + 1 < ulLength) {
            int nSpeed = TerminalSpeedCode(item[1]);
            if (nSpeed >= -1) {
                // Speed codes cost no time and are taken before the delay test, so they already
                // govern the wait for the next item.
                pTerm->s_nSpeed = nSpeed;
                pTerm->s_script_pos += 2;
                continue;
            }
        }
        // Signed: after a pause the script time runs ahead of t, and the step must wait for it.
        const int d = s_nStepDelay[pTerm->s_nSpeed + 1];
        if (d > (int)t - pTerm->s_lastTimeWrite)
            break;
        // Advancing by the step rather than to t keeps the remainder: from 0 at speed 0, t = 400
        // types three items and leaves 396, with 4 ms carried over.
        pTerm->s_lastTimeWrite += d;

        if (item[0] == '~') {
            pTerm->s_script_pos++;
            // With an unknown letter only the tilde is dropped; the letter is typed on the next
            // pass, after its own delay.
            if (pTerm->s_script_pos < ulLength && TerminalControl(pTerm, strScript[pTerm->s_script_pos]))
                pTerm->s_script_pos++;
            continue;
        }
        const int g = TerminalGlyph(item[0]);
        if (g >= 0) {
            pTerm->s_scrn[pTerm->s_cur_y * TERM_COLS + pTerm->s_cur_x] = (u8)g;
            blink = 0;
            // Wrapping right after the write keeps the column within 0..20, so the next write
            // stays inside the grid.
            if (++pTerm->s_cur_x >= TERM_COLS) {
                pTerm->s_cur_x = 0;
                TerminalLineFeed(pTerm);
            }
        }
        pTerm->s_script_pos++;
    }
    pTerm->s_blinkTime = blink;
    return bCursor;
}

void KOR_DP_Terminal_Draw(const KOR_TERMINAL* pTerm, int bCursor, u32* frame, u32 ulPaper, u32 ulInk, int bOpaque)
{
    u8 cells[TERM_COLS * TERM_ROWS];
    // The cursor goes into a copy, so the character beneath it survives in the grid.
    memcpy(cells, pTerm->s_scrn, sizeof(cells));
    if (bCursor)
        cells[pTerm->s_cur_y * TERM_COLS + pTerm->s_cur_x] = TERM_CURSOR_GLYPH;
    for (int r = 0; r < TERM_ROWS; r++)
        for (int c = 0; c < TERM_COLS; c++) {
            const u8 g = cells[r * TERM_COLS + c];
            if (!bOpaque && g == 0)
                continue;
            // One byte per pixel, 6 x 8 = 48 bytes per glyph.
            const u8* glyph = CHARSET_BITMAP + g * 48;
            u32* dst = frame + (8 * r) * 160 + TERM_LEFT + 6 * c;
            for (int y = 0; y < 8; y++, dst += 160)
                for (int x = 0; x < 6; x++) {
                    const u32 colour = glyph[y * 6 + x] ? ulInk : ulPaper;
                    // Without bOpaque, colour 0 counts as transparent, for ink as well as paper.
                    if (bOpaque || colour != 0)
                        dst[x] = colour;
                }
        }
}

void Draw_Terminal(u32* frame, u32 t)
{
    // Persists between calls, so typing resumes where the last frame stopped; a smaller t does not
    // rewind the script.
    static KOR_TERMINAL s_Terminal;
    const int bCursor = KOR_DP_Terminal_Update(&s_Terminal, g_strTerminalScript1, sizeof(g_strTerminalScript1) - 1, t);
    KOR_DP_Terminal_Draw(&s_Terminal, bCursor, frame, 0x0000FF, 0xFFFFFF, 1);
}

void Draw_Terminal2(u32* frame, u32 t)
{
    static KOR_TERMINAL s_Terminal;
    const int bCursor = KOR_DP_Terminal_Update(&s_Terminal, g_strTerminalScript2, sizeof(g_strTerminalScript2) - 1, t);
    // Paper 0 without bOpaque leaves the scene visible around the letters.
    KOR_DP_Terminal_Draw(&s_Terminal, bCursor, frame, 0, 0x30FF30, 0);
}
