// gen_xray.cpp -- placeholder generator: writes the arrays empty until the pictures are drawn.
#include <cstdio>
int main(int argc, char** argv)
{
    if (argc != 2) { std::fprintf(stderr, "usage: gen_xray <out.cpp>\n"); return 2; }
    FILE* f = std::fopen(argv[1], "w");
    if (!f) { std::perror(argv[1]); return 1; }
    std::fprintf(f, "#include \"xray.h\"\n");
    std::fprintf(f, "const u32 XRAYM[34880] = {};\n");
    return std::fclose(f) == 0 ? 0 : 1;
}
