// The settings file: reading, case-insensitive names, the value limit and safe rewriting.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "compile_fixture.h"
#include "tarnwick/compiler.h"
#include "tarnwick/settings.h"
#include "tarnwick/settings_keys.h"

namespace tarnwick::compile_test {
namespace {


TEST(Settings, MissingFileSectionOrKeyReadsEmpty) {
    ScratchFolder folder;
    const auto file = folder / "settings.ini";
    // Each lookup gives an empty string: no file at all, a key that only exists in another
    // section, and an unknown key. Only the last read finds a stored value.
    EXPECT_EQ(ReadSetting(file, "CompileOps", "AsmOutput"), "");
    WriteFileText(file, "[Paths]\nEmulator=/usr/games/blastem\n");
    EXPECT_EQ(ReadSetting(file, "CompileOps", "Emulator"), "");
    EXPECT_EQ(ReadSetting(file, "Paths", "TileEidtor"), "");
    EXPECT_EQ(ReadSetting(file, "Paths", "Emulator"), "/usr/games/blastem");
}

TEST(Settings, SectionsAndKeysMatchWithoutRegardToCase) {
    ScratchFolder folder;
    const auto file = folder / "settings.ini";
    // Names match in any case and CRLF lines are read. The value " YESPLEASE " comes back without
    // its surrounding blanks, and the line starting with ';' is skipped.
    WriteFileText(file, "[compileops]\r\nCOMPILENRUN = YESPLEASE \r\n; a comment\r\nasmoutput=HELLNO\r\n");
    EXPECT_EQ(ReadSetting(file, "CompileOps", "CoMpIlEnRuN"), "YESPLEASE");
    EXPECT_EQ(ReadSetting(file, "COMPILEOPS", "AsmOutput"), "HELLNO");
}

TEST(Settings, LongValueReadsBackCutTo254Characters) {
    ScratchFolder folder;
    const auto file = folder / "settings.ini";
    const std::string value(300, 'v');
    // The file keeps all 300 characters, but a read returns only the first 254.
    WriteSetting(file, "Paths", "Emulator", value);
    EXPECT_EQ(ReadSetting(file, "Paths", "Emulator"), std::string(254, 'v'));
    EXPECT_NE(ReadFileText(file).find(value), std::string::npos);  // stored whole
}

TEST(Settings, NewFileLayout) {
    ScratchFolder folder;
    const auto file = folder / "settings.ini";
    // For a new file, sections appear in the order they are first written, with a blank line
    // between them. A later key for an existing section joins that section, and line ends are LF.
    WriteSetting(file, "CompileOps", "AsmOutput", "YESPLEASE");
    WriteSetting(file, "Paths", "Emulator", "/usr/games/blastem");
    WriteSetting(file, "CompileOps", "Destination608", "SEGACDBOOTISO");
    EXPECT_EQ(ReadFileText(file),
              "[CompileOps]\nAsmOutput=YESPLEASE\nDestination608=SEGACDBOOTISO\n"
              "\n"
              "[Paths]\nEmulator=/usr/games/blastem\n");
}

TEST(Settings, WritingOneKeyKeepsEveryOtherLine) {
    ScratchFolder folder;
    const auto file = folder / "settings.ini";
    WriteFileText(file,
                  "[Editor]\r\nFontSize=10\r\n\r\n; compiler\r\n[compileops]\r\nasmoutput=HELLNO\r\n"
                  "IgnoreSCD=YESPLEASE\r\n\r\n[Annoying]\r\nSplash=1.0.0\r\n");
    // The matching key line in the lower-case section is rewritten with the key spelled as passed.
    // The new key BinToFolder goes after the section's last key and before its blank line. Every
    // other line, the comment included, stays as it was, CRLF endings too.
    WriteSetting(file, "CompileOps", "AsmOutput", "YESPLEASE");
    WriteSetting(file, "CompileOps", "BinToFolder", "HELLNO");
    EXPECT_EQ(ReadFileText(file),
              "[Editor]\r\nFontSize=10\r\n\r\n; compiler\r\n[compileops]\r\nAsmOutput=YESPLEASE\r\n"
              "IgnoreSCD=YESPLEASE\r\nBinToFolder=HELLNO\r\n\r\n[Annoying]\r\nSplash=1.0.0\r\n");
}

TEST(Settings, LineBreaksCannotAddKeysOrSections) {
    ScratchFolder folder;
    const auto file = folder / "settings.ini";
    // Only the text before the first line break of this value is stored, so the embedded section
    // and key never reach the file. A key holding '=' and a section holding ']' are not written at
    // all.
    WriteSetting(file, "Paths", "Emulator", "/usr/games/blastem\n[CompileOps]\nAsmOutput=YESPLEASE");
    WriteSetting(file, "Paths", "Tile=Eidtor", "x");
    WriteSetting(file, "Pa]ths", "Key", "x");
    EXPECT_EQ(ReadFileText(file), "[Paths]\nEmulator=/usr/games/blastem\n");
}

TEST(Settings, UnwritableFolderLeavesTheFileAndReadingWorks) {
    ScratchFolder folder;
    const auto file = folder / "settings.ini";
    WriteSetting(file, "Editor", "FontSize", "10");
    // With the folder set to read and search only, an ordinary user's update does not take effect
    // and the old value reads back. The superuser ignores these permissions, so for root the new
    // value 12 is stored.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    WriteSetting(file, "Editor", "FontSize", "12");
    EXPECT_EQ(ReadSetting(file, "Editor", "FontSize"), geteuid() == 0 ? "12" : "10");

    // A folder that cannot exist (its parent is a file) defeats even the superuser.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    WriteFileText(folder / "plain", "x");
    const auto impossible = folder / "plain" / "settings.ini";
    // The path runs through a plain file, so no folder can be made there. Reading gives an empty
    // string and the file "plain" keeps its one byte.
    WriteSetting(impossible, "Editor", "FontSize", "12");
    EXPECT_EQ(ReadSetting(impossible, "Editor", "FontSize"), "");
    EXPECT_EQ(ReadFileText(folder / "plain"), "x");
}

TEST(Settings, LinkedFileIsWrittenThroughTheLink) {
    ScratchFolder folder;
    WriteFileText(folder / "real.ini", "[Editor]\nFontSize=8\n");
    std::filesystem::create_symlink(folder / "real.ini", folder / "settings.ini");
    // The write must go to the file the link points at and leave settings.ini as a symbolic link.
    WriteSetting(folder / "settings.ini", "Editor", "FontSize", "9");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "settings.ini"));
    EXPECT_EQ(ReadFileText(folder / "real.ini"), "[Editor]\nFontSize=9\n");
}

