// tarnwick-manual: writes the reference page from the built-in reference data, beside it the page of
// every message (from the code's message tables and messages.txt) and search.js, the search index of
// the reference and of every page in that folder (the `manual` target).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tarnwick/manual_entries.h"
#include "tarnwick/manual_messages.h"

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
    const tarnwick::MessageExplanations& explanations = tarnwick::BuiltInMessageExplanations();
    if (!explanations.error.empty()) {
        std::fprintf(stderr, "messages.txt:%s\n", explanations.error.c_str());
        return 1;
    }
    const std::filesystem::path page = std::filesystem::absolute(argv[1]);
    const std::string messages = tarnwick::RenderMessagesHtml(reference, tarnwick::ManualMessages(), explanations);
    if (!WriteText(page.parent_path() / "messages.html", messages)) return 1;
    const std::string html = tarnwick::RenderReferenceHtml(reference);
    const auto headings = tarnwick::ReadManualFolderHeadings(page.parent_path(), html);
    if (!WriteText(page, html)) return 1;
    return WriteText(page.parent_path() / "search.js", tarnwick::RenderSearchScript(reference, headings)) ? 0 : 1;
}
