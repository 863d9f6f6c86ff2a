#pragma once

// Advances animators and legacy animations in phase 7, in the order they woke. Engine-internal.

#include <vector>

#include "engine/core/ref.h"

namespace engine {
class Behaviour;
}

namespace engine::detail {

class AnimationSystem {
public:
    AnimationSystem();
    static AnimationSystem& Get();
    // Animator or Animation; dropped when it is removed.
    void Add(Behaviour& member);

private:
    struct Member {
        Ref<Behaviour> behaviour;
        bool animator;  // else an Animation, told apart once when it joins
    };
    void Advance();
    std::vector<Member> members_;
};

}  // namespace engine::detail
