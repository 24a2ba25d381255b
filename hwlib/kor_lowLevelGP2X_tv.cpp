// kor_lowLevelGP2X_tv.cpp -- console back end of the hardware library: the TV encoder, reached over
// a two-wire bus that we drive ourselves on two pins of GPIO port B, the switch between interlaced
// and progressive TV output, and the closed captions handed to the encoder one byte pair a call.
#include "kor_lowLevel.h"
#include "kor_gp2x.h"
#include "kor_gp2x_io.h"
#include "kor_lowLevelGP2X_display.h"
#include <array>
#include <cstdarg>
#include <cstdio>

// ---------------------------------------------------------------------------------------------
// The two-wire bus

enum : u32 {
    TW_OUT = 0x1062,    // port B output levels: bit 0 data, bit 1 clock
    TW_FUNC = 0x1022,   // port B pin functions: bits 0..1 data pin, bits 2..3 clock pin
    TW_PINS = 0x1182,   // port B pin levels: bit 0 the data line
};
enum : u16 {
    TW_SDA = 0x1,
    TW_SCL = 0x2,
    TW_SDA_FIELD = 0x3,
    TW_SCL_FIELD = 0xC,
    TW_SDA_OUTPUT = 0x1,
    TW_SCL_OUTPUT = 0x4,
    TW_WRITE_ADDRESS = 0x8A,
    TW_READ_ADDRESS = 0x8B,
};

// One delay unit is 200 turns of an empty loop: the bus runs at the processor's speed.
static void KOR_BusyDelay(u32 n)
{
    volatile u32 i = 0;
    while (i < n * 200)
        i = i + 1;
}

static void KOR_LowLevelAPI_SdaHigh() { KOR_IoSetBits16(TW_OUT, TW_SDA); }
static void KOR_LowLevelAPI_SdaLow() { KOR_IoClearBits16(TW_OUT, TW_SDA); }
static void KOR_LowLevelAPI_SclHigh() { KOR_IoSetBits16(TW_OUT, TW_SCL); }
static void KOR_LowLevelAPI_SclLow() { KOR_IoClearBits16(TW_OUT, TW_SCL); }

static void KOR_LowLevelAPI_PinFunction(u16 usField, u16 usValue)
{
    KOR_IoWrite16(TW_FUNC, (u16)((KOR_IoRead16(TW_FUNC) & ~usField) | usValue));
}

static void KOR_LowLevelAPI_SdaOutput() { KOR_LowLevelAPI_PinFunction(TW_SDA_FIELD, TW_SDA_OUTPUT); }
static void KOR_LowLevelAPI_SdaInput() { KOR_LowLevelAPI_PinFunction(TW_SDA_FIELD, 0); }
static void KOR_LowLevelAPI_SclOutput() { KOR_LowLevelAPI_PinFunction(TW_SCL_FIELD, TW_SCL_OUTPUT); }
static void KOR_LowLevelAPI_SclInput() { KOR_LowLevelAPI_PinFunction(TW_SCL_FIELD, 0); }
static bool KOR_LowLevelAPI_SdaRead() { return (KOR_IoRead16(TW_PINS) & TW_SDA) != 0; }

// A stop: the data line rises while the clock is high.
static void KOR_LowLevelAPI_BusStop()
{
    KOR_LowLevelAPI_SclLow();
    KOR_LowLevelAPI_SdaLow();
    KOR_BusyDelay(1);
    KOR_LowLevelAPI_SclHigh();
    KOR_BusyDelay(1);
    KOR_LowLevelAPI_SdaHigh();
}

// A start: the data line falls while the clock is high; the clock then goes low for the bits.
static void KOR_LowLevelAPI_BusStart()
{
    KOR_BusyDelay(3);
    KOR_LowLevelAPI_SdaLow();
    KOR_BusyDelay(1);
    KOR_LowLevelAPI_SclLow();
}

// Both pins back to inputs: the lines float high.
static void KOR_LowLevelAPI_BusRelease()
{
    KOR_LowLevelAPI_SclInput();
    KOR_LowLevelAPI_SdaInput();
}

// Every transaction starts with a stop (which also closes the previous one) and a start.
static void KOR_LowLevelAPI_BusOpen()
{
    KOR_LowLevelAPI_SdaHigh();
    KOR_LowLevelAPI_SclHigh();
    KOR_LowLevelAPI_SclOutput();
    KOR_LowLevelAPI_SdaOutput();
    KOR_BusyDelay(1);
    KOR_LowLevelAPI_BusStop();
    KOR_LowLevelAPI_BusStart();
}

