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

// The flags of a tween in one word, so that an update recognises a running tween with one
// comparison (RunningFlags).
struct TweenState {
    bool killed : 1 = false;  // dead: handles read it as gone; the slot is freed after the pass
    bool isSequence : 1 = false;
    bool playing : 1 = true;
    bool backwards : 1 = false;
    bool complete : 1 = false;
    bool startedUp : 1 = false;  // start values read
    bool startFired : 1 = false;
    bool playFired : 1 = false;
    bool hasCustomEase : 1 = false;  // customEase is set (SetCustomEase keeps it)
    bool hasOnUpdate : 1 = false;    // onUpdate is set (SetOnUpdate keeps it)
    bool unscaled : 1 = false;
    bool hasTarget : 1 = false;
    bool updated : 1 = false;   // had its first update (a sequence is locked from then on)
    bool advanced : 1 = false;  // its clock has been set at least once since it was made or rewound
    bool snapping : 1 = false;
    bool hasDelay : 1 = false;  // a delay was set: an update must look at the delay's clock
    // The enums are signed: each field holds its largest value with a bit to spare.
    AxisConstraint axis : 6 = AxisConstraint::None;
    UpdateKind updateKind : 3 = UpdateKind::Normal;
    Ease ease : 7 = Ease::Unset;
};
static_assert(sizeof(TweenState) == sizeof(uint32_t));

// Tells by one comparison a tween that an update of its kind may plan: started, playing
// forward, its start and play callbacks behind it, with a built-in ease, writing its value as it
// is (neither snapping nor held to axes).
class RunningFlags {
public:
    explicit RunningFlags(UpdateKind kind) {
        TweenState mask{.killed = true,
                        .isSequence = true,
                        .playing = true,
                        .backwards = true,
                        .complete = true,
                        .startedUp = true,
                        .startFired = true,
                        .playFired = true,
                        .hasCustomEase = true,
                        .snapping = true,
                        .axis = static_cast<AxisConstraint>(-1),  // every bit of the field
                        .updateKind = static_cast<UpdateKind>(-1)};
        TweenState want{.playing = true, .startedUp = true, .startFired = true, .playFired = true};
        want.updateKind = kind;
        mask_ = std::bit_cast<uint32_t>(mask);
        want_ = std::bit_cast<uint32_t>(want);
    }
    bool operator()(const TweenState& state) const {
        return (std::bit_cast<uint32_t>(state) & mask_) == want_;
    }

private:
    uint32_t mask_ = 0, want_ = 0;
};

// The record of one tween or sequence; the handles (Tween, Sequence) name it by TweenId. What an
// update of a running float tween without a target reads lies in the record's first cache line
// (its value's ends and setter included); the rest follows.
struct alignas(64) TweenCore {
    uint64_t serial = 0;         // 0 while the slot is free
    double elapsed = 0;          // played time over all loops, delay excluded
    double duration = 0;         // seconds; the speed, for a speed-based tween until it starts
    uint32_t parent = kNoTween;  // the sequence it is nested in
    int loops = 1;               // -1 endless
    float timeScale = 1;
    TweenState state;
    FloatLane lane;  // a float value tween's ends and setter (lane.call set); unused by others

    // Read by an update only when state.hasDelay.
    double delay = 0;
    double delayElapsed = 0;
    std::unique_ptr<TweenPlugin> plugin;  // none for sequences and plain timers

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
        state.hasOnUpdate = callback != nullptr;
        onUpdate = std::move(callback);
    }
    void SetDelay(double seconds) {
        delay = seconds;
        state.hasDelay = seconds > 0;
    }
    void SetCustomEase(EaseFunction function) {
        state.hasCustomEase = function != nullptr;
        customEase = std::move(function);
    }

    bool infinite() const { return loops < 0; }
    double totalDuration() const {
        return infinite() ? std::numeric_limits<double>::infinity() : duration * loops;
    }
};

}  // namespace engine::detail
