// kor_tinymenu_vol.cpp -- the overlay: demo clock, volume control and the tiny menu.
#include "kor_lowLevel.h"
