// sim_blitter.cpp -- the simulated blitter and rotator, optionally doing their work in software:
// at a start the registers are read back into the call they describe, which the software blitter
// performs at once over the simulated video memory; the unit then reads idle.
#include "sim_blitter.h"
#include "kor_blitcore.h"
#include "kor_sim.h"

// Turns a start bit written to the blitter or the rotator into a finished software blit. The write
// hook decodes the stored registers into call arguments, runs the call over the video memory,
// counts it and clears the start bit, all before the register write returns. KOR_SimReset puts the
// register-only hooks back, so KOR_SimBlitterSoftware(true) has to be called again after each
// reset.
enum : u32 {
    VIDEO_PHYS = 0x03800000,
    BLT_DST_CONTROL = 0x00, BLT_DST_ADDR = 0x04, BLT_DST_STRIDE = 0x08,
    BLT_SRC_CONTROL = 0x0C, BLT_SRC_ADDR = 0x10, BLT_SRC_STRIDE = 0x14,
    BLT_COLOR1 = 0x18, BLT_COLOR0 = 0x1C, BLT_SIZE = 0x2C, BLT_OPERATION = 0x30, BLT_START = 0x34,
    ROT_CONTROL = 0x100, ROT_SRC_STRIDE = 0x104, ROT_DST_STRIDE = 0x108, ROT_SIZE = 0x10C,
    ROT_SRC_ADDR = 0x110, ROT_DST_ADDR = 0x114,
    DST_16BIT = 0x20, SRC_1BIT = 0x40, SRC_16BIT = 0x20, OP_TRANSPARENT = 0x800,
    FLAG_8BIT = 0x100, FLAG_1BIT_SOURCE = 0x200, FLAG_TRANSPARENT = 0x400,
};

static u32 s_nRuns;

// Peeks, so decoding triggers no hook and can be repeated at will.
static u32 Word(u32 ulOffset) { return KOR_SimBlitPeek32(ulOffset); }

KOR_SIM_BLIT_ARGS KOR_SimBlitDecode()
{
    KOR_SIM_BLIT_ARGS a{};
    u32 ulDstControl = Word(BLT_DST_CONTROL);
    u32 ulSrcControl = Word(BLT_SRC_CONTROL);
    u32 ulOperation = Word(BLT_OPERATION);
    bool b16Bit = (ulDstControl & DST_16BIT) != 0;
    a.ulDst = Word(BLT_DST_ADDR) - VIDEO_PHYS;
    // The register counts bytes, the call counts pixels: 640 bytes are 320 pixels at 16 bits.
    a.ulDstStride = b16Bit ? Word(BLT_DST_STRIDE) / 2 : Word(BLT_DST_STRIDE);
    // Width in the low half, height in the high half: 0x00F00140 is 320 by 240.
    a.usWidth = (u16)Word(BLT_SIZE);
    a.usHeight = (u16)(Word(BLT_SIZE) >> 16);
    a.ulSrc = Word(BLT_SRC_ADDR) - VIDEO_PHYS;
    // The library's source stride counts pixels of the source: bits for a 1-bit source.
    u32 ulSrcBytes = Word(BLT_SRC_STRIDE);
    // The 1-bit test comes first and wins if both bits are set; 40 bytes then make 320 pixels.
    if (ulSrcControl & SRC_1BIT)
        a.ulSrcStride = ulSrcBytes * 8;
    else if (ulSrcControl & SRC_16BIT)
        a.ulSrcStride = ulSrcBytes / 2;
    else
        a.ulSrcStride = ulSrcBytes;
    // The operation's low byte passes unchanged and the flags lie above it: 0x8CC with an 8-bit
    // destination and a source that is not 1-bit gives 0x5CC.
    a.ulFlags = (ulOperation & 0xFF) | (b16Bit ? 0u : (u32)FLAG_8BIT) | ((ulSrcControl & SRC_1BIT) ? (u32)FLAG_1BIT_SOURCE : 0u) |
                ((ulOperation & OP_TRANSPARENT) ? (u32)FLAG_TRANSPARENT : 0u);
    a.usTransparent = (u16)(ulOperation >> 16);
    a.usColor0 = (u16)Word(BLT_COLOR0);
    a.usColor1 = (u16)Word(BLT_COLOR1);
    return a;
}

