// dp_scenes3.h -- the last scenes of the main effects part: the greetings over the sea with its
// ships, the vector tunnel with the credits, and the closing scene with its switch-off line.
#pragma once
#include "kor_types.h"

// Greetings sea, scene time t 0..45999 (ms); computed from t alone.
void Draw_Greetings(u32* frame, int t);
// One wave band: a crest of rectified cosine arches at top, outlined in black and filled with
// colour to the bottom of the frame.
void Draw_Wave(u32* frame, int t, int phase, int top, int amplitude, int period, u32 colour);
// Where ship nShip (0: A, between bands 0 and 1; 1: B, between bands 2 and 3) is at sea time s
// (scene time - 8000): its centre column and the SHIP frame of its lap.
void KOR_DP_Greetings_ShipPosition(int nShip, int s, int* pX, int* pFrame);
// Widths in pixels of the eight greeted names in BMP_GREETS.
extern const int nGreetWidth[8];
// Sky colours of rows 0..58, top first.
extern const u32 ulSkyGradient[59];

// Vector tunnel with the credits, t 0..11999; draws over the frame (the caller clears it).
void Draw_Vectors(u32* frame, int t);
// Closing scene, t from 0; overwrites the whole frame.
void Draw_BuckRogers(u32* frame, int t);
// The closing scene's striped ground on its own: frame rows 68..119.
void Draw_RasterLandScape(u32* frame, int t);
// The closing scene's 48 stars as x, y, z triples (seeded on the scene's first call).
const s32* KOR_DP_BuckRogers_Stars();
