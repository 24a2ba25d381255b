// dp_testCode_finale.cpp -- the closing scene.
#include "dp_testCode.h"

void Draw_BuckRogers(u32*, int) {}
void Draw_RasterLandScape(u32*, int) {}
