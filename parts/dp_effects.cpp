// dp_effects.cpp -- drawing routines shared by the demo parts.
#include "kor_lowLevel.h"
