// snasm68k: the bundled 68000 assembler's command line.
#include <cstdio>
int main() {
    std::fprintf(stderr, "snasm68k: not built yet\n");
    return 2;
}
