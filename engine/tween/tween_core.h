#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_options.h"
#include "engine/tween/tween_plugin.h"

namespace engine::detail {

// Names one tween: a slot of the manager's pool and the serial of the tween that took it. Serials
// are unique for the life of the process, so a handle never names a later tween of its slot, nor
// one of a later Application.
struct TweenId {
    uint32_t index = 0;
    uint64_t serial = 0;
    bool operator==(const TweenId&) const = default;
};

inline constexpr uint32_t kNoTween = std::numeric_limits<uint32_t>::max();

using TweenCallback = std::shared_ptr<const std::function<void()>>;
inline TweenCallback MakeCallback(std::function<void()> f) {
    if (!f) return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(f));
}

// One entry of a sequence: a nested tween (or sequence) or a callback, at a time of the sequence.
struct SequenceEntry {
    uint32_t child = kNoTween;  // pool index of the nested tween, kNoTween for a callback
    double start = 0;
    TweenCallback callback;
    bool fired = false;  // callbacks: passed in the current loop
};

// What decides how an update treats a tween, in one word: a running tween is recognised by
// comparing it with kRunningState.
struct TweenState {
    bool killed = false;  // dead: handles read it as gone; the slot is freed after the pass
    bool isSequence = false;
    bool playing = true;
    bool backwards = false;
    bool complete = false;
    bool startedUp = false;  // start values read
    bool startFired = false;
    bool playFired = false;
};
static_assert(sizeof(TweenState) == sizeof(uint64_t));

// Started and playing forward, its start and play callbacks behind it.
inline constexpr uint64_t kRunningState = std::bit_cast<uint64_t>(
    TweenState{.playing = true, .startedUp = true, .startFired = true, .playFired = true});

inline uint64_t StateWord(const TweenState& state) {
    return std::bit_cast<uint64_t>(state);
}

// The record of one tween or sequence; the handles (Tween, Sequence) name it by TweenId. What an
// update of a running tween reads lies in the record's first cache line (the delay just past it),
// the rest follows.
struct alignas(64) TweenCore {
    uint64_t serial = 0;                  // 0 while the slot is free
    double elapsed = 0;                   // played time over all loops, delay excluded
    double duration = 0;                  // seconds; the speed, for a speed-based tween until it starts
    std::unique_ptr<TweenPlugin> plugin;  // none for sequences and plain timers
    TweenState state;
    uint32_t parent = kNoTween;  // the sequence it is nested in
    int loops = 1;               // -1 endless
    float timeScale = 1;
    bool unscaled : 1 = false;
    bool hasTarget : 1 = false;
    bool updated : 1 = false;   // had its first update (a sequence is locked from then on)
    bool advanced : 1 = false;  // its clock has been set at least once since it was made or rewound
    bool snapping : 1 = false;
    bool hasOnUpdate : 1 = false;    // onUpdate is set (SetOnUpdate keeps it)
    bool hasCustomEase : 1 = false;  // customEase is set (SetCustomEase keeps it)
    AxisConstraint axis : 8 = AxisConstraint::None;
    UpdateKind updateKind : 8 = UpdateKind::Normal;
    Ease ease : 8 = Ease::Unset;
    double delay = 0;
    double delayElapsed = 0;

    TweenCallback onUpdate;
    EaseFunction customEase;
    Ref<Object> target;

    uint32_t index = kNoTween;  // its slot in the pool
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    bool isFrom = false;
    bool isRelative = false;
    bool speedBased = false;

    std::string id;
    std::optional<float> overshoot;
    std::optional<float> period;

    TweenCallback onStart, onPlay, onStepComplete, onComplete, onKill;

    // Sequences.
    std::vector<SequenceEntry> entries;
    double lastInsert = 0;  // where Join puts the next tween
    bool sorted = false;

    // Bumped by every control call (restart, rewind, goto, kill...), so a step that ran a
    // callback which changed the tween stops instead of overwriting what the callback did.
    uint32_t version = 0;

    void SetOnUpdate(TweenCallback callback) {
        hasOnUpdate = callback != nullptr;
        onUpdate = std::move(callback);
    }
    void SetCustomEase(EaseFunction function) {
        hasCustomEase = function != nullptr;
        customEase = std::move(function);
    }

    bool infinite() const { return loops < 0; }
    double totalDuration() const {
        return infinite() ? std::numeric_limits<double>::infinity() : duration * loops;
    }
};

}  // namespace engine::detail
