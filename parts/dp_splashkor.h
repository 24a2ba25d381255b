// dp_splashkor.h -- the opening logo part: the production's signature decoded from its
// run-length stream and lit through a colour strip of moving bands, drawn as RGB565 straight
// into frame buffer 0 without the second processor.
#pragma once
#include "kor_types.h"

// One key of a band: position in ten-thousandths of the band's width, colour 0x00RRGGBB.
typedef struct {
    u32 position;
    u32 colour;
} COLORSTRIP_KEY;

enum : u32 {
    KOR_SPLASH_STRIP_ENTRIES = 1390,        // entries of 3 bytes, B, G, R
    KOR_SPLASH_LOGO_WIDTH = 360,            // positions per logo row
    KOR_SPLASH_FB_OFFSET = 0x220000,        // frame buffer 0 in video memory
    KOR_SPLASH_FB_CLEAR_BYTES = 0x32A00,    // a 360x288 RGB565 picture
};

// Strip offset of each colour class of the logo's pixels.
extern const u32 CLASS_OFFSET[16];

// 0 until the first paint after the init has cleared frame buffer 0, then 1.
extern int g_bKorLogoInit;

// Entry points of the part table.
int KOR_DP_SplashKor_Reset();
int KOR_DP_SplashKor_Init(int displayMode);
int KOR_DP_SplashKor_Paint(u32 tInPart, u32 partDuration, int displayMode);

// Adds one band of n keys into a strip of len entries, from entry start (may be negative) over
// width entries; every byte saturates at 255.
void KOR_DP_SplashKor_DrawColorStrip(u8* strip, int len, int start, int width,
                                     const COLORSTRIP_KEY* keys, int n);

// The colour strip of time t (ms in the part): the sweeps up to 5399 ms, then by phase the fire
// (500..5400), the white flash (5401..7300) or the white edge (7301..10000). The strip holds
// KOR_SPLASH_STRIP_ENTRIES entries of B, G, R and must be zeroed by the caller.
void KOR_DP_SplashKor_BuildStrip(u8* strip, u32 t);

// Decodes the run-length logo as RGB565 into video memory at byteOffset; crop320 nonzero keeps
// logo columns 20..339 in 320-pixel rows. Returns 1.
int KOR_DrawSingleSegment(int crop320, u32 byteOffset, const u16* tokens, const u8* strip,
                          u32 stripEntries);

// The 24-bit variant: no rows, no crop, no class offsets; every pixel reads strip entry
// (base x scale) >> 8, which the caller keeps inside its strip. Returns 1.
int KOR_DrawMultiSegment(u32 byteOffset, const u16* tokens, const u8* strip, u32 scale);
