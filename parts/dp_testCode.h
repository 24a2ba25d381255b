// dp_testCode.h -- the main effects part: entry points, frame sequencer and its hand-off to the
// second processor, TV noise, the sprite blitter, the CRT intro, the text terminals and the title.
#pragma once
#include "kor_types.h"

// Entry points of the part table.
int KOR_DP_TestCode_Reset();
int KOR_DP_TestCode_Init(int displayMode);
int KOR_DP_TestCode_Paint(u32 tInPart, u32 partDuration, int displayMode);
// 1 once the RGB regions were set up since the last Reset.
extern int g_bTestCodeFirstPaint;

// One frame of the sequencer: 1 when a frame was drawn, 0 when the second processor was busy.
int TestCode_OldTVFilter(u32 t);

void Draw_Noise(u32* frame, u32 t);
u32 Rand920();

// Test routines that draw straight into the frame buffers; the presentation does not call them.
int TestCode_BlurFilter(u32 t, u32 duration, int displayMode);
int TestCode_StarField(u32 t, u32 duration, int displayMode);

// Affine sprite blit of a 0xAARRGGBB sprite centred on (cx, cy); a..d in 18.14 fixed point.
void Draw_AdvSprite(u32* frame, int cx, int cy, const u32* sprite, int w, int h, int a, int b, int c, int d);
void Draw_Raster(u32* frame, int y, const u32* colours, int n);
void Draw_CRT(u32* frame, int t);
extern u32 g_CRT[160 * 120];

// Text terminals: the opening one (white on blue) and the closing one (green ink only).
void Draw_Terminal(u32* frame, u32 t);
void Draw_Terminal2(u32* frame, u32 t);

// The machine behind both terminals: one record per instance, all 0 at the start.
enum { TERM_COLS = 21, TERM_ROWS = 15 };
typedef struct {
    u8 s_scrn[TERM_COLS * TERM_ROWS];  // glyph indices, row-major; 0 is blank
    int s_cur_x;                       // cursor column 0..20
    int s_cur_y;                       // cursor row 0..14
    u32 s_script_pos;                  // byte position of the next script item
    int s_lastTimeWrite;               // script time already spent, ms
    int s_nSpeed;                      // -1 slow, 0 normal, 1 fast, 2 very fast
    int s_lastTime;                    // scene time of the previous call
    int s_blinkTime;                   // cursor blink phase carried from the previous call
    int s_bInit;                       // cells cleared on the first call
} KOR_TERMINAL;
// Types the script up to scene time t; returns 1 when the cursor shows in this frame.
int KOR_DP_Terminal_Update(KOR_TERMINAL* pTerm, const char* strScript, u32 ulLength, u32 t);
// Draws the grid at columns 17..142 of a 160x120 frame; without bOpaque only non-zero ink is drawn.
void KOR_DP_Terminal_Draw(const KOR_TERMINAL* pTerm, int bCursor, u32* frame, u32 ulPaper, u32 ulInk, int bOpaque);
extern const char g_strTerminalCharset[97];
extern const char g_strTerminalScript1[];
extern const char g_strTerminalScript2[];

void Draw_Title(u32* frame, int t);

#include "dp_scenes2.h"
#include "dp_scenes3.h"
