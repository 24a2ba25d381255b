// kor_lowLevelGP2X.cpp -- console back end of the hardware library, its platform half: the
// mappings of the MMSP2's registers and memories, the firmware's state saved at start and put
// back at the end, the clock on the real-time clock, the sync waits, the buttons from the GPIO
// pins, the input devices and the touch screen, the device status, the processor clock, and the
// second processor with the queue in its bank. Every hardware access goes through kor_gp2x_io.h.
#include "kor_lowLevel.h"
#include "kor_gp2x.h"
#include "kor_gp2x_io.h"
#include "main940t.h"
#include "arm940_image.h"
#include <cerrno>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Library state

u8* g_GP2X_VIDEO_BASE_PTR;
u8* g_pGP2X_DUALCORE_MEM;
volatile u16* g_pGP2X_REGS16;
volatile u32* g_pGP2X_REGS32;
volatile u32* g_pGP2X_BLITTER_REGS;
u32 g_ulGP2X_VIDEO_PHYS;
u32 g_bGP2XBatteryLEDState;
u32 g_bSaveOnDisk;
char g_strSaveFilePath[KOR_SAVE_PATH_MAX + 1];

int g_nMemFd = -1;
int g_nTouchScreenFd = -1;
int g_nHIDFd[4] = {-1, -1, -1, -1};
u32 g_ulHardwareModel;
u32 g_ulFirmwareVersion;
u32 g_ulGP2XTimeBase;
u32 g_ulFirmwareFrameBuffer;
u16 g_usFirmwarePLL;

const u16 SAVED_DISPLAY_REGISTERS[GP2X_SAVED_DISPLAY_REGISTER_COUNT] = {
    0x0904, 0x090A, 0x0912, 0x091C, 0x091E, 0x0924, 0x3010, 0x3014, 0x2800, 0x280A, 0x280C,
    0x280E, 0x2820, 0x2822, 0x2804, 0x2806, 0x2808, 0x2816, 0x281A, 0x281C, 0x281E, 0x2882,
    0x2824, 0x2848, 0x2818, 0x2892, 0x28DA, 0x28DC, 0x2880, 0x2826, 0x2846, 0x28DE,
    0x28E0, 0x2906, 0x2908, 0x290C, 0x290E, 0x183A, 0x181E, 0x1820, 0x291E, 0x2920, 0x2922,
    0x2924, 0x2926, 0x2928, 0x292A, 0x292C, 0x292E, 0x2930, 0x2932,
};
u32 g_bDisplayRegsSaved;
u32 g_ulSavedRGBAddress[2];
u16 g_usSavedDisplayRegs[GP2X_SAVED_DISPLAY_REGISTER_COUNT];

enum : u32 { HID_DEVICES = 4, HID_EVENT_BYTES = 16, TOUCH_SAMPLE_BYTES = 8 };

// ---------------------------------------------------------------------------------------------
// Mappings

struct Mapping {
    u32 ulPhys;
    u32 ulBytes;
    const char* strWhat;
};
static const Mapping s_mapIO = {GP2X_IO_PHYS, GP2X_IO_BYTES, "I/O registers"};
static const Mapping s_mapBlitter = {GP2X_BLITTER_PHYS, GP2X_BLITTER_BYTES, "blitter registers"};
static const Mapping s_mapVideo = {GP2X_VIDEO_PHYS, GP2X_VIDEO_BYTES, "video memory"};
static const Mapping s_mapBank = {GP2X_BANK_PHYS, GP2X_BANK_BYTES, "second processor's memory"};

static void* MapWindow(const Mapping& m)
{
    void* p = KOR_IoMapBlock(g_nMemFd, m.ulPhys, m.ulBytes);
    if (!p)
        fprintf(stderr, "Hardware GP2X Library: cannot map the %s (%u bytes at 0x%08X)\n",
                m.strWhat, m.ulBytes, m.ulPhys);
    return p;
}

