// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one source of chance: numbers in [0, 1), single precision.
//
// The default generator is the classic 24-bit linear congruential generator of desktop
// BASICs, so a seeded run is reproducible on every machine. Tests and tools replace it
// with a seeded one or with a script of exact draws.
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

  private:
    std::uint32_t state_;
};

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
