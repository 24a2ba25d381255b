// dp_testCode_greets.cpp -- the greetings over the sea.
#include "dp_testCode.h"

const int nGreetWidth[8] = {30, 48, 102, 43, 82, 40, 22, 44};
const u32 ulSkyGradient[59] = {0};

void Draw_Wave(u32*, int, int, int, int, int, u32) {}
void Draw_Greetings(u32*, int) {}
