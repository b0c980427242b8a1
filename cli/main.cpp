// tarnwick: the compiler's command line.
#include <cstdio>
int main() {
    std::fprintf(stderr, "tarnwick: not built yet\n");
    return 2;
}
