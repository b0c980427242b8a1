// VGM to the sound driver's compact stream: the YM2612 and PSG writes kept in order, the waits
// between them merged, the loop point carried over; every other chip refused by name.
#include <cstdio>
#include <optional>

#include "music/chips.h"
#include "music/gzip.h"
#include "tarnwick/song.h"

namespace tarnwick {
namespace {

constexpr std::uint32_t kVgmSignature = 0x206D6756;  // "Vgm " read little-endian
// Header versions at or above this one are read as holding a YM2612 clock field, compared against
// version_ from offset 0x08.
constexpr std::uint32_t kOldestWithYm2612Clock = 0x110;
// From this version on, the field at 0x34 may give the command start, counted from 0x34 itself.
constexpr std::uint32_t kOldestWithDataOffset = 0x150;
constexpr std::uint32_t kPsgClock = 0x0C;
constexpr std::uint32_t kYm2612Clock = 0x2C;
// High bits of a clock field: kSecondChipBit is tested in the PSG and YM2612 fields, kT6w28Bit
// only in the PSG field.
constexpr std::uint32_t kSecondChipBit = 0x40000000;
constexpr std::uint32_t kT6w28Bit = 0x80000000;

// Formats the low byte as "$" and two upper-case hex digits, so 0x4 gives "$04"; the eight-char
// buffer holds those three characters and the terminator.
std::string Hex2(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "$%02X", value & 0xFFu);
    return text;
}

std::string ForeignChip(const std::string& chip) {
    return "it uses the " + chip + ", a chip the console does not have (only the YM2612 and the PSG play)";
}

// Reads the VGM's header and walks its commands into the compact stream.
class VgmReader {
public:
    explicit VgmReader(std::span<const std::uint8_t> file) : file_(file) {}

    // The steps run in order and stop at the first failure, which has already set error, and the
    // stream is then emptied so a failure carries no partial stream. On success the four bytes
    // reserved by ReadHeader get the loop offset high byte first: 0x105 becomes 00 00 01 05.
    SongConversion Convert() {
        if (!ReadHeader() || !CheckClocks() || !Walk()) {
            result_.stream.clear();
            return std::move(result_);
        }
        const std::uint32_t loop = static_cast<std::uint32_t>(result_.loopOffset);
        for (int shift = 24, i = 0; i < 4; shift -= 8, ++i) result_.stream[i] = static_cast<std::uint8_t>(loop >> shift);
        return std::move(result_);
    }

private:
    // Little-endian 32-bit read through the span's unchecked indexing, so the caller must already
    // know that four bytes exist at `at`.
    std::uint32_t Long(std::size_t at) const {
        return file_[at] | file_[at + 1] << 8 | file_[at + 2] << 16 | static_cast<std::uint32_t>(file_[at + 3]) << 24;
    }

    // Returns false so that a check can record its reason and fail in a single return statement.
    bool Fail(std::string reason) {
        result_.error = std::move(reason);
        return false;
    }

    // A file under 0x40 bytes that still starts with the signature is reported as cut short; a
    // file without the signature is reported as not a VGM song.
    bool ReadHeader() {
        if (file_.size() < 0x40 || Long(0) != kVgmSignature)
            return Fail(file_.size() >= 4 && Long(0) == kVgmSignature ? "the file is cut short inside its header"
                                                                        : "it is not a VGM song (no \"Vgm \" signature)");
        version_ = Long(0x08);
        // The field at 0x04 counts from 0x04, so 0x1000 puts the end at 0x1004; the 64-bit sum
        // keeps the +4 from wrapping.
        const std::uint64_t end = std::uint64_t{Long(0x04)} + 4;
        if (end > file_.size()) return Fail("the file is cut short: its header promises " + std::to_string(end) + " bytes");
        // An end below 0x40, such as the 4 a zero field gives, falls back to the file's whole
        // size.
        end_ = end < 0x40 ? file_.size() : static_cast<std::size_t>(end);
        data_ = 0x40;
        // The command start is 0x40 unless the version has the field at 0x34 and it is non-zero; a
        // field of 0x0C gives 0x34 + 0x0C = 0x40.
        if (version_ >= kOldestWithDataOffset && Long(0x34) != 0) data_ = std::uint64_t{Long(0x34)} + 0x34;
        if (data_ >= end_) return Fail("the file is cut short: its commands start past its end");
        // A zero field leaves loop_ empty, meaning no loop; otherwise the field counts from 0x1C,
        // as the one at 0x34 counts from 0x34.
        if (Long(0x1C) != 0) loop_ = std::uint64_t{Long(0x1C)} + 0x1C;
        // Four placeholder bytes that Convert fills with the loop offset; loopOffset counts stream
        // bytes from after them.
        result_.stream.assign(4, 0);
        return true;
    }

