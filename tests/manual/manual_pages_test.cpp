// The manual's pages: every link inside the manual reaches an existing page and anchor, and nothing
// is fetched from the network when a page is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <regex>
#include <sstream>

#include "manual_test_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kManual = fs::path(TARNWICK_SOURCE_DIR) / "docs/manual";

std::vector<fs::path> Pages() {
    std::vector<fs::path> pages;
    for (const auto& item : fs::directory_iterator(kManual))
        if (item.path().extension() == ".html") pages.push_back(item.path());
    std::sort(pages.begin(), pages.end());
    return pages;
}

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

TEST(ManualPages, TheContentsPageLinksEveryPage) {
    const std::string index = tarnwick::testing_support::ReadFileText(kManual / "index.html");
    for (const fs::path& page : Pages())
        if (page.filename() != "index.html")
            EXPECT_NE(index.find("href=\"" + page.filename().string() + "\""), std::string::npos) << page.filename();
}

TEST(ManualPages, EveryLinkInsideTheManualReachesItsPageAndAnchor) {
    const std::regex href("href=\"([^\"]*)\"");
    for (const fs::path& page : Pages()) {
        const std::string text = tarnwick::testing_support::ReadFileText(page);
        for (const std::string& link : Matches(text, href)) {
            if (link.rfind("http", 0) == 0) continue;  // a link the reader follows on purpose
            const auto hash = link.find('#');
            const std::string file = link.substr(0, hash);
            const fs::path target = file.empty() ? page : kManual / file;
            if (!file.empty() && file.back() == '/') {
                EXPECT_TRUE(fs::is_directory(target)) << page.filename() << " links to a missing folder " << link;
                continue;
            }
            ASSERT_TRUE(fs::is_regular_file(target)) << page.filename() << " links to a missing " << link;
            if (hash == std::string::npos) continue;
            const std::string anchor = link.substr(hash + 1);
            EXPECT_NE(tarnwick::testing_support::ReadFileText(target).find("id=\"" + anchor + "\""), std::string::npos)
                << page.filename() << " links to a missing anchor " << link;
        }
    }
}

TEST(ManualPages, PagesFetchNothingFromTheNetwork) {
    const std::regex stylesheet("<link[^>]*href=\"([^\"]*)\"");
    for (const fs::path& page : Pages()) {
        const std::string text = tarnwick::testing_support::ReadFileText(page);
        EXPECT_EQ(text.find("src=\"http"), std::string::npos) << page.filename();
        EXPECT_EQ(text.find("<script"), std::string::npos) << page.filename();
        for (const std::string& sheet : Matches(text, stylesheet)) EXPECT_EQ(sheet, "style.css") << page.filename();
        EXPECT_NE(text.find("<meta charset=\"utf-8\">"), std::string::npos) << page.filename();
    }
}

// The text of an HTML block as the reader sees it.
std::string Unescape(std::string text) {
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), character);
    return text;
}

// Programs shown on the written pages (reference.html's come from reference.txt and are compiled
// by the reference test).
TEST(ManualPages, EveryExampleProgramOnThePagesCompiles) {
    const std::regex example("<pre class=\"example\">([^<]*)</pre>");
    for (const fs::path& page : Pages()) {
        if (page.filename() == "reference.html") continue;
        for (const std::string& program : Matches(tarnwick::testing_support::ReadFileText(page), example)) {
            const tarnwick::manual_test::ExampleOutcome outcome =
                tarnwick::manual_test::CompileExampleText(Unescape(program) + "\n");
            EXPECT_FALSE(outcome.failed) << page.filename() << ": the example\n" << Unescape(program)
                                         << "\nfails on its line " << outcome.line << ": " << outcome.message;
        }
    }
}

}  // namespace