// Sends a byte, most significant bit first, and reads the acknowledge. The data pin is an input
// after it; bOutput makes it an output again first (every byte but the one after a start).
static bool KOR_LowLevelAPI_BusSend(u8 ucByte, bool bOutput)
{
    if (bOutput)
        KOR_LowLevelAPI_SdaOutput();
    for (int i = 7; i >= 0; i--) {
        if ((ucByte >> i) & 1)
            KOR_LowLevelAPI_SdaHigh();
        else
            KOR_LowLevelAPI_SdaLow();
        KOR_BusyDelay(1);
        KOR_LowLevelAPI_SclHigh();
        KOR_BusyDelay(1);
        KOR_LowLevelAPI_SclLow();
    }
    KOR_LowLevelAPI_SdaInput();
    KOR_BusyDelay(1);
    KOR_LowLevelAPI_SclHigh();
    if (KOR_LowLevelAPI_SdaRead())
        return false;
    KOR_BusyDelay(1);
    KOR_LowLevelAPI_SclLow();
    return true;
}

// The end after a byte nobody acknowledged: both lines released, the clock last seen high.
static int KOR_LowLevelAPI_BusAbort()
{
    KOR_LowLevelAPI_BusStop();
    KOR_LowLevelAPI_BusRelease();
    return KOR_ERROR;
}

int KOR_OutCX25874(u16 usRegister, u16 usValue)
{
    KOR_LowLevelAPI_BusOpen();
    if (!KOR_LowLevelAPI_BusSend(TW_WRITE_ADDRESS, false) ||
        !KOR_LowLevelAPI_BusSend((u8)usRegister, true) || !KOR_LowLevelAPI_BusSend((u8)usValue, true))
        return KOR_LowLevelAPI_BusAbort();
    // The data pin stays an input from the last acknowledge on, so this stop sequence shows
    // nothing on the data line: the next transaction's opening makes the stop.
    KOR_BusyDelay(1);
    KOR_LowLevelAPI_BusStop();
    KOR_LowLevelAPI_BusRelease();
    return KOR_OK;
}

int KOR_InCX25874(u8 ucRegister, u8* pucValue)
{
    KOR_LowLevelAPI_BusOpen();
    if (!KOR_LowLevelAPI_BusSend(TW_WRITE_ADDRESS, false) || !KOR_LowLevelAPI_BusSend(ucRegister, true))
        return KOR_LowLevelAPI_BusAbort();
    // Repeated start, made as a stop and a start while the clock is high.
    KOR_LowLevelAPI_SdaLow();
    KOR_LowLevelAPI_SdaOutput();
    KOR_BusyDelay(1);
    KOR_LowLevelAPI_SclHigh();
    KOR_BusyDelay(1);
    KOR_LowLevelAPI_SdaHigh();
    KOR_LowLevelAPI_BusStart();
    if (!KOR_LowLevelAPI_BusSend(TW_READ_ADDRESS, false))
        return KOR_LowLevelAPI_BusAbort();
    u8 v = 0;
    for (int i = 7; i >= 0; i--) {
        KOR_BusyDelay(1);
        KOR_LowLevelAPI_SclHigh();
        if (KOR_LowLevelAPI_SdaRead())
            v |= (u8)(1 << i);
        KOR_BusyDelay(1);
        KOR_LowLevelAPI_SclLow();
    }
    // One byte is all we want: the master does not acknowledge it.
    KOR_LowLevelAPI_SdaHigh();
    KOR_LowLevelAPI_SdaOutput();
    KOR_BusyDelay(1);
    KOR_LowLevelAPI_SclHigh();
    KOR_BusyDelay(1);
    KOR_LowLevelAPI_SclLow();
    KOR_LowLevelAPI_SdaLow();
    *pucValue = v;
    return KOR_OK;
}