    // A clock in a header field that the header's size covers means the chip plays.
    bool CheckClocks() {
        const std::uint32_t psg = Long(kPsgClock);
        if (psg & kT6w28Bit) return Fail(ForeignChip("T6W28"));
        if (psg & kSecondChipBit) return Fail(ForeignChip("second SN76489"));
        // The YM2612 field is read only when the version has it and the commands start after it,
        // so command bytes are never read as a clock.
        if (version_ >= kOldestWithYm2612Clock && data_ >= kYm2612Clock + 4 && (Long(kYm2612Clock) & kSecondChipBit))
            return Fail(ForeignChip("second YM2612"));
        for (const music::ClockField& field : music::ForeignClockFields()) {
            if (field.offset == 0x10 && version_ < kOldestWithYm2612Clock) continue;  // then the clock of every FM chip
            // Only fields wholly before data_ are read. With commands at 0x40, every field from
            // 0x40 on is ignored even if its bytes are non-zero.
            if (field.offset + 4 <= data_ && Long(field.offset) != 0) return Fail(ForeignChip(field.chip));
        }
        return true;
    }

    bool Need(std::size_t bytes) {
        // The bound is end_, not the file's size, so commands past the header's stated end count
        // as cut short.
        if (pos_ + bytes <= end_) return true;
        return Fail("the file is cut short inside its commands (at byte " + std::to_string(pos_) + ")");
    }

    // Waits only accumulate here; nothing reaches the stream until a kept write, the loop point or
    // the end flushes them, so a run of wait commands becomes one wait. samples keeps the song's
    // total length.
    void Wait(std::uint64_t samples) {
        pendingWait_ += samples;
        result_.samples += samples;
    }

    void FlushWait() {
        for (; pendingWait_ > 0;) {
            // A stream wait holds 16 bits, so a longer wait is split: 70000 samples give 65535 and
            // then 4465, each written high byte first.
            const std::uint64_t chunk = pendingWait_ > 0xFFFF ? 0xFFFF : pendingWait_;
            Emit({static_cast<std::uint8_t>(SongCommand::Wait), static_cast<std::uint8_t>(chunk >> 8),
                  static_cast<std::uint8_t>(chunk)});
            pendingWait_ -= chunk;
        }
    }

    void Emit(std::initializer_list<std::uint8_t> bytes) {
        result_.stream.insert(result_.stream.end(), bytes);
    }

    void Write(SongCommand command, std::size_t operands) {
        // Flushing first puts the pending wait before this write, keeping the timing; the operands
        // are the bytes after the command byte, which Need already covered.
        FlushWait();
        result_.stream.push_back(static_cast<std::uint8_t>(command));
        for (std::size_t i = 1; i <= operands; ++i) result_.stream.push_back(file_[pos_ + i]);
    }

    bool Walk() {
        pos_ = static_cast<std::size_t>(data_);
        while (true) {
            // The check runs before the command at pos_ is read, so the loop position must fall
            // exactly on a command's first byte. Flushing first keeps waits from before the point
            // out of the looped part.
            if (loop_ && pos_ == *loop_) {
                FlushWait();
                result_.loopOffset = static_cast<std::int32_t>(result_.stream.size() - 4);
            }
            if (!Need(1)) return false;
            const std::uint8_t command = file_[pos_];
            // The end command stops the walk; only its own byte has been checked by Need.
            if (command == 0x66) break;
            const std::optional<std::size_t> length = Step(command);
            if (!length) return false;
            pos_ += *length;
        }
        // If loopOffset still equals kSongNoLoop, no step landed on the loop position, so the
        // point lay inside some command's bytes.
        if (loop_ && result_.loopOffset == kSongNoLoop) return Fail("its loop point is not at one of its commands");
        FlushWait();
        // A loop point on the end command repeats nothing: the song stops there.
        if (result_.loopOffset == static_cast<std::int32_t>(result_.stream.size() - 4)) result_.loopOffset = kSongNoLoop;
        result_.stream.push_back(static_cast<std::uint8_t>(SongCommand::End));
        return true;
    }

