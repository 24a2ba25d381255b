// main940t.h -- the block of memory shared by the two processors and the second-core engine's
// entry points. The offsets are a format: both processors address the block by them.
// The engine itself (arithmetic helpers, TV map, passes, command work) is freestanding: it works
// over the base addresses it is given, so the second processor's own program can run it too.
#pragma once
#include "kor_types.h"

// One tap into the 160x120 source: w0 = index<<8 | red weight, w1 = blue<<8 | green.
typedef struct {
    u32 w0;
    u32 w1;
} TV_TAP;

// Taps for one pair of output pixels: A at the pair's own place, B the displaced ghost.
typedef struct {
    TV_TAP tapA;
    TV_TAP tapB;
} TV_MAP_ENTRY;

enum : u32 {
    SRC_FRAME_W = 160,
    SRC_FRAME_H = 120,
    SRC_FRAME_PIXELS = 160 * 120,
    TV_MAP_MAX_ENTRIES = 360 * 288 / 2,
};

typedef struct {
    u8 reserved0[0x40];
    u32 ulQueueRing[1000];          // console only: the command ring
    u32 ulQueueHdr[8];              // console only: DUALCORE_ITEM_HDR as 32 bytes of words
                                    // (who writes which word: arm940_image.h)
    u32 ulCmdDone;                  // 0x1000: 1 after every command of the second core
    u8 reserved2[32];
    u32 ulRandSeed;                 // 0x1024
    u32 ulPixelCount;               // 0x1028
    u32 ulBufferIndex;              // 0x102C
    u32 ulWidth;                    // 0x1030
    u32 ulHeight;                   // 0x1034
    u8 reserved3[0x8000 - 0x1038];
    s32 lSinTable[4096];            // 0x8000
    u8 reserved3b[0x10000 - 0xC000];
    s32 lCosTable[4096];            // 0x10000
    u8 reserved4[0x18000 - 0x14000];
    TV_MAP_ENTRY TVMap[TV_MAP_MAX_ENTRIES];  // 0x18000
    u8 reserved5[0x1AD000 - 0x18000 - TV_MAP_MAX_ENTRIES * 16];
    struct {
        u32 pixels[SRC_FRAME_PIXELS];
        u8 pad[0x1B000 - SRC_FRAME_PIXELS * 4];
    } SrcFrame[3];                  // 0x1AD000 + n * 0x1B000
    u8 reserved6[0x200000 - 0x1AD000 - 3 * 0x1B000];
    u8 BallMipLevels[6][0x10000];   // 0x200000
    u8 reserved7[KOR_DUALCORE_MEM_SIZE - 0x260000];
} DUALCORE_SHARED_MEM;

static_assert(offsetof(DUALCORE_SHARED_MEM, ulQueueRing) == 0x40);
static_assert(offsetof(DUALCORE_SHARED_MEM, ulQueueHdr) == 0xFE0);
static_assert(offsetof(DUALCORE_SHARED_MEM, ulCmdDone) == 0x1000);
static_assert(offsetof(DUALCORE_SHARED_MEM, ulRandSeed) == 0x1024);
static_assert(offsetof(DUALCORE_SHARED_MEM, ulPixelCount) == 0x1028);
static_assert(offsetof(DUALCORE_SHARED_MEM, ulBufferIndex) == 0x102C);
static_assert(offsetof(DUALCORE_SHARED_MEM, ulWidth) == 0x1030);
static_assert(offsetof(DUALCORE_SHARED_MEM, ulHeight) == 0x1034);
static_assert(offsetof(DUALCORE_SHARED_MEM, lSinTable) == 0x8000);
static_assert(offsetof(DUALCORE_SHARED_MEM, lCosTable) == 0x10000);
static_assert(offsetof(DUALCORE_SHARED_MEM, TVMap) == 0x18000);
static_assert(offsetof(DUALCORE_SHARED_MEM, SrcFrame) == 0x1AD000);
static_assert(offsetof(DUALCORE_SHARED_MEM, BallMipLevels) == 0x200000);
static_assert(sizeof(DUALCORE_SHARED_MEM) == KOR_DUALCORE_MEM_SIZE);