static void UnmapWindow(const Mapping& m, void* p)
{
    if (p)
        KOR_IoUnmapBlock(p, m.ulBytes);
}

// Ends every mapping there is and closes "/dev/mem"; the views read as null afterwards.
static void ReleaseMappings()
{
    UnmapWindow(s_mapBlitter, (void*)g_pGP2X_BLITTER_REGS);
    UnmapWindow(s_mapIO, (void*)g_pGP2X_REGS16);
    UnmapWindow(s_mapVideo, g_GP2X_VIDEO_BASE_PTR);
    UnmapWindow(s_mapBank, g_pGP2X_DUALCORE_MEM);
    g_pGP2X_BLITTER_REGS = nullptr;
    g_pGP2X_REGS16 = nullptr;
    g_pGP2X_REGS32 = nullptr;
    g_GP2X_VIDEO_BASE_PTR = nullptr;
    g_pGP2X_DUALCORE_MEM = nullptr;
    if (g_nMemFd != -1)
        KOR_IoClose(g_nMemFd);
    g_nMemFd = -1;
}

static void CloseInputDevices()
{
    for (u32 i = 0; i < HID_DEVICES; i++) {
        if (g_nHIDFd[i] != -1)
            KOR_IoClose(g_nHIDFd[i]);
        g_nHIDFd[i] = -1;
    }
}

static void CloseTouchScreen()
{
    if (g_nTouchScreenFd != -1)
        KOR_IoClose(g_nTouchScreenFd);
    g_nTouchScreenFd = -1;
}

// A failed start leaves nothing open or mapped: no later call can reach a mapping that failed.
static int FailInit()
{
    ReleaseMappings();
    CloseInputDevices();
    CloseTouchScreen();
    return KOR_ERROR;
}

static void OpenInputDevices()
{
    for (u32 i = 0; i < HID_DEVICES; i++) {
        char strPath[32];
        snprintf(strPath, sizeof(strPath), "/dev/input/event%u", i);
        g_nHIDFd[i] = KOR_IoOpen(strPath, O_RDWR | O_NONBLOCK);
        if (g_nHIDFd[i] == -1)
            break;
    }
}

