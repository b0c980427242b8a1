// The Debian package that cpack builds: its control fields, the files it installs, lintian's and
// appstreamcli's verdicts, and that building it again gives the same bytes.
#include <gtest/gtest.h>

#include <ctime>

#include "package_support.h"

namespace {

using namespace package_test;

// A tool the package tests need; empty when the build did not find it.
void RequireTool(const char* path, const char* debianPackage) {
    // The path comes from the build; the failure names the Debian package that provides the tool.
    ASSERT_NE(std::string(path), "") << "install the Debian package " << debianPackage << " (scripts/install-deps.sh)";
}

// Builds the package into folder with cpack; returns its path ("" on failure, with the reason).
fs::path BuildPackage(const fs::path& folder, std::string& problem) {
    // cpack reads the build's CPackConfig.cmake and writes the package into folder with -B;
    // RunProgram keeps its captured output in the same folder.
    const ProgramRun run = RunProgram({TARNWICK_CPACK, "-G", "DEB", "--config", std::string(TARNWICK_BUILD_DIR) + "/CPackConfig.cmake",
                                "-B", folder.string()},
                               folder);
    // The first .deb found in folder is returned, and only when cpack exited with status 0.
    for (const auto& item : fs::directory_iterator(folder))
        if (item.path().extension() == ".deb" && run.status == 0) return item.path();
    // Otherwise cpack's captured output and errors become the reason the caller prints.
    problem = run.out + run.err;
    return {};
}

class DebianPackage : public ::testing::Test {
protected:
    // Runs once before all tests of the suite, so every test reads the same package_, built into
    // the shared folder_.
    static void SetUpTestSuite() {
        // The package as a plain build makes it: time stamps from the release, listed in UTC.
        unsetenv("SOURCE_DATE_EPOCH");
        // With TZ set to UTC, dpkg-deb lists time stamps in UTC, matching the gmtime conversion in
        // EveryTimeStampIsTheRelease.
        setenv("TZ", "UTC", 1);
        RequireTool(TARNWICK_DPKG_DEB, "dpkg");
        std::string problem;
        package_ = BuildPackage(folder_.path(), problem);
        // A failed build leaves package_ empty and fails the suite's set-up with cpack's output.
        ASSERT_FALSE(package_.empty()) << problem;
    }
    // dpkg-deb --field prints one control field's value; the trailing newlines are removed so it
    // compares as a plain string, and an absent field gives "".
    static std::string Field(const std::string& name) {
        std::string value = RunProgram({TARNWICK_DPKG_DEB, "--field", package_.string(), name}, folder_.path()).out;
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }
    // The listing has one line per member: mode, owner, size, time stamp and path.
    static std::string Contents() { return RunProgram({TARNWICK_DPKG_DEB, "--contents", package_.string()}, folder_.path()).out; }
    // Each test passes its own folder name, so extractions into the shared folder_ do not mix; a
    // failed extraction is recorded but the path is still returned.
    static fs::path Unpacked(const std::string& name) {
        const fs::path unpacked = folder_.path() / name;
        EXPECT_EQ(RunProgram({TARNWICK_DPKG_DEB, "--extract", package_.string(), unpacked.string()}, folder_.path()).status, 0);
        return unpacked;
    }