    // One command: kept, merged into the wait, or skipped; its length in bytes.
    std::optional<std::size_t> Step(std::uint8_t command) {
        // A length of 0 marks a command the converter does not take; the chip table either names
        // its chip or the byte is reported as unknown, with its position.
        const std::size_t length = Length(command);
        if (length == 0) {
            const std::string chip = music::ChipOfCommand(command);
            Fail(chip.empty() ? "it has a command unknown to VGM (" + Hex2(command) + " at byte " + std::to_string(pos_) + ")"
                              : ForeignChip(chip));
            return std::nullopt;
        }
        if (!Need(length)) return std::nullopt;
        // A data block's length comes from its own size field, so DataBlock returns it instead of
        // the fixed length.
        if (command == 0x67) return DataBlock();
        if (command == 0x50) Write(SongCommand::Psg, 1);
        else if (command == 0x52) Write(SongCommand::FmPort0, 2);
        else if (command == 0x53) Write(SongCommand::FmPort1, 2);
        else if (command == 0x61) Wait(file_[pos_ + 1] | file_[pos_ + 2] << 8);
        else if (command == 0x62) Wait(735);
        else if (command == 0x63) Wait(882);
        else if ((command & 0xF0) == 0x70) Wait((command & 0x0F) + 1);
        else if ((command & 0xF0) == 0x80) Wait(command & 0x0F);  // the sample byte itself is not played
        // Commands that have a length but no branch above, such as 0x4F, 0x90 to 0x95 and 0xE0,
        // are passed over without output.
        return length;
    }

    // Bytes of the commands the converter reads or skips; 0 for the others.
    static std::size_t Length(std::uint8_t command) {
        // A 0 here is the refusal marker Step relies on. 0x66 is absent because Walk stops before
        // calling Step on it.
        switch (command) {
            case 0x4F: case 0x50: case 0x94: return 2;
            case 0x52: case 0x53: case 0x61: return 3;
            case 0x62: case 0x63: return 1;
            case 0x67: return 7;
            case 0x90: case 0x91: case 0x95: case 0xE0: return 5;
            case 0x92: return 6;
            case 0x93: return 11;
            default: return command >= 0x70 && command <= 0x8F ? 1 : 0;
        }
    }

    // A data block (samples for the YM2612's DAC): skipped, the driver does not stream samples.
    std::optional<std::size_t> DataBlock() {
        // The 32-bit size sits at pos_ + 3, inside the 7 bytes that Need already checked; the
        // 64-bit sum keeps pos_ + 7 + size from wrapping.
        const std::uint64_t size = Long(pos_ + 3);
        if (pos_ + 7 + size > end_) {
            Fail("the file is cut short inside a data block (at byte " + std::to_string(pos_) + ")");
            return std::nullopt;
        }
        return static_cast<std::size_t>(7 + size);
    }

    // A view of the caller's bytes, which must outlive the reader.
    std::span<const std::uint8_t> file_;
    SongConversion result_;
    std::uint32_t version_ = 0;
    // The position commands must stop before, taken from the header's size field or the file's
    // size.
    std::size_t end_ = 0;
    std::uint64_t data_ = 0;
    // The absolute file position of the loop point; empty when the song does not loop.
    std::optional<std::uint64_t> loop_;
    std::size_t pos_ = 0;
    // Samples waited since the last flush, merged before they reach the stream.
    std::uint64_t pendingWait_ = 0;
};

}  // namespace

// gzip is recognised by content, and the unpacked size is held to the same kMaxSongFileBytes bound
// that song files read from disk get.
SongConversion ConvertSong(std::span<const std::uint8_t> file) {
    if (music::IsGzip(file)) {
        std::vector<std::uint8_t> plain;
        std::string problem = music::Gunzip(file, kMaxSongFileBytes, plain);
        if (!problem.empty()) {
            SongConversion failed;
            failed.error = std::move(problem);
            return failed;
        }
        // plain lives until Convert returns, which the reader's span over it requires.
        return VgmReader(plain).Convert();
    }
    return VgmReader(file).Convert();
}

}  // namespace tarnwick
