// kor_lowLevelCommon.h -- colour conversions between RGB and the display controller's YUV forms.
#pragma once
#include "kor_types.h"