    // Static inline members shared by every test of the suite; the folder and the package in it
    // live until the program ends.
    static inline TempFolder folder_;
    static inline fs::path package_;
};

TEST_F(DebianPackage, NameVersionAndArchitecture) {
    // The file name follows the pattern NAME_VERSION_ARCHITECTURE.deb.
    EXPECT_EQ(package_.filename().string(), std::string("tarnwick_") + TARNWICK_VERSION + "_amd64.deb");
    EXPECT_EQ(Field("Package"), "tarnwick");
    EXPECT_EQ(Field("Version"), TARNWICK_VERSION);
    EXPECT_EQ(Field("Architecture"), "amd64");
    EXPECT_EQ(Field("Section"), "devel");
    EXPECT_NE(Field("Maintainer"), "");
    const std::string synopsis = "BASIC compiler, assembler and IDE for the Sega Genesis / Mega Drive and Sega CD";
    const std::string description = Field("Description");
    // The first line of Description is the synopsis; the long description follows on lines that
    // start with a space.
    EXPECT_EQ(description.substr(0, description.find('\n')), synopsis);
    EXPECT_NE(description.find("\n Tarnwick compiles programs"), std::string::npos) << description;
    // Searching from position 1 skips the synopsis at the start, so any hit is a repeat inside the
    // long description.
    EXPECT_EQ(description.find(synopsis, 1), std::string::npos) << "the synopsis is repeated: " << description;
    EXPECT_EQ(description.find(';'), std::string::npos) << description;
    // No address until the project has a home page.
    EXPECT_EQ(Field("Homepage"), "");
}

TEST_F(DebianPackage, DependsOnQtAndQScintillaAndSuggestsTheEmulators) {
    const std::string depends = Field("Depends");
    // Each name is looked for as a substring anywhere in Depends, so version constraints written
    // around it do not matter.
    for (const char* package : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "qt6-qpa-plugins", "libqscintilla2-qt6-15",
                                "libpng16-16", "zlib1g", "libstdc++6", "libc6"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " missing from: " << depends;
    // The emulators must only be suggested, never be dependencies.
    EXPECT_EQ(depends.find("blastem"), std::string::npos);
    EXPECT_EQ(Field("Suggests"), "blastem, mame");
}

TEST_F(DebianPackage, InstallsProgramsManualExamplesIconsDesktopEntryAndMimeType) {
    const std::string contents = Contents();
    // The metainfo file is named after the AppStream id that the build sets.
    const std::string metainfo = std::string("./usr/share/metainfo/") + TARNWICK_APPSTREAM_ID + ".metainfo.xml";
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
        "./usr/share/doc/tarnwick/copyright",
        "./usr/share/doc/tarnwick/changelog.gz",
        "./usr/share/man/man1/tarnwick.1.gz",
        "./usr/share/man/man1/snasm68k.1.gz",
        "./usr/share/man/man1/tarnwick-ide.1.gz",
        metainfo.c_str(),
    };
    // Each path must follow a space and end its line, so a path that is only the start of a longer
    // one does not count.
    for (const char* file : files) EXPECT_NE(contents.find(std::string(" ") + file + "\n"), std::string::npos) << file;
    // Programs are executable; nothing of the build or the tests is packaged.
    EXPECT_NE(contents.find("-rwxr-xr-x root/root"), std::string::npos);
    // Any occurrence anywhere in the listing fails; ".o\n" catches a path that ends in ".o".
    for (const char* stray : {"_tests", "tarnwick-manual", "reference.txt", "CMakeFiles", ".o\n", ".scd"})
        EXPECT_EQ(contents.find(stray), std::string::npos) << stray;
}

TEST_F(DebianPackage, DesktopEntryStartsTheIdeForTwkFiles) {
    const fs::path unpacked = Unpacked("unpacked");
    const std::string desktop = ReadAll(unpacked / "usr/share/applications/tarnwick-ide.desktop");
    // Each key is searched with a newline on both sides, so it must be a whole line of the file.
    EXPECT_NE(desktop.find("\nExec=tarnwick-ide %F\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nIcon=tarnwick\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nMimeType=text/x-tarnwick-basic;\n"), std::string::npos);
    const std::string mime = ReadAll(unpacked / "usr/share/mime/packages/tarnwick.xml");
    EXPECT_NE(mime.find("<mime-type type=\"text/x-tarnwick-basic\">"), std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.twk\"/>"), std::string::npos);
    EXPECT_NE(ReadAll(unpacked / "usr/share/icons/hicolor/scalable/apps/tarnwick.svg").find("<svg"), std::string::npos);
    // A PNG file starts with one signature byte and then "PNG", so bytes 1 to 3 must read "PNG".
    EXPECT_EQ(ReadAll(unpacked / "usr/share/icons/hicolor/48x48/apps/tarnwick.png").substr(1, 3), "PNG");
}

// The unpacked programs work from where they are installed: the command finds its manual entries
// and the assembler beside itself, and builds an installed example.
TEST_F(DebianPackage, InstalledCommandBuildsAnInstalledExample) {
    const fs::path unpacked = Unpacked("unpacked-run");
    const std::string tarnwick = (unpacked / "usr/bin/tarnwick").string();
    // "help PRINT" must print the manual entry for PRINT, which starts with the keyword.
    const ProgramRun help = RunProgram({tarnwick, "help", "PRINT"}, folder_.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("PRINT", 0), 0u) << help.out;
    const fs::path image = folder_.path() / "guess.bin";
    const ProgramRun build = RunProgram({tarnwick, "build", (unpacked / "usr/share/tarnwick/examples/guess.twk").string(), "--output",
                                  image.string(), "--settings", (folder_.path() / "settings.ini").string()},
                                 folder_.path());
    EXPECT_EQ(build.status, 0) << build.out << build.err;
    // A missing image counts as size 0, so the check fails without throwing; otherwise the image
    // must be larger than 512 bytes.
    EXPECT_GT(fs::exists(image) ? fs::file_size(image) : 0, 512u);
}

