// kor_display.h -- the display model: modes, RGB regions, YUV planes, OSD, SPU, cursor, gamma.
#pragma once
#include "kor_types.h"
