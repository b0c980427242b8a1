// The normaliser: every token shape a line can produce, and every message it reports.
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

// One tokenising row: the raw source line, the label Normalise should split off, and the exact
// token list after it.
struct TokenCase {
    std::string line;
    std::string label;
    std::vector<std::string> tokens;
};

std::ostream& operator<<(std::ostream& out, const TokenCase& c) { return out << '"' << c.line << '"'; }

class NormaliseTokens : public ::testing::TestWithParam<TokenCase> {};

// Every row must normalise without error. last is the index of the final token, so a line with no
// tokens gives -1 and one with two tokens gives 1.
TEST_P(NormaliseTokens, GivesTheExpectedTokens) {
    const TokenCase& c = GetParam();
    const NormalisedLine result = Normalise(c.line);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.label, c.label);
    EXPECT_EQ(result.tokens, c.tokens);
    EXPECT_EQ(result.last, static_cast<int>(c.tokens.size()) - 1);
}

// Rows read as follows. A label is text at the very start of a line, ended by a colon, an
// apostrophe, a blank or a tab. Commands become __COMMAND_ plus the word as written, and
// assignments become __EQUATION_ plus the target. Blanks outside strings are dropped. Empty comma
// arguments stay as "". Empty statements between colons vanish. A one-line IF ... THEN gains
// __COMMAND_ENDIF unless it ends in ELSE. FOR splits into __VAR_, __INIT_, __TO_ and __STEP_, and
// DIM drops AS.
INSTANTIATE_TEST_SUITE_P(Shapes, NormaliseTokens, ::testing::Values(
    TokenCase{"", "", {}},
    TokenCase{"\t' only a comment", "", {}},
    TokenCase{"loop:", "loop", {}},
    TokenCase{"loop' note", "loop", {}},
    TokenCase{"start: PRINT 1", "start", {"__COMMAND_PRINT", "1"}},
    TokenCase{"start PRINT 1", "start", {"__COMMAND_PRINT", "1"}},
    TokenCase{"\tPRINT \"a:b\"; x", "", {"__COMMAND_PRINT", "\"a:b\";", "x"}},
    TokenCase{"\tPRINT a,,b", "", {"__COMMAND_PRINT", "a", "", "b"}},
    TokenCase{"\tPRINT a,", "", {"__COMMAND_PRINT", "a", ""}},
    TokenCase{"\tPRINT a;;b", "", {"__COMMAND_PRINT", "a;", ";", "b"}},
    TokenCase{"\tPRINT a, :CLS", "", {"__COMMAND_PRINT", "a", "", "__COMMAND_CLS"}},
    TokenCase{"\tPRINT a + b , \"x  y\"", "", {"__COMMAND_PRINT", "a+b", "\"x  y\""}},
    TokenCase{"\tREM say \"hi", "", {"__COMMAND_REM", "say\"hi\""}},
    TokenCase{"\tLOCATE (1,2)", "", {"__COMMAND_LOCATE", "(1,2)"}},
    TokenCase{"\tCLS:PRINT 1 ' done", "", {"__COMMAND_CLS", "__COMMAND_PRINT", "1"}},
    TokenCase{"\tCLS : : RETURN", "", {"__COMMAND_CLS", "__COMMAND_RETURN"}},
    TokenCase{"\tprint x", "", {"__COMMAND_print", "x"}},
    TokenCase{"\tx = 5", "", {"__EQUATION_x", "5"}},
    TokenCase{"\tx=5:y=6", "", {"__EQUATION_x", "5", "__EQUATION_y", "6"}},
    TokenCase{"\ta(i+1) = b * 2", "", {"__EQUATION_a(i+1)", "b*2"}},
    TokenCase{"\ts$ = \"a b\"", "", {"__EQUATION_s$", "\"a b\""}},
    TokenCase{"\tx+=1", "", {"__EQUATION_x+", "1"}},
    TokenCase{"\tx-=1", "", {"__EQUATION_x-", "1"}},
    TokenCase{"\tx += 1", "", {"__EQUATION_x+", "1"}},
    TokenCase{"\tx++", "", {"__COMMAND_x++"}},
    TokenCase{"\tx--:y++", "", {"__COMMAND_x--", "__COMMAND_y++"}},
    TokenCase{"\tLET x = 5", "", {"__COMMAND_LET", "__EQUATION_x", "5"}},
    TokenCase{"\tCONST #MAX = 10", "", {"__COMMAND_CONST", "__EQUATION_#MAX", "10"}},
    TokenCase{"\tIF a = b THEN", "", {"__COMMAND_IF", "a=b"}},
    TokenCase{"\tIF a THEN ' note", "", {"__COMMAND_IF", "a"}},
    TokenCase{"\tif a then", "", {"__COMMAND_if", "a"}},
    TokenCase{"\tIF a=1 THEN PRINT a", "", {"__COMMAND_IF", "a=1", "__COMMAND_PRINT", "a", "__COMMAND_ENDIF"}},
    TokenCase{"\tIF a THEN b=1 ELSE b=2", "",
              {"__COMMAND_IF", "a", "__EQUATION_b", "1", "__COMMAND_ELSE", "__EQUATION_b", "2", "__COMMAND_ENDIF"}},
    TokenCase{"\tIF a THEN b=1 ELSE", "", {"__COMMAND_IF", "a", "__EQUATION_b", "1", "__COMMAND_ELSE"}},
    // the closing ENDIF goes before a trailing comment
    TokenCase{"\tIF a THEN b=1 ' note", "", {"__COMMAND_IF", "a", "__EQUATION_b", "1", "__COMMAND_ENDIF"}},
    TokenCase{"\tIF a$ = \"x'y\" THEN b=1", "",
              {"__COMMAND_IF", "a$=\"x'y\"", "__EQUATION_b", "1", "__COMMAND_ENDIF"}},
    TokenCase{"\tELSEIF a > 2 THEN", "", {"__COMMAND_ELSEIF", "a>2"}},
    TokenCase{"\tIF \"THEN a\" = b$ THEN", "", {"__COMMAND_IF", "\"THEN a\"=b$"}},
    TokenCase{"\tFOR i = 1 TO 10 STEP 2", "", {"__COMMAND_FOR", "__VAR_i", "__INIT_1", "__TO_10", "__STEP_2"}},
    TokenCase{"\tFOR i=1 TO n*2", "", {"__COMMAND_FOR", "__VAR_i", "__INIT_1", "__TO_n*2"}},
    TokenCase{"\tFOR i=1 TO", "", {"__COMMAND_FOR", "__VAR_i", "__INIT_1"}},
    TokenCase{"\tFOR i = 1 TO 3: PRINT i", "", {"__COMMAND_FOR", "__VAR_i", "__INIT_1", "__TO_3", "__COMMAND_PRINT", "i"}},
    TokenCase{"\tFOR i = 1 TO 3 ' note", "", {"__COMMAND_FOR", "__VAR_i", "__INIT_1", "__TO_3"}},
    TokenCase{"\tfor i = 1 to 3 step 1", "", {"__COMMAND_for", "__VAR_i", "__INIT_1", "__TO_3", "__STEP_1"}},
    TokenCase{"\tDIM a(10) AS INTEGER", "", {"__COMMAND_DIM", "a(10)", "INTEGER"}},
    TokenCase{"\tDIM a( 1 0 ) as STRING*20", "", {"__COMMAND_DIM", "a(10)", "STRING*20"}},
    TokenCase{"lbl\tDATA 1, 2", "lbl", {"__COMMAND_DATA", "1", "2"}},
    TokenCase{"\tINCLUDE lib.twk", "", {"__COMMAND_INCLUDE", "lib.twk"}},
    TokenCase{"\tPRINT ", "", {"__COMMAND_PRINT"}}));

