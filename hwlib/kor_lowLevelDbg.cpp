// kor_lowLevelDbg.cpp -- the debug text console.
#include "kor_lowLevelDbg.h"

u8 g_ucKOR_DBG_CHAR_SCREEN[KOR_DBG_CELLS];
u8 g_ucKOR_DBG_CHARCOLOR_TABLE[KOR_DBG_CELLS];
int g_nKOR_DBG_CURPOS = 0;
u8 g_ucKOR_DBG_TEXT_COLOR = 0xE6;
u8 g_ucKOR_DBG_SCREEN_COLOR = 0xE6;

const u32 g_ulKOR_DBG_COLOR_TABLE32[16] = {
    0x000000, 0xFFFFFF, 0x880000, 0xAAFFEE, 0xCC44CC, 0x00CC55, 0x0000AA, 0xEEEE77,
    0xDD8855, 0x664400, 0xFF7777, 0x333333, 0x777777, 0xAAFF66, 0x0088FF, 0xBBBBBB,
};
const u16 g_ulKOR_DBG_COLOR_TABLE16[16] = {
    0x0000, 0xFFFF, 0x8800, 0xAFFD, 0xCA39, 0x066A, 0x0015, 0xEF6E,
    0xDC4A, 0x6220, 0xFBAE, 0x3186, 0x73AE, 0xAFEC, 0x045F, 0xBDD7,
};

int KOR_DbgClrScr(u32, u32) { return KOR_OK; }
int KOR_DbgPrint(const char*, ...) { return KOR_OK; }
int KOR_DbgGotoXY(int, int) { return KOR_OK; }
int KOR_DbgColor(u32, u32) { return KOR_OK; }
int KOR_DbgDrawScr(u32, u32) { return KOR_OK; }
int KOR_OUTPUT_DEBUG(u32, u32, const char*, ...) { return KOR_OK; }
int KOR_DbgDrawScr_Fill4bit(u8, u8*, u8*) { return KOR_OK; }
int KOR_DbgDrawScr_Fill8bit(u16, u16*, u16*) { return KOR_OK; }
int KOR_DbgDrawScr_Fill16bit(int, u32, u32*, u32*) { return KOR_OK; }
int KOR_DbgDrawScr_Fill24bit(int, u16, u16, u16, u8*, u8*) { return KOR_OK; }
