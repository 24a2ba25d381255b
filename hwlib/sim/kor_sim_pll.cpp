// kor_sim_pll.cpp -- the processor clock's PLL: a setting written to register 0x0910 comes into
// force at once and reads back from register 0x0912.
#include "kor_sim.h"

enum : u32 { PLL_SET = 0x0910, PLL_VALUE = 0x0912 };

static void WritePll(u32, u16 usValue) { KOR_SimPoke16(PLL_VALUE, usValue); }

void KOR_SimPllReset() { KOR_SimHook16(PLL_SET, nullptr, WritePll); }