// An assignment's target typed with blanks reads as its blank-free form.
INSTANTIATE_TEST_SUITE_P(SpacedTargets, NormaliseTokens, ::testing::Values(
    TokenCase{"\ta(i + 1) = 5", "", {"__EQUATION_a(i+1)", "5"}},
    TokenCase{"\ta( i ) = 5", "", {"__EQUATION_a(i)", "5"}},
    TokenCase{"\ta (i) = b * 2", "", {"__EQUATION_a(i)", "b*2"}},
    TokenCase{"\ta\t( i )=5", "", {"__EQUATION_a(i)", "5"}},
    TokenCase{"\ta(b(i + 1) - 1) = 2", "", {"__EQUATION_a(b(i+1)-1)", "2"}},
    TokenCase{"\ta(ASC(\" \")) = 2", "", {"__EQUATION_a(ASC(\" \"))", "2"}},
    TokenCase{"\tx -= 1", "", {"__EQUATION_x-", "1"}},
    TokenCase{"\tx\t+= 1", "", {"__EQUATION_x+", "1"}},
    TokenCase{"\ta(i) += 1", "", {"__EQUATION_a(i)+", "1"}},
    TokenCase{"\ta ( i ) -= 1 : y = 2", "", {"__EQUATION_a(i)-", "1", "__EQUATION_y", "2"}},
    TokenCase{"\tx& += 70000", "", {"__EQUATION_x&+", "70000"}},
    TokenCase{"\tn% -= 2", "", {"__EQUATION_n%-", "2"}},
    TokenCase{"\tLET a (i) = 1", "", {"__COMMAND_LET", "__EQUATION_a(i)", "1"}},
    TokenCase{"\tIF c THEN x += 1 ELSE a( i ) -= 1", "",
              {"__COMMAND_IF", "c", "__EQUATION_x+", "1", "__COMMAND_ELSE", "__EQUATION_a(i)-", "1",
               "__COMMAND_ENDIF"}},
    TokenCase{"\tGOSUB s: x += 1 ' count", "", {"__COMMAND_GOSUB", "s", "__EQUATION_x+", "1"}}));