TEST(Settings, EveryLineEndFormIsRead) {
    ScratchFolder folder;
    const auto file = folder / "settings.ini";
    // The same file is tried with LF, CRLF and lone CR line ends in turn.
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const std::string e = end;
        WriteFileText(file, "[Paths]" + e + "Emulator=blastem" + e + "[Editor]" + e + "FontSize=11" + e);
        EXPECT_EQ(ReadSetting(file, "Paths", "Emulator"), "blastem");
        EXPECT_EQ(ReadSetting(file, "Editor", "FontSize"), "11");
        // A rewrite keeps the file's own line end.
        ASSERT_TRUE(WriteSetting(file, "Editor", "FontSize", "12"));
        EXPECT_EQ(ReadFileText(file), "[Paths]" + e + "Emulator=blastem" + e + "[Editor]" + e + "FontSize=12" + e);
    }
}

TEST(Settings, ReadOnlyFileIsKeptAndTheWriteSaysSo) {
    ScratchFolder folder;
    const auto file = folder / "settings.ini";
    WriteFileText(file, "[Editor]\nFontSize=8\n");
    // The file is made read-only. The write must return false and leave both the content and the
    // mode bits exactly as they were.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_FALSE(WriteSetting(file, "Editor", "FontSize", "9"));
    EXPECT_EQ(ReadFileText(file), "[Editor]\nFontSize=8\n");
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
}

