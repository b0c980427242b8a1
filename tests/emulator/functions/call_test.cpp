// CALL and CALL& from a BASIC program: the program is compiled with `tarnwick asm`, the test
// adds its own assembly routines with an include line, assembles and runs the image in MAME.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "harness/child_process.h"
#include "harness/program_run.h"

namespace tarnwick::emulator {
namespace {

constexpr const char* kProgram = R"(  s$ = "AB"
  n = 300
  x = CALL(addup,n,70000)
  y& = CALL&(addup,n,70000)
  PRINT x
  PRINT y&
  PRINT HEX$(CALL&(firstandword,s$,7))
  PRINT HEX$(CALL&(firstandword2,"A",9))
  PRINT CALL(noarguments)
)";

// The routines find their arguments from HEAPSTART: words, longs, and strings that end in a
// zero and are padded to an even address.
constexpr const char* kRoutines =
    "addup:\n"                    // a word, then a long: their sum
    "\tmoveq\t#0,d0\n"
    "\tmove.w\t(HEAPSTART),d0\n"
    "\tadd.l\t(HEAPSTART+2),d0\n"
    "\trts\n"
    "firstandword:\n"             // two characters, then a word
    "\tmoveq\t#0,d0\n"
    "\tmove.b\t(HEAPSTART),d0\n"
    "\tswap\td0\n"
    "\tmove.w\t(HEAPSTART+4),d0\n"
    "\trts\n"
    "firstandword2:\n"            // one character, then a word
    "\tmoveq\t#0,d0\n"
    "\tmove.b\t(HEAPSTART),d0\n"
    "\tswap\td0\n"
    "\tmove.w\t(HEAPSTART+2),d0\n"
    "\trts\n"
    "noarguments:\n"
    "\tmove.l\t#$00012345,d0\n"
    "\trts\n";

const std::vector<std::string> kRows = {
    "4764",      // 300 + 70000 = 70300, low word
    "70300",
    "00410007",  // "A" and 7
    "00410009",  // "A" and 9
    "9029",      // $2345
};

BuildResult BuildWithRoutinesAs(CodeMode mode) {
    TemporaryFolder folder("tarnwick-call");
    WriteFileText(folder.path() / "program.twk", WithCrLf(kProgram));
    const std::string tarnwick = std::string(TARNWICK_BIN_DIR) + "/tarnwick";
    std::vector<std::string> argv = {tarnwick, "asm", "program.twk", "--emit", "emit", "--settings",
                                     (folder.path() / "settings.ini").string()};
    for (const std::string& argument : CodeModeArguments(mode)) argv.push_back(argument);
    ChildRun run = RunChild(argv, folder.path(), {}, 120);
    BuildResult result;
    result.log = run.output;
    const std::filesystem::path emit = folder.path() / "emit";
    if (run.exitCode != 0 || !std::filesystem::exists(emit / "basic.s")) return result;
    WriteFileText(emit / "routines.s", WithCrLf(kRoutines));
    std::string code = ReadFileText(emit / "basic.s");
    const std::size_t end = code.find("__DATA_Pendcode:");
    if (end == std::string::npos) {
        result.log += "\nno __DATA_Pendcode in basic.s";
        return result;
    }
    code.insert(end, "\tinclude\troutines.s\r\n\tEVEN\r\n");
    WriteFileText(emit / "basic.s", code);
    run = RunChild({AssemblerPath(), "-p", "-dmax", "18", "-e", "SegaCart", "basic.s,basic.bin"}, emit, {}, 120);
    result.log += run.output;
    if (run.exitCode != 0 || !std::filesystem::exists(emit / "basic.bin")) return result;
    const std::string bytes = ReadFileText(emit / "basic.bin");
    result.image.assign(bytes.begin(), bytes.end());
    result.ok = !result.image.empty();
    return result;
}

// Optimised, with the literal image beside it (the run compares the two).
BuildResult BuildWithRoutines() {
    BuildResult optimised = BuildWithRoutinesAs(CodeMode::Optimised);
    BuildResult literal = BuildWithRoutinesAs(CodeMode::Literal);
    optimised.ok = optimised.ok && literal.ok;
    optimised.log += literal.log;
    optimised.literalImage = std::move(literal.image);
    return optimised;
}

class FunctionsCall : public MameTest {};

TEST_F(FunctionsCall, RoutinesFindTheirArgumentsOnTheHeap) {
    const ProgramRun program = RunBuilt(BuildWithRoutines(), ForFrames(40));
    ASSERT_EQ(program.Problem(), "");
    for (std::size_t y = 0; y < kRows.size(); ++y)
        EXPECT_EQ(program.Row(static_cast<int>(y)), kRows[y]) << "row " << y << "\n" << program.run.ScreenDump();
}

}  // namespace
}  // namespace tarnwick::emulator
