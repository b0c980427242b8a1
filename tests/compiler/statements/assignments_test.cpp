// Assignments, compound assignments, increments, decrements and constant definitions, compiled
// through the whole driver.
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

using Lines = std::vector<std::string>;

struct AssignmentCase {
    std::string source;
    Lines body;
    Lines variables;  // the variable table from index 1
};

// gtest prints this when a case fails, naming the case by its quoted source rather than by raw
// struct bytes.
std::ostream& operator<<(std::ostream& out, const AssignmentCase& c) { return out << '"' << c.source << '"'; }

class Assignment : public ::testing::TestWithParam<AssignmentCase> {};

// Compiles each source through the whole driver and checks three things: no error text, the body
// against Instructions of the expected lines, and the variable table.
TEST_P(Assignment, GeneratesExactLines) {
    const AssignmentCase& c = GetParam();
    const auto compiled = CompileSource(c.source);
    EXPECT_EQ(compiled->Error(), "");
    EXPECT_EQ(compiled->Body(), Instructions(c.body));
    // Entry 0 of variableNames is skipped because the expected lists start at index 1; the rest
    // follow first appearance, so "n& = x" gives __LONG_n and then __INTEGER_x.
    Lines variables(compiled->result.variableNames.begin() + 1, compiled->result.variableNames.end());
    EXPECT_EQ(variables, c.variables);
}

// Loads from an integer variable clear d0 before move.w, so the value is zero-extended into a long
// target. DATAPTR& in any letter case writes register a6 and adds no variable. Constant names
// match without regard to case (#A defined, #a used), &hFF is emitted as 255, and 4294967295 is
// accepted as a constant for a long target.
INSTANTIATE_TEST_SUITE_P(Statements, Assignment, ::testing::Values(
    AssignmentCase{"\tx = 5", {"move.l #5,d0", "move.w d0,(__INTEGER_x)"}, {"__INTEGER_x"}},
    AssignmentCase{"\tx% = y", {"clr.l d0", "move.w (__INTEGER_y),d0", "move.w d0,(__INTEGER_x)"},
                   {"__INTEGER_x", "__INTEGER_y"}},
    AssignmentCase{"\tn& = 5", {"move.l #5,d0", "move.l d0,(__LONG_n)"}, {"__LONG_n"}},
    AssignmentCase{"\tn& = x", {"clr.l d0", "move.w (__INTEGER_x),d0", "move.l d0,(__LONG_n)"},
                   {"__LONG_n", "__INTEGER_x"}},
    AssignmentCase{"\ts$ = \"a\"", {"move.l #__DATA_0,a0", "jsr push_string", "move.l #__STRING_s,a0",
                                    "jsr popstring"},
                   {"__STRING_s"}},
    AssignmentCase{"\tDATAPTR& = 100", {"move.l #100,d0", "move.l d0,a6"}, {}},
    AssignmentCase{"\tLET x = 1", {"move.l #1,d0", "move.w d0,(__INTEGER_x)"}, {"__INTEGER_x"}},
    AssignmentCase{"\tx+=2", {"move.l #2,d0", "add.w d0,(__INTEGER_x)"}, {"__INTEGER_x"}},
    AssignmentCase{"\tx-=2", {"move.l #2,d0", "sub.w d0,(__INTEGER_x)"}, {"__INTEGER_x"}},
    AssignmentCase{"\tn&+=x", {"clr.l d0", "move.w (__INTEGER_x),d0", "add.l d0,(__LONG_n)"},
                   {"__LONG_n", "__INTEGER_x"}},
    AssignmentCase{"\tdataptr&-=4", {"move.l #4,d0", "sub.l d0,a6"}, {}},
    AssignmentCase{"\tx++", {"addq.w #1,(__INTEGER_x)"}, {"__INTEGER_x"}},
    AssignmentCase{"\tx--", {"subq.w #1,(__INTEGER_x)"}, {"__INTEGER_x"}},
    AssignmentCase{"\tn&++", {"addq.l #1,(__LONG_n)"}, {"__LONG_n"}},
    AssignmentCase{"\tdataptr&++", {"addq #1,a6"}, {}},
    AssignmentCase{"\tDATAPTR&--", {"subq #1,a6"}, {}},
    AssignmentCase{"\tx = 1: y = 2", {"move.l #1,d0", "move.w d0,(__INTEGER_x)", "move.l #2,d0",
                                      "move.w d0,(__INTEGER_y)"},
                   {"__INTEGER_x", "__INTEGER_y"}},
    AssignmentCase{"\tCONST #A = 1\n\tx = #a", {"move.l #1,d0", "move.w d0,(__INTEGER_x)"}, {"__INTEGER_x"}},
    AssignmentCase{"\tCONST #C = &hFF\n\tx = #C", {"move.l #255,d0", "move.w d0,(__INTEGER_x)"}, {"__INTEGER_x"}},
    AssignmentCase{"\tCONST #D = 4294967295\n\tn& = #D", {"move.l #4294967295,d0", "move.l d0,(__LONG_n)"},
                   {"__LONG_n"}}));

