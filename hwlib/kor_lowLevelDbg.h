// kor_lowLevelDbg.h -- the 40x25 debug text console.
#pragma once
#include "kor_types.h"