TEST_F(DebianPackage, LintianFindsNoErrorAndNoWarning) {
    RequireTool(TARNWICK_LINTIAN, "lintian");
    // With --fail-on error,warning, lintian exits non-zero when it reports either kind.
    const ProgramRun run = RunProgram({TARNWICK_LINTIAN, "--fail-on", "error,warning", package_.string()}, folder_.path());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::string report = run.out + run.err;
    // Lintian starts each finding with its kind and ": "; the "E: " and "W: " lines are counted as
    // well as the exit status checked, and the report is printed when any are found.
    EXPECT_EQ(LinesStartingWith(report, "E: ").size() + LinesStartingWith(report, "W: ").size(), 0u) << report;
}

TEST_F(DebianPackage, AppStreamMetadataIsValidAndNamesTheReleaseAndTheMimeType) {
    RequireTool(TARNWICK_APPSTREAMCLI, "appstream");
    const fs::path metainfo =
        Unpacked("unpacked-metainfo") / "usr/share/metainfo" / (std::string(TARNWICK_APPSTREAM_ID) + ".metainfo.xml");
    // --no-net keeps the validation from checking anything over the network.
    const ProgramRun run = RunProgram({TARNWICK_APPSTREAMCLI, "validate", "--no-net", metainfo.string()}, folder_.path());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(LinesStartingWith(run.out, "E: ").size() + LinesStartingWith(run.out, "W: ").size(), 0u) << run.out;
    const std::string text = ReadAll(metainfo);
    EXPECT_NE(text.find(std::string("<id>") + TARNWICK_APPSTREAM_ID + "</id>"), std::string::npos);
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">tarnwick-ide.desktop</launchable>"), std::string::npos);
    EXPECT_NE(text.find("<mediatype>text/x-tarnwick-basic</mediatype>"), std::string::npos);
    // Only the start of the release element is matched, so any release date is accepted.
    EXPECT_NE(text.find(std::string("<release version=\"") + TARNWICK_VERSION + "\" date=\""), std::string::npos) << text;
}

TEST_F(DebianPackage, CopyrightFileIsMachineReadableAndZlib) {
    const fs::path unpacked = Unpacked("unpacked-copyright");
    const std::string copyright = ReadAll(unpacked / "usr/share/doc/tarnwick/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    EXPECT_NE(copyright.find("\nFiles: *\n"), std::string::npos);
    EXPECT_NE(copyright.find("\nLicense: Zlib\n"), std::string::npos);
    EXPECT_NE(copyright.find("/usr/share/common-licenses/GPL-3"), std::string::npos);
}

// Every member of the package carries the release's time stamp, whenever it was built.
TEST_F(DebianPackage, EveryTimeStampIsTheRelease) {
    const std::time_t epoch = TARNWICK_SOURCE_DATE_EPOCH;
    char stamp[32];
    // The stamp is searched with a space on each side in the "YYYY-MM-DD HH:MM" form of the
    // listing; both sides are in UTC because set-up set TZ.
    std::strftime(stamp, sizeof stamp, " %Y-%m-%d %H:%M ", std::gmtime(&epoch));
    const std::string contents = Contents();
    // An empty listing would pass the loop below without checking anything.
    ASSERT_NE(contents, "");
    std::istringstream lines(contents);
    for (std::string line; std::getline(lines, line);) EXPECT_NE(line.find(stamp), std::string::npos) << line;
}

TEST_F(DebianPackage, BuildingAgainGivesTheSameBytes) {
    // The second build gets its own folder, so neither build sees the other's files.
    TempFolder second;
    std::string problem;
    const fs::path again = BuildPackage(second.path(), problem);
    ASSERT_FALSE(again.empty()) << problem;
    // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of both packages.
    EXPECT_TRUE(ReadAll(again) == ReadAll(package_)) << "the second package differs from the first";
}

}  // namespace
