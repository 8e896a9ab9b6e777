/*
 * Draws random numbers from one Mersenne Twister, so each draw shifts what later calls return and
 * a repeatable run needs the same seed and the same call order.
 */
#pragma once
// The engine's one seeded generator. Float ranges include both ends; integer ranges exclude the top.

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace tl {

class RandomState {
public:
    explicit RandomState(uint32_t seed = 5489u) : gen_(seed) {}
    void InitState(uint32_t seed) { gen_.seed(seed); }
    // The distribution excludes its upper bound, so the bound sits one float above 1 to make 1.0
    // itself reachable.
    float value() { return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(gen_); }
    float Range(float minInclusive, float maxInclusive) {
        if (minInclusive >= maxInclusive) return minInclusive;
        return minInclusive + (maxInclusive - minInclusive) * value();
    }
    int Range(int minInclusive, int maxExclusive) {
        // An empty or reversed range returns the minimum without drawing, which also keeps
        // maxExclusive - 1 from falling below it. Range(0, 1) with ints is therefore always 0.
        if (minInclusive >= maxExclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
    }
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();
    Vec3 onUnitSphere();
    std::mt19937& generator() { return gen_; }

private:
    std::mt19937 gen_;
};

// Static facade over the current engine's generator.
struct Random {
    static void InitState(uint32_t seed);
    static float value();
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();
    static Vec3 onUnitSphere();
};

}  // namespace tl
