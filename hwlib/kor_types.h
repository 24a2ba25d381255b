// kor_types.h -- fixed-width types, status codes, button bits and display modes shared by
// every module of the demo and its hardware library.
#pragma once
#include <cstddef>
#include <cstdint>

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
typedef int8_t s8;
typedef int16_t s16;
typedef int32_t s32;
typedef int64_t s64;

// Status codes of the hardware library's device functions.
enum {
    KOR_OK = 0,
    KOR_ERROR = 1,
    KOR_NOT_AVAILABLE = 2,
    KOR_ERR_PARAM = 4,
    KOR_LED_OFF = 5,
    KOR_LED_ON = 6,
    KOR_HID_NO_DEVICE = 7,
    KOR_HID_NO_EVENT = 8,
    KOR_HID_EVENT = 10,
    KOR_CC_BUFFER_FULL = 11,
};

// Button mask, in the console's button order.
enum : u32 {
    BTN_UP = 0x1,
    BTN_UPLEFT = 0x2,
    BTN_LEFT = 0x4,
    BTN_DOWNLEFT = 0x8,
    BTN_DOWN = 0x10,
    BTN_DOWNRIGHT = 0x20,
    BTN_RIGHT = 0x40,
    BTN_UPRIGHT = 0x80,
    BTN_START = 0x100,
    BTN_SELECT = 0x200,
    BTN_L = 0x400,
    BTN_R = 0x800,
    BTN_A = 0x1000,
    BTN_B = 0x2000,
    BTN_X = 0x4000,
    BTN_Y = 0x8000,
    BTN_VOLDOWN = 0x10000,
    BTN_VOLUP = 0x20000,
    BTN_CLICK = 0x40000,
    BTN_QUIT = 0x80000,
};

// Display modes handed to the parts.
enum : u32 {
    DISPLAY_MODE_LCD = 0,       // 320x240
    DISPLAY_MODE_TV_NTSC = 12,  // 360x240
    DISPLAY_MODE_TV_PAL = 26,   // 360x288
};

// Size of the emulated video memory and of the block shared with the second processor.
enum : u32 {
    KOR_VIDEO_MEM_SIZE = 0x800000,
    KOR_DUALCORE_MEM_SIZE = 0x500000,
};

// Second-core command words.
enum : u32 {
    DUALCORE_CMD_INIT_TV = 0,
    DUALCORE_CMD_TV_FX = 1,
    DUALCORE_CMD_TV_FX_FAST = 2,
    DUALCORE_CMD_HD60 = 3,
};
