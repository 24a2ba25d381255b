// main.cpp -- the demo player: entry, start-up, frame loop and shutdown.
#include "kor_lowLevel.h"

extern "C" int SDL_main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    return 0;
}
