// kor_dualcore.h -- the second processor's command queue and its desktop emulation thread.
#pragma once
#include "kor_types.h"