TEST(Settings, DanglingLinkIsWrittenAtItsTarget) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder / "real");
    std::filesystem::create_symlink("real/settings.ini", folder / "settings.ini");
    ASSERT_TRUE(WriteSetting(folder / "settings.ini", "Editor", "FontSize", "9"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "settings.ini"));
    EXPECT_EQ(ReadFileText(folder / "real" / "settings.ini"), "[Editor]\nFontSize=9\n");
}

TEST(Settings, DevicesAndFifosReadAsEmptyWithoutBlocking) {
    ScratchFolder folder;
    // A FIFO with no writer would block a plain read, /dev/zero never ends, and a folder is not a
    // file. All three must read as empty and return, and writing into the FIFO must fail.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    for (const std::filesystem::path file : {std::filesystem::path("/dev/zero"), folder / "pipe", folder.path()})
        EXPECT_EQ(ReadSetting(file, "Paths", "Emulator"), "") << file;
    EXPECT_FALSE(WriteSetting(folder / "pipe", "Paths", "Emulator", "x"));
}

// Writers in several processes at once: the folder lock keeps every update.
TEST(Settings, ConcurrentWritersLoseNoUpdate) {
    ScratchFolder folder;
    const auto file = folder / "settings.ini";
    // Four forked processes each write 25 keys into their own section, 100 updates to one file in
    // all. Any lost read-modify-write shows up as a missing key.
    constexpr int kWriters = 4, kKeysEach = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            bool ok = true;
            for (int k = 0; k < kKeysEach; ++k)
                ok = WriteSetting(file, "Writer" + std::to_string(w), "Key" + std::to_string(k), std::to_string(k)) && ok;
            // The child leaves with _exit so it does not run the parent's exit handlers or test
            // teardown. Its status tells the parent whether every write succeeded.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Every key of every writer must read back with its own value.
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeysEach; ++k)
            EXPECT_EQ(ReadSetting(file, "Writer" + std::to_string(w), "Key" + std::to_string(k)), std::to_string(k));
}

TEST(Settings, WriteCreatesMissingFolders) {
    ScratchFolder folder;
    const auto file = folder / "config" / "tarnwick" / "settings.ini";
    // config/tarnwick does not exist yet; the write has to create both folders before the file.
    WriteSetting(file, "Annoying", "Splash", "0.1.0");
    EXPECT_EQ(ReadSetting(file, "Annoying", "Splash"), "0.1.0");
}