// Arrays must be declared first; a state prepared by hand stands in for DIM.
struct ArrayCase {
    std::string line;
    Lines code;
};

std::ostream& operator<<(std::ostream& out, const ArrayCase& c) { return out << '"' << c.line << '"'; }

// Elements need arrays declared first, which CompileSource alone cannot provide without DIM, so
// each case builds its own state.
class ArrayAssignment : public ::testing::TestWithParam<ArrayCase> {};

// Bypasses the driver. AddVariable registers __INTEGER_a and __LONG_t so that a and t& count as
// dimensioned, the line is normalised into tokens, TokenIndex is reset so compiling starts at the
// first token, and the code is read back from CodeBuffer split at CR LF.
TEST_P(ArrayAssignment, GeneratesExactLines) {
    RecordingHost host;
    auto state = std::make_unique<CompileState>();
    state->Host = &host;
    AddVariable(*state, "__INTEGER_a", 22);
    AddVariable(*state, "__LONG_t", 44);
    state->line.TokenIndex = 0;
    state->line.LastToken = NormaliseLine(*state, GetParam().line);
    CompileStatements(*state);
    // gtest evaluates the streamed message only when the expectation fails, which means errors is
    // non-empty, so front() is never called on an empty list.
    EXPECT_TRUE(host.errors.empty()) << host.errors.front().message;
    EXPECT_EQ(SplitCrLf(state->output.CodeBuffer), Instructions(GetParam().code));
}

// The value is pushed on a7 first and the index is then computed in d0. The index is shifted left
// by 1 for word elements and by 2 for long ones, so t&(2) becomes 2 << 2 = byte offset 8, and the
// value is popped into 0(d0.w,a0). Compound forms pop into d1 and add or subtract it in place,
// while ++ and -- change the element directly.
INSTANTIATE_TEST_SUITE_P(Elements, ArrayAssignment, ::testing::Values(
    ArrayCase{"\ta(i+1) = 5", {"move.l #5,d0", "move.w d0,-(a7)", "clr.l d0", "move.w (__INTEGER_i),d0",
                               "add.w #1,d0", "lsl.w #1,d0", "move.l #__INTEGER_a,a0", "move.w (a7)+,0(d0.w,a0)"}},
    ArrayCase{"\tt&(2) = x", {"clr.l d0", "move.w (__INTEGER_x),d0", "move.l d0,-(a7)", "move.l #2,d0",
                              "lsl.w #2,d0", "move.l #__LONG_t,a0", "move.l (a7)+,0(d0.w,a0)"}},
    ArrayCase{"\ta(1)+=3", {"move.l #3,d0", "move.w d0,-(a7)", "move.l #1,d0", "lsl.w #1,d0",
                            "move.l #__INTEGER_a,a0", "move.w (a7)+,d1", "add.w d1,0(d0.w,a0)"}},
    ArrayCase{"\tt&(1)-=3", {"move.l #3,d0", "move.l d0,-(a7)", "move.l #1,d0", "lsl.w #2,d0",
                             "move.l #__LONG_t,a0", "move.l (a7)+,d1", "sub.l d1,0(d0.w,a0)"}},
    ArrayCase{"\ta(3)++", {"move.l #3,d0", "lsl.w #1,d0", "move.l #__INTEGER_a,a0", "add.w #1,0(d0.w,a0)"}},
    ArrayCase{"\tt&(n&)--", {"move.l (__LONG_n),d0", "lsl.w #2,d0", "move.l #__LONG_t,a0",
                             "subq.l #1,0(d0.w,a0)"}}));

struct AssignmentError {
    std::string source;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const AssignmentError& c) { return out << '"' << c.source << '"'; }

class AssignmentRefusal : public ::testing::TestWithParam<AssignmentError> {};

// A refusal must give both the expected message and the compileFailed flag.
TEST_P(AssignmentRefusal, ReportsTheMessage) {
    const auto compiled = CompileSource(GetParam().source);
    EXPECT_EQ(compiled->Error(), GetParam().message);
    EXPECT_TRUE(compiled->result.compileFailed);
}

