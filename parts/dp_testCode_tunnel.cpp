// dp_testCode_tunnel.cpp -- the vector tunnel with the credits.
#include "dp_testCode.h"

void Draw_Vectors(u32*, int) {}
