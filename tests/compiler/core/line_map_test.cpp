// Errors at the user's line: assembler errors in generated text mapped back to the BASIC line
// (main file, included file, data file, deferred WHILE condition), the compiler's own messages for
// text that used to compile into something else, open blocks, notes and warnings, label hints.
#include <gtest/gtest.h>

#include <fstream>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

namespace fs = std::filesystem;

// Only Build uses this path; CompileSource from the fixture stops before assembly and never runs
// it.
const fs::path kAssembler = fs::path(TARNWICK_BIN_DIR) / "snasm68k";

// Binary mode writes the text byte for byte with no newline translation. The stream is a temporary
// that is closed at the end of the statement, so the file is complete before the next line runs. A
// failure to open is not reported.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A whole compilation that runs the bundled assembler; `files` are written beside main.twk first.
std::unique_ptr<Compilation> Build(const std::string& source, const std::vector<std::pair<std::string, std::string>>& files = {},
                                   bool labelCheck = false) {
    // The Compilation owns a temporary folder that is deleted with it. Extra files are written
    // before compiling because an INCLUDE is read from the folder of main.twk during the compile.
    auto compilation = std::make_unique<Compilation>();
    for (const auto& [name, text] : files) WriteFile(compilation->work.path() / name, text);
    CompileRequest request;
    request.documentText = source;
    // main.twk is placed in the temporary folder so that "INCLUDE lib.twk" resolves to the file
    // written above. KeepsTheErrorBoxFormOfAnIncludedFile checks that full path.
    request.fileName = (compilation->work.path() / "main.twk").string();
    request.uniqueFileName = true;
    // Generated files go to a "work" subfolder, apart from the source files. Nothing else in this
    // test creates that subfolder, so it is made here before the compile.
    request.workFolder = compilation->work.path() / "work";
    fs::create_directories(request.workFolder);
    request.assemblerPath = kAssembler;
    request.overrides.labelCheck = labelCheck;
    // CompileStop::Normal carries the compile through assembly, unlike the BeforeAssembly default
    // of CompileSource. That is what lets the assembler's "Undefined symbol" errors reach
    // host.errors and be mapped back to source lines.
    compilation->result = CompileProgramCapturing(request, compilation->host, &compilation->text, CompileStop::Normal);
    return compilation;
}

// "file:line: message" of the first error, the file named by its last path part.
std::string ErrorAt(const Compilation& compilation) {
    // A sentinel that no real "file:line: message" string can equal, so a missing error fails the
    // comparison visibly.
    if (compilation.host.errors.empty()) return "(no error)";
    const CompileError& error = compilation.host.errors.front();
    return fs::path(error.sourceFile).filename().string() + ":" + std::to_string(error.line) + ": " + error.message;
}

std::string Lines(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\n";
    return text;
}

// --- the line map: assembler errors at the BASIC line ----------------------------------------

struct MappedCase {
    // The name becomes the suffix of the test name through the generator below, so it must be made
    // only of letters, digits and underscores.
    const char* name;
    std::string source;
    // Pairs of file name and contents, written beside main.twk before compiling.
    std::vector<std::pair<std::string, std::string>> files;
    // In the form produced by ErrorAt: "file:line: message".
    std::string expected;
};

class AssemblerErrorAtSourceLine : public ::testing::TestWithParam<MappedCase> {};

// Every case must fail. The mapped first error must also agree with the result's firstError line.
TEST_P(AssemblerErrorAtSourceLine, IsReportedAtTheBasicLine) {
    const MappedCase& c = GetParam();
    const auto compilation = Build(c.source, c.files);
    EXPECT_EQ(ErrorAt(*compilation), c.expected);
    EXPECT_TRUE(compilation->result.compileFailed);
    EXPECT_FALSE(compilation->result.compileSucceeded);
    // firstError.line is expected to be -1 when the host received no error, and otherwise the line
    // of the first error shown.
    EXPECT_EQ(compilation->result.firstError.line, compilation->host.errors.empty() ? -1 : compilation->host.errors[0].line);
}

