// The notes that follow an error whose text alone misleads: a mistyped statement word, an
// indented label, a missing argument and an INTEGER address. The error texts stay as they are.
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

// One row holds the source, the expected error text, and every expected note joined in order.
struct NoteCase {
    std::string source;
    std::string error;
    std::string notes;  // "LINE: note: TEXT\n" each
};

std::ostream& operator<<(std::ostream& out, const NoteCase& c) { return out << c.source; }

// Only Note diagnostics are kept, in the order they were reported, each prefixed with its line, so
// the error itself is compared separately.
std::string NotesOf(const Compilation& compilation) {
    std::string text;
    for (const CompileDiagnostic& d : compilation.host.diagnostics)
        if (d.kind == DiagnosticKind::Note) text += std::to_string(d.line) + ": note: " + d.message + "\n";
    return text;
}

class ExplainingNotes : public ::testing::TestWithParam<NoteCase> {};

// Notes are compared exactly, so a missing, extra or reordered note fails the case.
TEST_P(ExplainingNotes, FollowTheUnchangedError) {
    const auto compilation = CompileSource(GetParam().source);
    EXPECT_EQ(compilation->Error(), GetParam().error);
    EXPECT_EQ(NotesOf(*compilation), GetParam().notes);
}

// The nearest statement is found even when the case differs, and is printed in capitals. With no
// close match, only the first sentence appears. Arguments are numbered from 1. LOCATE with an
// empty first argument gives no error. A POKE address must be a LONG, so 5 fails and &hFF0000
// passes.
INSTANTIATE_TEST_SUITE_P(Cases, ExplainingNotes, ::testing::Values(
    NoteCase{"\tPRNT \"HI\"\n", "Cannot identify instruction!",
             "1: note: 'PRNT' is not a statement; the nearest statement is PRINT\n"},
    NoteCase{"\tx = 1\n\tprint x: Lcoate 1, 2\n", "Cannot identify instruction!",
             "2: note: 'Lcoate' is not a statement; the nearest statement is LOCATE\n"},
    NoteCase{"start: CLS: GOSBU start\n", "Cannot identify instruction!",
             "1: note: 'GOSBU' is not a statement; the nearest statement is GOSUB\n"},
    NoteCase{"\tfrobnicate 1\n", "Cannot identify instruction!", "1: note: 'frobnicate' is not a statement\n"},
    NoteCase{"\tx = 1\n\tloop:\n\tGOTO loop\n", "Cannot identify instruction!",
             "2: note: 'loop:' is indented, and an indented word ending in a colon is not a label; "
             "write the label at column 1\n"},
    // the column-1 rule keeps its own note
    NoteCase{"Hello World\n", "Cannot identify instruction!",
             "1: note: 'Hello' at column 1 is a label, so the statement starts after it; "
             "indent a line that starts with a statement\n"},
    NoteCase{"\tLOCATE 1\n", "Missing Expression", "1: note: argument 2 of LOCATE is missing or empty\n"},
    NoteCase{"\tLOCATE , 1\n", "", ""},
    NoteCase{"\tLOADTILES t, 1\n", "Missing Expression", "1: note: argument 3 of LOADTILES is missing or empty\n"},
    NoteCase{"\tx = 1: WAITPADUP\n", "Missing Expression", "1: note: argument 1 of WAITPADUP is missing or empty\n"},
    NoteCase{"\tPOKE 5, 1\n", "Expecting an integer data type",
             "1: note: the address must be a LONG: a number written as &h... above 65535 (such as &hFF0000) "
             "or a variable ending in &\n"},
    NoteCase{"\tPOKE &hFF0000, 1\n", "", ""}));

}  // namespace
}  // namespace tarnwick::compile_test
