#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/math/random.h"

// Lists.
class ListExtension {
public:
    // A uniform random element from engine::Random; the list must not be empty.
    template <class T>
    static T& GetRandom(std::vector<T>& list) {
        return list[engine::Random::Range(0, static_cast<int>(list.size()))];
    }
    // Fisher-Yates from the end, with this class's own generator.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (size_t n = list.size(); n > 1;) {
            size_t k = Next(n);  // 0..n-1
            --n;
            std::swap(list[k], list[n]);
        }
    }
    // A new list with the same elements in the same order (shallow).
    template <class T>
    static std::vector<T> Clone(const std::vector<T>& list) {
        return list;
    }

private:
    // Uniform 0..bound-1 from a generator made once per run and seeded from engine::Random.
    static size_t Next(size_t bound);
};
