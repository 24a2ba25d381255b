// entry_gpe.cpp -- the console program's entry: the platform's start-up calls main, which hands the
// command line to the player. Built for this host, the program runs on the simulated console, which
// starts as the stock firmware hands a unit over.
#include "main.h"
#ifdef KOR_GP2X_SIM
#include "kor_sim.h"
#endif

int main(int argc, char* argv[])
{
#ifdef KOR_GP2X_SIM
    KOR_SimReset();
#endif
    return SDL_main(argc, argv);
}
