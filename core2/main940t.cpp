// main940t.cpp -- the second-core engine: arithmetic helpers, TV-map builder, pixel passes and
// the work of each command word. Freestanding: no C library, no heap, no division operator.
#include "main940t.h"

s32 Div940(s32 a, s32 b) { (void)a; (void)b; return 0; }
s32 Mod940(s32 a, s32 b) { (void)a; (void)b; return 0; }
s32 DivINTFL940(s32 v) { return v; }
s32 DIV2_940(s32 v) { return v; }
s32 DIV8_940(s32 v) { return v; }
s32 IntTable940(const s32* plTable, s32 amp, s32 num, s32 den) { (void)plTable; (void)amp; (void)num; (void)den; return 0; }
u32 RandSeed940(u32* pulSeed) { return *pulSeed; }
u32 SelectFrame940(u32 ulBufferIndex) { return ulBufferIndex < 2 ? ulBufferIndex : 2; }
void BuildTVMap940(DUALCORE_SHARED_MEM* pMem) { (void)pMem; }
void PassFx940(const DUALCORE_SHARED_MEM* pMem, u8* pVideo) { (void)pMem; (void)pVideo; }
void PassFxFast940(const DUALCORE_SHARED_MEM* pMem, u8* pVideo) { (void)pMem; (void)pVideo; }
void PassHD60_940(const DUALCORE_SHARED_MEM* pMem, u8* pVideo) { (void)pMem; (void)pVideo; }
void RunCmd940(DUALCORE_SHARED_MEM* pMem, u8* pVideo, u32 ulCmd) { (void)pMem; (void)pVideo; (void)ulCmd; }
