#pragma once

#include <utility>

// Sequences.
class LinqExtention {
public:
    // Runs the action on every element in order.
    template <class Sequence, class Action>
    static void ForEach(Sequence&& sequence, Action&& action) {
        for (auto&& element : sequence) action(element);
    }
};
