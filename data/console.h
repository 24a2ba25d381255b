// console.h -- the picture of the handheld console around its 320x240 screen, shown in the
// desktop window in LCD modes: 660x380 pixels, 3 bytes blue, green, red, rows from the top.
#pragma once
#include "kor_types.h"

enum : u32 {
    BMP_GP2XW32_W = 660,
    BMP_GP2XW32_H = 380,
    BMP_GP2XW32_SIZE = 660 * 380 * 3,
};
extern const u8 BMP_GP2XW32[BMP_GP2XW32_SIZE];
