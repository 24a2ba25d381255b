// kor_data.cpp -- anchor of the embedded data library; the arrays themselves are generated at
// build time by the programs in tools/ (one NAME_data.cpp per generator).
#include "kor_types.h"
