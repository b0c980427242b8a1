// tarnwick-manual: writes the reference page from the built-in reference data, and beside it
// search.js, the search index of the reference and of every page in that folder (the `manual`
// target).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tarnwick/manual_entries.h"

namespace {

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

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
    const std::filesystem::path page = std::filesystem::absolute(argv[1]);
    const std::string html = tarnwick::RenderReferenceHtml(reference);
    const auto headings = tarnwick::ReadManualFolderHeadings(page.parent_path(), html);
    if (!WriteText(page, html)) return 1;
    return WriteText(page.parent_path() / "search.js", tarnwick::RenderSearchScript(reference, headings)) ? 0 : 1;
}
