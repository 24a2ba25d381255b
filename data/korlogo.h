// korlogo.h -- the production's signature as a run-length stream of u16 tokens (0 ends it,
// 1..0x5FF skip that many positions, 0x600 and above one pixel: intensity << 12 | class << 8 |
// base) over rows of 360 positions, padded with zero words to 8424 bytes.
#pragma once
#include "kor_types.h"

enum : u32 {
    KORLOGO_WORDS = 8424 / 2,
    KORLOGO_TOKENS = 3903,      // including the end token
    KORLOGO_PIXELS = 3399,
    KORLOGO_SKIPS = 503,
    KORLOGO_LONGEST_SKIP = 789,
    KORLOGO_ROWS = 39,
};
extern const u16 g_pKorLogo[KORLOGO_WORDS];
