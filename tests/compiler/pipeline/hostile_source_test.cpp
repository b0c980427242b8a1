// Sources and files as other programs and careless hands leave them: a byte order mark, files of
// /proc, names the assembler cannot take, programs beyond the limits, messages that would quote
// a whole line, OR and AND written as words, a full disk under the generated files.
#include <gtest/gtest.h>

#include <fstream>

#include "compile_fixture.h"
#include "pipeline/program_limits.h"
#include "pipeline/word_operators.h"
#include "tarnwick/file_reading.h"

namespace tarnwick::compile_test {
namespace {

namespace fs = std::filesystem;

// The source begins with the byte order mark and then a tab-led assignment. A clean compile that
// gives exactly the two move instructions of x = 1 shows the leading bytes were dropped, not read
// as part of a label or name.
TEST(SourceText, AByteOrderMarkFirstIsSkipped) {
    const auto compiled = CompileSource("\xEF\xBB\xBF\tx = 1\n");
    EXPECT_EQ(compiled->Error(), "");
    EXPECT_EQ(compiled->Body(), Instructions({"move.l #1,d0", "move.w d0,(__INTEGER_x)"}));
}

// Files under /proc report no useful size, so ReadRegularFile has to keep reading until end of
// file. The expected text comes from a separate stream read of the same file, taken to its end.
TEST(SourceText, AFileOfProcIsReadToItsEnd) {
    std::string text;
    ASSERT_EQ(ReadRegularFile("/proc/version", kMaxSourceBytes, text), FileReadOutcome::Read);
    std::ifstream in("/proc/version", std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards against a pass where both reads come back empty and so agree.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(text, expected);
    // A limit of 4 bytes is below the length just read, so the same file must now give TooLarge.
    // What text holds after that call is not checked.
    EXPECT_EQ(ReadRegularFile("/proc/version", 4, text), FileReadOutcome::TooLarge);
}

// One row of the name rule: the source to compile, the value for the labelCheck override, and the
// 1-based line the single error must point at.
struct NameCase {
    std::string source;
    bool labelCheck;
    int line;
};

// gtest prints a parameter with this operator, so a failing row shows its source in quotes.
std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << '"' << c.source << '"'; }

class NameRule : public ::testing::TestWithParam<NameCase> {};

// check and build take the same names: one the assembler would refuse is an error at its line.
TEST_P(NameRule, ANameOutsideTheAssemblersAlphabetIsAnErrorAtItsLine) {
    const NameCase& c = GetParam();
    // Each row runs twice, once as a check-only run and once as a full build. Both must report the
    // same error at the same line.
    for (bool checkOnly : {true, false}) {
        const auto compiled = CompileSource(c.source, [&](CompileRequest& r) {
            r.overrides.labelCheck = c.labelCheck;
            r.checkOnly = checkOnly;
        });
        EXPECT_EQ(compiled->Error(), "Invalid name: caf\xC3\xA9 (names are plain ASCII: no accented letters or control characters)");
        // Exactly one error is allowed: the bad name must not set off further errors on later
        // lines.
        ASSERT_EQ(compiled->host.errors.size(), 1u);
        EXPECT_EQ(compiled->host.errors[0].line, c.line);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, NameRule, ::testing::Values(
    NameCase{"\tx = 1\n\tcaf\xC3\xA9 = 1\n", false, 2},
    NameCase{"\tx = 1\n\tcaf\xC3\xA9$ = \"a\"\n", false, 2},
    NameCase{"\tx = 1\ncaf\xC3\xA9: x = 2\n", false, 2},
    NameCase{"\tx = 1\ncaf\xC3\xA9: x = 2\n", true, 2}));

// Underscores, digits and the & and $ suffixes are all inside the accepted alphabet. A label
// followed by a statement is also accepted.
TEST(NameRule, TheUsualNamesStayNames) {
    const auto compiled = CompileSource("\tmy_x2 = 1\n\tlong_1& = 2\n\ts_$ = \"a\"\nloop_2: x = 1\n");
    EXPECT_EQ(compiled->Error(), "");
}

TEST(ProgramLimits, TheSymbolCountStopsAtTheLineThatReachesIt) {
    std::string source;
    // Builds kMaxProgramSymbols + 5 lines, each holding only a label named l0, l1 and so on. The
    // limit is therefore crossed within the last five lines.
    for (std::size_t i = 0; i < kMaxProgramSymbols + 5; ++i) source += "l" + std::to_string(i) + ":\n";
    for (bool labelCheck : {true, false}) {
        const auto compiled = CompileSource(source, [&](CompileRequest& r) { r.overrides.labelCheck = labelCheck; });
        // Only one error is reported even though the lines past the limit add more labels, so the
        // compile stops at the limit instead of reporting each extra label.
        EXPECT_EQ(compiled->Error(), "The program is too large: it has reached the limit of 250000 labels and variables");
        ASSERT_EQ(compiled->host.errors.size(), 1u);
        // endcode is the first of the checked labels of every program.
        EXPECT_EQ(compiled->host.errors[0].line, int(kMaxProgramSymbols) + (labelCheck ? 0 : 1));
    }
}

TEST(ProgramLimits, TheGeneratedTextStopsAtTheLineThatReachesIt) {
    // Each line makes about 200 bytes of assembly text from 12 bytes of source.
    std::string source;
    const std::string line = "\tPRINT a$+b$\n";
    // At about 200 bytes of assembly per line, kMaxGeneratedTextBytes / 100 lines make about twice
    // the limit. The limit is therefore reached near the middle of the source.
    const std::size_t lines = kMaxGeneratedTextBytes / 100;
    source.reserve(lines * line.size());
    for (std::size_t i = 0; i < lines; ++i) source += line;
    const auto compiled = CompileSource(source);
    EXPECT_EQ(compiled->Error(), "The program is too large: its assembly text has reached the limit of 64 MB");
    ASSERT_EQ(compiled->host.errors.size(), 1u);
    // The bounds only require the error to fall somewhere between early in the source and its last
    // line. They do not pin the exact line.
    EXPECT_GT(compiled->host.errors[0].line, 1000);
    EXPECT_LT(compiled->host.errors[0].line, int(lines));
}

TEST(Messages, AQuotedLineIsCutShort) {
    const std::string word(5000, 'q');
    // The 5000-character word makes the assignment invalid, so the message would quote the whole
    // long line if it were not cut.
    const auto compiled = CompileSource("\tx = 1 " + word + " 2\n");
    const std::string message = compiled->Error();
    ASSERT_FALSE(message.empty());
    // The message is capped at 243 bytes and ends in "..." to show it was cut.
    EXPECT_LE(message.size(), 243u) << message;
    EXPECT_EQ(message.substr(message.size() - 3), "...");
}

// One probe of PlainWordOperator: the line to scan and the operator it must report, or an empty
// string when none should be found.
struct WordOperatorCase {
    const char* line;
    const char* word;
};

TEST(WordOperators, AreFoundAsPlainWordsOnly) {
    // Lower-case "and" is reported as "AND". A bracketed [OR], a word inside a string, a longer
    // name that only begins with OR or AND, and a word after the apostrophe comment are not
    // reported.
    const WordOperatorCase cases[] = {
        {"\tIF a = 1 OR b = 2 THEN x = 1", "OR"},
        {"\tWHILE a and b", "AND"},
        {"\tIF a = 1 [OR] b = 2 THEN x = 1", ""},
        {"\tPRINT \"this OR that\"", ""},
        {"\tx = ORDER + ANDY", ""},
        {"\tx = 1 ' one or the other", ""},
        {"\tIF a$ = \"x\" AND b THEN", "AND"},
    };
    for (const WordOperatorCase& c : cases) EXPECT_EQ(PlainWordOperator(c.line), c.word) << c.line;
}

TEST(WordOperators, AFailedConditionGetsANote) {
    const auto compiled = CompileSource("\tx = 1\n\tIF a = 1 OR b = 2 THEN x = 1\n");
    ASSERT_FALSE(compiled->Error().empty());
    ASSERT_EQ(compiled->host.diagnostics.size(), 1u);
    const CompileDiagnostic& note = compiled->host.diagnostics[0];
    EXPECT_EQ(note.kind, DiagnosticKind::Note);
    EXPECT_EQ(note.line, 2);
    EXPECT_EQ(note.message, "'OR' as a plain word is a name here; the dialect writes the operator [OR]");
}

TEST(GeneratedFiles, AFullDiskIsAnErrorNamingTheFile) {
    OutputFile file;
    // /dev/full opens without trouble, but writes to it fail with "no space". Open must succeed;
    // the failure is read from Problem only after Close, and it must name the path and the
    // system's message.
    ASSERT_TRUE(file.Open("/dev/full"));
    file.WriteLine("\tnop");
    file.Close();
    EXPECT_EQ(file.Problem(), "Cannot write /dev/full: No space left on device");
}

}  // namespace
}  // namespace tarnwick::compile_test
