// kor_platform.h -- start-up and shutdown of the library, clock, frame pacing and device status.
// Every device function returns a status code (kor_types.h); one that its back end does not offer
// returns KOR_NOT_AVAILABLE and leaves its output arguments untouched.
#pragma once
#include "kor_types.h"

struct SDL_Surface;

// The 8 MB video memory (every video offset is relative to it) and the memory shared with the
// second processor; set by initialisation, null after shutdown.
extern u8* g_GP2X_VIDEO_BASE_PTR;
extern u8* g_pGP2X_DUALCORE_MEM;

#ifndef KOR_GP2X
// The desktop window surface, 24 bits per pixel: 660x380 in the LCD modes, 720x480 or 720x576
// in the TV modes. Requested anew by KOR_SetDisplayMode.
extern SDL_Surface* g_Screen;
#endif

// Frame counter of KOR_GetFrameTime; the recorded battery LED state.
extern u32 g_ulGP2X_FRAME_COUNT;
extern u32 g_bGP2XBatteryLEDState;

// The frame dump's switch and path prefix (armed by KOR_SaveOnDisk, read by the presentation).
// The prefix buffer holds KOR_SAVE_PATH_MAX characters and the terminator.
enum : u32 { KOR_SAVE_PATH_MAX = 256 };
extern u32 g_bSaveOnDisk;
extern char g_strSaveFilePath[KOR_SAVE_PATH_MAX + 1];

// Lifecycle. The caption is the window's title.
int KOR_InitLowLevelAPI(const char* strCaption);
int KOR_FreeLowLevelAPI(u32 bStartMenu);

// Clock and frame timer, u32 milliseconds that wrap modulo 2^32.
int KOR_GetTime(u32* pulMS);
int KOR_ResetFrameTime();
int KOR_GetFrameTime(u32* pulMS);
int KOR_GetFrameCount(u32* pulCount);
int KOR_DelayMS(u32 ulMS);

// Sync waits.
int KOR_WaitVSync();
int KOR_WaitHSync();
int KOR_WaitVSync2();
int KOR_WaitHwBlitter(u32 bRotator);

// Device status.
int KOR_GetBatteryLEDState();
int KOR_SetBatteryLEDState(u32 bOn);
int KOR_GetPowerState(u16* pusLevel);
int KOR_GetCPUClock(u32* pulMHz);
int KOR_SetCPUClock(u32 ulMHz);
int KOR_GetCurrentTVFieldOutput(u32* pulField);
int KOR_GetSDState();
int KOR_GetHardwareModel(u32* pulModel);
int KOR_GetFirmwareVersion(u32* pulVersion);
int KOR_ReadMemRegister(u32 ulOffset, u16* pusValue);
int KOR_WriteMemRegister(u32 ulOffset, u16 usValue);
int KOR_InCX25874(u8 ucRegister, u8* pucValue);
int KOR_OutCX25874(u16 usRegister, u16 usValue);

// Closed captions through the TV encoder.
int KOR_WriteCloseCaption(u16 usBytePair);
int KOR_CC_SetChannel(u32 ulChannel);
int KOR_CC_SetCommand(u16 usCommand);
int KOR_CC_SetPosition(...);
int KOR_CC_SetColor(u8 ucStyle, u8 ucColor);
int KOR_CC_printf(const char* strFormat, ...);
int KOR_CC_OutputToTV();
