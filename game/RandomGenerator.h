// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The game's one pseudo-random generator: integers from 0 to 32767, seeded once
// a run. A linear congruential generator, so that one seed always gives the
// same boards.
class RandomGenerator {
public:
    void Seed(std::uint32_t seed) { state_ = seed; }
    int Next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fffu);
    }

private:
    std::uint32_t state_ = 1;
};