// Reads an encoder register until the bits of the mask are all clear (bClear) or not all clear,
// for at most the poll limit. False when the encoder does not answer or the bits never come: a
// missing encoder then costs a failed read, a silent one the limit, and neither holds the caller.
static bool KOR_LowLevelAPI_PollEncoder(u8 ucRegister, u8 ucMask, bool bClear)
{
    u32 t0 = KOR_LowLevelAPI_ReadClock();
    for (;;) {
        u8 v;
        if (KOR_InCX25874(ucRegister, &v) != KOR_OK)
            return false;
        if (((v & ucMask) == 0) == bClear)
            return true;
        if (KOR_LowLevelAPI_ReadClock() - t0 >= KOR_TV_POLL_LIMIT_MS)
            return false;
    }
}

// A read-modify-write of an encoder register. A failed read counts as 0, so that what is
// written is defined even without an answer.
static void KOR_LowLevelAPI_EncoderUpdate(u8 ucRegister, u8 ucKeep, u8 ucSet)
{
    u8 v = 0;
    if (KOR_InCX25874(ucRegister, &v) != KOR_OK)
        v = 0;
    KOR_OutCX25874(ucRegister, (u16)((v & ucKeep) | ucSet));
}

// ---------------------------------------------------------------------------------------------
// Output class and interlacing

enum : u32 {
    REG_DISPLAY_CONTROL = 0x2800,
    REG_TV_TIMING0 = 0x2820,
    REG_TV_TIMING1 = 0x2822,
    REG_TV_TIMING2 = 0x2826,
    PORT_B_ENCODER_LINE2 = 0x4,   // port B outputs 2 and 3: the encoder's control lines
    PORT_B_ENCODER_LINE3 = 0x8,
    DISPLAY_576_LINES = 0x1000,
};

enum : u8 {
    ENC_CAPTION_STATUS = 0x02,   // bit 3: the previous pair is not yet taken
    ENC_FIELD_STATUS = 0x06,     // low four bits count through the field; bit 1 the field
    ENC_CAPTION_BUSY = 0x08,
    ENC_CLASS_CHANGE = 0xBA,   // written 0x80 at every change between LCD and TV
    ENC_OUTPUT_CONTROL = 0x6C,
    ENC_SCAN_MODE = 0x90,
    ENC_CAPTION_BYTE1 = 0xC0,
    ENC_CAPTION_BYTE2 = 0xC2,
};

enum : u32 { TV_TABLE_BYTES = 36 };
static const u8 CX25874_NTSC_TABLE[TV_TABLE_BYTES] = {
    0x10,
    0xB4, 0xD0, 0x7E, 0x90, 0x58, 0x03, 0x14, 0xF0, 0x26, 0x15, 0x5A, 0x28, 0x13, 0x06, 0x13, 0xF0,
    0x31, 0x00, 0x40, 0x00, 0x00, 0x8C, 0x0A, 0xE5, 0x76, 0xC1, 0x89, 0x9A, 0x1F, 0x7C, 0xF0, 0x21,
    0x06, 0xC0, 0xC6,
};
static const u8 CX25874_PAL_TABLE[TV_TABLE_BYTES] = {
    0x10,
    0xC0, 0xD0, 0x7E, 0x98, 0x54, 0x15, 0x17, 0x20, 0xA6, 0xFA, 0x60, 0x28, 0x13, 0x38, 0x16, 0x20,
    0x35, 0x00, 0x40, 0x00, 0x00, 0x8C, 0x24, 0xF0, 0x59, 0xCF, 0x93, 0xA4, 0xCB, 0x8A, 0x09, 0x2A,
    0x06, 0xC0, 0xC6,
};

static void KOR_LowLevelAPI_TvTable(u32 ulClass)
{
    const u8* t = ulClass == KOR_CLASS_TV576 ? CX25874_PAL_TABLE : CX25874_NTSC_TABLE;
    KOR_OutCX25874(0x38, t[0]);
    for (u32 k = 1; k <= 32; k++)
        KOR_OutCX25874((u16)(0x76 + 2 * (k - 1)), t[k]);
    KOR_OutCX25874(0xC6, t[33]);
    KOR_OutCX25874(0xC8, t[34]);
    KOR_LowLevelAPI_WaitMS(10);
    KOR_OutCX25874(ENC_OUTPUT_CONTROL, t[35]);
    KOR_OutCX25874(0x8C, 0x43);
}