// Lines that only look like a target with blanks keep the tokens they always had.
INSTANTIATE_TEST_SUITE_P(NotSpacedTargets, NormaliseTokens, ::testing::Values(
    TokenCase{"\tPRINT (a) = b", "", {"__COMMAND_PRINT", "(a)=b"}},
    TokenCase{"\tprint (a) += b", "", {"__COMMAND_print", "(a)+=b"}},
    TokenCase{"\tIF (a) = 1 THEN", "", {"__COMMAND_IF", "(a)=1"}},
    TokenCase{"\tLOCATE (1, 2)", "", {"__COMMAND_LOCATE", "(1,2)"}},
    TokenCase{"\tREM x (i) = 1", "", {"__COMMAND_REM", "x(i)=1"}},
    TokenCase{"\tREM (i) += 1", "", {"__COMMAND_REM", "(i)+=1"}},
    TokenCase{"\tDIM a (10) AS INTEGER", "", {"__COMMAND_DIM", "a(10)", "INTEGER"}},
    TokenCase{"\tPRINT \"x += 1\"; a( 1 )", "", {"__COMMAND_PRINT", "\"x += 1\";", "a(1)"}},
    TokenCase{"\ts$ = \"a (b) += c\"", "", {"__EQUATION_s$", "\"a (b) += c\""}},
    TokenCase{"\tx = a (i) + 1", "", {"__EQUATION_x", "a(i)+1"}},
    TokenCase{"\tx ++", "", {"__COMMAND_x", "++"}},
    TokenCase{"\tx + = 1", "", {"__COMMAND_x", "+=1"}},
    TokenCase{"\tx == 1", "", {"__EQUATION_x", "=1"}},
    TokenCase{"x += 1", "x", {"__EQUATION_+", "1"}},
    TokenCase{"a (i) = 5", "a", {"__EQUATION_(i)", "5"}}));

// A one-line IF ... ELSE: an apostrophe or ELSE inside a string is text; after the statements
// an apostrophe still starts the comment.
INSTANTIATE_TEST_SUITE_P(OneLineIfStrings, NormaliseTokens, ::testing::Values(
    TokenCase{"\tIF x = 1 THEN PRINT \"DON'T\" ELSE PRINT \"DO\"", "",
              {"__COMMAND_IF", "x=1", "__COMMAND_PRINT", "\"DON'T\"", "__COMMAND_ELSE", "__COMMAND_PRINT", "\"DO\"",
               "__COMMAND_ENDIF"}},
    TokenCase{"\tIF x = 1 THEN PRINT \"DON'T\" ELSE", "",
              {"__COMMAND_IF", "x=1", "__COMMAND_PRINT", "\"DON'T\"", "__COMMAND_ELSE"}},
    TokenCase{"\tIF x = 1 THEN PRINT \"DO\" ELSE PRINT \"NO\" ' DON'T", "",
              {"__COMMAND_IF", "x=1", "__COMMAND_PRINT", "\"DO\"", "__COMMAND_ELSE", "__COMMAND_PRINT", "\"NO\"",
               "__COMMAND_ENDIF"}},
    TokenCase{"\tIF x = 1 THEN PRINT \"DO\" ' ELSE PRINT \"NO\"", "",
              {"__COMMAND_IF", "x=1", "__COMMAND_PRINT", "\"DO\"", "__COMMAND_ENDIF"}},
    TokenCase{"\tIF x = 1 THEN PRINT \"A ELSE B\"", "",
              {"__COMMAND_IF", "x=1", "__COMMAND_PRINT", "\"A ELSE B\"", "__COMMAND_ENDIF"}}));

// One failing line and the exact error text Normalise must return for it.
struct ErrorCase {
    std::string line;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << '"' << c.line << '"'; }

class NormaliseErrors : public ::testing::TestWithParam<ErrorCase> {};

// Only the error text is compared; the tokens of a failing line are not checked.
TEST_P(NormaliseErrors, ReportsTheMessage) {
    EXPECT_EQ(Normalise(GetParam().line).error, GetParam().message);
}