static void ReadFirmwareVersion()
{
    FILE* f = KOR_IoOpenText("/usr/gp2x/version");
    if (!f)
        return;
    int nMajor = 0, nMinor = 0, nPatch = 0;
    if (fscanf(f, "%d.%d.%d", &nMajor, &nMinor, &nPatch) < 1)
        nMajor = 0;
    fclose(f);
    g_ulFirmwareVersion = (u32)nMajor << 16 | (u32)nMinor << 8 | (u32)nPatch;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void KOR_SaveRestoreDisplayRegisters(u32 bSave)
{
    if (bSave) {
        g_ulSavedRGBAddress[0] = KOR_IoRead32Pair(GP2X_REG_RGB_ODD_ADDR);
        g_ulSavedRGBAddress[1] = KOR_IoRead32Pair(GP2X_REG_RGB_EVEN_ADDR);
        for (u32 i = 0; i < GP2X_SAVED_DISPLAY_REGISTER_COUNT; i++)
            g_usSavedDisplayRegs[i] = KOR_IoRead16(SAVED_DISPLAY_REGISTERS[i]);
        g_bDisplayRegsSaved = 1;
    } else if (g_bDisplayRegsSaved == 1) {
        KOR_IoWrite32Pair(GP2X_REG_RGB_ODD_ADDR, g_ulSavedRGBAddress[0]);
        KOR_IoWrite32Pair(GP2X_REG_RGB_EVEN_ADDR, g_ulSavedRGBAddress[1]);
        for (u32 i = 0; i < GP2X_SAVED_DISPLAY_REGISTER_COUNT; i++)
            KOR_IoWrite16(SAVED_DISPLAY_REGISTERS[i], g_usSavedDisplayRegs[i]);
    }
}

int KOR_InitLowLevelAPI(const char* strCaption)
{
    (void)strCaption;
    printf("Hardware GP2X Library v1.02\n");
    g_bDisplayRegsSaved = 0;
    // A second start counts the clock and finds the unit afresh.
    g_ulGP2XTimeBase = 0;
    g_ulHardwareModel = HWMODEL_NO_TOUCH;
    g_ulFirmwareVersion = 0;

    ReadFirmwareVersion();

    g_nMemFd = KOR_IoOpen("/dev/mem", O_RDWR);
    if (g_nMemFd == -1) {
        fprintf(stderr, "Hardware GP2X Library: cannot open /dev/mem: %s\n", strerror(errno));
        return KOR_ERROR;
    }

    g_nTouchScreenFd = KOR_IoOpen("/dev/touchscreen/wm97xx", O_RDONLY);
    if (g_nTouchScreenFd != -1 && g_nTouchScreenFd != 0)
        g_ulHardwareModel = HWMODEL_TOUCH;

    g_ulGP2X_FRAME_COUNT = 0;

    void* pIO = MapWindow(s_mapIO);
    if (!pIO)
        return FailInit();
    g_pGP2X_REGS16 = (volatile u16*)pIO;
    g_pGP2X_REGS32 = (volatile u32*)pIO;
    g_pGP2X_BLITTER_REGS = (volatile u32*)MapWindow(s_mapBlitter);
    if (!g_pGP2X_BLITTER_REGS)
        return FailInit();

    if (g_ulHardwareModel == HWMODEL_TOUCH) {
        // Port I pin 12 as an input tells the two touch-screen models apart.
        KOR_IoClearBits16(GP2X_GPIO_FUNC_HI(GPIO_I), 0x0300);
        if ((KOR_IoRead16(GP2X_GPIO_IN(GPIO_I)) & 0x1000) == 0)
            g_ulHardwareModel = HWMODEL_TOUCH_B;
    }

    // The clock's first reading, inside the detection's wait, is its zero.
    for (u32 i = 0; i < HID_DEVICES; i++)
        g_nHIDFd[i] = -1;
    KOR_HIDDetection(1);

    g_ulGP2X_VIDEO_PHYS = GP2X_VIDEO_PHYS;
    g_GP2X_VIDEO_BASE_PTR = (u8*)MapWindow(s_mapVideo);
    if (!g_GP2X_VIDEO_BASE_PTR)
        return FailInit();
    g_pGP2X_DUALCORE_MEM = (u8*)MapWindow(s_mapBank);
    if (!g_pGP2X_DUALCORE_MEM)
        return FailInit();

    if ((KOR_IoRead16(GP2X_REG_DISPLAY_CONTROL) & 0x0100) == 0)
        g_ulDISPLAY_MODE = 0;
    else
        g_ulDISPLAY_MODE = KOR_IoRead16(GP2X_REG_TV_LINES) > 270 ? KOR_DISPLAY_MODE_FIRST_TV576
                                                                 : KOR_DISPLAY_MODE_FIRST_TV480;

    g_ulFirmwareFrameBuffer = KOR_IoRead32Pair(GP2X_REG_RGB_EVEN_ADDR);
    KOR_SaveRestoreDisplayRegisters(1);
    g_usFirmwarePLL = KOR_IoRead16(GP2X_REG_PLL_VALUE);

    KOR_IoWrite16(GP2X_REG_CLOCK_ENABLE2, 0xFFFF);
    KOR_IoSetBits16(GP2X_REG_SYSCLK_ENABLE, 0x0400);
    KOR_IoWrite16(GP2X_REG_YUV_PRIORITY, 0);
    return KOR_OK;
}

// The firmware's picture is cleared where it lies in video memory; an address outside it (or
// partly outside) is not ours to write.
static void ClearFirmwareFrameBuffer()
{
    u64 ulStart = g_ulFirmwareFrameBuffer;
    u64 ulEnd = ulStart + GP2X_FIRMWARE_FB_BYTES;
    u64 ulVideoEnd = (u64)g_ulGP2X_VIDEO_PHYS + GP2X_VIDEO_BYTES;
    if (ulStart < g_ulGP2X_VIDEO_PHYS)
        ulStart = g_ulGP2X_VIDEO_PHYS;
    if (ulEnd > ulVideoEnd)
        ulEnd = ulVideoEnd;
    if (g_GP2X_VIDEO_BASE_PTR && ulStart < ulEnd)
        memset(g_GP2X_VIDEO_BASE_PTR + (ulStart - g_ulGP2X_VIDEO_PHYS), 0, (size_t)(ulEnd - ulStart));
}

int KOR_FreeLowLevelAPI(u32 bStartMenu)
{
    if (g_pGP2X_REGS16) {
        KOR_IoWrite16(GP2X_REG_ARM940_RESET, ARM940_RESET_HOLD);
        KOR_IoSetBits16(GP2X_REG_SYSCLK_ENABLE, 0x0001);
    }
    CloseInputDevices();
    CloseTouchScreen();
    if (g_nMemFd != -1) {
        ClearFirmwareFrameBuffer();
        // The PLL setting found at start, exactly: a clock put back in MHz would come back
        // rounded down once more.
        if (KOR_IoRead16(GP2X_REG_PLL_VALUE) != g_usFirmwarePLL)
            KOR_IoWrite16(GP2X_REG_PLL_SET, g_usFirmwarePLL);
        KOR_SaveRestoreDisplayRegisters(0);
        ReleaseMappings();
    }
    if (bStartMenu) {
        // The menu program replaces this one: what is still buffered would be lost.
        fflush(stdout);
        KOR_IoStartProgram("/usr/gp2x", "/usr/gp2x/gp2xmenu");
    }
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// Clock

u32 KOR_LowLevelAPI_ReadClock()
{
    u32 a, b;
    do {
        a = KOR_IoRead32(GP2X_REG32_RTC_TICKS) & 0x3FF;
        b = KOR_IoRead32(GP2X_REG32_RTC_TICKS) & 0x3FF;
        // A pair that went backwards or jumped is read again, and so is one that touches the
        // last tick of a second: the seconds are read after the ticks, and a second that ended
        // in between would put the reading a whole second ahead.
    } while (a > b || a == 0x3FF || b == 0x3FF || a + 5 < b);
    u32 s = KOR_IoRead32(GP2X_REG32_RTC_SECONDS);
    u32 ulNow = 1000u * s + ((1000u * a) >> 10);
    if (g_ulGP2XTimeBase == 0)
        g_ulGP2XTimeBase = ulNow;
    return ulNow - g_ulGP2XTimeBase;
}

void KOR_LowLevelAPI_WaitMS(u32 ulMS)
{
    u32 ulTarget = KOR_LowLevelAPI_ReadClock() + ulMS;
    while (KOR_LowLevelAPI_ReadClock() < ulTarget) {
    }
}

int KOR_GetTime(u32* pulMS)
{
    *pulMS = KOR_LowLevelAPI_ReadClock();
    return KOR_OK;
}

int KOR_DelayMS(u32 ulMS)
{
    KOR_LowLevelAPI_WaitMS(ulMS);
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// Sync waits: busy polls of a pin until it reads one level, then the other.

static void WaitPin(u32 ulOffset, u16 usBit, bool bFirst)
{
    while (((KOR_IoRead16(ulOffset) & usBit) != 0) != bFirst) {
    }
    while (((KOR_IoRead16(ulOffset) & usBit) != 0) == bFirst) {
    }
}

enum : u16 { PIN_LCD_VSYNC = 0x10, PIN_LCD_HSYNC = 0x20, TV_SYNC_BIT = 0x100 };

int KOR_WaitVSync()
{
    if (g_ulDISPLAY_MODE < KOR_DISPLAY_MODE_FIRST_TV480) {
        WaitPin(GP2X_GPIO_IN(GPIO_B), PIN_LCD_VSYNC, true);
    } else {
        KOR_IoWrite16(GP2X_REG_TV_SYNC_STATUS, 0x0020);
        WaitPin(GP2X_REG_TV_SYNC_STATUS, TV_SYNC_BIT, true);
    }
    return KOR_OK;
}

int KOR_WaitHSync()
{
    WaitPin(GP2X_GPIO_IN(GPIO_B), PIN_LCD_HSYNC, true);
    return KOR_OK;
}

int KOR_WaitVSync2()
{
    WaitPin(GP2X_GPIO_IN(GPIO_B), PIN_LCD_VSYNC, false);
    return KOR_OK;
}

int KOR_WaitHSync2()
{
    WaitPin(GP2X_GPIO_IN(GPIO_B), PIN_LCD_HSYNC, false);
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// Buttons, input devices, touch screen

int KOR_GetGP2XInputState(u32* state)
{
    u32 ulPortD = KOR_IoRead16(GP2X_GPIO_IN(GPIO_D));
    u32 ulRaw = (KOR_IoRead16(GP2X_GPIO_IN(GPIO_M)) & 0x00FFu) | (KOR_IoRead16(GP2X_GPIO_IN(GPIO_C)) & 0xFF00u) |
                (ulPortD & 0x00C0u) << 10 | (ulPortD & 0x0800u) << 7;
    // A pressed button pulls its pin low.
    u32 ulState = ulRaw ^ 0x7FFFFu;
    if ((ulState & (BTN_L | BTN_R)) == (BTN_L | BTN_R))
        ulState |= BTN_QUIT;
    // Touch-screen units have neither diagonals nor the stick's click: their pins say nothing.
    if (g_ulHardwareModel > 0xFF)
        ulState &= ~(0xAAu | BTN_CLICK);
    *state = ulState;
    return KOR_OK;
}

int KOR_HIDDetection(u32 open)
{
    CloseInputDevices();
    KOR_LowLevelAPI_WaitMS(20);
    if (open)
        OpenInputDevices();
    return KOR_OK;
}

static u16 LoadU16(const u8* p) { return (u16)(p[0] | p[1] << 8); }
static u32 LoadU32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

int KOR_GetHIDEvent(u16 device, u16* type, u16* code, u32* value)
{
    if (device >= HID_DEVICES || g_nHIDFd[device] == -1)
        return KOR_HID_NO_DEVICE;
    u8 ucEvent[HID_EVENT_BYTES];
    if (KOR_IoReadFd(g_nHIDFd[device], ucEvent, HID_EVENT_BYTES) != HID_EVENT_BYTES)
        return KOR_HID_NO_EVENT;
    // After the event's time stamp: type, code and value, little-endian.
    *type = LoadU16(ucEvent + 8);
    *code = LoadU16(ucEvent + 10);
    *value = LoadU32(ucEvent + 12);
    return KOR_HID_EVENT;
}

int KOR_GetTouchScreen(u16* x, u16* y, u16* pressure)
{
    if (g_ulHardwareModel < HWMODEL_TOUCH || g_nTouchScreenFd == -1)
        return KOR_NOT_AVAILABLE;
    u8 ucSample[TOUCH_SAMPLE_BYTES];
    if (KOR_IoReadFd(g_nTouchScreenFd, ucSample, TOUCH_SAMPLE_BYTES) != TOUCH_SAMPLE_BYTES)
        return KOR_HID_NO_EVENT;   // no whole sample: the outputs keep what they held
    *pressure = LoadU16(ucSample + 0);
    *x = LoadU16(ucSample + 2);
    *y = LoadU16(ucSample + 4);
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// Device status

enum : u16 { PIN_BATTERY_LED = 0x10 };

int KOR_GetBatteryLEDState()
{
    if (g_ulHardwareModel == HWMODEL_TOUCH)
        return KOR_NOT_AVAILABLE;
    return (KOR_IoRead16(GP2X_GPIO_IN(GPIO_H)) & PIN_BATTERY_LED) ? KOR_LED_OFF : KOR_LED_ON;
}

int KOR_SetBatteryLEDState(u32 bOn)
{
    if (g_ulHardwareModel == HWMODEL_TOUCH)
        return KOR_NOT_AVAILABLE;
    u16 v = KOR_IoRead16(GP2X_GPIO_IN(GPIO_H));
    v = bOn ? (u16)(v & ~PIN_BATTERY_LED) : (u16)(v | PIN_BATTERY_LED);
    KOR_IoWrite16(GP2X_GPIO_OUT(GPIO_H), v);
    return KOR_OK;
}

int KOR_GetPowerState(u16* pusLevel)
{
    *pusLevel = KOR_IoRead16(GP2X_REG_BATTERY_LEVEL) & 0x3FF;
    return KOR_OK;
}

int KOR_GetCPUClock(u32* pulMHz)
{
    u32 v = KOR_IoRead16(GP2X_REG_PLL_VALUE);
    u32 m = v >> 8, p = (v >> 2) & 0x3F, s = v & 3;
    u32 d = (KOR_IoRead16(GP2X_REG_CLOCK_DIV) & 7u) + 1;
    // The crystal is 7.3728 MHz; every division truncates, in this order.
    *pulMHz = (((m + 8) * 73728u) / ((p + 2) << s)) / d / 10000u;
    return KOR_OK;
}

int KOR_SetCPUClock(u32 ulMHz)
{
    u32 m = (ulMHz * 30000u) / 73728u - 8;
    KOR_IoWrite16(GP2X_REG_PLL_SET, (u16)(m << 8 | 4));   // p = 1, s = 0
    KOR_IoWrite16(GP2X_REG_CLOCK_DIV, KOR_IoRead16(GP2X_REG_CLOCK_DIV) & 0xFE3C);
    return KOR_OK;
}

int KOR_GetSDState()
{
    if (KOR_IoRead16(GP2X_GPIO_IN(GPIO_I)) & 0x4000)
        return 7;
    return (KOR_IoRead16(GP2X_GPIO_IN(GPIO_D)) & 0x0004) ? 9 : 8;
}

int KOR_GetHardwareModel(u32* pulModel)
{
    *pulModel = g_ulHardwareModel;
    return KOR_OK;
}

int KOR_GetFirmwareVersion(u32* pulVersion)
{
    *pulVersion = g_ulFirmwareVersion;
    return KOR_OK;
}

int KOR_ReadMemRegister(u32 ulOffset, u16* pusValue)
{
    *pusValue = KOR_IoRead16(ulOffset & 0xFFFE);
    return KOR_OK;
}

int KOR_WriteMemRegister(u32 ulOffset, u16 usValue)
{
    KOR_IoWrite16(ulOffset & 0xFFFE, usValue);
    return KOR_OK;
}

int KOR_SaveOnDisk(u32 bEnable, const char* prefix)
{
    (void)bEnable;
    (void)prefix;
    return KOR_NOT_AVAILABLE;
}

// ---------------------------------------------------------------------------------------------
// The second processor and its queue. The rule of the queue is arm940_image.h's: each header word
// has one writer; the main processor hands a word over by its store of the sent count.

DUALCORE_ITEM_HDR* KOR_LowLevelAPI_DualCoreHdr()
{
    return (DUALCORE_ITEM_HDR*)(g_pGP2X_DUALCORE_MEM + GP2X_QUEUE_HDR_BANK_OFFSET);
}

static volatile DUALCORE_ITEM_HDR* QueueHdr() { return KOR_LowLevelAPI_DualCoreHdr(); }

// The ring as this processor addresses it. The header's copy of this address is the console's
// 32-bit pointer; a host build of the back end cannot address through it and goes by the bank.
static volatile u32* QueueRing() { return (volatile u32*)(g_pGP2X_DUALCORE_MEM + GP2X_QUEUE_RING_BANK_OFFSET); }

static void HoldArm940()
{
    KOR_IoWrite16(GP2X_REG_ARM940_RESET, ARM940_RESET_HOLD);
}

int KOR_DualCoreLoadAndRun(const u32* pulImage, u32 ulBytes)
{
    HoldArm940();
    KOR_IoWrite16(GP2X_REG_ARM940_IRQ_ENABLE0, 0);
    KOR_IoWrite16(GP2X_REG_ARM940_IRQ_ENABLE1, 0);
    KOR_IoWrite16(GP2X_REG_ARM940_IRQ_PENDING0, 0xFFFF);
    KOR_IoWrite16(GP2X_REG_ARM940_IRQ_PENDING1, 0xFFFF);
    KOR_IoSetBits16(GP2X_REG_SYSCLK_ENABLE, 0x0001);

    memcpy(g_pGP2X_DUALCORE_MEM, pulImage, (ulBytes / 4) * 4);

    volatile DUALCORE_ITEM_HDR* h = QueueHdr();
    h->ulPendingCount = 0;
    h->ulReadIndex = 0;
    h->ulWriteIndex = 0;
    h->ulProcessedCount = 0;
    h->ulSentCount = 0;
    h->pulQueueCore = GP2X_QUEUE_RING_CORE_ADDR;
    h->pulQueueSend = (u32)(uintptr_t)QueueRing();
    h->ulCapacity = DUALCORE_QUEUE_CAPACITY;
    volatile u32* pulRing = QueueRing();
    for (u32 i = 0; i < DUALCORE_QUEUE_CAPACITY; i++)
        pulRing[i] = 0;

    KOR_IoWrite16(GP2X_REG_ARM940_RESET, ARM940_RESET_RELEASE);
    return KOR_OK;
}

int KOR_DualCoreStart(const void* pImage, u32 ulSize)
{
    (void)pImage;
    (void)ulSize;
    // The embedded array is bytes: copied word for word, its alignment does not matter.
    return KOR_DualCoreLoadAndRun((const u32*)(const void*)g_ucARM940_IMAGE, g_nARM940_IMAGE_SIZE);
}

int KOR_DualCoreStop()
{
    HoldArm940();
    KOR_IoSetBits16(GP2X_REG_SYSCLK_ENABLE, 0x0001);
    return KOR_OK;
}

int KOR_DualCorePause(u32 bPause)
{
    if (bPause)
        KOR_IoClearBits16(GP2X_REG_SYSCLK_ENABLE, 0x0001);
    else
        KOR_IoSetBits16(GP2X_REG_SYSCLK_ENABLE, 0x0001);
    return KOR_OK;
}

int KOR_DualCoreSendCmd(u32 ulCmd)
{
    volatile DUALCORE_ITEM_HDR* h = QueueHdr();
    // Unsigned difference: right across the counters' wrap.
    while (h->ulSentCount - h->ulProcessedCount >= h->ulCapacity) {
    }
    u32 ulWrite = h->ulWriteIndex;
    QueueRing()[ulWrite] = ulCmd;
    h->ulWriteIndex = ulWrite + 1 >= h->ulCapacity ? 0 : ulWrite + 1;
    // The store that hands the word over comes last; volatile stores keep their order here, and
    // the console's mapping of the bank is uncached.
    h->ulSentCount = h->ulSentCount + 1;
    return KOR_OK;
}

int KOR_WaitArm940T()
{
    volatile DUALCORE_ITEM_HDR* h = QueueHdr();
    while (h->ulSentCount != h->ulProcessedCount) {
    }
    return KOR_OK;
}

int KOR_DualCoreGetSendCmdCount(u32* pulCount)
{
    *pulCount = QueueHdr()->ulSentCount;
    return KOR_OK;
}

int KOR_DualCoreGetCmdProcessedCount(u32* pulCount)
{
    *pulCount = QueueHdr()->ulProcessedCount;
    return KOR_OK;
}
