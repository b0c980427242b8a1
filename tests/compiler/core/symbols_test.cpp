// Operand classes, the number reader and writers, the tables and the compile-error text.
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

// text is the operand as written. kind, operand and index are the class name, rewritten operand
// and index text that ClassifyOperand must give.
struct ClassCase {
    std::string text;
    std::string kind;
    std::string operand;
    std::string index;
};

// Lets gtest print the operand text when a parameterised case fails.
std::ostream& operator<<(std::ostream& out, const ClassCase& c) { return out << c.text; }

class Classify : public ::testing::TestWithParam<ClassCase> {};

TEST_P(Classify, GivesClassOperandAndIndex) {
    const ClassCase& c = GetParam();
    // ClassifyOperand rewrites its first argument in place, so a copy is passed and compared
    // afterwards.
    std::string operand = c.text;
    std::string index;
    EXPECT_EQ(OperandClassName(ClassifyOperand(operand, index)), c.kind);
    EXPECT_EQ(operand, c.operand);
    EXPECT_EQ(index, c.index);
}

// A name without a suffix is an integer, the same as one ending in %. Surrounding blanks are
// removed. Decimal constants from -32768 to 65535 are integers, and beyond that they are longs.
// "&hFFFF" is an integer and "&H10000" a long. "5(2)" stays an integer constant but still yields
// the index "2". A quote mark inside a string is split out as its character code. An empty text
// classifies as an integer variable.
INSTANTIATE_TEST_SUITE_P(Classes, Classify, ::testing::Values(
    ClassCase{"score%", "INTEGER_VAR", "score", ""},
    ClassCase{"score", "INTEGER_VAR", "score", ""},
    ClassCase{" score ", "INTEGER_VAR", "score", ""},
    ClassCase{"hits&", "LONG_VAR", "hits", ""},
    ClassCase{"name$", "STRING_VAR", "name", ""},
    ClassCase{"buf$(i+1)", "ARRAY_STRING_VAR", "buf", "i+1"},
    ClassCase{"a(3)", "ARRAY_INTEGER_VAR", "a", "3"},
    ClassCase{"t&(x(2))", "ARRAY_LONG_VAR", "t", "x(2)"},
    ClassCase{"a(", "ARRAY_INTEGER_VAR", "a", ""},
    ClassCase{"65535", "INTEGER_CON", "65535", ""},
    ClassCase{"-32768", "INTEGER_CON", "-32768", ""},
    ClassCase{"65536", "LONG_CON", "65536", ""},
    ClassCase{"-32769", "LONG_CON", "-32769", ""},
    ClassCase{"&hFFFF", "INTEGER_CON", "&hFFFF", ""},
    ClassCase{"&h0", "INTEGER_CON", "&h0", ""},
    ClassCase{"&H10000", "LONG_CON", "&H10000", ""},
    ClassCase{"&HFFFFFFF", "LONG_CON", "&HFFFFFFF", ""},
    ClassCase{"0", "INTEGER_CON", "0", ""},
    ClassCase{"012", "INTEGER_CON", "012", ""},
    ClassCase{"1e5", "LONG_CON", "1e5", ""},
    ClassCase{"5(2)", "INTEGER_CON", "5(2)", "2"},
    ClassCase{"\"It's\"", "STRING_CON", "It',39,'s", ""},
    ClassCase{"\"abc", "STRING_CON", "abc", ""},
    ClassCase{"\"a(b)\"", "STRING_CON", "a(b)", ""},
    ClassCase{"\"\"", "STRING_CON", "", ""},
    ClassCase{"", "INTEGER_VAR", "", ""}));

struct NumberCase {
    std::string text;
    double value;
};

// NumericValue reads a number at the start of the text and ignores the rest.
class ReadNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumber, ReadsTheNumberAtTheStart) { EXPECT_DOUBLE_EQ(NumericValue(GetParam().text), GetParam().value); }

// Texts with no number, such as "", "-" and "abc", read as 0. "1e" stops before the bare exponent
// and reads as 1. Hex and octal values up to 0xFFFF are read as 16-bit signed numbers: &hFFFF is
// -1 and &h8000 is -32768, while &h10000 is 65536. &hFFFFFFFF wraps to -1 as a 32-bit value. An
// unknown base letter such as &x reads as 0.
INSTANTIATE_TEST_SUITE_P(Numbers, ReadNumber, ::testing::Values(
    NumberCase{"12", 12}, NumberCase{"-7", -7}, NumberCase{"+3", 3}, NumberCase{"007", 7}, NumberCase{"1.5", 1.5},
    NumberCase{".5", 0.5}, NumberCase{"1e3", 1000}, NumberCase{"2E-1", 0.2}, NumberCase{"12abc", 12},
    NumberCase{"1e", 1}, NumberCase{"abc", 0}, NumberCase{"", 0}, NumberCase{"-", 0}, NumberCase{"&h1F", 31},
    NumberCase{"&HFF", 255}, NumberCase{"&hFFFF", -1}, NumberCase{"&h8000", -32768}, NumberCase{"&h10000", 65536},
    NumberCase{"&hFFFFFFFF", -1}, NumberCase{"&h7FFFFFFF", 2147483647}, NumberCase{"&h1Fz", 31},
    NumberCase{"&o17", 15}, NumberCase{"&O177777", -1}, NumberCase{"&o200000", 65536}, NumberCase{"&x1", 0}));