// Arrays are never dimensioned here, so any element target is refused. 70000 does not fit a %
// variable, and a long value does not fit an integer one. String targets take neither an index,
// nor a compound operator, nor ++. A bare "++", or "++" at the end of a PRINT argument, gives "?".
INSTANTIATE_TEST_SUITE_P(Messages, AssignmentRefusal, ::testing::Values(
    AssignmentError{"\ta(3) = 5", "Arrays have to be predimensioned!"},
    AssignmentError{"\tt&(3)+=5", "Arrays have to be predimensioned!"},
    AssignmentError{"\ta(3)++", "Arrays have to be predimensioned!"},
    AssignmentError{"\tn% = 70000", "Data Types Do Not Match!"},
    AssignmentError{"\tx = n&", "Data Types Do Not Match!"},
    AssignmentError{"\ts$ = 5", "Data Types Do Not Match!"},
    AssignmentError{"\ts$(1) = \"a\"", "Expecting a variable"},
    AssignmentError{"\t5 = x", "Expecting a variable"},
    AssignmentError{"\ts$+=\"a\"", "Expecting a variable"},
    AssignmentError{"\t\"a\"++", "Expecting a variable"},
    AssignmentError{"\ts$++", "Expecting a variable"},
    AssignmentError{"\t++", "?"},
    // An argument ending in "++" is no increment statement, however long its name.
    AssignmentError{"\tPRINT x++", "?"},
    AssignmentError{"\tPRINT abcdefghijkl++", "?"},
    AssignmentError{"\tCONST #A = 1\n\tCONST #a = 2", "Constant Name Already Exists"},
    AssignmentError{"\tCONST #B = 5000000000", "Constant exceeds data width"},
    AssignmentError{"\tCONST #B = -2147483649", "Constant exceeds data width"}));

// --- targets and compound operators typed with blanks ----------------------------------------

// A form as people type it beside the blank-free form the dialect always read.
struct SpacedForm {
    std::string spaced;
    std::string blankFree;
};

std::ostream& operator<<(std::ostream& out, const SpacedForm& c) { return out << '"' << c.spaced << '"'; }

// Arrays and variables the forms below use.
constexpr const char* kDeclared = "\tDIM a(9) AS INTEGER\n\tDIM t(9) AS LONG\n\ti = 2\n\tn& = 3\n";

class SpacedAssignment : public ::testing::TestWithParam<SpacedForm> {};

// Compiles the spaced form, the blank-free form and the declarations alone. The size check guards
// against two empty bodies matching trivially, and whole Code is compared, not just Body.
TEST_P(SpacedAssignment, GeneratesTheLinesOfItsBlankFreeForm) {
    // kDeclared comes first, so arrays a and t exist and i and n& have values for every form.
    const auto spaced = CompileSource(kDeclared + GetParam().spaced);
    const auto blankFree = CompileSource(kDeclared + GetParam().blankFree);
    const auto declarations = CompileSource(kDeclared);
    EXPECT_EQ(blankFree->Error(), "");
    EXPECT_EQ(spaced->Error(), "");
    EXPECT_GT(blankFree->Body().size(), declarations->Body().size()) << "the form compiles to some code";
    EXPECT_EQ(spaced->Code(), blankFree->Code());
}

// Blanks may appear inside an index, between a name and its "(", around a compound operator, and
// in targets after LET, inside IF branches and before a comment.
INSTANTIATE_TEST_SUITE_P(Forms, SpacedAssignment, ::testing::Values(
    SpacedForm{"\ta(i + 1) = 5", "\ta(i+1) = 5"},
    SpacedForm{"\ta( i ) = 5", "\ta(i)=5"},
    SpacedForm{"\ta (i) = 5", "\ta(i) = 5"},
    SpacedForm{"\ta\t( i + 1 )=i * 2", "\ta(i+1)=i*2"},
    SpacedForm{"\tt&(i * 2) = 70000", "\tt&(i*2) = 70000"},
    SpacedForm{"\ta(t&( 1 ) - 1) = 2", "\ta(t&(1)-1) = 2"},
    SpacedForm{"\tx += 1", "\tx+=1"},
    SpacedForm{"\tx -= 1", "\tx-=1"},
    SpacedForm{"\tx\t+=\t1", "\tx+=1"},
    SpacedForm{"\tx% += i", "\tx%+=i"},
    SpacedForm{"\tx& += 70000", "\tx&+=70000"},
    SpacedForm{"\tn& -= i", "\tn&-=i"},
    SpacedForm{"\tDATAPTR& -= 4", "\tDATAPTR&-=4"},
    SpacedForm{"\ta(i) += 1", "\ta(i)+=1"},
    SpacedForm{"\ta (i + 1) -= 3", "\ta(i+1)-=3"},
    SpacedForm{"\tt&( 2 ) += 70000", "\tt&(2)+=70000"},
    SpacedForm{"\tLET a (i) = 1", "\tLET a(i) = 1"},
    SpacedForm{"\tIF i THEN a (i) += 1 ELSE x -= 1", "\tIF i THEN a(i)+=1 ELSE x-=1"},
    SpacedForm{"\tx += 1: a( i ) = x ' both", "\tx+=1: a(i) = x ' both"}));

