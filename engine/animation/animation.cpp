/*
 * Plays named clips by moving the clock of an AnimationState and raising the clip's events as the
 * clock passes them. Play only enables one state and stops the rest; time moves in Advance, which
 * also ends or clamps the clip, and Sample copies the current clip's name and time into public
 * fields. All of them work on states_, a vector looked up by name, so a pointer from GetState may
 * dangle once AddClip or RemoveClip has run.
 */
#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

Animation::Animation() {
    receivesFrameCallbacks_ = false;
}

// Time, enabled and weight are left out, so playback progress is not among the reflected fields.
void AnimationState::Reflect(Fields& f) {
    f("name", name);
    f("clip", clip);
    f("speed", speed);
    f("wrapMode", wrapMode);
}

void Animation::Reflect(Fields& f) {
    f("clip", clip);
    f("playAutomatically", playAutomatically);
    f("wrapMode", wrapMode);
    f("clips", states_);
}

void Animation::Awake() {
    detail::AnimationSystem::Get().Add(*this);
}

void Animation::OnEnable() {
    if (playAutomatically && !clip.empty()) Play();
}

void Animation::AddClip(const AnimationClip& c) {
    AddClip(c, c.name);
}

void Animation::AddClip(const AnimationClip& c, const std::string& newName) {
    // Replacing a clip under a known name keeps the state's time, speed and enabled flag, so a
    // playing state carries on with the new clip.
    if (AnimationState* existing = GetState(newName)) {
        existing->clip = c;
        existing->clip.name = newName;
        return;
    }
    AnimationState s;
    s.name = newName;
    s.clip = c;
    s.clip.name = newName;
    states_.push_back(std::move(s));
    if (clip.empty()) clip = newName;
}

void Animation::RemoveClip(const std::string& name) {
    states_.erase(std::remove_if(states_.begin(), states_.end(), [&](auto& s) { return s.name == name; }),
                  states_.end());
}

AnimationState* Animation::GetState(const std::string& name) {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// The state's own mode wins, then the component's, then the clip's looping flag. Advance asks on
// every step, so a change takes effect on the next one.
WrapMode Animation::Mode(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return s.clip.isLooping ? WrapMode::Loop : WrapMode::Once;
}

bool Animation::Play() {
    return Play(clip);
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = GetState(name);
    if (!target) {
        Log::Warning("Animation.Play: the clip '" + name + "' of '" + gameObject()->name() +
                     "' could not be found");
        return false;
    }
    for (auto& s : states_)
        if (&s != target && s.enabled) {
            s.enabled = false;
            s.time = 0;
        }
    // The target's time is left alone, so a state moved to 0.5 s beforehand starts from there.
    target->enabled = true;
    last_ = name;
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) {
        s.enabled = false;
        s.time = 0;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->time = 0;
    }
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = GetState(name)) s->time = 0;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s.enabled; });
}

bool Animation::IsPlaying(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return s.enabled;
    return false;
}

void Animation::Sample() {
    // An enabled state wins wherever it stands in the list; the last played one is only a
    // fallback, so the search goes on after finding it. With neither, the earlier sample stays.
    for (auto& s : states_)
        if (s.enabled || s.name == last_) {
            sampledClip = s.name;
            sampledTime = s.time;
            if (s.enabled) return;
        }
}

void Animation::Advance(float deltaTime) {
    // An event handler may destroy this component; the Ref lets the loop notice and leave before
    // touching a member.
    const Ref<Animation> self(this);
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        if (!s.enabled || deltaTime == 0 || s.speed == 0) continue;
        const float length = s.clip.length > 0 ? s.clip.length : 1.0f;
        // Positions are in clip lengths: a 2 s clip at 1.5 s, stepped 1 s at speed 1, goes from
        // 0.75 to 1.25. Once then stops and rewinds, ClampForever holds 2 s, and the looping modes
        // keep 2.5 s unwrapped.
        const double from = s.time / length;
        double to = from + static_cast<double>(deltaTime) * s.speed / length;
        const WrapMode mode = Mode(s);
        // Name and clip are copied because a handler may add or remove clips, leaving s dangling.
        const std::string name = s.name;
        AnimationClip events = s.clip;
        // Events fire only within the clip's span unless it loops.
        events.isLooping = mode == WrapMode::Loop || mode == WrapMode::PingPong;
        s.time = static_cast<float>(to * length);
        detail::FireClipEvents(events, from, to, *gameObject());
        if (!self) return;
        // Looked up afresh after the handlers; a state they removed or stopped needs no end
        // handling.
        AnimationState* now = GetState(name);
        if (!now || !now->enabled) continue;
        if (mode == WrapMode::Once && (to >= 1.0 || to < 0.0)) {
            now->enabled = false;
            now->time = 0;
        } else if (mode == WrapMode::ClampForever) {
            now->time = std::clamp(now->time, 0.0f, length);
        }
    }
}

}  // namespace engine