// A THEN, TO or AS that sits only in a comment counts as missing. A colon before THEN or TO gives
// "Unexpected Colon", but a colon before AS gives "Dim without As". An open parenthesis left at
// the end of the line gives "Extra ('s", while one cut off by a colon or a comment gives "No )
// with (". "PRINT(a, b)" with no blank after the command word also gives "No ( Found".
INSTANTIATE_TEST_SUITE_P(Messages, NormaliseErrors, ::testing::Values(
    ErrorCase{"\t= 5", "Missing left side of equation"},
    ErrorCase{"\tx=", "Missing right side of equation"},
    ErrorCase{"\tx =", "Missing right side of equation"},
    ErrorCase{"\tIF a", "If without Then"},
    ErrorCase{"\tIF a ' THEN", "If without Then"},
    ErrorCase{"\tIF a: THEN", "Unexpected Colon"},
    ErrorCase{"\tFOR i = 1", "For without To"},
    ErrorCase{"\tFOR i = 1 ' TO 5", "For without To"},
    ErrorCase{"\tFOR i = 1: TO 5", "Unexpected Colon"},
    ErrorCase{"\tFOR i = 1 TO 5 STEP", "Missing STEP Argument"},
    ErrorCase{"\tDIM a", "Dim without As"},
    ErrorCase{"\tDIM a: AS INTEGER", "Dim without As"},
    ErrorCase{"\tDIM a AS", "Dim without As"},
    ErrorCase{"\tPRINT (1", "Extra ('s"},
    ErrorCase{"\tPRINT 1)", "No ( Found"},
    ErrorCase{"\tPRINT (1:CLS", "No ) with ("},
    ErrorCase{"\tPRINT (1 ' note", "No ) with ("},
    ErrorCase{"\tPRINT \"abc", "String has no closing quote"},
    ErrorCase{"\tx = \"abc", "String has no closing quote"},
    ErrorCase{"\tIF a$ = \"abc THEN", "String has no closing quote"},
    ErrorCase{"\tFOR i = 1 TO \"5", "String has no closing quote"},
    ErrorCase{"\tx +=", "Missing right side of equation"},
    ErrorCase{"\ta (i) =", "Missing right side of equation"},
    ErrorCase{"\tPRINT(a, b)", "No ( Found"}));

TEST(NormaliseLimits, AHundredAndOneTokensFitAndOneMoreIsAnError) {
    std::string line = "\tDATA 1";
    // DATA 1 plus 99 more ",1" makes the command token and 100 values, 101 tokens in all. last is
    // 100, and one more value pushes the count past the limit.
    for (int i = 0; i < 99; ++i) line += ",1";
    const NormalisedLine full = Normalise(line);
    EXPECT_EQ(full.error, "");
    EXPECT_EQ(full.last, 100);
    EXPECT_EQ(Normalise(line + ",1").error, "Too many tokens on one line");
}

TEST(NormaliseLimits, AVeryLongLineIsOneArgument) {
    // A 10 MiB argument without blanks stays a single token of the same length. No length cap
    // applies to a token.
    const std::string longText(10 * 1024 * 1024, 'a');
    const NormalisedLine result = Normalise("\tPRINT " + longText);
    ASSERT_EQ(result.tokens.size(), 2u);
    EXPECT_EQ(result.tokens[1].size(), longText.size());
}

TEST(NormaliseLimits, BinaryGarbageNeverCrashes) {
    std::string garbage;
    // A fixed seed makes the 20000 bytes the same on every run, so any failure can be repeated.
    unsigned seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245 + 12345;
        // Bits 16 to 23 of the state become the next byte, and any of the 256 values can appear.
        garbage += static_cast<char>((seed >> 16) & 0xFF);
    }
    // Feeds 99 slices of 200 bytes (starts 0 to 19600). Errors are allowed; only the token index
    // must stay within the limit of 100, whatever the input.
    for (std::size_t start = 0; start + 200 < garbage.size(); start += 200) {
        const NormalisedLine result = Normalise(garbage.substr(start, 200));
        EXPECT_LE(result.last, 100);
    }
}

TEST(SourceLines, EveryLineEndEndsALine) {
    // CRLF, LF and a lone CR each end one line, and CR directly followed by LF counts once.
    EXPECT_EQ(SplitSourceLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A final line end leaves an empty last line: "a\r\n" gives "a" and "", and "\n\r\n" gives
    // three empty lines.
    EXPECT_EQ(SplitSourceLines("a\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(SplitSourceLines("\n\r\n"), (std::vector<std::string>{"", "", ""}));
}

}  // namespace
}  // namespace tarnwick::compile_test
