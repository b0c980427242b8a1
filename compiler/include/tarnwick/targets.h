// The three kinds of image the compiler builds, each described once: how the command line and the
// settings file name it, the assembler symbol that selects the runtime's section, the image's
// extension, the success report, and what an emulator plays it from.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

enum class Target { Cartridge, BootCD, CDProgram };

// What an image is played from: a cartridge (.bin) or a Sega CD disc (.iso).
enum class ImageMedium { Cartridge, Disc };

struct TargetRow {
    Target target;
    std::string_view name;         // the command line's --target word
    std::string_view settingWord;  // the value of the setting Destination608
    std::string_view symbol;       // defined for the assembler (-e); selects the runtime's section
    std::string_view extension;    // of the image: basic.bin, basic.iso, basic.scd
    std::string_view reportHead;   // first line of the success report
    ImageMedium medium;            // what an emulator plays it from
    bool startable;                // a CD program is loaded by a boot disc, never started alone
};

// In enum order; the first row is what an unknown setting word means.
inline constexpr std::array<TargetRow, 3> kTargets{{
    {Target::Cartridge, "cartridge", "MGDCARTRIDGE", "SegaCart", ".bin", "Successfully Compiled for a Sega Cartridge!",
     ImageMedium::Cartridge, true},
    {Target::BootCD, "segacd", "SEGACDBOOTISO", "SegaCD", ".iso", "Successfully Compiled for a Sega Boot CD!",
     ImageMedium::Disc, true},
    {Target::CDProgram, "segacdprogram", "TRANSFERSUITE", "SegaCDProg", ".scd",
     "Successfully Compiled for a Sega CD program!", ImageMedium::Cartridge, false},
}};

// True when row i of a table names enum value i, so that a row is found by its enum value.
template <typename Row, std::size_t N, typename Enum>
constexpr bool RowsInEnumOrder(const std::array<Row, N>& table, Enum Row::*key) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(table[i].*key) != i) return false;
    return true;
}
static_assert(RowsInEnumOrder(kTargets, &TargetRow::target), "kTargets rows must follow the order of enum Target");

constexpr const TargetRow& RowOf(Target target) { return kTargets[static_cast<std::size_t>(target)]; }

// The image the assembler writes in the work folder: "basic.bin", "basic.iso" or "basic.scd".
inline std::string ImageFileName(Target target) { return "basic" + std::string(RowOf(target).extension); }

// The row whose command-line name is `name`, or nullptr.
constexpr const TargetRow* TargetNamed(std::string_view name) {
    for (const auto& row : kTargets)
        if (row.name == name) return &row;
    return nullptr;
}

// The target a Destination608 value selects: any unknown value is the cartridge.
constexpr Target TargetOfSettingWord(std::string_view word) {
    for (const auto& row : kTargets)
        if (row.settingWord == word) return row.target;
    return Target::Cartridge;
}

}  // namespace tarnwick
