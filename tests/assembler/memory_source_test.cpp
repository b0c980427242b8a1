// The library on a source held in memory: the main text is never read from disk, includes are read
// from the base folder, and the result is what snasm68k writes for the same source in that folder.
#include "assembler_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace asmtest;

const std::string kSnasm = std::string(TARNWICK_BIN_DIR) + "/snasm68k";

class MemorySource : public ::testing::Test {
protected:
    void SetUp() override { dir_ = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }

    AssembleResult AssembleInFolder(std::string_view text) {
        AssembleOptions options;
        options.sourcePath = "basic.s";
        options.sourceText = text;
        options.baseFolder = dir_;
        options.defines.push_back({"SegaCart", 1});
        return tarnwick::assembler::Assemble(options);
    }
    std::string dir_;
};

TEST_F(MemorySource, SameImageMapAndMessagesAsTheProgramInThatFolder) {
    const std::string text = "\tinclude\tparts/part.s\n\tif\tdef(SegaCart)\nstart:\tlea\tdata(pc),a0\n\tendif\n"
                             "\tincbin\tparts/blob.bin\n\teven\ndata:\tdc.w\tvalue\n";
    RunProgram({"mkdir", "-p", dir_ + "/parts"});
    WriteAll(dir_ + "/parts/part.s", "\torg\t$200\nvalue\tequ\t$1234\n");
    WriteAll(dir_ + "/parts/blob.bin", "ABC");
    WriteAll(dir_ + "/basic.s", text);

    const AssembleResult r = AssembleInFolder(text);
    ASSERT_TRUE(r.ok) << Messages(r);
    std::string out;
    ASSERT_EQ(RunProgram({kSnasm, "-p", "-e", "SegaCart", "basic.s,basic.bin,basic.map"}, &out, dir_), 0) << out;
    EXPECT_EQ(std::string(r.image.begin(), r.image.end()), ReadAll(dir_ + "/basic.bin"));
    EXPECT_EQ(r.origin, 0x200);
    EXPECT_EQ(tarnwick::assembler::FormatSymbolMap(r), ReadAll(dir_ + "/basic.map"));
    EXPECT_EQ(r.filesRead, (std::vector<std::string>{dir_ + "/parts/part.s", dir_ + "/parts/blob.bin"}));

    // Failing: the messages name the files as written, as the program prints them.
    const std::string failing = "\tinclude\tparts/part.s\n\tdc.w\tnowhere\n";
    WriteAll(dir_ + "/basic.s", failing);
    const AssembleResult bad = AssembleInFolder(failing);
    ASSERT_EQ(RunProgram({kSnasm, "-p", "-e", "SegaCart", "basic.s,basic.bin"}, &out, dir_), 1);
    EXPECT_EQ(Messages(bad), "basic.s(2) : Error : Undefined symbol 'nowhere'\n\tdc.w\tnowhere\n");
    EXPECT_EQ(out.substr(0, Messages(bad).size()), Messages(bad));
}

TEST_F(MemorySource, TheMainTextIsNotReadFromDisk) {
    WriteAll(dir_ + "/basic.s", "\tdc.w\t1\n");  // a file of the same name, not the text assembled
    const AssembleResult r = AssembleInFolder("\tdc.w\t2\n");
    ASSERT_TRUE(r.ok) << Messages(r);
    EXPECT_EQ(Hex(r.image), "0002");
    EXPECT_TRUE(r.filesRead.empty());
}

TEST_F(MemorySource, AnIncludeMissingFromTheFolderIsAnError) {
    const AssembleResult r = AssembleInFolder("\tnop\n\tinclude\tnot_there.s\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Messages(r), "basic.s(2) : Error : Cannot open file 'not_there.s'\n\tinclude\tnot_there.s\n");
}

}  // namespace
