// kor_input.h -- buttons and keyboard: the console's buttons as one bit mask a frame, and a
// keyboard read as Linux input key events.
#pragma once
#include "kor_types.h"

#ifndef KOR_GP2X
// Keeps mouse movements out of the host's event queue (the pointer is read from its state).
void KOR_LowLevelAPI_IgnoreMouseMotion();

// Reads at most one host event (the two readers below are built on it).
u32 KOR_WinReadSDLEvent(u32 bButtons, u32* state, u16* type, u16* code, u32* value);
#endif

int KOR_GetGP2XInputState(u32* state);
int KOR_GetHIDEvent(u16 device, u16* type, u16* code, u32* value);
int KOR_HIDDetection(u32 open);
int KOR_GetTouchScreen(u16* x, u16* y, u16* pressure);
