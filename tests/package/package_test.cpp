// The Debian package that cpack builds: its control fields and the files it installs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Runs a program in a folder; returns its exit status and standard output.
std::pair<int, std::string> RunProgram(std::vector<std::string> words, const fs::path& folder) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const fs::path output = folder / "run-output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (folder / "run-errors.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        waitpid(pid, &status, 0);
        status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return {status, ReadAll(output)};
}

class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "tarnwick-package-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        const auto [status, output] =
            RunProgram({TARNWICK_CPACK, "-G", "DEB", "--config", std::string(TARNWICK_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                 folder_.string()},
                folder_);
        ASSERT_EQ(status, 0) << output << ReadAll(folder_ / "run-errors.txt");
        for (const auto& item : fs::directory_iterator(folder_))
            if (item.path().extension() == ".deb") package_ = item.path();
        ASSERT_FALSE(package_.empty()) << output;
    }
    static void TearDownTestSuite() {
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    static std::string Field(const std::string& name) {
        std::string value = RunProgram({TARNWICK_DPKG_DEB, "--field", package_.string(), name}, folder_).second;
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }
    static std::string Contents() { return RunProgram({TARNWICK_DPKG_DEB, "--contents", package_.string()}, folder_).second; }

    static inline fs::path folder_;
    static inline fs::path package_;
};

TEST_F(DebianPackage, NameVersionAndArchitecture) {
    EXPECT_EQ(package_.filename().string(), std::string("tarnwick_") + TARNWICK_VERSION + "_amd64.deb");
    EXPECT_EQ(Field("Package"), "tarnwick");
    EXPECT_EQ(Field("Version"), TARNWICK_VERSION);
    EXPECT_EQ(Field("Architecture"), "amd64");
    EXPECT_EQ(Field("Section"), "devel");
    EXPECT_NE(Field("Maintainer"), "");
    const std::string description = Field("Description");
    EXPECT_EQ(description.substr(0, description.find('\n')),
              "BASIC compiler, assembler and IDE for the Sega Genesis / Mega Drive and Sega CD");
    EXPECT_NE(description.find("\n Tarnwick compiles programs"), std::string::npos) << description;
    EXPECT_EQ(description.find(';'), std::string::npos) << description;
}

TEST_F(DebianPackage, DependsOnQtAndQScintillaAndSuggestsTheEmulators) {
    const std::string depends = Field("Depends");
    for (const char* package : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "qt6-qpa-plugins", "libqscintilla2-qt6-15",
                                "libstdc++6", "libc6"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " missing from: " << depends;
    EXPECT_EQ(depends.find("blastem"), std::string::npos);
    EXPECT_EQ(Field("Suggests"), "blastem, mame");
}

TEST_F(DebianPackage, InstallsProgramsManualExamplesIconsDesktopEntryAndMimeType) {
    const std::string contents = Contents();
    const char* const files[] = {
        "./usr/bin/tarnwick",
        "./usr/bin/tarnwick-ide",
        "./usr/bin/snasm68k",
        "./usr/share/tarnwick/docs/manual/index.html",
        "./usr/share/tarnwick/docs/manual/reference.html",
        "./usr/share/tarnwick/docs/manual/getting-started.html",
        "./usr/share/tarnwick/docs/manual/style.css",
        "./usr/share/tarnwick/docs/manual/search.js",
        "./usr/share/tarnwick/docs/manual/surprises.html",
        "./usr/share/tarnwick/docs/manual/tutorial.html",
        "./usr/share/tarnwick/docs/manual/tutorial/step1-tiles.png",
        "./usr/share/tarnwick/docs/manual/files/double.s",
        "./usr/share/tarnwick/docs/manual/files/level1.bin",
        "./usr/share/tarnwick/examples/tutorial/step1-tiles.twk",
        "./usr/share/tarnwick/examples/guess.twk",
        "./usr/share/tarnwick/examples/hiscore.twk",
        "./usr/share/icons/hicolor/scalable/apps/tarnwick.svg",
        "./usr/share/icons/hicolor/16x16/apps/tarnwick.png",
        "./usr/share/icons/hicolor/48x48/apps/tarnwick.png",
        "./usr/share/icons/hicolor/256x256/apps/tarnwick.png",
        "./usr/share/applications/tarnwick-ide.desktop",
        "./usr/share/mime/packages/tarnwick.xml",
        "./usr/share/doc/tarnwick/README.md",
    };
    for (const char* file : files) EXPECT_NE(contents.find(std::string(" ") + file + "\n"), std::string::npos) << file;
    // Programs are executable; nothing of the build or the tests is packaged.
    EXPECT_NE(contents.find("-rwxr-xr-x root/root"), std::string::npos);
    for (const char* stray : {"_tests", "tarnwick-manual", "reference.txt", "CMakeFiles", ".o\n"})
        EXPECT_EQ(contents.find(stray), std::string::npos) << stray;
}

TEST_F(DebianPackage, DesktopEntryStartsTheIdeForTwkFiles) {
    const fs::path unpacked = folder_ / "unpacked";
    ASSERT_EQ(RunProgram({TARNWICK_DPKG_DEB, "--extract", package_.string(), unpacked.string()}, folder_).first, 0);
    const std::string desktop = ReadAll(unpacked / "usr/share/applications/tarnwick-ide.desktop");
    EXPECT_NE(desktop.find("\nExec=tarnwick-ide %F\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nIcon=tarnwick\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nMimeType=text/x-tarnwick-basic;\n"), std::string::npos);
    const std::string mime = ReadAll(unpacked / "usr/share/mime/packages/tarnwick.xml");
    EXPECT_NE(mime.find("<mime-type type=\"text/x-tarnwick-basic\">"), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.twk\"/>"), std::string::npos);
    EXPECT_NE(ReadAll(unpacked / "usr/share/icons/hicolor/scalable/apps/tarnwick.svg").find("<svg"), std::string::npos);
    EXPECT_EQ(ReadAll(unpacked / "usr/share/icons/hicolor/48x48/apps/tarnwick.png").substr(1, 3), "PNG");
}

// The unpacked programs work from where they are installed: the command finds its manual entries
// and the assembler beside itself, and builds an installed example.
TEST_F(DebianPackage, InstalledCommandBuildsAnInstalledExample) {
    const fs::path unpacked = folder_ / "unpacked-run";
    ASSERT_EQ(RunProgram({TARNWICK_DPKG_DEB, "--extract", package_.string(), unpacked.string()}, folder_).first, 0);
    const std::string tarnwick = (unpacked / "usr/bin/tarnwick").string();
    const auto [helpStatus, help] = RunProgram({tarnwick, "help", "PRINT"}, folder_);
    EXPECT_EQ(helpStatus, 0);
    EXPECT_EQ(help.rfind("PRINT", 0), 0u) << help;
    const fs::path image = folder_ / "guess.bin";
    const auto [status, output] =
        RunProgram({tarnwick, "build", (unpacked / "usr/share/tarnwick/examples/guess.twk").string(), "--output",
                    image.string(), "--settings", (folder_ / "settings.ini").string()},
                   folder_);
    EXPECT_EQ(status, 0) << output << ReadAll(folder_ / "run-errors.txt");
    EXPECT_GT(fs::exists(image) ? fs::file_size(image) : 0, 512u);
}

}  // namespace
