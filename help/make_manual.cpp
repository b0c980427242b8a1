// tarnwick-manual: writes the reference page from the built-in reference data (the `manual` target).
#include <cstdio>
#include <fstream>

#include "tarnwick/manual_entries.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarnwick-manual OUTPUT.html\n");
        return 2;
    }
    const tarnwick::ManualReference& reference = tarnwick::BuiltInReference();
    if (!reference.error.empty()) {
        std::fprintf(stderr, "reference.txt:%s\n", reference.error.c_str());
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << tarnwick::RenderReferenceHtml(reference);
    return out ? 0 : 1;
}
