// kor_lowLevelWin.cpp -- desktop back end of the hardware library.
#include "kor_lowLevel.h"
