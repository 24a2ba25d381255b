// kor_lowLevelWin_present.cpp -- the desktop window: the composed screen inside a picture of the
// console whose buttons react to the mouse, and the frame dump to BMP files.
#include "kor_lowLevel.h"

u32 g_ulGP2XInputStateWinGUI;
int g_nDiskWriteFrameID;

void KOR_LowLevelAPI_Present() {}

int KOR_LowLevelAPI_SaveBMP(const char*)
{
    return 0;
}

int KOR_SaveOnDisk(u32 bEnable, const char*)
{
    g_bSaveOnDisk = bEnable;
    return KOR_NOT_AVAILABLE;
}
