// The argument splitter of the multi-argument functions.
#include <gtest/gtest.h>

#include "expression/split_arguments.h"
#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

// One splitter input, paired with the number of entries asked for and the exact entries expected
// back.
struct SplitCase {
    std::string text;
    // In every case the result has exactly this many entries. Short input is padded with empty
    // strings ("a" asked for 3 gives "a","",""). Surplus arguments are dropped ("10,5" asked for 1
    // gives "10").
    std::size_t count;
    std::vector<std::string> arguments;
};

std::ostream& operator<<(std::ostream& out, const SplitCase& c) { return out << c.text << " / " << c.count; }

class SplitArgumentsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitArgumentsTest, SplitsIntoTheWantedEntries) {
    const SplitCase& c = GetParam();
    CaptureFixture f;
    // Blanks outside quotes are removed ("x + 1" becomes "x+1"). Commas inside quotes or
    // parentheses stay in their entry. An unclosed quote is closed ("\"abc" becomes "\"abc\"").
    EXPECT_EQ(SplitArguments(f.state, c.text, c.count), c.arguments);
    // "a,b,c)" must not fail either: its stray ")" lies in the part beyond the two entries asked
    // for.
    EXPECT_FALSE(f.state.CompileFailed);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitArgumentsTest, ::testing::Values(
    SplitCase{"a,b", 2, {"a", "b"}},
    SplitCase{" a , b ", 2, {"a", "b"}},
    SplitCase{"a\t,\tb", 2, {"a", "b"}},
    SplitCase{"x + 1 , y", 2, {"x+1", "y"}},
    SplitCase{"\"a, b\" , c", 2, {"\"a, b\"", "c"}},
    SplitCase{"\"(\",c", 2, {"\"(\"", "c"}},
    SplitCase{"f(1, 2),3", 2, {"f(1,2)", "3"}},
    SplitCase{"a,,b", 3, {"a", "", "b"}},
    SplitCase{"a, ,b", 3, {"a", "", "b"}},
    SplitCase{"a,", 2, {"a", ""}},
    SplitCase{"a, ", 3, {"a", "", ""}},
    SplitCase{"a", 3, {"a", "", ""}},
    SplitCase{"", 2, {"", ""}},
    SplitCase{"10,5", 1, {"10"}},
    SplitCase{"a,b,c)", 2, {"a", "b"}},
    SplitCase{"\"abc", 1, {"\"abc\""}},
    SplitCase{"\"abc", 2, {"\"abc\"", ""}},
    SplitCase{"r,1,2,3,4,5,6,7,8,9,10,11", 11, {"r", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}));

struct SplitErrorCase {
    std::string text;
    std::string message;
};

class SplitArgumentsError : public ::testing::TestWithParam<SplitErrorCase> {};

TEST_P(SplitArgumentsError, ReportsTheMessage) {
    CaptureFixture f;
    // All error inputs ask for 3 entries. The returned entries are ignored, and only the failure
    // flag and the first captured message are checked.
    SplitArguments(f.state, GetParam().text, 3);
    EXPECT_TRUE(f.state.CompileFailed);
    EXPECT_EQ(f.Error(), GetParam().message);
}

// A ")" with no "(" before it reports ") without (", even after a comma. A "(" still open at the
// end reports "Extra ('s".
INSTANTIATE_TEST_SUITE_P(Cases, SplitArgumentsError, ::testing::Values(
    SplitErrorCase{"a)", ") without ("},
    SplitErrorCase{"a,(b))", ") without ("},
    SplitErrorCase{"(a", "Extra ('s"},
    SplitErrorCase{"a,f(b", "Extra ('s"}));

}  // namespace
}  // namespace tarnwick::compile_test
