// main940t.h -- the block of memory shared by the two processors and the second-core engine's
// entry points. The offsets are a format: both processors address the block by them.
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
