#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/tween_core.h"

namespace engine {

// The tween world of one Application (its service): every tween and sequence, in the order they
// were made, and the updates that advance them. Game code uses Tweens, Tween and Sequence; engine
// modules that add shortcuts need only Tweens::To.
//
// Records live in a pool whose slots are reused; handles carry the serial of their tween, so a
// handle to a killed tween names nothing. A killed tween's memory is released only when no tween
// code is on the stack, so callbacks may kill any tween, their own included.
class TweenManager {
public:
    // Adds the Tweens, LateTweens and FixedTweens hooks to the current Application.
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current Application's manager, made on first use; throws without an Application.
    static TweenManager& Get();
    // Null without an Application or before the first tween.
    static TweenManager* Find();

    detail::TweenId Create(std::unique_ptr<detail::TweenPlugin> plugin, float duration, const Object* target);
    detail::TweenId CreateSequence(const Object* target);

    // The tween while it lives (not killed), else null.
    detail::TweenCore* Live(detail::TweenId id);
    detail::TweenCore& At(uint32_t index) { return pool_[index]; }
    uint32_t IndexOf(const detail::TweenCore& t) const;

    // One update pass of a kind: every top-level tween of that kind made before the pass began
    // advances, in the order made, by its own time (scaled or unscaled) times its time scale.
    void Update(UpdateKind kind, double deltaTime, double unscaledDeltaTime);
    // One manual tween's own update, as Update(Manual) would give it; nothing for a tween of
    // another kind or a nested one.
    void ManualStep(detail::TweenCore& t, double deltaTime, double unscaledDeltaTime);

    // Control. Calls on a tween nested in a sequence do nothing: the sequence drives it.
    void Play(detail::TweenCore& t);
    void Pause(detail::TweenCore& t);
    void PlayForward(detail::TweenCore& t);
    void PlayBackwards(detail::TweenCore& t);
    void Restart(detail::TweenCore& t, bool includeDelay);
    void Rewind(detail::TweenCore& t, bool includeDelay);
    void Goto(detail::TweenCore& t, double elapsed, bool andPlay);
    void Complete(detail::TweenCore& t, bool withCallbacks);
    void Kill(detail::TweenCore& t, bool complete);

    // Sequence building; false (with an error logged) when the sequence is locked or the tween
    // cannot be nested.
    bool Insert(detail::TweenCore& sequence, double at, detail::TweenCore& child);
    bool Append(detail::TweenCore& sequence, detail::TweenCore& child);
    bool Join(detail::TweenCore& sequence, detail::TweenCore& child);
    bool Prepend(detail::TweenCore& sequence, detail::TweenCore& child);
    bool AppendInterval(detail::TweenCore& sequence, double seconds);
    bool PrependInterval(detail::TweenCore& sequence, double seconds);
    bool InsertCallback(detail::TweenCore& sequence, double at, detail::TweenCallback callback);

    // Top-level live tweens whose target is `target` (any target when null), in the order made.
    std::vector<detail::TweenId> TweensOf(const Object* target, bool anyTarget);
    std::vector<detail::TweenId> TweensWithId(const std::string& id);

    Ease DefaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease);
    // Replaces a tween's update callback. One replaced while tween code runs is kept until none
    // does: it may be the callback running, which an update calls without holding it.
    void SetOnUpdate(detail::TweenCore& t, detail::TweenCallback callback);
    void SetUpdateKind(detail::TweenCore& t, UpdateKind kind);

    // Live top-level tweens and sequences.
    int ActiveCount() const;

private:
    // Records keep their address (the pool grows by blocks), so the list names them directly.
    struct OrderEntry {
        detail::TweenCore* t;
        uint64_t serial;
    };
    // A live top-level tween (the list keeps killed and nested ones until Collect).
    static bool Listed(const OrderEntry& e) {
        return e.t->serial == e.serial && !e.t->state.killed && e.t->parent == detail::kNoTween;
    }
    class Busy;

