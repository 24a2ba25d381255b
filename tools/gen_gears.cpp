// gen_gears.cpp -- placeholder generator: writes the arrays empty until the pictures are drawn.
#include <cstdio>
int main(int argc, char** argv)
{
    if (argc != 2) { std::fprintf(stderr, "usage: gen_gears <out.cpp>\n"); return 2; }
    FILE* f = std::fopen(argv[1], "w");
    if (!f) { std::perror(argv[1]); return 1; }
    std::fprintf(f, "#include \"gears.h\"\n");
    std::fprintf(f, "const u8 BMP_GEARSROOM[172800] = {};\n");
    std::fprintf(f, "const u32 GEAR7[576] = {};\n");
    std::fprintf(f, "const u32 GEAR9[1024] = {};\n");
    std::fprintf(f, "const u32 GEAR13[1600] = {};\n");
    std::fprintf(f, "const u32 GEAR13B[1600] = {};\n");
    std::fprintf(f, "const u32 GEAR19[2704] = {};\n");
    std::fprintf(f, "const u32 GEAR31[6400] = {};\n");
    return std::fclose(f) == 0 ? 0 : 1;
}
