// kor_platform.h -- start-up and shutdown of the library, clock, frame pacing and device status.
#pragma once
#include "kor_types.h"
