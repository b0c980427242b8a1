// The manual's pages: every link inside the manual reaches an existing page and anchor, every page
// is in the top bar and two clicks from every other, the search index is current, square brackets
// are only the operators, and nothing is fetched from the network when a page is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <map>
#include <set>
#include <regex>
#include <sstream>

#include "manual_test_support.h"
#include "tarnwick/manual_entries.h"

namespace {

namespace fs = std::filesystem;

// The manual folder in the source tree; every page, relative link, anchor target and picture below
// is resolved against it.
const fs::path kManual = fs::path(TARNWICK_SOURCE_DIR) / "docs/manual";

// Only the top-level .html files, since directory_iterator does not descend into subfolders;
// sorting keeps the order of failures the same from run to run.
std::vector<fs::path> Pages() {
    std::vector<fs::path> pages;
    for (const auto& item : fs::directory_iterator(kManual))
        if (item.path().extension() == ".html") pages.push_back(item.path());
    std::sort(pages.begin(), pages.end());
    return pages;
}

// Collects capture group 1 of every non-overlapping match, so each pattern passed here needs a
// first group; for example the href pattern on `<a href="a.html#x">` yields "a.html#x".
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

// Each page other than index.html must appear in it as an exact href to its bare filename, so a
// link written with a path or an anchor does not count.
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
            // The file part is everything before '#', or the whole link when there is none:
            // "tutorial.html#step2" gives "tutorial.html", and "#top" gives an empty file, which
            // means the anchor is on the linking page itself.
            const auto hash = link.find('#');
            const std::string file = link.substr(0, hash);
            const fs::path target = file.empty() ? page : kManual / file;
            // A link ending in '/' is checked only as an existing folder, with no anchor lookup.
            if (!file.empty() && file.back() == '/') {
                EXPECT_TRUE(fs::is_directory(target)) << page.filename() << " links to a missing folder " << link;
                continue;
            }
            // ASSERT ends the whole test at the first missing file, so later pages are not checked
            // until it is fixed.
            ASSERT_TRUE(fs::is_regular_file(target)) << page.filename() << " links to a missing " << link;
            if (hash == std::string::npos) continue;
            const std::string anchor = link.substr(hash + 1);
            // The anchor is found by plain text search for id="..." anywhere in the target file,
            // not by parsing its elements.
            EXPECT_NE(tarnwick::testing_support::ReadFileText(target).find("id=\"" + anchor + "\""), std::string::npos)
                << page.filename() << " links to a missing anchor " << link;
        }
    }
}

// The one script is the manual's own search.js, loaded as the last line of the body.
TEST(ManualPages, PagesFetchNothingFromTheNetwork) {
    // Captures the href of every <link> tag, and each must be exactly "style.css".
    const std::regex stylesheet("<link[^>]*href=\"([^\"]*)\"");
    // Captures the attributes of each <script> tag; the page must have exactly one, with the
    // attributes ` src="search.js"`, spelled exactly so.
    const std::regex script("<script([^>]*)>");
    for (const fs::path& page : Pages()) {
        const std::string text = tarnwick::testing_support::ReadFileText(page);
        // Catches any src attribute, on a script, picture or anything else, that starts with http.
        EXPECT_EQ(text.find("src=\"http"), std::string::npos) << page.filename();
        EXPECT_EQ(Matches(text, script), std::vector<std::string>{" src=\"search.js\""}) << page.filename();
        // The script markup must be followed immediately by </body>, with no whitespace between
        // them.
        EXPECT_NE(text.find(std::string(tarnwick::kManualScript) + "</body>"), std::string::npos) << page.filename();
        for (const std::string& sheet : Matches(text, stylesheet)) EXPECT_EQ(sheet, "style.css") << page.filename();
        EXPECT_NE(text.find("<meta charset=\"utf-8\">"), std::string::npos) << page.filename();
    }
}

// The text of an HTML block as the reader sees it.
std::string Unescape(std::string text) {
    // "&amp;" is decoded last: "&amp;lt;" contains no "&lt;" at first, so it becomes "&lt;" as the
    // reader sees it, not "<".
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), character);
    return text;
}

