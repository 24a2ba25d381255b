// kor_lowLevelWin_input.cpp -- the desktop's buttons and keyboard, read from the host's events.
#include "kor_lowLevel.h"

u32 KOR_WinReadSDLEvent(u32 bButtons, u32* state, u16* type, u16* code, u32* value)
{
    *state = g_ulGP2XInputStateWinGUI;
    *type = 0;
    *code = 0;
    *value = 0;
    return bButtons == 1;
}

int KOR_GetGP2XInputState(u32* state)
{
    u16 type, code;
    u32 value;
    KOR_WinReadSDLEvent(1, state, &type, &code, &value);
    return KOR_OK;
}

int KOR_GetHIDEvent(u16, u16*, u16*, u32*)
{
    return KOR_HID_NO_DEVICE;
}

int KOR_HIDDetection(u32)
{
    return KOR_NOT_AVAILABLE;
}

int KOR_GetTouchScreen(u16*, u16*, u16*)
{
    return KOR_NOT_AVAILABLE;
}