// Each case puts the failing reference on a line whose number is not the line of the generated
// text. Cases cover a label after 45 other lines, a line inside an included file, a line after an
// INCLUDE (numbering resumes in main.twk), a DATA line, a RESTORE label differing in case, and a
// WHILE condition reported at the WHILE line rather than at WEND.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssemblerErrorAtSourceLine,
    ::testing::Values(
        MappedCase{"label_differing_in_case",
                   "\tx = 1\n\tGOSUB Sub1\n\tEND\nsub1:\n\tRETURN\n",
                   {},
                   "main.twk:2: Undefined symbol '__LABEL_Sub1' Did you mean 'sub1'?"},
        MappedCase{"after_many_flushed_lines",
                   Lines(45, "\tx = x + 1") + "\tGOTO nowhere\n",
                   {},
                   "main.twk:46: Undefined symbol '__LABEL_nowhere'"},
        MappedCase{"in_an_included_file",
                   "\tx = 1\n\tINCLUDE lib.twk\n\ty = 2\n",
                   {{"lib.twk", "\tz = 3\n\n\tGOSUB missing\n"}},
                   "lib.twk:3: Undefined symbol '__LABEL_missing'"},
        MappedCase{"after_an_included_file",
                   "\tINCLUDE lib.twk\n\tx = 1\n\tGOTO gone\n",
                   {{"lib.twk", "\tz = 3\n"}},
                   "main.twk:3: Undefined symbol '__LABEL_gone'"},
        MappedCase{"in_the_data_file",
                   "\tDATA 1,2\n\tDATA 3,nolabel\n",
                   {},
                   "main.twk:2: Undefined symbol 'nolabel'"},
        MappedCase{"restore_to_a_label_differing_in_case",
                   "Table:\n\tDATA 1\n\tRESTORE table\n",
                   {},
                   "main.twk:3: Undefined symbol '__DATA_Ptable' Did you mean 'Table'?"},
        MappedCase{"while_condition_at_the_while_line",
                   "\tWHILE x& < LBLPTR&(nowhere)\n\t\tx = x + 1\n\tWEND\n",
                   {},
                   "main.twk:1: Undefined symbol '__DATA_Pnowhere'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The error box text uses "\r\n" between its parts and names the included program. The line number
// is the one inside lib.twk (2), not the INCLUDE line of main.twk (1).
TEST(AssemblerErrorAtSourceLine, KeepsTheErrorBoxFormOfAnIncludedFile) {
    const auto compilation = Build("\tINCLUDE lib.twk\n", {{"lib.twk", "\n\tGOTO away\n"}});
    ASSERT_EQ(compilation->host.errors.size(), 1u);
    EXPECT_EQ(compilation->host.errors[0].boxText,
              "ERROR:\r\nProgram:lib.twk\r\nLine 2: Undefined symbol '__LABEL_away'");
    EXPECT_EQ(compilation->host.errors[0].sourceFile, (compilation->work.path() / "lib.twk").string());
}

// The GOSUB and the label are spelled in the same case here, so the generated symbols match and
// assembly succeeds.
TEST(AssemblerErrorAtSourceLine, AProgramThatAssemblesReportsNoError) {
    const auto compilation = Build("\tGOSUB Sub1\n\tEND\nSub1:\n\tRETURN\n");
    EXPECT_EQ(ErrorAt(*compilation), "(no error)");
    EXPECT_TRUE(compilation->result.compileSucceeded);
}

// --- the compiler's own messages -----------------------------------------------------------

struct MessageCase {
    const char* name;
    std::string source;
    // The line number is first, then the message exactly as shown to the user.
    std::string expected;  // "line: message"
};

class CompilerMessage : public ::testing::TestWithParam<MessageCase> {};

// These go through CompileSource, which stops before assembly. Every expected error therefore
// comes from the compiler itself.
TEST_P(CompilerMessage, IsReportedAtItsLine) {
    const auto compilation = CompileSource(GetParam().source);
    // This ASSERT stops the test before front() is called on an empty vector.
    ASSERT_FALSE(compilation->host.errors.empty()) << "no error for " << GetParam().source;
    const CompileError& error = compilation->host.errors.front();
    EXPECT_EQ(std::to_string(error.line) + ": " + error.message, GetParam().expected);
}

// The shift cases show both ends of the range 1 to 8 being enforced: 15 is rejected, and so is 0
// on a long. In "percent_suffix_inside", the % after x in an expression is read as the remainder
// operator, so "+" follows a second operator. A block left open is reported at the line of its
// opening IF, WHILE or FOR, not at the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompilerMessage,
    ::testing::Values(
        MessageCase{"negated_variable", "\tx = 1\n\tPRINT -x\n",
                    "2: A minus sign can only start a number; write 0- before a variable or function"},
        MessageCase{"negated_after_operator", "\ty = 2 * -x\n",
                    "1: A minus sign can only start a number; write 0- before a variable or function"},
        MessageCase{"shift_count_too_big", "\tx = 1\n\ty = x << 15\n", "2: Shift count must be 1 to 8"},
        MessageCase{"shift_count_zero_long", "\ty& = 5\n\ty& = y& >> 0\n", "2: Shift count must be 1 to 8"},
        MessageCase{"ends_with_operator", "\tx = a +\n", "1: Expression ends with an operator"},
        MessageCase{"condition_ends_with_operator", "\tIF a = THEN\n\tENDIF\n", "1: Expression ends with an operator"},
        MessageCase{"two_operators", "\tfound = 0 +* 3\n",
                    "1: Two operators in a row (an operand is missing between them)"},
        MessageCase{"starts_with_operator", "\tx = * 3\n", "1: Expression starts with an operator"},
        MessageCase{"percent_suffix_inside", "\tx% = 1\n\ty = x% + 1\n",
                    "2: Two operators in a row: inside an expression % is the remainder, not a type suffix"},
        MessageCase{"unterminated_string", "\tPRINT \"HELLO\n", "1: String has no closing quote"},
        MessageCase{"joined_names", "\ta = 1\n\tPRINT a b\n",
                    "2: Two operands with nothing between them: \"a\" and \"b\" (an operator is missing)"},
        MessageCase{"joined_strings", "\tPRINT \"A\" \"B\"\n",
                    "1: Two operands with nothing between them: \"\"A\"\" and \"\"B\"\" (an operator is missing)"},
        MessageCase{"joined_in_while_condition", "\tWHILE a b\n\tWEND\n",
                    "1: Two operands with nothing between them: \"a\" and \"b\" (an operator is missing)"},
        MessageCase{"joined_inside_a_longer_expression", "\tx = 1 + a b + 2\n",
                    "1: Two operands with nothing between them: \"a\" and \"b\" (an operator is missing)"},
        MessageCase{"joined_in_for_end", "\tFOR i = 1 TO n m\n\tNEXT\n",
                    "1: Two operands with nothing between them: \"n\" and \"m\" (an operator is missing)"},
        MessageCase{"bad_while_condition_at_while", "\tWHILE a$\n\t\tx = 1\n\tWEND\n",
                    "1: Cannot identify variable type"},
        MessageCase{"bad_for_end_at_for", "\tFOR i = 1 TO a$\n\t\tx = 1\n\tNEXT\n", "1: Data Types Do Not Match!"},
        MessageCase{"open_if_at_its_line", "\tx = 1\n\tIF x THEN\n\t\tPRINT 1\n\ty = 2\n",
                    "2: If...Then without EndIf"},
        MessageCase{"open_elseif_chain_at_its_if", "\tIF x THEN\n\tELSEIF y THEN\n\tx = 2\n",
                    "1: If...Then without EndIf"},
        MessageCase{"open_inner_if", "\tIF x THEN\n\t\tIF y THEN\n\tENDIF\n", "1: If...Then without EndIf"},
        MessageCase{"open_while_at_its_line", "\tx = 1\n\ty = 1\n\tWHILE x < 3\n\t\tx = x + 1\n",
                    "3: While without Wend"},
        MessageCase{"open_for_at_its_line", "\tFOR i = 1 TO 3\n\t\tFOR j = 1 TO 2\n\tNEXT\n\tx = 1\n",
                    "1: For without Next"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text the dialect defines keeps compiling as before.
TEST(CompilerMessage, DialectFormsStayAccepted) {
    // Each of these must compile with no error. They include a minus that starts a number
    // (including after "*"), subtraction beside parentheses, a % suffix alone as an operand, shift
    // counts at the bounds 8 and 1, a shift by a variable, a quote inside a REM, a bracketed
    // [AND], and extra blanks around TO and STEP.
    for (const char* source : {"\tx = -5\n", "\tx = -0\n", "\tx& = -&h10000\n", "\ty = x * -5\n", "\ty = (a) - 5\n", "\ty = a - (b)\n",
                               "\tx% = 3\n\tPRINT x%\n", "\ty = x << 8\n", "\ty = x >> 1\n", "\ty& = x& << n\n",
                               "\tPRINT \"A\"; \"B\"\n", "\tPRINT a, b\n", "\tREM say \"hi\n",
                               "\tIF a = 1 [AND] b = 2 THEN\n\tENDIF\n", "\ty = PEEK (&h1000000)\n",
                               "\tON VBLANKGOSUB tick\n\tEND\ntick:\n\tRETURN\n", "\tFOR i = 1 TO  10  STEP  2\n\tNEXT\n",
                               "\tx = 1 + 2\n"}) {
        const auto compilation = CompileSource(source);
        // The source is streamed into the failure message so a failing case can be told apart
        // inside the loop.
        EXPECT_EQ(compilation->Error(), "") << source;
    }
}

// --- labels --------------------------------------------------------------------------------

TEST(LabelCheck, SeesTheLabelsOfIncludedFiles) {
    ScratchFolder folder;
    WriteFile(folder.path() / "lib.twk", "helper:\n\tRETURN\n");
    // The GOSUB comes before the INCLUDE, so the label check must know the labels of lib.twk even
    // though that file is read later in the text.
    const auto compilation = CompileSource("\tGOSUB helper\n\tEND\n\tINCLUDE lib.twk\n", [&](CompileRequest& request) {
        // main.twk must be in the same folder as lib.twk for the INCLUDE to find it.
        request.fileName = (folder.path() / "main.twk").string();
        request.overrides.labelCheck = true;
    });
    EXPECT_EQ(compilation->Error(), "");
}

// "start" is defined in main.twk first, so the second definition, in lib.twk, is the duplicate.
TEST(LabelCheck, ReportsADuplicateInAnIncludedFileAtItsLine) {
    ScratchFolder folder;
    WriteFile(folder.path() / "lib.twk", "\tx = 1\nstart:\n\tRETURN\n");
    const auto compilation = CompileSource("start:\n\tINCLUDE lib.twk\n", [&](CompileRequest& request) {
        request.fileName = (folder.path() / "main.twk").string();
        request.overrides.labelCheck = true;
    });
    ASSERT_EQ(compilation->host.errors.size(), 1u);
    EXPECT_EQ(compilation->host.errors[0].message, "Label Already Exists!");
    EXPECT_EQ(compilation->host.errors[0].line, 2);
    EXPECT_EQ(fs::path(compilation->host.errors[0].sourceFile).filename(), "lib.twk");
}

TEST(LabelCheck, NamesTheLabelThatDiffersOnlyInCase) {
    const auto compilation = CompileSource("\tGOSUB Sub1\n\tEND\nsub1:\n\tRETURN\n",
                                           [](CompileRequest& request) { request.overrides.labelCheck = true; });
    // The hint is added only when a label matches apart from case. The next test shows the plain
    // message when no such label exists.
    EXPECT_EQ(compilation->Error(), "Label does not exist! Did you mean 'sub1'?");
}

TEST(LabelCheck, UnknownLabelWithoutACaseTwinKeepsTheMessage) {
    const auto compilation = CompileSource("\tGOSUB other\n\tEND\nsub1:\n\tRETURN\n",
                                           [](CompileRequest& request) { request.overrides.labelCheck = true; });
    EXPECT_EQ(compilation->Error(), "Label does not exist!");
}

// --- notes and warnings for the column-1 rule ----------------------------------------------

std::string DiagnosticsOf(const Compilation& compilation) {
    // Each diagnostic becomes "line: warning: message" or "line: note: message" followed by "\n".
    // Any kind other than Warning is printed as a note.
    std::string text;
    for (const CompileDiagnostic& d : compilation.host.diagnostics)
        text += std::to_string(d.line) + ": " + (d.kind == DiagnosticKind::Warning ? "warning: " : "note: ") +
                d.message + "\n";
    return text;
}

// The unindented PRINT triggers both diagnostics: first the warning about the label's name, then
// the note explaining the error.
TEST(ColumnOneRule, AStatementAtColumnOneGetsANoteAfterTheError) {
    const auto compilation = CompileSource("\tx = 1\nPRINT \"HI\"\n");
    EXPECT_EQ(compilation->Error(), "Cannot identify instruction!");
    EXPECT_EQ(DiagnosticsOf(*compilation),
              "2: warning: label 'PRINT' has the name of a statement; a word at column 1 is always a label, "
              "indent the line to make it a statement\n"
              "2: note: 'PRINT' at column 1 is a label, so the statement starts after it; "
              "indent a line that starts with a statement\n");
}

// "Hello" is not the name of a statement, so only the note appears and no warning. "World" is then
// the statement that cannot be identified.
TEST(ColumnOneRule, ALabelFollowedByNoStatementGetsANote) {
    const auto compilation = CompileSource("Hello World\n");
    EXPECT_EQ(compilation->Error(), "Cannot identify instruction!");
    EXPECT_EQ(DiagnosticsOf(*compilation),
              "1: note: 'Hello' at column 1 is a label, so the statement starts after it; "
              "indent a line that starts with a statement\n");
}

// Alone on its line, CLS becomes a label and the program compiles. The check below finds its label
// line in the generated code.
TEST(ColumnOneRule, AnUnindentedStatementAloneCompilesAsALabelWithAWarning) {
    const auto compilation = CompileSource("\tx = 1\nCLS\n");
    EXPECT_EQ(compilation->Error(), "");
    EXPECT_EQ(DiagnosticsOf(*compilation),
              "2: warning: label 'CLS' has the name of a statement; a word at column 1 is always a label, "
              "indent the line to make it a statement\n");
    EXPECT_NE(std::find(compilation->Code().begin(), compilation->Code().end(), "__LABEL_CLS:"),
              compilation->Code().end());
}

// A plain label, an indented statement and a label followed by a statement on the same line
// produce no diagnostics.
TEST(ColumnOneRule, OrdinaryLabelsAndStatementsGetNothing) {
    const auto compilation = CompileSource("start:\n\tCLS\nloop PRINT 1\n\tGOTO loop\n");
    EXPECT_EQ(compilation->Error(), "");
    EXPECT_EQ(DiagnosticsOf(*compilation), "");
}

// The column-1 note is not given; the note on the word itself is.
TEST(ColumnOneRule, AnUnknownStatementAfterAnIndentGetsOnlyTheNoteOnTheWord) {
    const auto compilation = CompileSource("\tFROB 1\n");
    EXPECT_EQ(compilation->Error(), "Cannot identify instruction!");
    EXPECT_EQ(DiagnosticsOf(*compilation), "1: note: 'FROB' is not a statement\n");
}

// --- DATA alignment ------------------------------------------------------------------------

TEST(DataAlignment, ALabelOfWordDataFollowsTheAlignment) {
    // DATA is byte data, DATAINT word data and DATALONG long data. The labels "words", "longs" and
    // "bytes" become __DATA_P labels in the data file.
    const auto compilation = CompileSource("\tDATA 1,2,3\nwords: DATAINT 7,8\nlongs:\n\tDATALONG 9\nbytes: DATA 4\n");
    // An EVEN comes before each label of word or long data. It follows the three bytes, and also
    // the four bytes of words even though their size is already even. No EVEN comes before the
    // label of the byte data that follows the long.
    EXPECT_EQ(SplitCrLf(compilation->text.data),
              (std::vector<std::string>{"__DATASTART:", "\tdc.b\t1,2,3", "\tEVEN", "__DATA_Pwords:", "\tdc.w\t7,8",
                                        "\tEVEN", "__DATA_Plongs:", "\tdc.l\t9", "__DATA_Pbytes:", "\tdc.b\t4"}));
}

}  // namespace
}  // namespace tarnwick::compile_test
