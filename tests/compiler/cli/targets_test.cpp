// The target table: each target's names, symbol, extension and medium, read by the driver,
// OPTION, the assembly step, the command line and the emulator presets.
#include <gtest/gtest.h>

#include "command_line.h"
#include "tarnwick/emulator.h"
#include "tarnwick/settings_keys.h"
#include "tarnwick/targets.h"

namespace tarnwick {
namespace {

// One expected row of the target table, with every name a target is known by and its built image's
// file name.
struct TargetCase {
    const char* commandLineName;
    const char* settingWord;
    Target target;
    const char* symbol;
    const char* image;
    ImageMedium medium;
    bool startable;
};

// The rows' order matters: the first row is the settings default, checked below.
const TargetCase kCases[] = {
    {"cartridge", "MGDCARTRIDGE", Target::Cartridge, "SegaCart", "basic.bin", ImageMedium::Cartridge, true},
    {"segacd", "SEGACDBOOTISO", Target::BootCD, "SegaCD", "basic.iso", ImageMedium::Disc, true},
    {"segacdprogram", "TRANSFERSUITE", Target::CDProgram, "SegaCDProg", "basic.scd", ImageMedium::Cartridge, false},
};

TEST(Targets, EachTargetIsNamedAndBuiltByItsRow) {
    for (const TargetCase& c : kCases) {
        SCOPED_TRACE(c.commandLineName);
        const TargetRow* row = TargetNamed(c.commandLineName);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->target, c.target);
        EXPECT_EQ(TargetOfSettingWord(c.settingWord), c.target);
        EXPECT_EQ(row->symbol, c.symbol);
        EXPECT_EQ(ImageFileName(c.target), c.image);
        // c.image + 5 skips the five letters of "basic", so only the extension (".bin", ".iso",
        // ".scd") decides the medium. The .scd program counts as Cartridge.
        EXPECT_EQ(MediumOfImage(std::string("/tmp/GAME") + (c.image + 5)), c.medium);
        EXPECT_EQ(row->startable, c.startable);
        // The same name must also reach build's --target and land in the overrides.
        const cli::ParseOutcome parsed = cli::ParseCommandLine({"build", "a.twk", "--target", c.commandLineName});
        ASSERT_TRUE(parsed.invocation.has_value()) << parsed.error;
        EXPECT_EQ(parsed.invocation->overrides.target, c.target);
    }
}

// An empty or wrongly cased setting word silently becomes Cartridge, while a bad command-line name
// returns null or a usage error.
TEST(Targets, UnknownNamesAreTheCartridgeOrAUsageError) {
    EXPECT_EQ(TargetOfSettingWord(""), Target::Cartridge);
    EXPECT_EQ(TargetOfSettingWord("segacdbootiso"), Target::Cartridge);  // the file's word is exact
    // "SegaCD" is a row's symbol, not a command-line name, so the lookup by name must miss it.
    EXPECT_EQ(TargetNamed("SegaCD"), nullptr);
    EXPECT_EQ(cli::ParseCommandLine({"build", "a.twk", "--target", "floppy"}).error,
              "unknown target 'floppy' (cartridge, segacd or segacdprogram)");
    // The Destination setting's fallback is the first row's word, so a missing setting and row 0
    // agree.
    EXPECT_EQ(KeyOf(Setting::Destination).fallback, kTargets[0].settingWord);
    // The destination choices follow the table's order, so index 1 is the boot disc word.
    EXPECT_EQ(kDestinationChoices[1], "SEGACDBOOTISO");
}

}  // namespace
}  // namespace tarnwick