    detail::TweenCore& NewRecord(const Object* target);
    void Step(detail::TweenCore& t, double dt);
    bool StepRunning(detail::TweenCore& t, double dt);
    bool StepLooping(detail::TweenCore& t, double elapsed);
    void ApplyRunning(detail::TweenCore& t, double time, int cycles);
    void FireUpdate(detail::TweenCore& t);
    void Startup(detail::TweenCore& t);
    void AdvanceTo(detail::TweenCore& t, double elapsed, bool callbacks);
    void AdvanceSequence(detail::TweenCore& s, double elapsed, bool callbacks);
    bool DriveLoop(detail::TweenCore& s, int loop, double from, double to, bool callbacks);
    bool DriveChildren(detail::TweenCore& s, double from, double to, bool callbacks);
    void DriveChild(detail::TweenCore& c, double time, bool forward, bool callbacks);
    void RewindChildren(detail::TweenCore& s);
    void ResetState(detail::TweenCore& t, bool includeDelay);
    void JumpChildrenToEnd(detail::TweenCore& s);
    bool ApplyLoop(detail::TweenCore& t, int loop, double fraction);
    bool ApplyLoopAt(detail::TweenCore& t, int loop, double time, double fraction);
    void Finish(detail::TweenCore& t, int stepCompletes, bool reachedEnd, bool callbacks, uint32_t version);
    float EaseAt(const detail::TweenCore& t, double time, double duration) const;
    bool Fire(detail::TweenCore& t, const detail::TweenCallback& callback);
    template <class F>
    bool Run(detail::TweenCore& t, F&& f);
    void KillCore(detail::TweenCore& t, bool fireKill);
    bool TargetAlive(const detail::TweenCore& t) const {
        return !t.state.hasTarget || t.target.get() != nullptr;
    }
    bool CanNest(detail::TweenCore& sequence, detail::TweenCore& child);
    double Span(detail::TweenCore& child);
    bool Locked(detail::TweenCore& sequence);
    void Collect();
    void Free(uint32_t index);

    // Records in blocks: they keep their address as the pool grows, and records made one after
    // another lie side by side, so a pass walks memory in order.
    class Pool {
    public:
        size_t size() const { return size_; }
        detail::TweenCore& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
        const detail::TweenCore& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
        void emplace_back() {
            if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<detail::TweenCore[]>(kBlock));
            ++size_;
        }

    private:
        static constexpr size_t kBlock = 256;
        std::vector<std::unique_ptr<detail::TweenCore[]>> blocks_;
        size_t size_ = 0;
    };

    Pool pool_;
    std::vector<uint32_t> free_;
    std::vector<OrderEntry> order_;               // creation order; stale entries are dropped by Collect
    std::vector<detail::TweenCallback> retired_;  // replaced while tween code ran; freed at 0
    int busy_ = 0;        // depth of tween code on the stack; records are freed only at 0
    bool dirty_ = false;  // a tween was killed or nested since the last Collect
    Ease defaultEase_ = Ease::OutQuad;
    // One bit per update kind that a listed tween may have (a killed or re-kinded one may keep its
    // bit until Collect): a pass of a kind that none has walks nothing.
    uint32_t kinds_ = 0;
    static uint32_t KindBit(UpdateKind kind) { return 1u << static_cast<unsigned>(kind); }

    // Linear and the quadratic eases, which an update works out inline (EaseAt takes the others):
    // each is x * (b + a * x), indexed by ease number, Unset taking the default ease's terms.
    struct QuickEases {
        static constexpr int kCount = static_cast<int>(Ease::OutQuad) + 1;
        struct Terms {
            double a = 0, b = 0;
        };
        explicit QuickEases(Ease defaultEase);
        // Eases run to 35: a shift past the word would be undefined.
        bool Has(Ease ease) const {
            const auto e = static_cast<unsigned>(ease);
            return e < kCount && ((bits >> e) & 1);
        }
        // At `time` into a loop of `duration`, with 0 < time < duration.
        float Progress(Ease ease, double time, double duration) const;
        Terms terms[kCount];
        uint32_t bits = 0;
    };
    QuickEases quick_{Ease::OutQuad};
};

}  // namespace engine
