// gen_balls.cpp -- placeholder generator: writes the arrays empty until the pictures are drawn.
#include <cstdio>
int main(int argc, char** argv)
{
    if (argc != 2) { std::fprintf(stderr, "usage: gen_balls <out.cpp>\n"); return 2; }
    FILE* f = std::fopen(argv[1], "w");
    if (!f) { std::perror(argv[1]); return 1; }
    std::fprintf(f, "#include \"balls.h\"\n");
    std::fprintf(f, "const u32 BALL3D[1024] = {};\n");
    std::fprintf(f, "const u32 BALL3D2[1024] = {};\n");
    std::fprintf(f, "const u32 BALL3D3[1024] = {};\n");
    std::fprintf(f, "const u32 BALL3D4[1024] = {};\n");
    std::fprintf(f, "const u32 BALL3D5[1024] = {};\n");
    std::fprintf(f, "const u32 BALL3D6[1024] = {};\n");
    return std::fclose(f) == 0 ? 0 : 1;
}