struct TextCase {
    double value;
    std::string message;
    // message is the NumberText form and code the DecimalText form of the same value.
    std::string code;
};

class WriteNumber : public ::testing::TestWithParam<TextCase> {};

TEST_P(WriteNumber, WritesMessageAndCodeForms) {
    EXPECT_EQ(NumberText(GetParam().value), GetParam().message);
    EXPECT_EQ(DecimalText(GetParam().value), GetParam().code);
}

// The message form puts a blank where a minus sign would go, so 12 is " 12" and -3 is "-3". Both
// forms drop the zero before the point (0.5 gives ".5") and show 1/3 to 15 digits.
INSTANTIATE_TEST_SUITE_P(Numbers, WriteNumber, ::testing::Values(
    TextCase{12, " 12", "12"}, TextCase{0, " 0", "0"}, TextCase{-3, "-3", "-3"}, TextCase{0.5, " .5", ".5"},
    TextCase{-0.25, "-.25", "-.25"}, TextCase{1.5, " 1.5", "1.5"}, TextCase{4294967295.0, " 4294967295", "4294967295"},
    TextCase{1.0 / 3, " .333333333333333", ".333333333333333"}));

TEST(Hex, IsUpperCaseWithoutLeadingZeros) {
    EXPECT_EQ(HexText(0xFF002A), "FF002A");
    EXPECT_EQ(HexText(0), "0");
    EXPECT_EQ(HexText(0x200000), "200000");
}

// Both tables begin with an empty entry at index 0. That entry is not matched, so "" still counts
// as new. Labels are compared with case: after "Count" is added, "count" is still new. Adding and
// then declaring "__INTEGER_x" leaves one entry. VariableSizes runs parallel to VariableNames,
// with 0 for the empty entry.
TEST(Tables, IndexZeroIsNeverCompared) {
    CompileState state;
    EXPECT_TRUE(IsNewLabel(state, ""));
    EXPECT_TRUE(IsNewVariable(state, ""));
    AddLabel(state, "Count");
    EXPECT_FALSE(IsNewLabel(state, "Count"));
    EXPECT_TRUE(IsNewLabel(state, "count"));
    AddVariable(state, "__INTEGER_x", 2);
    DeclareVariable(state, "__INTEGER_x", 2);
    DeclareVariable(state, "__LONG_x", 4);
    EXPECT_EQ(state.symbols.VariableNames.Entries(), (std::vector<std::string>{"", "__INTEGER_x", "__LONG_x"}));
    EXPECT_EQ(state.symbols.VariableSizes, (std::vector<std::int32_t>{0, 2, 4}));
}

TEST(MoreArgumentsTest, StopsAtTheNextStatement) {
    CompileState state;
    // Only slot 0 is an argument. Slots 1 to 3 are a statement, an assignment and a statement, and
    // LastToken 3 makes index 4 lie past the line's end.
    state.line.Tokens[0] = Token{TokenKind::Argument, "a"};
    state.line.Tokens[1] = Token{TokenKind::Statement, "CLS"};
    state.line.Tokens[2] = Token{TokenKind::Assignment, "x"};
    state.line.Tokens[3] = Token{TokenKind::Statement, "x++"};
    state.line.LastToken = 3;
    // True only at the argument. At a statement, at an assignment and past LastToken there are no
    // more arguments.
    const std::vector<bool> expected{true, false, false, false, false};
    for (int i = 0; i <= 4; ++i) {
        state.line.TokenIndex = i;
        EXPECT_EQ(MoreArguments(state), expected[i]) << i;
    }
}

TEST(CompileErrorText, NamesTheLineAndTheIncludedProgram) {
    RecordingHost host;
    CompileState state;
    state.Host = &host;
    state.DocumentPath = "/src/main.twk";
    state.SourceFolder = "/src/";
    state.source.LineNumber = 12;
    ReportCompileError(state, "Data types don't match!");
    // Only the first report reaches the host. The second is dropped, while CompileFailed stays
    // set.
    ReportCompileError(state, "a second report is not shown");
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(state.CompileFailed);
    // For the main file the box names only the line. sourceFile is DocumentPath.
    EXPECT_EQ(host.errors[0].boxText, "ERROR:\r\nLine 12: Data types don't match!");
    EXPECT_EQ(host.errors[0].sourceFile, "/src/main.twk");
    EXPECT_EQ(host.errors[0].line, 12);

    RecordingHost includeHost;
    CompileState included;
    included.Host = &includeHost;
    included.SourceFolder = "/src/";
    // Inside an include the box gains a "Program:" part, and sourceFile joins SourceFolder and
    // IncludeName, giving "/src/lib.twk".
    included.source.InInclude = true;
    included.source.IncludeName = "lib.twk";
    included.source.LineNumber = 7;
    ReportCompileError(included, "Expecting a variable");
    ASSERT_EQ(includeHost.errors.size(), 1u);
    EXPECT_EQ(includeHost.errors[0].boxText, "ERROR:\r\nProgram:lib.twk\r\nLine 7: Expecting a variable");
    EXPECT_EQ(includeHost.errors[0].sourceFile, "/src/lib.twk");
}

}  // namespace
}  // namespace tarnwick::compile_test
