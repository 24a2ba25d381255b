// dp_testCode_gears.cpp -- the gear room: a pan across a machine room with meshing gears.
#include "dp_scenes2.h"

void Draw_Gears(u32* frame, int t) { (void)frame; (void)t; }