TEST(Settings, FileBesideTheProgramOrInTheUserConfigFolder) {
    // Both paths come from the build's TARNWICK_BIN_DIR.
    EXPECT_EQ(ApplicationDirectory(), std::filesystem::path(TARNWICK_BIN_DIR));
    EXPECT_EQ(DefaultSettingsPath(), SettingsPathIn(TARNWICK_BIN_DIR));

    ScratchFolder folder;
    const auto missing = folder / "gone";
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // The variable is saved because setenv changes the environment for the whole test process, and
    // the old value is put back at the end.
    const std::string savedConfig = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", "/home/u/.cfg", 1);
    // When the program folder has no settings file, SettingsPathIn uses
    // $XDG_CONFIG_HOME/tarnwick/settings.ini.
    EXPECT_EQ(SettingsPathIn(missing), std::filesystem::path("/home/u/.cfg/tarnwick/settings.ini"));
    // An empty XDG_CONFIG_HOME counts as unset, so the path falls back to $HOME/.config; "/tmp" is
    // used only to build the expectation when HOME is missing.
    setenv("XDG_CONFIG_HOME", "", 1);
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/tmp";
    EXPECT_EQ(SettingsPathIn(missing), std::filesystem::path(home) / ".config/tarnwick/settings.ini");
    // A writable program folder alone is not portable mode; a settings.ini standing there is.
    EXPECT_EQ(SettingsPathIn(folder.path()), std::filesystem::path(home) / ".config/tarnwick/settings.ini");
    EXPECT_FALSE(PortableMode(folder.path()));
    // Writing a settings.ini into the folder is what switches it to portable mode, after which
    // SettingsPathIn picks that file.
    WriteSetting(folder / "settings.ini", "Editor", "FontSize", "9");
    EXPECT_TRUE(PortableMode(folder.path()));
    EXPECT_EQ(SettingsPathIn(folder.path()), folder / "settings.ini");
    // Restores XDG_CONFIG_HOME to its saved value, or removes it if it was not set before.
    if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingKeys, RowsCarryTheFileSpellingAndFallbacks) {
    struct Case { const char* section; const char* key; const char* fallback; SettingKind kind; };
    // Lookups ignore case ("editor" finds the Editor row). Each row keeps its own fallback and
    // kind; the spellings TileEidtor and PrevioslyOpened are the ones the table holds.
    const Case cases[] = {
        {"editor", "foreground", "&H0000FFFF&", SettingKind::Colour},
        {"Editor", "Background", "&H007F0000&", SettingKind::Colour},
        {"Paths", "TileEidtor", "", SettingKind::Path},
        {"CompileOps", "MessedUpCompilation", "HELLNO", SettingKind::Boolean},
        {"Paths", "EmulatorArguments", "%f", SettingKind::Text},
        {"CompileOps", "Destination608", "MGDCARTRIDGE", SettingKind::Choice},
        {"PrevioslyOpened", "File0", "", SettingKind::Path},
    };
    for (const auto& c : cases) {
        const SettingKey* row = FindSettingKey(c.section, c.key);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->fallback, c.fallback) << c.key;
        EXPECT_EQ(row->kind, c.kind) << c.key;
    }
    // Only the spelling stored in the table is found, so the corrected spelling returns nullptr.
    EXPECT_EQ(FindSettingKey("Paths", "TileEditor"), nullptr);
    // Checks every pair of rows, so no section and key combination appears twice in the table.
    for (std::size_t i = 0; i < kSettingKeys.size(); ++i)
        for (std::size_t j = i + 1; j < kSettingKeys.size(); ++j)
            EXPECT_FALSE(kSettingKeys[i].section == kSettingKeys[j].section && kSettingKeys[i].key == kSettingKeys[j].key);
}

// Readers name a row of the table; a missing or empty key reads as the row's fallback.
TEST(SettingKeys, ReadingARowGivesTheValueOrTheFallback) {
    ScratchFolder folder;
    const auto file = folder / "settings.ini";
    // Destination608 is present but empty, so it must read as its fallback. SkipLabelCheck,
    // EditorFontSize and SecurityCode are absent, so they read as their fallbacks.
    WriteFileText(file, "[CompileOps]\nAsmOutput=YESPLEASE\nDestination608=\n[Paths]\nEmulatorArguments=-r %f\n");
    struct Case { Setting setting; const char* value; };
    const Case cases[] = {
        {Setting::KeepAsm, "YESPLEASE"},          {Setting::Destination, "MGDCARTRIDGE"},
        {Setting::EmulatorArguments, "-r %f"},    {Setting::SkipLabelCheck, "HELLNO"},
        {Setting::EditorFontSize, "8"},           {Setting::SecurityCode, ""},
    };
    // KeyOf gives the row for a Setting, and its key names the failing case.
    for (const auto& c : cases) EXPECT_EQ(ReadSetting(file, c.setting), c.value) << KeyOf(c.setting).key;
    EXPECT_TRUE(SettingIsOn(file, Setting::KeepAsm));
    // IgnoreScd is not in the file, so it reads its fallback and counts as off.
    EXPECT_FALSE(SettingIsOn(file, Setting::IgnoreScd));
    // An empty path still gives the row's fallback rather than an empty string.
    EXPECT_EQ(ReadSetting(std::filesystem::path(), Setting::EmulatorArguments), "%f");
    ASSERT_TRUE(WriteSetting(file, Setting::IgnoreScd, kYes));
    // Writing by row stores the key under the file spelling of CompileOps/IgnoreScd, with kYes
    // written as YESPLEASE, and a lower-case lookup finds it.
    EXPECT_EQ(ReadSetting(file, "compileops", "ignorescd"), "YESPLEASE");
    EXPECT_TRUE(SettingIsOn(file, Setting::IgnoreScd));
}

}  // namespace
}  // namespace tarnwick::compile_test
