// Assembler errors that lie outside the generated text, as the tarnwick command prints them: an
// error inside an INCASM file, and a boot disc whose BASIC program outgrew its cluster.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "../bounded_run.h"
#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {

namespace fs = std::filesystem;

const std::string kTarnwick = std::string(TARNWICK_BIN_DIR) + "/tarnwick";

class CliAssemblyErrors : public ::testing::Test {
protected:
    bounded::Outcome Tarnwick(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), kTarnwick);
        arguments.insert(arguments.end(), {"--settings", "none.ini"});
        return bounded::Run(arguments, folder.path());
    }
    void Write(const std::string& name, const std::string& text) { WriteFileText(folder.path() / name, text); }
    ScratchFolder folder;
};

// The error at the assembly file's own line, gcc-style, and a note at the INCASM statement.
TEST_F(CliAssemblyErrors, AnErrorInAnIncasmFileNamesThatFileAndTheStatement) {
    Write("lib.s", "helper:\r\n\tfrobnicate\td0\r\n\trts\r\n");
    Write("a.twk", "\tPRINT 1\r\n\tINCASM lib.s\r\n");
    const bounded::Outcome run = Tarnwick({"build", "a.twk"});
    EXPECT_EQ(run.exitCode, 1);
    const std::string lib = fs::canonical(folder.path() / "lib.s").string();
    EXPECT_EQ(run.output, lib + ":2: error: Unknown instruction or directive 'frobnicate'\n"
                                "a.twk:2: note: lib.s is included here by INCASM\n");
    EXPECT_EQ(run.output.find("UnSuccessfully"), std::string::npos);
}

// 300 000 bytes of data cannot fit the 256 KB cluster that holds a boot disc's BASIC program.
TEST_F(CliAssemblyErrors, ADiscProgramOverItsClusterSaysWhatTheClusterHoldsAndTheProgramsSize) {
    Write("big.bin", std::string(300000, 'x'));
    Write("a.twk", "\tPRINT 1\r\n\tDATAFILE big.bin, BIN\r\n");
    const bounded::Outcome run = Tarnwick({"build", "a.twk", "--target", "segacd"});
    EXPECT_EQ(run.exitCode, 1);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.output, match,
                                  std::regex("The program does not fit on the disc: the disc's program cluster holds "
                                             "256 KB \\(262144 bytes\\), and this program takes ([0-9]+) bytes\\.")))
        << run.output;
    EXPECT_GT(std::stol(match[1].str()), 300000);
    EXPECT_LT(std::stol(match[1].str()), 400000);
    EXPECT_EQ(run.output.find("UnSuccessfully"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tarnwick::compile_test
