// main940t_extra.h -- further routines of the desktop's second-core module that the presentation
// does not call: a copy of the ball-level builder on the second core's arithmetic, the pieces of
// a blob-field effect, and 8-bit sprite copies.
#pragma once
#include "kor_types.h"

// Compute_Mipmap with every division done by Div940; nothing for n <= 0.
void Compute_Mipmap940(u32** levels, u32* out, const u32* src, int srcW, int srcH, int n, int minW, int maxW,
                       int minH, int maxH);
// One quadrant of a round blob of radius r (r x r values); returns the element after the last.
u16* PreComputeIIBlob(u16* out, int r);
void PreComputeIIBlobs();
void AddIIBlob(u16* dst, int W, int H, int cx, int cy, int r);
// Colours a W x H field through a palette: 0 and 1..10 give palette[0], v gives palette[v - 10].
void DrawSurface(u16* dst, int W, int H, const u16* palette, int maxIndex, const u16* field);
void Draw940Sprite8(u8* dst, int dstW, int dstH, int x, int y, const u8* src, int srcW, int srcH, int useKey, u8 key);
void Draw940SpriteW8(u16* dst, int dstW, int dstH, int x, int y, const u8* src, int srcW, int srcH, int useKey,
                     u8 key);
