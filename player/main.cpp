// main.cpp -- the demo player: entry, start-up, frame loop and shutdown.
#include "kor_lowLevel.h"