// Programs shown on the written pages (reference.html's come from reference.txt and are compiled
// by the reference test).
TEST(ManualPages, EveryExampleProgramOnThePagesCompiles) {
    // The body must contain no '<', so a block with markup inside it does not match and is not
    // compiled here.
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

// The text a reader sees: scripts and tags taken out, entities decoded.
std::string VisibleText(const std::string& html) {
    // Scripts go first so their body text is not kept as visible text; then every tag is dropped,
    // and entities are decoded only after that, so "&lt;b&gt;" survives as the text "<b>".
    std::string text = std::regex_replace(html, std::regex("<script[^>]*>[^<]*</script>"), "");
    return Unescape(std::regex_replace(text, std::regex("<[^>]*>"), ""));
}

// Optional parts are marked with angle brackets; square brackets are typed, and only the operators
// and the settings file's section names have them.
TEST(ManualPages, SquareBracketsAreOnlyTheOperatorsAndSettingsSections) {
    for (const fs::path& page : Pages()) {
        // WithoutLiteralBrackets drops the bracketed operators and section names, so "X [and] Y"
        // leaves "X  Y" while "PRINT [item]" keeps its brackets and fails here.
        const std::string text = tarnwick::manual_test::WithoutLiteralBrackets(VisibleText(tarnwick::testing_support::ReadFileText(page)));
        // The message shows 120 characters starting up to 60 before the bracket: a bracket at 30
        // shows from 0, one at 200 shows 140 to 260; the npos case only avoids arithmetic on npos.
        const auto at = text.find_first_of("[]");
        EXPECT_EQ(at, std::string::npos) << page.filename() << " uses a square bracket in: "
                                         << text.substr(at == std::string::npos ? 0 : (at < 60 ? 0 : at - 60), 120);
    }
}

TEST(ManualPages, EveryPageHasTheTopBarWithEveryPageAndTheSearch) {
    // The reference binds to a temporary string, whose lifetime the const reference extends to the
    // end of the test.
    const std::string& navigation = std::string(tarnwick::kManualNavigation);
    for (const fs::path& page : Pages()) {
        const std::string text = tarnwick::testing_support::ReadFileText(page);
        // The top bar must come directly after "<body>" and one newline, in exactly the text of
        // kManualNavigation.
        EXPECT_NE(text.find("<body>\n" + navigation), std::string::npos) << page.filename() << " lacks the top bar";
        // The top bar itself must link every page, the page being checked included.
        EXPECT_NE(navigation.find("href=\"" + page.filename().string() + "\""), std::string::npos)
            << page.filename() << " is not in the top bar";
    }
}

// Breadth-first over the links between pages (anchors and links out of the manual aside).
TEST(ManualPages, EveryPageIsTwoClicksFromEveryOther) {
    // Group 1 is the file part up to '#'; the optional anchor group is ignored because Matches
    // returns only group 1.
    const std::regex href("href=\"([^\"#]*)(#[^\"]*)?\"");
    std::map<std::string, std::set<std::string>> links;
    for (const fs::path& page : Pages())
        for (const std::string& target : Matches(tarnwick::testing_support::ReadFileText(page), href))
            if (target.size() > 5 && target.find('/') == std::string::npos && target.substr(target.size() - 5) == ".html")
                links[page.filename().string()].insert(target);
    for (const fs::path& page : Pages()) {
        // Each round adds every page linked from a page reached so far. After round one, reached
        // is the page and its direct links; after round two, their links too. With
        // index→tutorial→console, console is reached from index in round two.
        std::set<std::string> reached = {page.filename().string()};
        for (int click = 0; click < 2; ++click) {
            std::set<std::string> next = reached;
            // operator[] inserts an empty set for a page that has no links, which adds nothing.
            for (const std::string& from : reached) next.insert(links[from].begin(), links[from].end());
            reached = next;
        }
        for (const fs::path& other : Pages())
            EXPECT_TRUE(reached.count(other.filename().string())) << other.filename() << " is more than two clicks from "
                                                                  << page.filename();
    }
}

TEST(ManualPages, TheSearchIndexIsCurrentAndCoversEveryEntryAndHeading) {
    const tarnwick::ManualReference& reference = tarnwick::BuiltInReference();
    // The headings come from the manual folder, with the reference page supplied as freshly
    // rendered HTML.
    const auto headings = tarnwick::ReadManualFolderHeadings(kManual, tarnwick::RenderReferenceHtml(reference));
    const std::string script = tarnwick::testing_support::ReadFileText(kManual / "search.js");
    // search.js must equal, byte for byte, what RenderSearchScript produces from the current
    // reference and headings.
    EXPECT_TRUE(script == tarnwick::RenderSearchScript(reference, headings))
        << "docs/manual/search.js is out of date: cmake --build build --target manual";
    // Each entry must appear with a "u" field naming its anchor on reference.html.
    for (const tarnwick::ManualEntry& entry : reference.entries)
        EXPECT_NE(script.find("\"u\":\"reference.html#" + tarnwick::ManualAnchor(entry) + "\""), std::string::npos)
            << entry.names.front();
    std::set<std::string> pagesWithTitle;
    for (const tarnwick::ManualHeading& heading : headings) {
        // A heading with an empty anchor stands for a page's title; its URL is the bare page name,
        // and every page must have one.
        if (heading.anchor.empty()) pagesWithTitle.insert(heading.page);
        const std::string url = heading.page + (heading.anchor.empty() ? "" : "#" + heading.anchor);
        EXPECT_NE(script.find("\"u\":\"" + url + "\""), std::string::npos) << url;
    }
    for (const fs::path& page : Pages()) EXPECT_TRUE(pagesWithTitle.count(page.filename().string())) << page.filename();
    // The heading console.html#scrolling in particular must be among those read.
    EXPECT_NE(std::find_if(headings.begin(), headings.end(),
                           [](const tarnwick::ManualHeading& h) { return h.page == "console.html" && h.anchor == "scrolling"; }),
              headings.end());
}

TEST(ManualPages, TheContentsPageListsEveryExample) {
    const std::string index = tarnwick::testing_support::ReadFileText(kManual / "index.html");
    const fs::path examples = fs::path(TARNWICK_SOURCE_DIR) / "examples";
    // Searches subfolders too; the link uses the path relative to examples with forward slashes,
    // so examples/tutorial/step1.twk must appear as href="../../examples/tutorial/step1.twk".
    for (const auto& item : fs::recursive_directory_iterator(examples))
        if (item.path().extension() == ".twk") {
            const std::string link = "href=\"../../examples/" + fs::relative(item.path(), examples).generic_string() + "\"";
            EXPECT_NE(index.find(link), std::string::npos) << item.path().filename() << " is not listed";
        }
}

// Each tutorial step is shown as its file has it (the file is what the emulator test runs), with
// its first screen.
TEST(ManualPages, TheTutorialShowsEveryStepAsItsFileHasIt) {
    const std::string page = tarnwick::testing_support::ReadFileText(kManual / "tutorial.html");
    // Every file in examples/tutorial, whatever its extension, is taken as a step named by its
    // stem.
    for (const auto& item : fs::directory_iterator(fs::path(TARNWICK_SOURCE_DIR) / "examples/tutorial")) {
        const std::string step = item.path().stem().string();
        std::string program = tarnwick::testing_support::ReadFileText(item.path());
        while (!program.empty() && program.back() == '\n') program.pop_back();
        const std::regex shown("<pre class=\"example\" id=\"program-" + step + "\">([^<]*)</pre>");
        std::smatch match;
        ASSERT_TRUE(std::regex_search(page, match, shown)) << step << " is not on the tutorial page";
        // Compared after decoding entities, so "&lt;" on the page must stand for "<" in the file.
        EXPECT_EQ(Unescape(match[1].str()), program) << step;
        EXPECT_NE(page.find("<img src=\"tutorial/" + step + ".png\""), std::string::npos) << step;
        EXPECT_TRUE(fs::is_regular_file(kManual / "tutorial" / (step + ".png"))) << step;
    }
    // The reverse check: each program-... id on the page must have its .twk file in
    // examples/tutorial.
    for (const std::string& step : Matches(page, std::regex("id=\"program-([^\"]*)\"")))
        EXPECT_TRUE(fs::is_regular_file(fs::path(TARNWICK_SOURCE_DIR) / "examples/tutorial" / (step + ".twk"))) << step;
}

// Pictures are the manual's own files.
TEST(ManualPages, EveryPictureIsAFileOfTheManual) {
    // Each src is taken as a path relative to the manual folder and must be an existing file
    // there.
    const std::regex image("<img src=\"([^\"]*)\"");
    for (const fs::path& page : Pages())
        for (const std::string& source : Matches(tarnwick::testing_support::ReadFileText(page), image))
            EXPECT_TRUE(fs::is_regular_file(kManual / source)) << page.filename() << " shows a missing " << source;
}

// On the pages about the console, the Sega CD and the IDE, a keyword or function set as code links
// to its entry.
TEST(ManualPages, KeywordsOnTheMachinePagesLinkToTheirEntries) {
    // Group 2 is the reference anchor when the <code> sits directly inside a link to
    // reference.html, and group 3 is the code text.
    const std::regex code("(<a href=\"reference.html#([^\"]*)\">)?<code>([^<]*)</code>");
    // A leading uppercase word, with an optional $ or & suffix, such as "PRINT" or "LEFT$".
    const std::regex word("^[A-Z][A-Z0-9_]*[$&]?");
    for (const char* name : {"console.html", "segacd.html", "ide.html"}) {
        const std::string text = tarnwick::testing_support::ReadFileText(kManual / name);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), code); it != std::sregex_iterator(); ++it) {
            const std::string shown = Unescape((*it)[3].str());
            std::smatch first;
            if (!std::regex_search(shown, first, word)) continue;
            const std::string after = first.suffix().str();
            // A word that goes on with a letter or digit is skipped; the pattern takes uppercase
            // letters and digits, so only a lowercase letter can follow: "Print" matches "P",
            // leaves "rint", and is skipped.
            if (!after.empty() && std::isalnum(static_cast<unsigned char>(after[0]))) continue;
            const auto entries = tarnwick::FindManualEntries(tarnwick::BuiltInReference(), first.str());
            // A word that has no manual entry does not need a link.
            if (entries.empty()) continue;
            bool linked = false;
            for (const tarnwick::ManualEntry* entry : entries)
                for (const std::string& alias : entry->names) {
                    // An anchor is computed for each alias through an entry holding just that
                    // name, so a link to the anchor of any alias of any matching entry counts; for
                    // entry names {"A","B"}, a link to B's anchor passes.
                    tarnwick::ManualEntry probe;
                    probe.kind = entry->kind;
                    probe.names = {alias};
                    linked = linked || (*it)[2].str() == tarnwick::ManualAnchor(probe);
                }
            EXPECT_TRUE(linked) << name << ": " << shown << " does not link to its entry";
        }
    }
}

}  // namespace
