// gen_console.cpp -- draws the picture of the console around the desktop window's screen.
#include "gen_util.h"
#include <vector>

int main(int argc, char** argv)
{
    GEN_OUT out = GenOpen(argc, argv, "console.h");
    std::vector<uint8_t> pix(660 * 380 * 3, 0x40);
    GenWriteU8(&out, "BMP_GP2XW32", pix.data(), pix.size());
    return GenClose(&out);
}