// Lines that only look like a target with blanks keep their meaning, and their errors: statements
// whose arguments start with "(", PRINT lists, literals holding "+=", labels at column 1.
struct UnchangedForm {
    std::string line;
    std::string blankFree;
    std::string error;  // what both report ("" when they compile)
};

std::ostream& operator<<(std::ostream& out, const UnchangedForm& c) { return out << '"' << c.line << '"'; }

class NoSpacedAssignment : public ::testing::TestWithParam<UnchangedForm> {};

// Both forms must report the same expected error and emit the same code; a blank must not turn a
// statement's parenthesised argument into an array target.
TEST_P(NoSpacedAssignment, KeepsTheMeaningOfItsBlankFreeForm) {
    const auto spaced = CompileSource(kDeclared + GetParam().line);
    const auto blankFree = CompileSource(kDeclared + GetParam().blankFree);
    EXPECT_EQ(blankFree->Error(), GetParam().error);
    EXPECT_EQ(spaced->Error(), GetParam().error);
    EXPECT_EQ(spaced->Code(), blankFree->Code());
}

// A line without a leading tab starts with a label. So "x += 1" at column 1 is compared with the
// label x followed by "+=1", and "a (i) = 1" is compared with the label a followed by "(i)=1".
INSTANTIATE_TEST_SUITE_P(Statements, NoSpacedAssignment, ::testing::Values(
    UnchangedForm{"\tPRINT (i) = 2", "\tPRINT (i)=2", "Cannot Identify Argument"},
    UnchangedForm{"\tprint (i + 1) += 1", "\tprint (i+1)+=1", "Cannot Identify Argument"},
    UnchangedForm{"\tLOCATE (i + 1), 2", "\tLOCATE (i+1),2", "Cannot Identify Argument"},
    UnchangedForm{"\tIF (i) = 2 THEN x = 1", "\tIF (i)=2 THEN x=1", "Cannot Identify Argument"},
    UnchangedForm{"\tPOKE (i), 5", "\tPOKE (i),5", "Expecting an integer data type"},
    UnchangedForm{"\tPRINT i; a( 1 ), \"x += 1\"", "\tPRINT i;a(1),\"x += 1\"", ""},
    UnchangedForm{"\tREM a (i) += 1", "\tREM a(i)+=1", ""},
    UnchangedForm{"\ts$ = \"a (b) += c\"", "\ts$=\"a (b) += c\"", ""},
    UnchangedForm{"\tx = a (i) + 1", "\tx=a(i)+1", ""},
    UnchangedForm{"x += 1\n\tGOTO x", "x: +=1\n\tGOTO x", ""},
    UnchangedForm{"a (i) = 1", "a: (i)=1", "Arrays have to be predimensioned!"}));

// Spaced forms that fail must fail with the same message as their blank-free forms. CompileSource
// without kDeclared leaves b undimensioned and s$ undeclared.
TEST(SpacedAssignmentRefusal, FormsWithBlanksReportWhatTheirBlankFreeFormsReport) {
    EXPECT_EQ(CompileSource(std::string(kDeclared) + "\ta(i) += \"x\"")->Error(), "Data Types Do Not Match!");
    EXPECT_EQ(CompileSource("\tb (1) = 2")->Error(), "Arrays have to be predimensioned!");
    EXPECT_EQ(CompileSource("\ts$ += \"a\"")->Error(), "Expecting a variable");
    // Blanks inside an index still separate two operands: "a(i j)" is not "a(ij)".
    EXPECT_EQ(CompileSource(std::string(kDeclared) + "\ta(i j) = 1")->Error(),
              "Two operands with nothing between them: \"i\" and \"j\" (an operator is missing)");
}

TEST(AssignmentCode, FiveEqualsXEmitsNothing) {
    const auto compiled = CompileSource("\tx = 1\n\t5 = x");
    EXPECT_EQ(compiled->Error(), "Expecting a variable");
    EXPECT_EQ(compiled->host.errors.front().line, 2);
}

// A comparison yields an integer result that a long target accepts, whereas a plain string operand
// is a type mismatch.
TEST(AssignmentCode, ALongTargetAcceptsAnIntegerResultAndRejectsAString) {
    EXPECT_EQ(CompileSource("\tn& = s$ = \"a\"")->Error(), "");
    EXPECT_EQ(CompileSource("\tn& = s$")->Error(), "Data Types Do Not Match!");
}

}  // namespace
}  // namespace tarnwick::compile_test
