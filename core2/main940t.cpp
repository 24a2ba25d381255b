// main940t.cpp -- the second-core engine: dispatcher, TV map and pixel passes.
#include "main940t.h"
