// OPTION values reaching the generated files and the cartridge header through a whole compilation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "compile_fixture.h"

namespace tarnwick::compile_test {
namespace {


// A cartridge compilation with the bundled assembler and a settings file of its own (none).
std::unique_ptr<Compilation> CompileCartridge(const std::string& source, CompileStop stop) {
    const auto cartridge = [](CompileRequest& request) {
        request.settingsPath = request.workFolder / "settings.ini";
        request.assemblerPath = std::string(TARNWICK_BIN_DIR) + "/snasm68k";
        request.overrides.target = Target::Cartridge;
    };
    return CompileSource(source, cartridge, stop);
}

bool HasCodeLine(const Compilation& compilation, const std::string& line) {
    const std::vector<std::string> code = compilation.Code();
    return std::find(code.begin(), code.end(), line) != code.end();
}

TEST(OptionsInOutput, StringSizeAndVariablePlacementShapeTheVariableLayout) {
    // An odd string size is rounded up, so the INTEGER after the string stays at an even address.
    const auto c = CompileCartridge("\tOPTION REORGVARS &hFF0100\r\n\tOPTION STRINGSIZE 33\r\n\ta$ = \"x\"\r\n\tb = 1\r\n",
                                    CompileStop::BeforeAssembly);
    ASSERT_EQ(c->Error(), "");
    EXPECT_TRUE(HasCodeLine(*c, "__STRING_a\tEQU\t$FF0100")) << c->text.code;
    EXPECT_TRUE(HasCodeLine(*c, "__INTEGER_b\tEQU\t$FF0122"));
    EXPECT_TRUE(HasCodeLine(*c, "HEAPSTART\tEQU\t$FF0124"));
    EXPECT_EQ(c->result.options.VariableBase, 0xFF0100u);
}

TEST(OptionsInOutput, TitleAndSaveRamReachTheCartridgeHeader) {
    const auto c = CompileCartridge("\tOPTION TITLE \"Run\"\r\n\tOPTION EXTERNALSRAM &h200001, 8192, ODD\r\n\tCLS\r\n",
                                    CompileStop::Normal);
    ASSERT_EQ(c->Error(), "");
    ASSERT_TRUE(c->result.compileSucceeded) << c->result.assemblerOutput;
    std::ifstream file(c->result.imagePath, std::ios::binary);
    const std::vector<unsigned char> image{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GT(image.size(), 0x1C0u);
    EXPECT_EQ(std::string(image.begin() + 0x150, image.begin() + 0x15D), "Tarnwick: Run");
    EXPECT_EQ(std::string(image.begin() + 0x1B0, image.begin() + 0x1B2), "RA");
    EXPECT_EQ(image[0x1B2], 0xF8);  // ODD
    EXPECT_EQ(image[0x1B3], 0x20);
    const std::vector<unsigned char> addresses(image.begin() + 0x1B4, image.begin() + 0x1BC);
    // Start $200001, end start + 2 * size for a one-byte-lane RAM.
    EXPECT_EQ(addresses, (std::vector<unsigned char>{0x00, 0x20, 0x00, 0x01, 0x00, 0x20, 0x40, 0x01}));
}

TEST(OptionsInOutput, SegaCdOptionChangesTheTarget) {
    const auto c = CompileCartridge("\tOPTION SEGACD\r\n\tCLS\r\n", CompileStop::BeforeAssembly);
    ASSERT_EQ(c->Error(), "");
    EXPECT_EQ(c->result.options.OutputTarget, Target::BootCD);
    EXPECT_TRUE(HasCodeLine(*c, "__end_segacd:")) << c->text.code;
}

}  // namespace
}  // namespace tarnwick::compile_test
