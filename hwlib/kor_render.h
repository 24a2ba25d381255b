// kor_render.h -- the desktop's software compositor, window presentation and frame dump.
#pragma once
#include "kor_types.h"
