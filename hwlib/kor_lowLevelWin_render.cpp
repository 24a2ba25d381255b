// kor_lowLevelWin_render.cpp -- the desktop's software compositor: builds each frame what the
// console's display controller would show from the recorded display state and video memory.
#include "kor_lowLevel.h"

u8 g_ucByteWriteOnPlane[KOR_OUT_MAX_PIXELS];

void KOR_LowLevelAPI_SoftRender()
{
    KOR_LowLevelAPI_Present();
}

void KOR_LowLevelAPI_SoftRender_YUV_Layer(u32, u32) {}
void KOR_LowLevelAPI_SoftRender_RGB_Layer() {}
void KOR_LowLevelAPI_SoftRender_Cursor_Layer() {}
void KOR_LowLevelAPI_GammaCorrection() {}
void KOR_LowLevelAPI_SoftRender_OSD_Layer_Area(const u8*, u32) {}
void KOR_LowLevelAPI_SoftRender_OSD_Layer() {}
void KOR_LowLevelAPI_SoftRender_SPU_Layer() {}
void KOR_LowLevelAPI_SoftRender_SPU_Layer_SubProc(u32, u32, u32, u32, u32, u16, u16, int, const u16*,
                                                  const u16*, const u16*, const u16*, u32*)
{
}
