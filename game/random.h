// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one source of chance: numbers in [0, 1), single precision.
//
// The default generator is the classic 24-bit linear congruential generator of desktop
// BASICs, so a seeded run is reproducible on every machine. Tests and tools replace it
// with a seeded one or with a script of exact draws.
//
// Beside it, the one 64-bit mixer of the program (splitmix64), from which the search
// engine makes its seeds and draws its own numbers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace tv {

using RandomSource = std::function<float()>;

class Lcg24 {
  public:
    explicit Lcg24(std::uint32_t seed = 0x50000) : state_(seed & 0xFFFFFF) {}
    float operator()() {
        state_ = (state_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
        return static_cast<float>(state_) / 16777216.0f;
    }

    // The generator's whole state: Lcg24(state()) draws what this one would draw next.
    std::uint32_t state() const { return state_; }

  private:
    std::uint32_t state_;
};

// What splitmix64 adds to its state at every step: the golden ratio in 64 bits.
inline constexpr std::uint64_t SplitMixIncrement = 0x9E3779B97F4A7C15ull;

// Splitmix64's output for the state z before its step: z advanced and mixed so that
// every bit of the result depends on every bit of z.
constexpr std::uint64_t splitMix64(std::uint64_t z) {
    z += SplitMixIncrement;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Answers from a fixed list of draws; once the list is used up it keeps answering 0.
class ScriptedDraws {
  public:
    explicit ScriptedDraws(std::deque<float> draws) : draws_(std::move(draws)) {}
    float operator()() {
        if (draws_.empty()) return 0.0f;
        float r = draws_.front();
        draws_.pop_front();
        return r;
    }

  private:
    std::deque<float> draws_;
};

} // namespace tv