KOR_SIM_ROTATE_ARGS KOR_SimRotateDecode()
{
    KOR_SIM_ROTATE_ARGS a{};
    u32 ulControl = Word(ROT_CONTROL);
    u32 r = (ulControl >> 3) & 3;
    // Bytes per pixel: bit 1 selects 2, else bit 2 selects 3, else 1.
    u32 n = (ulControl & 2) ? 2 : (ulControl & 4) ? 3 : 1;
    u32 ulSrcBytes = Word(ROT_SRC_STRIDE);
    a.ulDst = Word(ROT_DST_ADDR) - VIDEO_PHYS;
    a.ulDstStride = Word(ROT_DST_STRIDE) / n;
    a.usWidth = (u16)Word(ROT_SIZE);
    a.usHeight = (u16)(Word(ROT_SIZE) >> 16);
    a.ulSrcStride = ulSrcBytes / n;
    // The address given is the first pixel read; the call names the rectangle's corner.
    u32 ulSrc = Word(ROT_SRC_ADDR) - VIDEO_PHYS;
    // Modes 1 and 2 start on the last row, modes 2 and 3 on the last column. For mode 2 at 2 bytes
    // a pixel, 4 by 3 with a 640-byte stride, the corner lies 1280 + 6 bytes before the given
    // address.
    if (r == 1 || r == 2)
        ulSrc -= ulSrcBytes * (a.usHeight - 1u);
    if (r == 2 || r == 3)
        ulSrc -= n * (a.usWidth - 1u);
    a.ulSrc = ulSrc;
    a.ulMode = r | (n == 2 ? 4 : n == 3 ? 8 : 0);
    return a;
}

// Runs after the control word is stored, so the decode sees this start's registers; a write with
// bit 0 clear is only stored.
static void StartBlit(u32 ulOffset, u32 ulValue)
{
    if (!(ulValue & 1))
        return;
    KOR_SIM_BLIT_ARGS a = KOR_SimBlitDecode();
    KOR_SoftBitBlt(KOR_SimVideo(), a.ulDst, a.ulDstStride, a.usWidth, a.usHeight, a.ulSrc,
                   a.ulSrcStride, a.ulFlags, a.usTransparent, a.usColor0, a.usColor1);
    s_nRuns++;
    // No read hook is installed in this mode, so the bit must be cleared here or a program polling
    // it would wait forever.
    KOR_SimBlitRegisters()[ulOffset >> 2] = ulValue & ~1u;
}

static void StartRotate(u32 ulOffset, u32 ulValue)
{
    if (!(ulValue & 1))
        return;
    KOR_SIM_ROTATE_ARGS a = KOR_SimRotateDecode();
    KOR_SoftBitBltRotate(KOR_SimVideo(), a.ulDst, a.ulDstStride, a.usWidth, a.usHeight, a.ulSrc,
                         a.ulSrcStride, a.ulMode);
    s_nRuns++;
    KOR_SimBlitRegisters()[ulOffset >> 2] = ulValue & ~1u;
}

// Switching either way restarts the run count.
void KOR_SimBlitterSoftware(bool bOn)
{
    s_nRuns = 0;
    if (!bOn) {
        KOR_SimBlitReset();
        return;
    }
    // The null read hook also removes the poll countdown of the register-only model.
    KOR_SimHookBlit(BLT_START, nullptr, StartBlit);
    KOR_SimHookBlit(ROT_CONTROL, nullptr, StartRotate);
}

u32 KOR_SimBlitterRuns() { return s_nRuns; }
