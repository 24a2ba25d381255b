// finale.h -- sprites of the closing scene, 0xAARRGGBB: the mountain strip (tiles horizontally,
// its bottom row opaque where it meets the ground), the tower and the spaceship.
#pragma once
#include "kor_types.h"

enum { MOUNTAIN_W = 160, MOUNTAIN_H = 22, TOWER_W = 36, TOWER_H = 100, SPACESHIP_W = 48, SPACESHIP_H = 30 };
extern const u32 MOUNTAIN[160 * 22];
extern const u32 TOWER[36 * 100];
extern const u32 SPACESHIP[48 * 30];
