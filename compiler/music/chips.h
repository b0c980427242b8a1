// The VGM format's other sound chips, by header clock field and by command byte: a song that
// uses any of them is refused with the chip's name.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace tarnwick::music {

// The header field at `offset` holds a clock; nullptr for the two chips the console has.
struct ClockField {
    std::uint32_t offset;
    const char* chip;
};

// The clock fields of chips the console lacks, in header order.
std::span<const ClockField> ForeignClockFields();

// The chip a command byte writes to, for commands the converter does not take; "" when the byte
// is no chip's command.
std::string ChipOfCommand(std::uint8_t command);

}  // namespace tarnwick::music
