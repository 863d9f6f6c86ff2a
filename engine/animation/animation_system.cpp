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
    members_.emplace_back(&member);
}

void AnimationSystem::Advance() {
    members_.erase(
        std::remove_if(members_.begin(), members_.end(), [](const Ref<Behaviour>& r) { return !r; }),
        members_.end());
    // What wakes during this pass joins at the next one.
    const size_t count = members_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = members_[i].get();
        if (!b || !b->isActiveAndEnabled()) continue;
        if (auto* animator = dynamic_cast<Animator*>(b)) {
            const float dt = animator->updateMode() == AnimatorUpdateMode::UnscaledTime
                                 ? Time::unscaledDeltaTime()
                                 : Time::deltaTime();
            animator->Update(dt);
        } else if (auto* animation = dynamic_cast<Animation*>(b)) {
            animation->Advance(Time::deltaTime());
        }
    }
}

}  // namespace engine::detail
