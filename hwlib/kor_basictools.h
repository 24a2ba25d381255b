// kor_basictools.h -- word-wise memory tools and the bit-addressed block copies.
#pragma once
#include "kor_types.h"