void KOR_LowLevelAPI_TvChangeClass(u32 ulFromMode, u32 ulToMode)
{
    u32 ulFrom = KOR_LowLevelAPI_ModeClass(ulFromMode);
    u32 ulTo = KOR_LowLevelAPI_ModeClass(ulToMode);
    if (ulTo == KOR_CLASS_LCD) {
        if (ulFrom != KOR_CLASS_LCD) {
            KOR_OutCX25874(ENC_CLASS_CHANGE, 0x80);
            KOR_LowLevelAPI_WaitMS(10);
            KOR_IoSetBits16(TW_OUT, PORT_B_ENCODER_LINE2);
        }
        return;
    }
    if (ulFrom == KOR_CLASS_LCD) {
        KOR_IoClearBits16(TW_OUT, PORT_B_ENCODER_LINE2);
        KOR_IoClearBits16(TW_OUT, PORT_B_ENCODER_LINE3);
        KOR_LowLevelAPI_WaitMS(1);
        KOR_IoSetBits16(TW_OUT, PORT_B_ENCODER_LINE3);
        KOR_LowLevelAPI_WaitMS(1);
        KOR_OutCX25874(ENC_CLASS_CHANGE, 0x80);
        KOR_LowLevelAPI_WaitMS(10);
    }
    KOR_LowLevelAPI_TvTable(ulTo);
}

void KOR_LowLevelAPI_TvOutputSettings()
{
    KOR_LowLevelAPI_EncoderUpdate(0x5E, 0xF0, 0x04);
    KOR_LowLevelAPI_EncoderUpdate(0xC4, 0xC7, 0x18);
    KOR_OutCX25874(0xD0, 0x4A);
    KOR_OutCX25874(0xD2, 0x8C);
    KOR_OutCX25874(0xD4, 0x59);
}

int KOR_SetTvInterlace(u32 bInterlace)
{
    u32 ulClass = KOR_LowLevelAPI_ModeClass(g_ulDISPLAY_MODE);
    if (ulClass == KOR_CLASS_LCD)
        return KOR_ERROR;
    bool b576 = ulClass == KOR_CLASS_TV576;
    u16 p = KOR_IoRead16(REG_DISPLAY_CONTROL) & DISPLAY_576_LINES;
    bool bAnswered = KOR_OutCX25874(ENC_OUTPUT_CONTROL, 0x42) == KOR_OK;
    if (!bInterlace) {
        // The controller goes progressive at the end of a field: once the field counter has
        // left 0 and come back to it.
        bAnswered = KOR_LowLevelAPI_PollEncoder(ENC_FIELD_STATUS, 0x0F, false) && bAnswered;
        bAnswered = KOR_LowLevelAPI_PollEncoder(ENC_FIELD_STATUS, 0x0F, true) && bAnswered;
        KOR_IoWrite16(REG_TV_TIMING0, b576 ? 0x01C1 : 0x01C0);
        KOR_IoWrite16(REG_DISPLAY_CONTROL, (u16)((KOR_IoRead16(REG_DISPLAY_CONTROL) & 0x8801) | p | 0x0388));
        KOR_IoWrite16(REG_TV_TIMING2, 0x0270);
        KOR_LowLevelAPI_WaitMS(b576 ? 48 : 40);
        if (b576) {
            bAnswered = KOR_OutCX25874(ENC_SCAN_MODE, 0x37) == KOR_OK && bAnswered;
        } else {
            bAnswered = KOR_OutCX25874(ENC_SCAN_MODE, 0x04) == KOR_OK && bAnswered;
            KOR_IoWrite16(REG_TV_TIMING1, 0x3815);
        }
    } else {
        KOR_IoWrite16(REG_TV_TIMING1, b576 ? 0x3818 : 0x3816);
        KOR_IoWrite16(REG_DISPLAY_CONTROL,
                      (u16)((KOR_IoRead16(REG_DISPLAY_CONTROL) & 0x8801) | (b576 ? p : 0) | 0x03A8));
        KOR_IoWrite16(REG_TV_TIMING0, b576 ? 0x0181 : 0x0180);
        KOR_IoWrite16(REG_TV_TIMING2, 0x0270);
        bAnswered = KOR_OutCX25874(ENC_SCAN_MODE, b576 ? 0x38 : 0x06) == KOR_OK && bAnswered;
    }
    bAnswered = KOR_OutCX25874(ENC_OUTPUT_CONTROL, 0x46) == KOR_OK && bAnswered;
    // The display controller is switched whatever the encoder did; the caller learns that the
    // encoder did not follow.
    return bAnswered ? KOR_OK : KOR_ERROR;
}

