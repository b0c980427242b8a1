// Builds small VGM files for the song tests: a 1.71 header (YM2612 and PSG clocks), then the
// commands added, the end command, the loop point where it was marked.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tarnwick::testing_support {

class VgmWriter {
public:
    static constexpr std::size_t kHeaderBytes = 0x100;

    VgmWriter() : bytes_(kHeaderBytes, 0) {
        Put32(0x00, 0x206D6756);
        Put32(0x08, 0x171);
        Put32(0x0C, 3579545);
        Put32(0x2C, 7670453);
        Put32(0x34, kHeaderBytes - 0x34);
    }

    VgmWriter& Fm(int port, std::uint8_t reg, std::uint8_t value) { return Raw({std::uint8_t(0x52 + port), reg, value}); }
    VgmWriter& Psg(std::uint8_t value) { return Raw({0x50, value}); }
    VgmWriter& Wait(std::uint32_t samples) {
        for (; samples > 0xFFFF; samples -= 0xFFFF) Raw({0x61, 0xFF, 0xFF});
        if (samples > 0) Raw({0x61, std::uint8_t(samples), std::uint8_t(samples >> 8)});
        return *this;
    }
    VgmWriter& Raw(std::initializer_list<std::uint8_t> command) {
        bytes_.insert(bytes_.end(), command);
        return *this;
    }
    VgmWriter& LoopHere() {
        Put32(0x1C, static_cast<std::uint32_t>(bytes_.size() - 0x1C));
        return *this;
    }
    VgmWriter& Header32(std::size_t offset, std::uint32_t value) {
        Put32(offset, value);
        return *this;
    }

    // The file: the end command added, the header's end offset set.
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> file = bytes_;
        file.push_back(0x66);
        const std::uint32_t end = static_cast<std::uint32_t>(file.size() - 4);
        for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<std::uint8_t>(end >> (8 * i));
        return file;
    }

private:
    void Put32(std::size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace tarnwick::testing_support
