// kor_gp2x.h -- what only the console back end offers: the hardware windows it maps, the state it
// keeps about the unit it runs on, the firmware's display registers it saves and restores, and the
// second processor's loader. The rest of the interface is the library's one (kor_lowLevel.h).
#pragma once
#include "kor_types.h"
#include "kor_dualcore.h"

// Hardware models. Touch-screen units have no diagonals and no stick click.
enum : u32 {
    HWMODEL_NO_TOUCH = 0,
    HWMODEL_TOUCH = 0x100,
    HWMODEL_TOUCH_B = 0x101,
};

// The physical windows the back end maps through "/dev/mem".
enum : u32 {
    GP2X_IO_PHYS = 0xC0000000,        // the MMSP2's I/O registers
    GP2X_IO_BYTES = 0x10000,
    GP2X_BLITTER_PHYS = 0xE0024000,   // blitter and rotator
    GP2X_BLITTER_BYTES = 0x200,
    GP2X_VIDEO_PHYS = 0x03800000,     // video memory
    GP2X_VIDEO_BYTES = 0x800000,
    GP2X_BANK_PHYS = 0x03000000,      // the second processor's memory bank
    GP2X_BANK_BYTES = 0x600000,
    GP2X_FIRMWARE_FB_BYTES = 320 * 240 * 2,
};

// Where the command queue lies in the second processor's bank, and the ring as it addresses it.
enum : u32 {
    GP2X_QUEUE_RING_BANK_OFFSET = 0x100040,
    GP2X_QUEUE_HDR_BANK_OFFSET = 0x100FE0,
    GP2X_QUEUE_RING_CORE_ADDR = 0x00100040,
};

// Registers the platform uses (16-bit registers at these byte offsets of the I/O window; the
// clock's two are 32-bit words).
enum : u32 {
    GP2X_REG_SYSCLK_ENABLE = 0x0904,   // bit 0: second processor's clock, bit 10 set at start
    GP2X_REG_CLOCK_ENABLE2 = 0x090A,
    GP2X_REG_PLL_SET = 0x0910,
    GP2X_REG_PLL_VALUE = 0x0912,       // the PLL value in force
    GP2X_REG_CLOCK_DIV = 0x091C,       // bits 0..2: the processor clock's divider - 1
    GP2X_REG32_RTC_SECONDS = 0x0C04,
    GP2X_REG32_RTC_TICKS = 0x0C08,     // low 10 bits: 1024 ticks a second
    GP2X_REG_GPIO_FUNC_BASE = 0x1020,  // pins 0..7 of port p at + 2p; pins 8..15 at 0x1040 + 2p
    GP2X_REG_GPIO_FUNC_HI_BASE = 0x1040,
    GP2X_REG_GPIO_OUT_BASE = 0x1060,
    GP2X_REG_GPIO_IN_BASE = 0x1180,
    GP2X_REG_BATTERY_LEVEL = 0x4674,
    GP2X_REG_ARM940_IRQ_ENABLE0 = 0x3B40,
    GP2X_REG_ARM940_IRQ_ENABLE1 = 0x3B42,
    GP2X_REG_ARM940_IRQ_PENDING0 = 0x3B44,
    GP2X_REG_ARM940_IRQ_PENDING1 = 0x3B46,
    GP2X_REG_ARM940_RESET = 0x3B48,    // 0x0083 held in reset with bank 3, 0x0003 released
    GP2X_REG_DISPLAY_CONTROL = 0x2800,
    GP2X_REG_TV_LINES = 0x2818,
    GP2X_REG_TV_SYNC_STATUS = 0x2846,
    GP2X_REG_YUV_PRIORITY = 0x2884,
    GP2X_REG_RGB_ODD_ADDR = 0x290E,    // pair: low half, then high half at + 2
    GP2X_REG_RGB_EVEN_ADDR = 0x2912,
};

// GPIO port registers: port A is 0, B 1, and so on.
constexpr u32 GP2X_GPIO_IN(u32 port) { return GP2X_REG_GPIO_IN_BASE + 2 * port; }
constexpr u32 GP2X_GPIO_OUT(u32 port) { return GP2X_REG_GPIO_OUT_BASE + 2 * port; }
constexpr u32 GP2X_GPIO_FUNC_HI(u32 port) { return GP2X_REG_GPIO_FUNC_HI_BASE + 2 * port; }
enum : u32 { GPIO_B = 1, GPIO_C = 2, GPIO_D = 3, GPIO_H = 7, GPIO_I = 8, GPIO_M = 12 };

enum : u32 {
    ARM940_RESET_HOLD = 0x0083,
    ARM940_RESET_RELEASE = 0x0003,
};

// The views of the mappings: the I/O registers as 16-bit and as 32-bit words, the blitter's
// window, and the physical address of video memory (every address handed to the hardware is
// this plus a video offset). Null before initialisation and after shutdown.
extern volatile u16* g_pGP2X_REGS16;
extern volatile u32* g_pGP2X_REGS32;
extern volatile u32* g_pGP2X_BLITTER_REGS;
extern u32 g_ulGP2X_VIDEO_PHYS;

extern int g_nMemFd;
extern int g_nTouchScreenFd;
extern int g_nHIDFd[4];
extern u32 g_ulHardwareModel;
extern u32 g_ulFirmwareVersion;     // major<<16 | minor<<8 | patch, 0 without the version file
extern u32 g_ulGP2XTimeBase;        // clock value of the first clock reading
extern u32 g_ulFirmwareFrameBuffer; // physical address the firmware left in the RGB layer

// The display registers as the firmware left them, saved at initialisation and put back at
// shutdown, in this order.
enum : u32 { GP2X_SAVED_DISPLAY_REGISTER_COUNT = 51 };
extern const u16 SAVED_DISPLAY_REGISTERS[GP2X_SAVED_DISPLAY_REGISTER_COUNT];
extern u32 g_bDisplayRegsSaved;
extern u32 g_ulSavedRGBAddress[2];  // odd-field and even-field start addresses
extern u16 g_usSavedDisplayRegs[GP2X_SAVED_DISPLAY_REGISTER_COUNT];
void KOR_SaveRestoreDisplayRegisters(u32 bSave);

// The PLL setting found at initialisation: shutdown puts back exactly this one (the divider is
// among the saved registers).
extern u16 g_usFirmwarePLL;

// The library's clock in ms, counted from its first reading; and a wait of n ms on it (the
// waits of the display controller and the TV encoder are built on both).
u32 KOR_LowLevelAPI_ReadClock();
void KOR_LowLevelAPI_WaitMS(u32 ulMS);

// The rising edge of the horizontal sync pin.
int KOR_WaitHSync2();

// Loads the program image (bytes / 4 words) at the second processor's address 0, empties the
// queue and releases the processor from reset.
int KOR_DualCoreLoadAndRun(const u32* pulImage, u32 ulBytes);
// The queue header in the second processor's bank.
DUALCORE_ITEM_HDR* KOR_LowLevelAPI_DualCoreHdr();
