// The bundled assembler run in-process against the same assembler run as a program (a copy of
// snasm68k elsewhere, which the compiler must treat as a non-bundled assembler): the same image, the
// same output text, the same files left in the work folder, the same errors at the BASIC line.
#include <gtest/gtest.h>

#include <map>

#include "compile_fixture.h"
#include "pipeline/assemble.h"
#include "scratch_folder.h"

namespace tarnwick::compile_test {
namespace {

namespace fs = std::filesystem;

// Builds each parameterised BASIC program twice in one shared source folder and requires the two
// builds to agree. One build uses the bundled assembler at kBundled, which runs in-process. The
// other uses a copy of that binary that IsBundledAssembler does not recognise, so CompileProgram
// has to launch it as a separate program. BuildWith turns a ProgramCase into a CompileRequest and
// keeps the RecordingHost and CompileResult in a Build, while FilesIn and MessagesOf reduce each
// build to a sorted file map and a list of path-free messages. A second test checks that assembler
// errors come back at the BASIC line of main.twk.
const fs::path kBundled = fs::path(TARNWICK_BIN_DIR) / "snasm68k";

// One compilation. Its work folder is folder/workName, so two builds in the same source folder
// keep separate work files but share main.twk and extra.s.
struct Build {
    fs::path folder;  // the source's folder, shared by the builds that are compared
    std::string workName;
    RecordingHost host;
    CompileResult result;
    fs::path work() const { return folder / workName; }
};

// Every file left in the work folder, by name, with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    // A std::map keeps the names sorted, so two folders compare by name whatever order the
    // directory iterator returns.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFileText(entry.path());
    return files;
}

// The messages with the work folder's path and the compile time taken out (they differ by run).
std::vector<std::string> MessagesOf(const Build& build) {
    std::vector<std::string> messages;
    for (const ShownMessage& shown : build.host.messages) {
        std::string message = shown.caption + ": " + shown.text;
        // Every occurrence of the absolute work path becomes WORK. This makes the "in-process" and
        // "program" builds produce identical text even though their folders differ.
        const std::string work = build.work().string();
        // The search restarts from the start after each replacement. This still ends because the
        // absolute work path never occurs inside the four letters WORK.
        for (auto at = message.find(work); at != std::string::npos; at = message.find(work))
            message.replace(at, work.size(), "WORK");
        // The text is cut at "Compilation Time:" and everything after it is dropped. When that
        // text is absent, find returns npos and substr keeps the whole message.
        messages.push_back(message.substr(0, message.find("Compilation Time:")));
    }
    return messages;
}

struct ProgramCase {
    const char* name;
    std::string source;
    Target target;
    bool keepAsm;
    bool labelCheck;
    bool builds;  // an image comes out (else an assembler error at a BASIC line)
};

// The program built in the work folder `workName` beside main.twk in `folder`.
std::unique_ptr<Build> BuildWith(const ProgramCase& c, const fs::path& assembler, const fs::path& folder,
                                 const std::string& workName) {
    // Build is heap-allocated and returned by unique_ptr. The test holds two of them, and each
    // keeps its own host and result.
    auto build = std::make_unique<Build>();
    build->folder = folder;
    build->workName = workName;
    fs::create_directories(build->work());
    // extra.s is rewritten on every call with the same text, beside main.twk, so the INCASM
    // "extra.s" case finds it by its relative name in both builds.
    WriteFileText(folder / "extra.s", "extra_routine:\r\n\trts\r\n");
    CompileRequest request;
    request.documentText = c.source;
    request.fileName = (folder / "main.twk").string();
    request.uniqueFileName = true;
    request.workFolder = build->work();
    request.assemblerPath = assembler;
    request.overrides.target = c.target;
    request.overrides.keepAsm = c.keepAsm;
    request.overrides.labelCheck = c.labelCheck;
    // binToFolder false keeps the image inside the work folder, where FilesIn sees it. It also
    // means nothing is copied beside the shared main.twk, where it would collide between the two
    // builds.
    request.overrides.binToFolder = false;
    build->result = CompileProgram(request, build->host);
    return build;
}

class InProcessAssembly : public ::testing::TestWithParam<ProgramCase> {
protected:
    void SetUp() override {
        // The original must count as bundled and the copy must not. Otherwise both builds would
        // take the in-process path and the comparison would prove nothing.
        ASSERT_TRUE(IsBundledAssembler(kBundled));
        fs::copy_file(kBundled, copy_.path() / "snasm68k");
        // owner_all gives the owner read, write and execute, so the copy can be launched as a
        // program.
        fs::permissions(copy_.path() / "snasm68k", fs::perms::owner_all);
        ASSERT_FALSE(IsBundledAssembler(copy_.path() / "snasm68k"));
    }
    fs::path Program() const { return copy_.path() / "snasm68k"; }
    ScratchFolder copy_;
    ScratchFolder source_;
};

TEST_P(InProcessAssembly, LeavesWhatTheAssemblerProgramLeaves) {
    const ProgramCase& c = GetParam();
    const auto inProcess = BuildWith(c, kBundled, source_.path(), "in-process");
    // Both builds use the same source folder and differ only in the assembler path and the work
    // folder name.
    const auto program = BuildWith(c, Program(), source_.path(), "program");
    EXPECT_EQ(inProcess->result.compileFailed, !c.builds);
    // The image file name comes from ImageFileName for the target. An image must exist exactly
    // when the case says the program builds.
    EXPECT_EQ(fs::exists(inProcess->work() / ImageFileName(c.target)), c.builds);
    EXPECT_EQ(inProcess->result.compileFailed, program->result.compileFailed);
    EXPECT_EQ(inProcess->result.compileSucceeded, program->result.compileSucceeded);
    EXPECT_EQ(inProcess->result.assemblerOutput, program->result.assemblerOutput);
    // A non-empty output from the separate program means the equality above cannot pass just
    // because both outputs are empty.
    EXPECT_NE(program->result.assemblerOutput, "");
    const auto inProcessFiles = FilesIn(inProcess->work());
    const auto programFiles = FilesIn(program->work());
    // Every file the program build left must exist in the in-process folder with identical bytes.
    // The size check after the loop then catches any extra in-process file.
    for (const auto& [name, bytes] : programFiles) {
        ASSERT_EQ(inProcessFiles.count(name), 1u) << name;
        // EXPECT_TRUE on == reports only the file name on failure, not both byte strings.
        EXPECT_TRUE(inProcessFiles.at(name) == bytes) << name << " differs";
    }
    EXPECT_EQ(inProcessFiles.size(), programFiles.size());
    EXPECT_EQ(MessagesOf(*inProcess), MessagesOf(*program));
    // ASSERT rather than EXPECT, because the loop below indexes both error lists by the same i.
    ASSERT_EQ(inProcess->host.errors.size(), program->host.errors.size());
    for (std::size_t i = 0; i < program->host.errors.size(); ++i) {
        const CompileError& a = inProcess->host.errors[i];
        const CompileError& b = program->host.errors[i];
        // Only the file name of sourceFile is compared, so the leading folder part of the path
        // cannot make the builds differ.
        EXPECT_EQ(fs::path(a.sourceFile).filename(), fs::path(b.sourceFile).filename());
        EXPECT_EQ(a.line, b.line);
        EXPECT_EQ(a.message, b.message);
        EXPECT_EQ(a.boxText, b.boxText);
    }
}

// Six cases over the three targets. Four of them build, and two fail in the assembler: one at an
// undefined GOTO label and one at a bad instruction inside ASM. The lambda turns each name field
// into the test's instance name, so the names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Programs, InProcessAssembly,
    ::testing::Values(
        ProgramCase{"cartridge_with_title_and_save_ram",
                    "\tOPTION TITLE \"Quest\"\n\tOPTION EXTERNALSRAM &h200001, 8192, ODD\n\tEXT_hi& = 5\n"
                    "\ts$ = \"HELLO\" + STR$(3)\n\tPRINT s$\nloop:\n\tx = x + 1\n\tGOTO loop\n",
                    Target::Cartridge, false, true, true},
        ProgramCase{"cartridge_kept_assembly_with_incasm_and_data",
                    "\tINCASM \"extra.s\"\n\tREAD a\n\tPRINT a\n\tDATA 1, 2, 3\n\tASM\n\tnop\n\tENDASM\n",
                    Target::Cartridge, true, true, true},
        ProgramCase{"boot_disc", "\tOPTION TITLE \"Disc\"\n\tCDPLAY 2\n\tPRINT \"PLAYING\"\n", Target::BootCD,
                    false, true, true},
        ProgramCase{"cd_program_with_origin", "\tOPTION REORGCODE &h10000\n\tPRINT \"LOADED\"\n",
                    Target::CDProgram, true, true, true},
        ProgramCase{"undefined_label_at_its_line", "\tx = 1\n\tGOTO nowhere\n", Target::Cartridge, true, false,
                    false},
        ProgramCase{"bad_instruction_in_an_asm_block", "\tPRINT 1\n\tASM\n\tmove.w\td0,\n\tENDASM\n",
                    Target::Cartridge, false, true, false}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

// An assembler error in generated text reaches the user at the BASIC line that produced it.
TEST(InProcessAssemblyErrors, ReachTheUserAtTheBasicLine) {
    struct Case {
        std::string source;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"\tx = 1\n\ty = 2\n\tGOSUB Sub1\nsub1:\n\tRETURN\n", 3, "Undefined symbol '__LABEL_Sub1' Did you mean 'sub1'?"},
        {"\tPRINT 1\n\tASM\n\tbogus\td0\n\tENDASM\n", 3, "Unknown instruction or directive 'bogus'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        ScratchFolder folder;
        // An unnamed ProgramCase with labelCheck false, built with the bundled assembler only, in
        // a fresh folder per case.
        const auto build = BuildWith({"", c.source, Target::Cartridge, false, false, false}, kBundled, folder.path(), "work");
        ASSERT_EQ(build->host.errors.size(), 1u);
        EXPECT_EQ(build->host.errors[0].line, c.line);
        EXPECT_EQ(build->host.errors[0].message, c.message);
        EXPECT_EQ(fs::path(build->host.errors[0].sourceFile).filename(), "main.twk");
        EXPECT_TRUE(build->result.compileFailed);
        // basic.bin is the cartridge image name. A failed assembly must leave no image behind.
        EXPECT_FALSE(fs::exists(build->work() / "basic.bin"));
    }
}

}  // namespace
}  // namespace tarnwick::compile_test
