// kor_blitter.h -- the 2-D blitter and the rotator.
#pragma once
#include "kor_types.h"
