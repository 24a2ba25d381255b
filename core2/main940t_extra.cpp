// main940t_extra.cpp -- further routines of the desktop's second-core module.
#include "main940t_extra.h"

void Compute_Mipmap940(u32**, u32*, const u32*, int, int, int, int, int, int, int) {}
u16* PreComputeIIBlob(u16* out, int) { return out; }
void PreComputeIIBlobs() {}
void AddIIBlob(u16*, int, int, int, int, int) {}
void DrawSurface(u16*, int, int, const u16*, int, const u16*) {}
void Draw940Sprite8(u8*, int, int, int, int, const u8*, int, int, int, u8) {}
void Draw940SpriteW8(u16*, int, int, int, int, const u8*, int, int, int, u8) {}
