// gpe_encoder_util.h -- helpers of the tests that drive the TV encoder's two-wire bus: the I/O
// writes with the bus's own pin writes left out.
#pragma once
#include "gpe_util.h"

enum : u32 { GPE_PORT_B_OUT = 0x1062, GPE_PORT_B_FUNC = 0x1022 };

inline std::vector<RegWrite> DisplayWrites()
{
    std::vector<RegWrite> v;
    for (const RegWrite& w : IoWrites())
        if (w.ulOffset != GPE_PORT_B_OUT && w.ulOffset != GPE_PORT_B_FUNC)
            v.push_back(w);
    return v;
}