int KOR_GetCurrentTVFieldOutput(u32* pulField)
{
    if (KOR_LowLevelAPI_ModeClass(g_ulDISPLAY_MODE) == KOR_CLASS_LCD)
        return KOR_NOT_AVAILABLE;
    u8 v = 0;
    if (KOR_InCX25874(ENC_FIELD_STATUS, &v) != KOR_OK)
        v = 0;
    *pulField = (v >> 1) & 1;
    return KOR_OK;
}

// ---------------------------------------------------------------------------------------------
// Closed captions

// Every byte carries odd parity in bit 7; a code of 0x100 or more is a two-byte code that fills a
// whole pair.
enum : u16 { CC_NULL = 0x80, CC_TWO_BYTES = 0x100 };
enum : u32 { CC_QUEUE_SIZE = 256, CC_TEXT_MAX = 255, CC_COMMAND_COUNT = 10 };

u32 g_ulCCChannel = 1;
u16 g_usCCQueue[CC_QUEUE_SIZE];
u32 g_ulCCWriteIndex;
u32 g_ulCCReadIndex;
u32 g_bCCHalfPair;
u8 g_ucCCStyle;
u8 g_ucCCColor;

static const u8 CC_CHANNEL_PREFIX[4] = {0x94, 0x1C, 0x15, 0x9D};
static const u8 CC_COMMAND_CODES[CC_COMMAND_COUNT] = {0x20, 0x29, 0x25, 0x26, 0xA7, 0x2A, 0xAB, 0x2C, 0xAE, 0x2F};
// Characters 7..10: delete to end of row, backspace, tab offset 1, carriage return.
static const u16 CC_CONTROL_CHARS[4][4] = {
    {0x94A4, 0x94A1, 0x97A1, 0x94AD},
    {0x1CA4, 0x1CA1, 0x1FA1, 0x1CAD},
    {0x15A4, 0x15A1, 0x97A1, 0x15AD},
    {0x9DA4, 0x9DA1, 0x1FA1, 0x9DAD},
};
// Index: bits 0..2 the colour, bit 3 underline (foreground) or semi-transparent (background).
static const u16 CC_FOREGROUND_CODES[2][16] = {
    {0x97AE, 0x9120, 0x91A8, 0x9126, 0x91A2, 0x912C, 0x91A4, 0x912A,
     0x972F, 0x91A1, 0x9129, 0x91A7, 0x9123, 0x91AD, 0x9125, 0x91AB},
    {0x1FAE, 0x1920, 0x19A8, 0x1926, 0x19A2, 0x192C, 0x19A4, 0x192A,
     0x1F2F, 0x19A1, 0x1929, 0x19A7, 0x1923, 0x19AD, 0x1925, 0x19AB},
};
static const u16 CC_BACKGROUND_CODES[2][16] = {
    {0x10AE, 0x1020, 0x10A8, 0x1026, 0x10A2, 0x102C, 0x10A4, 0x102A,
     0x102F, 0x10A1, 0x1029, 0x10A7, 0x1023, 0x10AD, 0x1025, 0x10AB},
    {0x98AE, 0x9820, 0x98A8, 0x9826, 0x98A2, 0x982C, 0x98A4, 0x982A,
     0x982F, 0x98A1, 0x9829, 0x98A7, 0x9823, 0x98AD, 0x9825, 0x98AB},
};
static const u16 CC_TRANSPARENT_BACKGROUND[2] = {0x97AD, 0x1FAD};
static const u16 CC_ITALICS[2] = {0x91AE, 0x19AE};
static const u16 CC_ITALICS_UNDERLINE[2] = {0x912F, 0x192F};
static const u16 CC_FLASH_ON[4] = {0x94A8, 0x1CA8, 0x15A8, 0x9DA8};

