// entry_sdl.cpp -- on Linux SDL 1.2 does not take over main, so the program's entry hands the
// command line to the player's SDL_main itself.
extern "C" int SDL_main(int argc, char* argv[]);

int main(int argc, char* argv[])
{
    return SDL_main(argc, argv);
}