// Frame buffers of the main effects part in video memory.
enum : u32 {
    FRAME_BUFFER_OFFSET0 = 0x220000,
    FRAME_BUFFER_STEP = 0x32A00,
};
#define FRAME_BUFFER_OFFSET(n) (FRAME_BUFFER_OFFSET0 + (u32)(n) * FRAME_BUFFER_STEP)

// The hardware library's view of the shared memory (a byte pointer). On the desktop it points at
// the block itself; in the console build at the second processor's bank, 0x100000 before it.
extern u8* g_pGP2X_DUALCORE_MEM;
extern u8* g_GP2X_VIDEO_BASE_PTR;
#ifdef KOR_GP2X
enum : u32 { KOR_DUALCORE_BLOCK_OFFSET = 0x100000 };
#else
enum : u32 { KOR_DUALCORE_BLOCK_OFFSET = 0 };
#endif
static inline DUALCORE_SHARED_MEM* KOR_SharedMem()
{
    return (DUALCORE_SHARED_MEM*)(g_pGP2X_DUALCORE_MEM + KOR_DUALCORE_BLOCK_OFFSET);
}

// ---------------------------------------------------------------------------------------------
// Second-core arithmetic: no division operator, so that it runs the same on a core without one.

s32 Div940(s32 a, s32 b);        // 17 restoring steps; saturates at +-131071; b 0 gives 0x7FFFFFFF
s32 Mod940(s32 a, s32 b);        // what those steps leave of |a|; b 0 gives 0x7FFFFFFF
s32 DivINTFL940(s32 v);          // v / 4096 toward zero
s32 DIV2_940(s32 v);             // v / 2 toward zero
s32 DIV8_940(s32 v);             // v / 8 toward zero
// amp * the table's sine of the angle num/den of a turn; plTable is 4096 entries of 32768 +- 32767.
s32 IntTable940(const s32* plTable, s32 amp, s32 num, s32 den);
// Next number from the seed (stored back): 0..65534.
u32 RandSeed940(u32* pulSeed);

// ---------------------------------------------------------------------------------------------
// The engine over given bases: pMem is offset 0 of the shared block, pVideo offset 0 of video
// memory, both as the running processor addresses them.

// Source frame and frame buffer that a buffer index selects: 0, 1, and 2 for any other value.
u32 SelectFrame940(u32 ulBufferIndex);
void BuildTVMap940(DUALCORE_SHARED_MEM* pMem);
void PassFx940(const DUALCORE_SHARED_MEM* pMem, u8* pVideo);      // two taps through the map
void PassFxFast940(const DUALCORE_SHARED_MEM* pMem, u8* pVideo);  // tap A alone, twice the gain
void PassHD60_940(const DUALCORE_SHARED_MEM* pMem, u8* pVideo);   // 2x2 doubling, mirrored border
// The work of one command word (unknown words do none). It does not touch ulCmdDone: publishing
// the result is the caller's, the way its processor needs it.
void RunCmd940(DUALCORE_SHARED_MEM* pMem, u8* pVideo, u32 ulCmd);

// ---------------------------------------------------------------------------------------------
// The desktop's second core: the same engine over the library's blocks (g_pGP2X_DUALCORE_MEM and
// g_GP2X_VIDEO_BASE_PTR, read afresh on every call).

s32 _intsin940(s32 amp, s32 num, s32 den);
s32 _intcos940(s32 amp, s32 num, s32 den);
u32 Rand940();
void Init940TVEffect();
void processPixelShaderFx();
void processPixelShaderFxFast();
void processPixelShaderFxHD60();
// Runs one command word, then sets ulCmdDone to 1 (a release store: the main thread reads it
// with acquire ordering before it shows the frame or reuses its source).
void KOR_Arm940T_Main(int cmd);
