/*
 * Steps registered animators and legacy animations from a single frame hook. Add stores a Ref to
 * each behaviour, and Advance drops the dead ones, then gives the rest the frame's scaled or
 * unscaled time.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/core/application.h"
#include "engine/core/time.h"

namespace engine::detail {

AnimationSystem::AnimationSystem() {
    Application::Current()->AddHook(FrameHook::Animators, [this] { Advance(); });
}

AnimationSystem& AnimationSystem::Get() {
    return Application::Service<AnimationSystem>();
}

void AnimationSystem::Add(Behaviour& member) {
    members_.push_back({Ref<Behaviour>(&member), dynamic_cast<Animator*>(&member) != nullptr});
}

void AnimationSystem::Advance() {
    std::erase_if(members_, [](const Member& m) { return !m.behaviour; });
    // What wakes during this pass joins at the next one.
    const size_t count = members_.size();
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    for (size_t i = 0; i < count; ++i) {
        // Members are reached by index because Add may grow the vector during the pass. The Ref is
        // tested again because an earlier member's callbacks may have removed this one.
        Behaviour* b = members_[i].behaviour.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        if (members_[i].animator) {
            auto* animator = static_cast<Animator*>(b);
            animator->Update(animator->updateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
        } else if (auto* animation = dynamic_cast<Animation*>(b)) {
            animation->Advance(scaled);
        }
    }
}

}  // namespace engine::detail
