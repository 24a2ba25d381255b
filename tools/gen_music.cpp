// gen_music.cpp -- writes the embedded music module g_MUSIC_MAIN.
#include <cstring>
#include <vector>
#include "gen_util.h"

constexpr size_t MUSIC_SIZE = 205065;

int main(int argc, char** argv)
{
    GEN_OUT out = GenOpen(argc, argv, "main_music.h");
    std::vector<uint8_t> file(MUSIC_SIZE);
    uint32_t seed = 1;
    for (auto& b : file)
        b = (uint8_t)GenRand(&seed);
    std::memcpy(file.data(), "IMPM", 4);
    std::fprintf(out.pFile, "static_assert(%zu == 205065);\n", file.size());
    GenWriteU8(&out, "g_MUSIC_MAIN", file.data(), file.size());
    std::fprintf(out.pFile, "const int g_nMUSIC_MAIN_SIZE = %zu;\n", file.size());
    return GenClose(&out);
}
