// kor_lowLevel.h -- the hardware library: the one interface through which the demo reaches the
// display controller, video memory, blitter, clock, buttons, second processor and debug console.
#pragma once
#include "kor_types.h"
#include "kor_platform.h"
#include "kor_display.h"
#include "kor_basictools.h"
#include "kor_lowLevelCommon.h"
#include "kor_render.h"
#include "kor_input.h"
#include "kor_dualcore.h"
#include "kor_blitter.h"
#include "kor_lowLevelDbg.h"
