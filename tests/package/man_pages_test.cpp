// The man pages: each renders with man without a warning, documents exactly the options that its
// program's --help names, and each program's --version prints the project's version.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "package_support.h"

namespace {

using namespace package_test;

// One parameter of the suite: the program whose --help and --version are run, and the name of its
// page, which is read from TARNWICK_MAN_DIR with ".gz" added.
struct ProgramPage {
    const char* program;
    const char* page;  // built from docs/man/PAGE.scd
};
// GoogleTest calls this to print a parameter in test output, so a failure names the program
// instead of showing the struct's raw bytes.
void PrintTo(const ProgramPage& page, std::ostream* out) { *out << page.program; }

constexpr ProgramPage kPages[] = {
    {"tarnwick", "tarnwick.1"},
    {"snasm68k", "snasm68k.1"},
    {"tarnwick-ide", "tarnwick-ide.1"},
};

// Every option a text names: a word that starts with "-" or "--" and a letter.
std::set<std::string> OptionWords(const std::string& text) {
    // The option must follow the start of the text, white space, "[", "(", "," or "|", so
    // "SYM[=VAL]" and "check-only" give nothing; group 1 is the option itself, e.g. "[-e SYM"
    // gives "-e".
    static const std::regex option(R"((?:^|[\s\[(,|])(--?[A-Za-z][A-Za-z0-9-]*))");
    // A set, so an option named several times counts once and the words come out sorted for the
    // comparison.
    std::set<std::string> words;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), option); match != std::sregex_iterator(); ++match)
        words.insert((*match)[1].str());
    return words;
}

// The options of a rendered page: the item heads (lines at the section's indent that start with a
// dash) of its OPTIONS section.
std::set<std::string> DocumentedOptions(const std::string& rendered) {
    std::istringstream lines(rendered);
    std::string heads;
    bool inOptions = false;
    for (std::string line; std::getline(lines, line);) {
        // Any line that starts with something other than a space is a section heading; the OPTIONS
        // section runs until the next heading, and blank lines leave it open.
        if (!line.empty() && line[0] != ' ') inOptions = line == "OPTIONS";
        else if (inOptions && line.rfind("       -", 0) == 0) heads += line + "\n";
    }
    // The heads are gathered into one text so that OptionWords finds both options in a head such
    // as "-h, --help".
    return OptionWords(heads);
}

// Each word is followed by one space, e.g. {"--help", "-h"} gives "--help -h ", so comparing two
// sets as text prints both lists on failure.
std::string Joined(const std::set<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += word + " ";
    return text;
}

class ManPages : public ::testing::TestWithParam<ProgramPage> {
protected:
    void SetUp() override {
        // An empty TARNWICK_MAN means the build found no man program, so the test fails with the
        // package to install.
        ASSERT_NE(std::string(TARNWICK_MAN), "") << "install the Debian package man-db (scripts/install-deps.sh)";
        // A fixed width keeps the rendered line breaks the same on every terminal.
        setenv("MANWIDTH", "100", 1);
    }
    std::string Program() const { return std::string(TARNWICK_BIN_DIR) + "/" + GetParam().program; }
    std::string Page() const { return std::string(TARNWICK_MAN_DIR) + "/" + GetParam().page + ".gz"; }
    ProgramRun Render(const char* encoding) const {
        // -l reads the page from its file path instead of searching the manual path, -E picks the
        // output encoding, and --warnings makes formatting problems show on standard error.
        return RunProgram({TARNWICK_MAN, "--warnings", "-E", encoding, "-l", Page()}, folder_.path());
    }

    TempFolder folder_;
};

TEST_P(ManPages, RenderWithoutWarningsAndHaveTheUsualSections) {
    const ProgramRun run = Render("UTF-8");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The NAME line reads "PROGRAM - description" at the section indent.
    EXPECT_NE(run.out.find(std::string("\n       ") + GetParam().program + " - "), std::string::npos) << run.out;
    for (const char* section : {"\nNAME\n", "\nSYNOPSIS\n", "\nDESCRIPTION\n", "\nOPTIONS\n", "\nEXIT STATUS\n",
                                "\nEXAMPLES\n", "\nSEE ALSO\n"})
        EXPECT_NE(run.out.find(section), std::string::npos) << section;
}

TEST_P(ManPages, DocumentExactlyTheOptionsOfHelp) {
    const ProgramRun help = RunProgram({Program(), "--help"}, folder_.path());
    ASSERT_EQ(help.status, 0) << help.err;
    const std::set<std::string> helped = OptionWords(help.out);
    ASSERT_FALSE(helped.empty()) << help.out;
    // ASCII output keeps the option dashes as plain hyphens, which the pattern of OptionWords
    // needs.
    const ProgramRun page = Render("ascii");
    ASSERT_EQ(page.status, 0) << page.err;
    const std::set<std::string> documented = DocumentedOptions(page.out);
    EXPECT_EQ(Joined(documented), Joined(helped)) << "the OPTIONS of docs/man/" << GetParam().page
                                                  << ".scd and the --help of " << GetParam().program << " differ";
}

TEST_P(ManPages, VersionIsTheProjects) {
    const ProgramRun run = RunProgram({Program(), "--version"}, folder_.path());
    EXPECT_EQ(run.status, 0);
    // The whole output must be exactly the program name, a space, the version and one newline.
    EXPECT_EQ(run.out, std::string(GetParam().program) + " " + TARNWICK_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

// Test names may only hold letters, digits and underscores, so "tarnwick-ide" becomes
// "tarnwick_ide".
INSTANTIATE_TEST_SUITE_P(EveryProgram, ManPages, ::testing::ValuesIn(kPages),
                         [](const auto& info) {
                             std::string name = info.param.program;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// The comparison sees every option, wherever --help names it, and only options.
TEST(OptionWords, FindsOptionsAndNothingElse) {
    // "SYM[=VAL]", "check-only", "$TMPDIR" and "ow+,os+" must give nothing, while "-dmax" and
    // options after "[", "(" or "," count.
    EXPECT_EQ(Joined(OptionWords("usage: x [-p] [-e SYM[=VAL]]... -dmax N\n  asm SOURCE --emit DIR\n"
                                 "  help, --help   show\n  check-only, $TMPDIR (or /tmp), ow+,os+ (-platform NAME)\n")),
              "--emit --help -dmax -e -p -platform ");
}

TEST(DocumentedOptions, ReadsOnlyTheItemHeadsOfTheOptionsSection) {
    const std::string page =
        "NAME\n       x - y\n\nCOMMANDS\n       asm SOURCE --emit DIR\n           Also --wrong here.\n\n"
        "OPTIONS\n       Without options the settings decide.\n\n       --target cartridge|segacd\n"
        "           The kind, not -x.\n\n       -h, --help\n           Print.\n\nEXIT STATUS\n       -1 never\n";
    // Options in COMMANDS, in item bodies and in later sections are left out; "-1" would not count
    // anyway, as no letter follows its dash.
    EXPECT_EQ(Joined(DocumentedOptions(page)), "--help --target -h ");
}

}  // namespace