enum : u32 { CC_CHAR_FIRST = 11, CC_CHAR_LAST = 188, CC_CHAR_COUNT = CC_CHAR_LAST - CC_CHAR_FIRST + 1 };
static constexpr std::array<u16, CC_CHAR_COUNT> CC_CHAR_TABLE_1 = {
    0x97A2, 0x9723, 0x9137, 0x1334, 0x92AD, 0x91B9, 0x9226, 0x9229, 0x92A7, 0x92AB, 0x922C, 0x92AE, 0x922F, 0x923E, 0x92BF, 0x1337,
    0x922A, 0x13BC, 0x133D, 0x133E, 0x13BF, 0x0020, 0x00A1, 0x00A2, 0x0023, 0x00A4, 0x0025, 0x0026, 0x00A7, 0x00A8, 0x0029, 0x92A8,
    0x00AB, 0x002C, 0x00AD, 0x00AE, 0x002F, 0x00B0, 0x0031, 0x0032, 0x00B3, 0x0034, 0x00B5, 0x00B6, 0x0037, 0x0038, 0x00B9, 0x00BA,
    0x003B, 0x00BC, 0x003D, 0x003E, 0x00BF, 0x0040, 0x00C1, 0x00C2, 0x0043, 0x00C4, 0x0045, 0x0046, 0x00C7, 0x00C8, 0x0049, 0x004A,
    0x00CB, 0x004C, 0x00CD, 0x00CE, 0x004F, 0x00D0, 0x0051, 0x0052, 0x00D3, 0x0054, 0x00D5, 0x00D6, 0x0057, 0x0058, 0x00D9, 0x00DA,
    0x005B, 0x13AB, 0x005D, 0x132C, 0x13AD, 0x007C, 0x0061, 0x0062, 0x00E3, 0x0064, 0x00E5, 0x00E6, 0x0067, 0x0068, 0x00E9, 0x00EA,
    0x006B, 0x00EC, 0x006D, 0x006E, 0x00EF, 0x0070, 0x00F1, 0x00F2, 0x0073, 0x00F4, 0x0075, 0x0076, 0x00F7, 0x00F8, 0x0079, 0x007A,
    0x1329, 0x13AE, 0x132A, 0x132F, 0x007F, 0x002A, 0x00DC, 0x005E, 0x00DF, 0x00E0, 0x913B, 0x91BC, 0x913D, 0x913E, 0x91BF, 0x1331,
    0x92B6, 0x92B9, 0x13B3, 0x9225, 0x00FB, 0x9220, 0x92A1, 0x13A2, 0x92A2, 0x9223, 0x9231, 0x9234, 0x9237, 0x92BA, 0x923D, 0x13B0,
    0x92B5, 0x9238, 0x1332, 0x92A4, 0x9232, 0x13A1, 0x13A8, 0x00FE, 0x9138, 0x13A4, 0x1326, 0x92BC, 0x91BA, 0x1320, 0x13A7, 0x00FD,
    0x92B0, 0x1323, 0x1325, 0x923B, 0x92B3, 0x13B9, 0x133B, 0x1338, 0x13BA, 0x91B0, 0x9131, 0x9132, 0x91B3, 0x9134, 0x13B6, 0x91B5,
    0x91B6, 0x13B5,
};

// Channels 2 and 4 send the same one-byte codes, and each two-byte code with the first byte of
// its channel-2 form (the second byte is the same).
static constexpr u16 KOR_LowLevelAPI_CCChannel2Code(u16 usCode)
{
    if (usCode < CC_TWO_BYTES)
        return usCode;
    u16 usFirst = usCode >> 8;
    u16 usSecond = usCode & 0xFF;
    switch (usFirst) {
    case 0x91: usFirst = 0x19; break;
    case 0x92: usFirst = 0x1A; break;
    case 0x13: usFirst = 0x9B; break;
    case 0x97: usFirst = 0x1F; break;
    default: break;
    }
    return (u16)(usFirst << 8 | usSecond);
}

static constexpr std::array<u16, CC_CHAR_COUNT> KOR_LowLevelAPI_CCTable2()
{
    std::array<u16, CC_CHAR_COUNT> t{};
    for (u32 i = 0; i < CC_CHAR_COUNT; i++)
        t[i] = KOR_LowLevelAPI_CCChannel2Code(CC_CHAR_TABLE_1[i]);
    return t;
}
static constexpr std::array<u16, CC_CHAR_COUNT> CC_CHAR_TABLE_2 = KOR_LowLevelAPI_CCTable2();
static_assert(CC_CHAR_TABLE_2[0] == 0x1FA2 && CC_CHAR_TABLE_2[3] == 0x9B34 && CC_CHAR_TABLE_2[54] == 0x00C1);

// Channels 1 and 3 use the first foreground, background and character tables, 2 and 4 the second.
static u32 KOR_LowLevelAPI_CCTableSet() { return (g_ulCCChannel - 1) & 1; }

