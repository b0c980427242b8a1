// The emulator setting: template words, the argument vector per preset, the installed default.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "tarnwick/emulator.h"
#include "tarnwick/settings.h"

namespace tarnwick::compile_test {
namespace {

using Words = std::vector<std::string>;

// owner_all replaces all other permission bits, which leaves the owner an executable file so the
// program search finds it.
void MakeProgram(const std::filesystem::path& path) {
    WriteFileText(path, "#!/bin/sh\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Only blanks split words. Double or single quotes keep blanks inside one word. Adjacent quoted
// pieces join, so 'it''s' gives its. "" gives one empty word, and an empty template gives no
// words.
TEST(EmulatorSetting, TemplateSplitsAtBlanksAndKeepsQuotedBlanks) {
    struct Case { const char* text; Words words; };
    const Case cases[] = {
        {"%f", {"%f"}},
        {"  genesis   -cart\t%f ", {"genesis", "-cart", "%f"}},
        {"-cfg \"/home/a b/my cfg\" %f", {"-cfg", "/home/a b/my cfg", "%f"}},
        {"'it''s' x", {"its", "x"}},
        {"\"\" %f", {"", "%f"}},
        {"$HOME;rm -rf * `x`", {"$HOME;rm", "-rf", "*", "`x`"}},  // nothing is special but blanks and quotes
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitArgumentTemplate(c.text), c.words) << c.text;
}

// The image path contains a blank yet stays one element, because the command is an argument
// vector, not a shell line. Rows are matched to the presets by position.
TEST(EmulatorSetting, EveryPresetGivesItsArgumentVector) {
    const std::string image = "/home/u/My Games/basic.bin";
    const Words expected[] = {
        {"blastem", image},
        {"mame", "genesis", "-cart", image},
        {"mame", "segacd", "-cdrom", image},
    };
    // Makes sure the loop below cannot index past the expected rows.
    ASSERT_EQ(kEmulatorPresets.size(), std::size(expected));
    for (std::size_t i = 0; i < kEmulatorPresets.size(); ++i) {
        const EmulatorPreset& preset = kEmulatorPresets[i];
        const EmulatorSetting setting{std::string(preset.program), std::string(preset.arguments)};
        EXPECT_EQ(EmulatorCommand(setting, image), expected[i]) << preset.name;
    }
}

// %f is replaced inside a word too. An empty image drops a word that is only %f but keeps the rest
// of a word like --rom=. With no %f, the image is appended as the last word.
TEST(EmulatorSetting, ImagePlacementWithAndWithoutPlaceholder) {
    struct Case { const char* arguments; const char* image; Words command; };
    const Case cases[] = {
        {"%f", "", {"emu"}},                                    // Run Emulator before any compilation
        {"-cart %f -window", "", {"emu", "-cart", "-window"}},
        {"--rom=%f", "/a.bin", {"emu", "--rom=/a.bin"}},        // inside a word
        {"--rom=%f", "", {"emu", "--rom="}},
        {"-fullscreen", "/a.bin", {"emu", "-fullscreen", "/a.bin"}},  // no placeholder: appended
        {"", "/a.bin", {"emu", "/a.bin"}},
    };
    for (const Case& c : cases) EXPECT_EQ(EmulatorCommand({"emu", c.arguments}, c.image), c.command) << c.arguments;
}

// Root's login PATH on Debian lacks the games folders where MAME and BlastEm are installed.
TEST(EmulatorSetting, SystemSearchPathGetsTheGamesFolders) {
    // Games folders are added only when an entry is exactly /usr/bin, and each only if it is not
    // already there, in the order /usr/local/games then /usr/games.
    struct Case { const char* path; const char* completed; };
    const Case cases[] = {
        {"/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
         "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/local/games:/usr/games"},
        {"/usr/bin:/usr/games", "/usr/bin:/usr/games:/usr/local/games"},
        {"/usr/games:/usr/local/games:/usr/bin", "/usr/games:/usr/local/games:/usr/bin"},
        {"/usr/bin/:/bin", "/usr/bin/:/bin"},           // only the exact folder counts
        {"/home/u/emulators", "/home/u/emulators"},     // a PATH set on purpose stays as it is
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CompleteSearchPath(c.path), c.completed) << c.path;
}

// No settings file is written, so the setting comes from the presets in the order of
// kEmulatorPresets: blastem, MAME cartridge, MAME disc.
TEST(EmulatorSetting, FirstInstalledPresetIsTheDefault) {
    ScratchFolder folder;
    const std::filesystem::path bin = folder / "bin", games = folder / "games";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(games);
    const std::string search = bin.string() + ":" + games.string();
    const auto settings = folder / "settings.ini";
    // With nothing installed, there is no preset and the program is empty.
    EXPECT_EQ(FirstInstalledPreset(search), nullptr);
    EXPECT_EQ(ReadEmulatorSetting(settings, search).program, "");

    MakeProgram(games / "mame");
    ASSERT_NE(FirstInstalledPreset(search), nullptr);
    EXPECT_EQ(FirstInstalledPreset(search)->name, "MAME (cartridge)");
    EmulatorSetting setting = ReadEmulatorSetting(settings, search);
    EXPECT_EQ(setting.program, (games / "mame").string());
    EXPECT_EQ(setting.arguments, "genesis -cart %f");

    // A disc image gets MAME's disc form.
    EXPECT_EQ(ReadEmulatorSetting(settings, search, ImageMedium::Disc).arguments, "segacd -cdrom %f");

    // blastem comes before MAME in the preset order, so it becomes the cartridge default. Discs
    // still go to MAME.
    MakeProgram(bin / "blastem");
    setting = ReadEmulatorSetting(settings, search);
    EXPECT_EQ(setting.program, (bin / "blastem").string());
    EXPECT_EQ(setting.arguments, "%f");
    setting = ReadEmulatorSetting(settings, search, ImageMedium::Disc);
    EXPECT_EQ(setting.program, (games / "mame").string());
    EXPECT_EQ(setting.arguments, "segacd -cdrom %f");

    // A file without the execute bit is not found. An absolute path is found even with an empty
    // search path.
    WriteFileText(folder / "plain", "not executable");
    EXPECT_EQ(FindProgram("plain", folder.path().string()), "");
    EXPECT_EQ(FindProgram((bin / "blastem").string(), ""), (bin / "blastem").string());
}

// A stored Emulator key is used as it is, even though the blastem found on the search path would
// be chosen otherwise. A missing arguments key reads as "%f".
TEST(EmulatorSetting, StoredProgramWinsAndMissingTemplateReadsAsImageAlone) {
    ScratchFolder folder;
    MakeProgram(folder / "blastem");
    const auto settings = folder / "settings.ini";
    WriteSetting(settings, "Paths", "Emulator", "/opt/emu/genplus");
    EmulatorSetting setting = ReadEmulatorSetting(settings, folder.path().string());
    EXPECT_EQ(setting.program, "/opt/emu/genplus");
    EXPECT_EQ(setting.arguments, "%f");
    WriteSetting(settings, "Paths", "EmulatorArguments", "-r %f");
    EXPECT_EQ(ReadEmulatorSetting(settings, folder.path().string()).arguments, "-r %f");
}

// The extension check ignores case. Only .iso counts as a disc, so .scd is a cartridge.
TEST(EmulatorSetting, DiscsAreIsoImages) {
    EXPECT_EQ(MediumOfImage("/w/basic.iso"), ImageMedium::Disc);
    EXPECT_EQ(MediumOfImage("game.ISO"), ImageMedium::Disc);
    EXPECT_EQ(MediumOfImage("/w/basic.bin"), ImageMedium::Cartridge);
    EXPECT_EQ(MediumOfImage("/w/basic.scd"), ImageMedium::Cartridge);
}

// A cartridge emulator would start a disc as a cartridge: with only one installed, a disc gets none,
// and the hint names what plays discs.
TEST(EmulatorSetting, DiscNeverFallsBackToACartridgeEmulator) {
    // Only a cartridge emulator is installed, so the disc setting and the disc preset are both
    // empty.
    ScratchFolder folder;
    MakeProgram(folder / "blastem");
    const EmulatorSetting setting =
        ReadEmulatorSetting(folder / "settings.ini", folder.path().string(), ImageMedium::Disc);
    EXPECT_EQ(setting.program, "");
    EXPECT_EQ(FirstInstalledPreset(folder.path().string(), ImageMedium::Disc), nullptr);
    EXPECT_EQ(EmulatorInstallHint(ImageMedium::Disc),
              "Sega CD discs play in MAME: install it (Debian package \"mame\"); it needs a Sega CD BIOS.");
}

// Each medium reads its own pair of keys; the other pair never stands in for it.
TEST(EmulatorSetting, EachMediumHasItsOwnKeys) {
    ScratchFolder folder;
    const auto settings = folder / "settings.ini";
    WriteSetting(settings, "Paths", "Emulator", "/opt/cart");
    WriteSetting(settings, "Paths", "EmulatorArguments", "-c %f");
    WriteSetting(settings, "Paths", "DiscEmulator", "/opt/disc");
    WriteSetting(settings, "Paths", "DiscEmulatorArguments", "-d %f");
    const EmulatorSetting cartridge = ReadEmulatorSetting(settings, "", ImageMedium::Cartridge);
    const EmulatorSetting disc = ReadEmulatorSetting(settings, "", ImageMedium::Disc);
    EXPECT_EQ(cartridge.program, "/opt/cart");
    EXPECT_EQ(cartridge.arguments, "-c %f");
    EXPECT_EQ(disc.program, "/opt/disc");
    EXPECT_EQ(disc.arguments, "-d %f");
    // An empty DiscEmulator reads as no program and does not fall back to Emulator. Empty disc
    // arguments read as "%f".
    WriteSetting(settings, "Paths", "DiscEmulator", "");
    EXPECT_EQ(ReadEmulatorSetting(settings, "", ImageMedium::Disc).program, "");
    WriteSetting(settings, "Paths", "DiscEmulator", "/opt/disc");
    WriteSetting(settings, "Paths", "DiscEmulatorArguments", "");
    EXPECT_EQ(ReadEmulatorSetting(settings, "", ImageMedium::Disc).arguments, "%f");
}

}  // namespace
}  // namespace tarnwick::compile_test
