// greets.h -- pictures of the greetings sea: the sheet with the headline and the two passing
// silhouettes, the eight greeted names, and the eight frames of the sailing ships.
#pragma once
#include "kor_types.h"

// 490x120, 3 bytes a pixel (B, G, R); the first byte is an intensity. Silhouette one lies at
// columns 7..153 of rows 30..89, the headline at columns 159..269 of every row, silhouette two at
// columns 271..487 of rows 30..89.
enum { GREETSMSG_W = 490, GREETSMSG_H = 120 };
extern const u8 BMP_GREETSMSG[490 * 120 * 3];

// 120x50, one byte a pixel, nonzero = ink. Name k is the 120x6 block of rows 6k..6k + 5; its ink
// starts at column 3 and stays left of its width in nGreetWidth.
enum { GREETS_W = 120, GREETS_H = 50, GREETS_NAME_ROWS = 6, GREETS_COUNT = 8 };
extern const u8 BMP_GREETS[120 * 50];

// Eight 200x70 frames of 0xAARRGGBB, frame f at pixel 14000f; bows to the left.
enum { SHIP_W = 200, SHIP_H = 70, SHIP_FRAMES = 8 };
extern const u32 SHIP[8 * 200 * 70];