// Entries that may still be queued. The ring is empty when the two indexes are equal, so it holds
// at most 255 entries: one more would move the write index onto the read index and lose them all.
static u32 KOR_LowLevelAPI_CCFree()
{
    u32 ulUsed = (g_ulCCWriteIndex - g_ulCCReadIndex) % CC_QUEUE_SIZE;
    return CC_QUEUE_SIZE - 1 - ulUsed;
}

static void KOR_LowLevelAPI_CCQueue(u16 usCode)
{
    g_usCCQueue[g_ulCCWriteIndex] = usCode;
    g_ulCCWriteIndex = (g_ulCCWriteIndex + 1) % CC_QUEUE_SIZE;
}

static void KOR_LowLevelAPI_CCCompleteHalfPair()
{
    if (g_bCCHalfPair == 1) {
        g_usCCQueue[g_ulCCWriteIndex] |= CC_NULL;
        g_ulCCWriteIndex = (g_ulCCWriteIndex + 1) % CC_QUEUE_SIZE;
        g_bCCHalfPair = 0;
    }
}

// Queues whole-pair codes after completing a pending half pair; refused whole when they do not
// all fit, so that nothing still waiting is overwritten.
static int KOR_LowLevelAPI_CCQueueCodes(const u16* pusCodes, u32 nCodes)
{
    if (nCodes + (g_bCCHalfPair == 1 ? 1 : 0) > KOR_LowLevelAPI_CCFree())
        return KOR_CC_BUFFER_FULL;
    KOR_LowLevelAPI_CCCompleteHalfPair();
    for (u32 i = 0; i < nCodes; i++)
        KOR_LowLevelAPI_CCQueue(pusCodes[i]);
    return KOR_OK;
}

int KOR_CC_SetChannel(u32 ulChannel)
{
    // The channel indexes the code tables.
    if (ulChannel < 1 || ulChannel > 4)
        return KOR_ERR_PARAM;
    g_ulCCChannel = ulChannel;
    return KOR_OK;
}

int KOR_CC_SetCommand(u16 usCommand)
{
    if (usCommand >= CC_COMMAND_COUNT)
        return KOR_ERR_PARAM;
    u16 usCode = (u16)(CC_CHANNEL_PREFIX[g_ulCCChannel - 1] << 8 | CC_COMMAND_CODES[usCommand]);
    return KOR_LowLevelAPI_CCQueueCodes(&usCode, 1);
}

int KOR_CC_SetPosition(...)
{
    return KOR_OK;
}

int KOR_CC_SetColor(u8 ucStyle, u8 ucColor)
{
    if (ucStyle == g_ucCCStyle && ucColor == g_ucCCColor)
        return KOR_OK;
    u32 t = KOR_LowLevelAPI_CCTableSet();
    u16 usCodes[4];
    u32 n = 0;
    if (ucColor != g_ucCCColor)
        usCodes[n++] = (ucColor & 0x10) ? CC_TRANSPARENT_BACKGROUND[t] : CC_BACKGROUND_CODES[t][ucColor & 15];
    if (ucStyle != g_ucCCStyle) {
        // Adding only the flash keeps the foreground as it is.
        if (ucStyle != (g_ucCCStyle | 0x80)) {
            if (!(ucStyle == 0x40 && g_ucCCStyle == 0))
                usCodes[n++] = CC_FOREGROUND_CODES[t][(ucStyle & 7) | ((ucStyle & 0x20) ? 8 : 0)];
            if (ucStyle & 0x40)
                usCodes[n++] = (ucStyle & 0x20) ? CC_ITALICS_UNDERLINE[t] : CC_ITALICS[t];
        }
        if (ucStyle & 0x80)
            usCodes[n++] = CC_FLASH_ON[g_ulCCChannel - 1];
    }
    int nResult = KOR_LowLevelAPI_CCQueueCodes(usCodes, n);
    if (nResult != KOR_OK)
        return nResult;
    g_ucCCColor = ucColor;
    g_ucCCStyle = ucStyle;
    return KOR_OK;
}

