// kor_input.h -- buttons and keyboard.
#pragma once
#include "kor_types.h"
