// OPTION values reaching the generated files and the cartridge header through a whole compilation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pipeline/driver.h"
#include "statements_golden.h"

namespace tarnwick {
namespace {

struct WholeCompilation {
    std::filesystem::path work;
    golden::RecordingHost host;
    GeneratedText text;
    CompileResult result;

    explicit WholeCompilation(const std::string& source, CompileStop stop) {
        work = std::filesystem::temp_directory_path() /
               ("tarnwick-options-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(work);
        CompileRequest request;
        request.documentText = source;
        request.fileName = (work / "main.twk").string();
        request.uniqueFileName = true;
        request.workFolder = work;
        request.settingsPath = work / "settings.ini";
        request.assemblerPath = std::string(TARNWICK_BIN_DIR) + "/snasm68k";
        request.overrides.labelCheck = false;
        request.overrides.target = Target::Cartridge;
        result = CompileProgramCapturing(request, host, &text, stop);
    }
    ~WholeCompilation() {
        std::error_code error;
        std::filesystem::remove_all(work, error);
    }
    bool HasCodeLine(const std::string& line) const {
        for (const std::string& l : golden::SplitCrLf(text.code))
            if (l == line) return true;
        return false;
    }
};

TEST(OptionsInOutput, StringSizeAndVariablePlacementShapeTheVariableLayout) {
    // An odd string size is rounded up, so the INTEGER after the string stays at an even address.
    const WholeCompilation c("\tOPTION REORGVARS &hFF0100\r\n\tOPTION STRINGSIZE 33\r\n\ta$ = \"x\"\r\n\tb = 1\r\n",
                             CompileStop::BeforeAssembly);
    ASSERT_TRUE(c.host.errors.empty()) << c.host.errors.front();
    EXPECT_TRUE(c.HasCodeLine("__STRING_a\tEQU\t$FF0100")) << c.text.code;
    EXPECT_TRUE(c.HasCodeLine("__INTEGER_b\tEQU\t$FF0122"));
    EXPECT_TRUE(c.HasCodeLine("HEAPSTART\tEQU\t$FF0124"));
    EXPECT_EQ(c.result.variableBase, 0xFF0100u);
}

TEST(OptionsInOutput, TitleAndSaveRamReachTheCartridgeHeader) {
    const WholeCompilation c("\tOPTION TITLE \"Run\"\r\n\tOPTION EXTERNALSRAM &h200001, 8192, ODD\r\n\tCLS\r\n",
                             CompileStop::Normal);
    ASSERT_TRUE(c.host.errors.empty()) << c.host.errors.front();
    ASSERT_TRUE(c.result.compileSucceeded) << c.result.assemblerOutput;
    std::ifstream file(c.result.imagePath, std::ios::binary);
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
    const WholeCompilation c("\tOPTION SEGACD\r\n\tCLS\r\n", CompileStop::BeforeAssembly);
    ASSERT_TRUE(c.host.errors.empty()) << c.host.errors.front();
    EXPECT_TRUE(c.result.targetBootCD);
    EXPECT_TRUE(c.HasCodeLine("__end_segacd:")) << c.text.code;
}

}  // namespace
}  // namespace tarnwick
