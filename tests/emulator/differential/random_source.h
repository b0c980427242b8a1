// The random choices of the program generator: splitmix64, so a seed gives the same program on
// every machine and library (the standard distributions may differ between libraries).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick::emulator::differential {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. count - 1.
    int Below(int count) { return count <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(count)); }
    // first .. last.
    int Between(int first, int last) { return first + Below(last - first + 1); }
    bool Percent(int percent) { return Below(100) < percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) { return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))]; }

    // An index into weights, chosen in proportion to them.
    int Weighted(const std::vector<int>& weights) {
        int total = 0;
        for (int weight : weights) total += weight;
        int roll = Below(total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (roll < weights[i]) return static_cast<int>(i);
            roll -= weights[i];
        }
        return 0;
    }

private:
    std::uint64_t state_;
};

}  // namespace tarnwick::emulator::differential
