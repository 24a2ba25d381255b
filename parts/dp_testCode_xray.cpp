// dp_testCode_xray.cpp -- the X-ray mix and the checker distortion, two scenes computed pixel by
// pixel from the time alone.
#include "dp_scenes2.h"

void Draw_LighterMixImages(u32* frame, int t, const u32* picture, int height)
{
    (void)frame; (void)t; (void)picture; (void)height;
}
void Draw_CheckerDistorsion(u32* frame, int t) { (void)frame; (void)t; }
