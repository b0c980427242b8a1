// The snasm68k program: command lines the compiler uses, the map file, usage errors, and that a
// failed run leaves no image behind.
#include "assembler_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace asmtest;

// The snasm68k program is taken from the build's binary folder, which TARNWICK_BIN_DIR names.
const std::string kSnasm = std::string(TARNWICK_BIN_DIR) + "/snasm68k";

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own folder named after the test, which TempDir removes when the test
        // program exits.
        dir_ = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Creates the lib subfolder that the include test writes into.
        RunProgram({"mkdir", "-p", dir_ + "/lib"});
    }
    std::string dir_;
};

TEST_F(CommandLine, CartridgeCommandWritesPureBinary) {
    WriteAll(dir_ + "/basic.s",
             "\tinclude\tbasicasm.cni\n\tif\tdef(SegaCart)\n\tdc.w\t1\n\telse\n\tdc.w\t2\n\tendif\n\tEND\n");
    WriteAll(dir_ + "/basicasm.cni", "\torg\t$100\nstart:\tnop\n");
    std::string out;
    // -e SegaCart defines the symbol, so the if branch assembles dc.w 1; running inside dir_ lets
    // the relative names resolve.
    int rc = RunProgram({kSnasm, "-p", "-dmax", "18", "-e", "SegaCart", "basic.s,basic.bin"}, &out, dir_);
    ASSERT_EQ(rc, 0) << out;
    std::string image = ReadAll(dir_ + "/basic.bin");
    // The org $100 adds no padding to the pure binary, so the image is just nop (4E71) followed by
    // the word 0001.
    EXPECT_EQ(Hex(std::vector<std::uint8_t>(image.begin(), image.end())), "4E710001");
    EXPECT_NE(out.find("basic.bin"), std::string::npos) << out;
}

TEST_F(CommandLine, MapFileListsEverySymbol) {
    WriteAll(dir_ + "/basic.s", "\torg\t$200\nstart:\tnop\nvalue\tequ\t$1234\n");
    std::string out;
    // The third name in the comma list is the map file.
    ASSERT_EQ(RunProgram({kSnasm, "-p", "-dmax", "18", "basic.s,out.bin,out.map"}, &out, dir_), 0) << out;
    std::string map = ReadAll(dir_ + "/out.map");
    // Each map line holds the name, a tab, then $ and eight hex digits.
    EXPECT_NE(map.find("start\t$00000200\n"), std::string::npos) << map;
    EXPECT_NE(map.find("value\t$00001234\n"), std::string::npos) << map;
}

TEST_F(CommandLine, FailedRunLeavesNoImageAndNamesFileAndLine) {
    WriteAll(dir_ + "/basic.s", "\tnop\n\tmove.w\tmissing,d0\n");
    // An image left from an earlier run must be removed by the failing run, not left behind as
    // stale.
    WriteAll(dir_ + "/basic.bin", "image of an earlier run");
    std::string out;
    int rc = RunProgram({kSnasm, "-p", "-dmax", "18", "-e", "SegaCart", "basic.s,basic.bin"}, &out, dir_);
    EXPECT_EQ(rc, 1);
    EXPECT_FALSE(FileExists(dir_ + "/basic.bin"));
    // The diagnostic names file(line), then the kind and message, then repeats the source line
    // with its tab.
    EXPECT_NE(out.find("basic.s(2) : Error : Undefined symbol 'missing'\n\tmove.w\tmissing,d0\n"), std::string::npos) << out;
}

TEST_F(CommandLine, UnknownOptionIsRefusedWithUsage) {
    WriteAll(dir_ + "/basic.s", "\tnop\n");
    std::string out;
    // Usage errors, such as the unknown -q option, exit with status 2 and print the usage text.
    EXPECT_EQ(RunProgram({kSnasm, "-q", "basic.s,basic.bin"}, &out, dir_), 2);
    EXPECT_NE(out.find("usage: snasm68k"), std::string::npos) << out;
    EXPECT_FALSE(FileExists(dir_ + "/basic.bin"));
    // A source with no output name after it is also a usage error.
    EXPECT_EQ(RunProgram({kSnasm, "-p", "basic.s"}, &out, dir_), 2);
}

TEST_F(CommandLine, DefinesWithValuesAndOptions) {
    WriteAll(dir_ + "/basic.s", "\tdc.w\tLevel\n\tmove.w\t$10,d0\n");
    std::string out;
    // Level=$20 gives the symbol a value, so dc.w Level assembles to 0020; with ow+ the move from
    // $10 takes a word address, giving 3038 0010.
    ASSERT_EQ(RunProgram({kSnasm, "-p", "-e", "Level=$20", "-o", "ow+", "basic.s,basic.bin"}, &out, dir_), 0) << out;
    std::string image = ReadAll(dir_ + "/basic.bin");
    EXPECT_EQ(Hex(std::vector<std::uint8_t>(image.begin(), image.end())), "002030380010");
}

// inner.s is not in dir_; it is found in lib, the folder of outer.s, which includes it.
TEST_F(CommandLine, IncludeFallsBackToTheIncludingFilesFolder) {
    WriteAll(dir_ + "/basic.s", "\tinclude\t\"lib/outer.s\"\n");
    WriteAll(dir_ + "/lib/outer.s", "\tinclude\tinner.s\n");
    WriteAll(dir_ + "/lib/inner.s", "\tdc.b\t5,6\n");
    std::string out;
    ASSERT_EQ(RunProgram({kSnasm, "-p", "basic.s,basic.bin"}, &out, dir_), 0) << out;
    EXPECT_EQ(ReadAll(dir_ + "/basic.bin"), "\x05\x06");
}

TEST_F(CommandLine, NestingDeeperThanDmaxIsAnError) {
    // The macro r calls itself without end; -dmax 5 caps the nesting, so the run fails with exit 1
    // and reports "deeper than 5".
    WriteAll(dir_ + "/basic.s", "r\tmacro\n\tr\n\tendm\n\tr\n");
    std::string out;
    EXPECT_EQ(RunProgram({kSnasm, "-p", "-dmax", "5", "basic.s,basic.bin"}, &out, dir_), 1);
    EXPECT_NE(out.find("deeper than 5"), std::string::npos) << out;
}

}  // namespace