// The caption code of a character, 0 for one that has none.
static u16 KOR_LowLevelAPI_CCCharCode(u8 c)
{
    if (c >= 7 && c <= 10)
        return CC_CONTROL_CHARS[g_ulCCChannel - 1][c - 7];
    if (c >= CC_CHAR_FIRST && c <= CC_CHAR_LAST)
        return (KOR_LowLevelAPI_CCTableSet() ? CC_CHAR_TABLE_2 : CC_CHAR_TABLE_1)[c - CC_CHAR_FIRST];
    return 0;
}

int KOR_CC_printf(const char* strFormat, ...)
{
    char strText[CC_TEXT_MAX + 1];
    va_list args;
    va_start(args, strFormat);
    int nLength = vsnprintf(strText, sizeof(strText), strFormat, args);
    va_end(args);
    // A text that does not fit the buffer would lose its end: it is refused like one that does
    // not fit the queue.
    if (nLength < 0 || nLength > (int)CC_TEXT_MAX)
        return KOR_CC_BUFFER_FULL;
    // Each character takes at most one entry; the exact count guards the one case where a
    // pending half pair adds one more.
    u32 ulFree = KOR_LowLevelAPI_CCFree();
    u32 ulAdvances = 0;
    bool bHalf = g_bCCHalfPair == 1;
    for (int i = 0; i < nLength; i++) {
        u16 usCode = KOR_LowLevelAPI_CCCharCode((u8)strText[i]);
        if (!usCode)
            continue;
        if (usCode >= CC_TWO_BYTES) {
            ulAdvances += bHalf ? 2 : 1;
            bHalf = false;
        } else {
            ulAdvances += bHalf ? 1 : 0;
            bHalf = !bHalf;
        }
    }
    if ((u32)nLength > ulFree || ulAdvances > ulFree)
        return KOR_CC_BUFFER_FULL;
    for (int i = 0; i < nLength; i++) {
        u16 usCode = KOR_LowLevelAPI_CCCharCode((u8)strText[i]);
        if (!usCode)
            continue;
        if (usCode >= CC_TWO_BYTES) {
            KOR_LowLevelAPI_CCCompleteHalfPair();
            KOR_LowLevelAPI_CCQueue(usCode);
        } else if (g_bCCHalfPair != 1) {
            g_usCCQueue[g_ulCCWriteIndex] = (u16)(usCode << 8);
            g_bCCHalfPair = 1;
        } else {
            g_usCCQueue[g_ulCCWriteIndex] |= usCode;
            g_ulCCWriteIndex = (g_ulCCWriteIndex + 1) % CC_QUEUE_SIZE;
            g_bCCHalfPair = 0;
        }
    }
    return KOR_OK;
}

static int KOR_LowLevelAPI_SendCaptionPair(u16 usPair)
{
    if (KOR_OutCX25874(ENC_CAPTION_BYTE1, usPair >> 8) != KOR_OK)
        return KOR_ERROR;
    return KOR_OutCX25874(ENC_CAPTION_BYTE2, usPair & 0xFF);
}

int KOR_WriteCloseCaption(u16 usBytePair)
{
    // An encoder that never takes the previous pair keeps it: writing over it would lose it.
    if (!KOR_LowLevelAPI_PollEncoder(ENC_CAPTION_STATUS, ENC_CAPTION_BUSY, true))
        return KOR_ERROR;
    return KOR_LowLevelAPI_SendCaptionPair(usBytePair);
}

int KOR_CC_OutputToTV()
{
    if (g_ulCCReadIndex == g_ulCCWriteIndex && g_bCCHalfPair != 1)
        return KOR_OK;
    // Until the encoder has taken the previous pair, the queue keeps this one for a later call.
    if (!KOR_LowLevelAPI_PollEncoder(ENC_CAPTION_STATUS, ENC_CAPTION_BUSY, true))
        return KOR_ERROR;
    if (g_ulCCReadIndex == g_ulCCWriteIndex) {
        g_usCCQueue[g_ulCCReadIndex] |= CC_NULL;
        g_ulCCWriteIndex = (g_ulCCReadIndex + 1) % CC_QUEUE_SIZE;
        g_bCCHalfPair = 0;
    }
    // A pair the encoder did not acknowledge stays first in the queue.
    if (KOR_LowLevelAPI_SendCaptionPair(g_usCCQueue[g_ulCCReadIndex]) != KOR_OK)
        return KOR_ERROR;
    g_ulCCReadIndex = (g_ulCCReadIndex + 1) % CC_QUEUE_SIZE;
    return KOR_OK;
}
