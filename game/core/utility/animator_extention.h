#pragma once

#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"

class AnimatorExtention {
public:
    // The first clip of the animator's controller with that name; null when the animator or its
    // controller is missing or no clip matches.
    static const engine::AnimationClip* GetAnimationClipFromAnimatorByName(const engine::Animator* animator,
                                                                           const std::string& name) {
        if (!animator || !animator->runtimeAnimatorController()) return nullptr;
        for (const engine::AnimationClip& clip : animator->runtimeAnimatorController()->animationClips)
            if (clip.name == name) return &clip;
        return nullptr;
    }
};
