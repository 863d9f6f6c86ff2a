/*
 * Advances tweens and sequences from the application's frame hooks and turns each clock step into
 * an eased value and callbacks. Update walks the root records in creation order; StepRunning
 * handles plain steps in the middle of a loop, and other steps go through Step, AdvanceTo and
 * Finish. A sequence cuts its step at loop boundaries and drives its nested tweens itself through
 * DriveChild. Killing only flags a record: Collect frees it once busy_ falls to zero, so
 * references stay good while callbacks run. Kills, resets and jumps raise a record's version, and
 * code that has just run a callback compares it to learn whether its step still applies.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/application.h"
#include "engine/core/core.h"
#include "engine/core/exception.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/tween/value_plugin.h"

namespace engine {

using detail::kNoTween;
using detail::SequenceEntry;
using detail::TweenCallback;
using detail::TweenCore;
using detail::TweenId;

namespace {

// Never reset: serials stay unique across Applications, so an old handle never names a new tween.
uint64_t g_nextSerial = 0;

// What a float tween's update reads stays in the record's first cache line.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(TweenCore, lane) + sizeof(detail::FloatLane) <= 64);
#pragma GCC diagnostic pop

// Frame times summed in doubles miss round durations by a hair; the routines use the same margin.
constexpr double kEpsilon = 1e-6;

// With a unit of 0.5, a value of 1.4999999995 rounds to k = 3 and comes back as exactly 1.5, while
// 1.4 stays as it is. A unit of zero or less returns early, which avoids a division by zero.
double SnapToMultiple(double value, double unit) {
    if (unit <= 0) return value;
    const double k = std::round(value / unit);
    return std::fabs(value - k * unit) < kEpsilon ? k * unit : value;
}

// Names a tween in failure reports by the dynamic type of its target, or by its kind when there is
// no target to ask.
std::string WhoOf(const TweenCore& t) {
    if (Object* o = t.target.get()) return TypeName(typeid(*o));
    return t.state.isSequence ? "Sequence" : "Tween";
}

// The loop that `elapsed` lies in, going forward: a loop boundary belongs to the loop it begins.
// Below the snapping margin a length counts as none: its loops all end in one update.
bool ZeroLength(const TweenCore& t) {
    return t.duration < kEpsilon;
}

// With a duration of 2 and 3 loops, 2 lies in loop 1, and 6 gives loop 2 rather than 3, so a
// finished tween stays in its last loop. Callers must rule out zero length first, because of the
// division.
int LoopForward(const TweenCore& t, double elapsed) {
    if (!t.infinite() && elapsed >= t.totalDuration()) return t.loops - 1;
    return static_cast<int>(std::floor(elapsed / t.duration));
}

// Going backward a boundary belongs to the loop it ends.
int LoopBackward(const TweenCore& t, double elapsed) {
    // With a duration of 2, a clock at 4 gives loop 1 and one at 4.5 gives loop 2.
    if (elapsed <= 0) return 0;
    return std::max(0, static_cast<int>(std::ceil(elapsed / t.duration)) - 1);
}

// These curves all have the form x * (b + a * x), so two stored terms are enough to evaluate them.
bool QuickEase(Ease ease) {
    return ease == Ease::OutQuad || ease == Ease::Linear || ease == Ease::InQuad;
}

// Above this many loops of its length a clock goes the long way, whose loop count saturates.
constexpr double kMaxLoopsInline = 1e9;

}  // namespace

// Each pair holds a, then b. OutQuad at x = 0.5 gives 0.5 * (2 - 0.5) = 0.75.
TweenManager::QuickEases::QuickEases(Ease defaultEase) {
    static_assert(static_cast<int>(Ease::Linear) < kCount && static_cast<int>(Ease::InQuad) < kCount);
    terms[static_cast<int>(Ease::Linear)] = {0, 1};
    terms[static_cast<int>(Ease::InQuad)] = {1, 0};
    terms[static_cast<int>(Ease::OutQuad)] = {-1, 2};
    bits = 1u << static_cast<int>(Ease::Linear) | 1u << static_cast<int>(Ease::InQuad) |
           1u << static_cast<int>(Ease::OutQuad);
    // A tween without an ease of its own borrows the default's terms. If the default is not a
    // quick ease, the Unset bit stays clear and such tweens go through EaseAt, which looks the
    // default up itself.
    if (QuickEase(defaultEase)) {
        terms[static_cast<int>(Ease::Unset)] = terms[static_cast<int>(defaultEase)];
        bits |= 1u << static_cast<int>(Ease::Unset);
    }
}

// The same steps, so the same bits, as EvaluateEase's own formulas. x lies in [0, 1], so its
// clamp and early returns would change nothing.
inline float TweenManager::QuickEases::Progress(Ease ease, double time, double duration) const {
    // The time is narrowed to float before dividing because EaseAt passes floats as well; dividing
    // the doubles could change the last bits. The duration must not be zero.
    const double x = static_cast<double>(static_cast<float>(time)) / static_cast<float>(duration);
    const Terms& k = terms[static_cast<int>(ease)];
    return static_cast<float>(x * (k.b + k.a * x));
}

// Marks that tween code is on the stack. Scopes nest, since callbacks may call back into the
// manager, and only the outermost one collects on leaving; until then killed records and replaced
// update callbacks stay in memory.
class TweenManager::Busy {
public:
    explicit Busy(TweenManager& m) : m_(m) { ++m_.busy_; }
    ~Busy() {
        if (--m_.busy_ == 0) m_.Collect();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TweenManager& m_;
};

// The hooks capture this, so the manager has to live as long as they can be called. Manual tweens
// get no hook: ManualStep moves them.
TweenManager::TweenManager() {
    Application* app = Application::Current();
    if (!app) throw Exception("no Application: create one before making tweens");
    // Both clocks are handed over, and each tween picks one by its unscaled flag.
    app->AddHook(FrameHook::Tweens, [this] {
        const auto& time = detail::Core::Get().time;
        Update(UpdateKind::Normal, time.delta, time.unscaledDelta);
    });
    app->AddHook(FrameHook::LateTweens, [this] {
        const auto& time = detail::Core::Get().time;
        Update(UpdateKind::Late, time.delta, time.unscaledDelta);
    });
    // Fixed steps follow scaled time (none run at a time scale of 0), so both clocks give the step.
    app->AddHook(FrameHook::FixedTweens, [this] {
        const auto& time = detail::Core::Get().time;
        Update(UpdateKind::Fixed, time.fixedDelta, time.fixedDelta);
    });
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Get() {
    if (!Application::Current()) throw Exception("no Application: create one before making tweens");
    return Application::Service<TweenManager>();
}

TweenManager* TweenManager::Find() {
    return Application::FindService<TweenManager>();
}

// --- records ---------------------------------------------------------------------------------

TweenCore& TweenManager::NewRecord(const Object* target) {
    uint32_t index;
    // A freed slot is taken before the pool grows. order_ and running code hold addresses of
    // records, so growth must not move the existing ones.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(pool_.size());
        pool_.emplace_back();
    }
    TweenCore& t = pool_[index];
    t.index = index;
    // The fresh serial is what makes ids of the slot's former tween fail in Live. Counting starts
    // at 1, which leaves 0 free to mean no tween.
    t.serial = ++g_nextSerial;
    if (target) {
        // The flag remembers that a target was given, which the reference alone cannot tell once
        // get() yields null.
        t.state.hasTarget = true;
        t.target = Ref<Object>(const_cast<Object*>(target));
    }
    // The serial is stored beside the address so that an entry can be recognized as stale after
    // its slot is reused.
    order_.push_back({&t, t.serial});
    // Without this bit Update could skip the whole pass. Bits are only added here and in
    // SetUpdateKind; Collect recounts them.
    kinds_ |= KindBit(t.state.updateKind);
    return t;
}

// A negative duration becomes 0. The plugin may be null: such a tween writes no value but still
// runs its clock and callbacks. Bind hands the plugin the record's lane, and once lane.call is set
// the short path can write floats without going through the plugin.
TweenId TweenManager::Create(std::unique_ptr<detail::TweenPlugin> plugin, float duration,
                             const Object* target) {
    TweenCore& t = NewRecord(target);
    t.duration = std::max(0.0f, duration);
    t.plugin = std::move(plugin);
    if (t.plugin) t.plugin->Bind(t.lane);
    return {t.index, t.serial};
}

// A sequence has no plugin; its length grows as entries are added.
TweenId TweenManager::CreateSequence(const Object* target) {
    TweenCore& t = NewRecord(target);
    t.state.isSequence = true;
    return {t.index, t.serial};
}

// Gives null for serial 0, for an id whose slot has moved on to another tween, and for a killed
// tween even while its record still waits for Collect.
TweenCore* TweenManager::Live(TweenId id) {
    if (id.serial == 0 || id.index >= pool_.size()) return nullptr;
    TweenCore& t = pool_[id.index];
    return t.serial == id.serial && !t.state.killed ? &t : nullptr;
}

uint32_t TweenManager::IndexOf(const TweenCore& t) const {
    return t.index;
}

// The terms for Unset are a copy of the default's, so both must change together. Running tweens
// without an ease of their own follow the new default from their next update.
void TweenManager::SetDefaultEase(Ease ease) {
    defaultEase_ = ease;
    quick_ = QuickEases(ease);
}

void TweenManager::SetOnUpdate(TweenCore& t, TweenCallback callback) {
    // FireUpdate calls the callback in place, without a copy, so the old one may be executing
    // right now. It is parked until Collect instead of being destroyed here.
    if (busy_ > 0 && t.onUpdate) retired_.push_back(std::move(t.onUpdate));
    t.SetOnUpdate(std::move(callback));
}

void TweenManager::SetUpdateKind(TweenCore& t, UpdateKind kind) {
    t.state.updateKind = kind;
    // The old kind's bit stays set; at worst that costs an idle walk until Collect recounts.
    kinds_ |= KindBit(kind);
}

void TweenManager::Collect() {
    if (!retired_.empty()) {
        // Their destructors may touch tweens: they find a consistent pool.
        std::vector<TweenCallback> retired = std::move(retired_);
        // Raising busy_ keeps a Busy scope opened by one of these destructors from reaching zero
        // and entering Collect again. Callbacks retired meanwhile go into the emptied retired_,
        // not into the vector being cleared.
        ++busy_;
        retired.clear();
        --busy_;
    }
    if (!dirty_) return;
    dirty_ = false;
    // Dead records are only noted during the walk and freed after order_ is compacted, because
    // freeing runs foreign destructors that may add tweens to order_.
    std::vector<uint32_t> dead;
    size_t out = 0;
    kinds_ = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        const OrderEntry e = order_[i];
        const TweenCore& t = *e.t;
        if (t.serial != e.serial) continue;
        if (t.parent != kNoTween) continue;  // nested: its sequence owns it now
        if (t.state.killed) {
            dead.push_back(t.index);
            continue;
        }
        kinds_ |= KindBit(t.state.updateKind);
        // Survivors slide down in place, which keeps the creation order that Update follows.
        order_[out++] = e;
    }
    order_.resize(out);
    // Captures released here may run destructors that touch tweens: they find a consistent pool.
    ++busy_;
    for (uint32_t index : dead) Free(index);
    --busy_;
}

void TweenManager::Free(uint32_t index) {
    TweenCore& slot = pool_[index];
    // The child indices are copied out first, since the entries leave with the moved record.
    std::vector<uint32_t> children;
    for (const auto& e : slot.entries)
        if (e.child != kNoTween) children.push_back(e.child);
    // The record's contents live on in a local until the function returns. By the time its
    // captures are destroyed, the slot is blank and on the free list, so a destructor that makes a
    // tween may take this very slot.
    TweenCore old = std::move(slot);
    slot = TweenCore{};
    slot.index = index;
    free_.push_back(index);
    // Nested records were dropped from order_, so this recursion is what frees them, including
    // those of nested sequences.
    for (uint32_t c : children) Free(c);
}

// --- running callbacks -----------------------------------------------------------------------

template <class F>
[[gnu::always_inline]] inline bool TweenManager::Run(TweenCore& t, F&& f) {
    // True means that f returned and the tween is still alive. An exception is reported and kills
    // the tween without its onKill, so a caller that gets false must stop working on it.
    try {
        f();
        return !t.state.killed;
    } catch (...) {
        ReportFailure(WhoOf(t), std::current_exception());
        KillCore(t, false);
        return false;
    }
}

bool TweenManager::Fire(TweenCore& t, const TweenCallback& callback) {
    // No callback counts as success for a live tween, so callers can use one test for both cases.
    // A restart or jump made by the callback does not show in the result; callers compare the
    // version for that.
    if (!callback) return !t.state.killed;
    const TweenCallback keep = callback;  // the callback may replace itself
    return Run(t, [&] { (*keep)(); });
}

void TweenManager::KillCore(TweenCore& t, bool fireKill) {
    // The flag is set before anything else runs, so a kill made from within onKill returns here
    // and the callback fires once.
    if (t.state.killed) return;
    t.state.killed = true;
    t.state.playing = false;
    // Tells any step of this tween further up the stack to stop.
    ++t.version;
    dirty_ = true;
    // Children die first, so their onKill callbacks run before the sequence's own.
    if (t.state.isSequence)
        for (const auto& e : t.entries)
            if (e.child != kNoTween) KillCore(pool_[e.child], fireKill);
    if (fireKill && t.onKill) {
        // The copy keeps the function alive if the callback replaces itself.
        const TweenCallback keep = t.onKill;
        try {
            (*keep)();
        } catch (...) {
            ReportFailure(WhoOf(t), std::current_exception());
        }
    }
}

// --- the clock -------------------------------------------------------------------------------

void TweenManager::Update(UpdateKind kind, double deltaTime, double unscaledDeltaTime) {
    if (!(kinds_ & KindBit(kind))) return;
    Busy busy(*this);
    // Tweens made during this pass join at the next one: they are appended past n, and the list
    // is compacted only once no tween code is on the stack.
    const size_t n = order_.size();
    const detail::RunningFlags running(kind);
    for (size_t i = 0; i < n; ++i) {
        // Copied, not referenced: a callback may create tweens, and the push onto order_ can move
        // its storage.
        const OrderEntry e = order_[i];
        TweenCore& t = *e.t;
        if (t.serial != e.serial || t.parent != kNoTween) continue;
        const double dt = t.state.unscaled ? unscaledDeltaTime : deltaTime;
        // A custom ease takes the short way too: it runs there as on the long way.
        detail::TweenState state = t.state;
        state.hasCustomEase = false;
        if (running(state) && StepRunning(t, dt)) continue;
        // kinds_ only says that some tween may have this kind, and a callback earlier in the pass
        // may have changed this one, so each tween is checked.
        if (t.state.killed || t.state.updateKind != kind) continue;
        Step(t, dt);
    }
}

void TweenManager::ManualStep(TweenCore& t, double deltaTime, double unscaledDeltaTime) {
    // Other kinds are moved by their hooks and nested tweens by their sequence; stepping them here
    // too would advance them twice.
    if (t.state.killed || t.parent != kNoTween || t.state.updateKind != UpdateKind::Manual) return;
    Busy busy(*this);
    Step(t, t.state.unscaled ? unscaledDeltaTime : deltaTime);
}

// Most updates: a started tween playing forward (the caller checked its flags), past its delay,
// whose step stays inside one loop, away from its ends. Its clock, value and update callback, by
// the same arithmetic as Step, AdvanceTo and ApplyLoopAt; false, with nothing changed, for
// anything else, which goes the long way. A single-loop float tween with a quick ease, the most
// common, is done here; the rest in the two helpers.
[[gnu::always_inline]] inline bool TweenManager::StepRunning(TweenCore& t, double dt) {
    // The lane first: a float tween's plugin lies outside the record's first cache line.
    if (!t.lane.call && !t.plugin) return false;
    // The flags spare tweens with neither delay nor target both checks. A dead target is only
    // noticed here; Step does the killing.
    if ((t.state.hasDelay || t.state.hasTarget) &&
        ((t.state.hasDelay && t.delayElapsed < t.delay) || !TargetAlive(t)))
        return false;
    // Never below the clock it had: the step is not negative. (In double, the same value.)
    const double e = t.elapsed + dt * std::max(0.0, static_cast<double>(t.timeScale));
    // Looping tweens need the loop number before they can tell whether a boundary is near.
    if (t.loops != 1) return StepLooping(t, e);
    // Both margins hold only for a tween longer than two of them, so a zero-length one goes the
    // long way too.
    const double d = t.duration;
    // With a duration of 2, clocks from 0.000001 to 1.999999 stay here. Nearer to an end the clock
    // has to snap and completion may be due. Written as a negation, the test also sends a NaN
    // clock the long way.
    if (!(e >= kEpsilon && d - e >= kEpsilon)) return false;
    t.state.updated = true;
    t.state.advanced = true;
    t.elapsed = e;
    const Ease ease = t.state.ease;
    if (!t.lane.call || t.state.hasCustomEase || !quick_.Has(ease)) {
        ApplyRunning(t, e, 0);
        return true;
    }
    const float p = quick_.Progress(ease, e, d);
    const detail::FloatLane& lane = t.lane;
    // The update callback runs only after a successful write that left the tween alive.
    if (Run(t, [&] { lane.Set(detail::TweenValue<float>::At(lane.start, lane.end, p, 0)); }) &&
        t.state.hasOnUpdate)
        FireUpdate(t);
    return true;
}

// A looping tween's clock at `e`: away from every loop's ends by the snapping margin, so
// snapping leaves it as it is, and in the loop it was already in, so no loop completes.
bool TweenManager::StepLooping(TweenCore& t, double e) {
    const double d = t.duration;
    // The bound on e / d keeps the loop number within int for LoopForward's cast.
    if (ZeroLength(t) || !(e / d < kMaxLoopsInline) || (!t.infinite() && e >= t.totalDuration()))
        return false;
    const int loop = LoopForward(t, e);
    // With a duration of 2, a step from 3.9 to 4.1 goes from loop 1 to loop 2, so a step
    // completion is due and the long way must handle it.
    if (!(std::fabs(e - loop * d) >= kEpsilon && std::fabs(e - (loop + 1) * d) >= kEpsilon) ||
        LoopForward(t, t.elapsed) != loop)
        return false;
    t.state.updated = true;
    t.state.advanced = true;
    t.elapsed = e;
    // With a duration of 2 and a clock at 2.6, the loop is 1 and the local time 0.6; a Yoyo tween
    // plays that loop in reverse and is eased at 1.4.
    const double local = e - loop * d;
    const bool mirrored = t.loopType == LoopType::Yoyo && loop % 2 == 1;
    ApplyRunning(t, mirrored ? d - local : local, t.loopType == LoopType::Incremental ? loop : 0);
    return true;
}

// Writes a running tween's value at `time` into its loop, then runs its update callback.
void TweenManager::ApplyRunning(TweenCore& t, double time, int cycles) {
    const Ease ease = t.state.ease;
    bool alive;
    // Only the way the progress is computed differs between the branches.
    if (!t.state.hasCustomEase && quick_.Has(ease)) {
        const float p = quick_.Progress(ease, time, t.duration);
        if (t.lane.call) {
            const detail::FloatLane& lane = t.lane;
            alive = Run(t, [&] { lane.Set(detail::TweenValue<float>::At(lane.start, lane.end, p, cycles)); });
        } else {
            alive = Run(t, [&] { t.plugin->Apply(t, p, cycles); });
        }
    } else {
        // The ease is evaluated inside Run because a custom one may throw.
        alive = Run(t, [&] { t.plugin->Apply(t, EaseAt(t, time, t.duration), cycles); });
    }
    if (alive && t.state.hasOnUpdate) FireUpdate(t);
}

// Called without holding it: a callback replaced meanwhile lives until no tween code runs.
void TweenManager::FireUpdate(TweenCore& t) {
    // That holds only inside a Busy scope, as SetOnUpdate retires the old callback only while
    // busy_ is above zero.
    if (const auto* callback = t.onUpdate.get()) Run(t, [&] { (*callback)(); });
}

// The order matters: a dead target ends the tween before anything is written, and a completed
// tween is dealt with before the playing test, so it is auto-killed even when paused.
void TweenManager::Step(TweenCore& t, double dt) {
    if (!TargetAlive(t)) {
        KillCore(t, false);
        return;
    }
    if (t.state.complete && !t.state.backwards) {  // completed by Goto or Complete(false)
        if (t.autoKill) KillCore(t, true);
        return;
    }
    if (!t.state.playing) return;
    // Set only for a playing tween, so a paused new sequence can still be added to.
    t.state.updated = true;
    // A negative time scale counts as 0: the tween stands still and does not run backward.
    double step = dt * std::max(0.0f, t.timeScale);
    const uint32_t version = t.version;
    // Turns false when a callback kills, restarts, jumps or pauses the tween; the rest of the step
    // is then dropped.
    auto go = [&] { return !t.state.killed && t.version == version && t.state.playing; };

    if (t.state.backwards) {
        // A tween that never started has no start value to return to.
        if (!t.state.startedUp) {
            t.state.playing = false;
            return;
        }
        if (!t.state.playFired) {
            t.state.playFired = true;
            if (!Fire(t, t.onPlay) || !go()) return;
        }
        AdvanceTo(t, t.elapsed - step, true);
        // The version test keeps a restart made by a callback from being stopped here.
        if (!t.state.killed && t.version == version && t.state.backwards && t.elapsed <= 0)
            t.state.playing = false;  // rewound
        return;
    }

    // A from-tween shows its from value during its delay.
    if (t.isFrom && !t.state.startedUp) {
        Startup(t);
        if (t.state.killed) return;
    }
    if (t.delayElapsed < t.delay) {
        // The delay runs on the scaled clock too, and what is left over moves the tween. With a
        // delay of 1, 0.9 already passed and a step of 0.25, the clock gets 0.15. A delay short by
        // less than the margin counts as over.
        t.delayElapsed += step;
        if (t.delayElapsed < t.delay - kEpsilon) return;
        step = std::max(0.0, t.delayElapsed - t.delay);
        t.delayElapsed = t.delay;
    }
    if (!t.state.startedUp) {
        Startup(t);
        if (t.state.killed) return;
    }
    if (!t.state.startFired) {
        // The flag goes up before the call, so a nested step of this tween cannot fire onStart
        // twice.
        t.state.startFired = true;
        if (!Fire(t, t.onStart) || !go()) return;
    }
    if (!t.state.playFired) {
        t.state.playFired = true;
        if (!Fire(t, t.onPlay) || !go()) return;
    }
    AdvanceTo(t, t.elapsed + step, true);
}

void TweenManager::Startup(TweenCore& t) {
    t.state.startedUp = true;
    if (t.state.isSequence) {
        // DriveChildren depends on this order. The sort is stable, so entries with equal starts
        // run in the order in which the list held them.
        std::stable_sort(t.entries.begin(), t.entries.end(),
                         [](const SequenceEntry& a, const SequenceEntry& b) { return a.start < b.start; });
        // Nested from-tweens show their from values from the moment the sequence starts.
        for (const auto& e : t.entries) {
            if (e.child == kNoTween) continue;
            TweenCore& c = pool_[e.child];
            // Other children wait until DriveChild reaches them.
            if (!c.state.startedUp && !c.state.killed && (c.state.isSequence || c.isFrom)) Startup(c);
        }
        return;
    }
    if (!t.plugin) return;
    if (!TargetAlive(t)) {
        KillCore(t, false);
        return;
    }
    float distance = 0;
    if (!Run(t, [&] { distance = t.plugin->Startup(t); })) return;
    // Until now the duration of a speed-based tween held its speed: a distance of 10 at speed 4
    // becomes 2.5 seconds, and a speed of 0 makes the tween zero-length. startedUp keeps later
    // steps from converting it again.
    if (t.speedBased && t.parent == kNoTween) t.duration = t.duration > 0 ? distance / t.duration : 0;
    if (t.isFrom) ApplyLoop(t, 0, 0);
}

// A custom ease wins over the tween's own, and the default comes last. Sequences without an ease
// use Linear, not the default, so their children keep the timing they were placed at.
float TweenManager::EaseAt(const TweenCore& t, double time, double duration) const {
    if (t.customEase) return t.customEase(static_cast<float>(time), static_cast<float>(duration));
    const Ease ease = t.state.ease != Ease::Unset ? t.state.ease
                      : t.state.isSequence        ? Ease::Linear
                                                  : defaultEase_;
    return EvaluateEase(ease, static_cast<float>(time), static_cast<float>(duration), t.overshoot, t.period);
}

bool TweenManager::ApplyLoop(TweenCore& t, int loop, double fraction) {
    // Used for the two ends of a loop, with a fraction of 0 or 1.
    return ApplyLoopAt(t, loop, fraction * t.duration, fraction);
}

// A loop's time goes to the ease as it is, not as a share of the loop multiplied back: the
// round trip would cost a division and move the value by a hair.
bool TweenManager::ApplyLoopAt(TweenCore& t, int loop, double time, double fraction) {
    if (!t.plugin) return !t.state.killed;
    if (!TargetAlive(t)) {
        KillCore(t, false);
        return false;
    }
    // Odd Yoyo loops run in reverse: with a duration of 2, a time of 0.5 in loop 1 is eased at
    // 1.5. Incremental tweens hand the loop number to the plugin instead.
    const bool mirrored = t.loopType == LoopType::Yoyo && loop % 2 == 1;
    const int cycles = t.loopType == LoopType::Incremental ? loop : 0;
    return Run(t, [&] {
        // A zero-length tween has no time to ease over, so its progress is the fraction itself.
        const float p = ZeroLength(t) ? static_cast<float>(mirrored ? 1 - fraction : fraction)
                                      : EaseAt(t, mirrored ? t.duration - time : time, t.duration);
        t.plugin->Apply(t, p, cycles);
    });
}

// Moves the clock to an absolute time in either direction and writes the value before Finish runs
// the callbacks, so they see the new value. With callbacks off, the jump is silent.
void TweenManager::AdvanceTo(TweenCore& t, double target, bool callbacks) {
    if (t.state.isSequence) {
        AdvanceSequence(t, target, callbacks);
        return;
    }
    const uint32_t version = t.version;
    t.state.advanced = true;
    if (ZeroLength(t)) {
        // Zero length: every loop runs at once (one loop per update when endless).
        const bool forward = target >= t.elapsed;
        // The clock of a zero-length tween stays at 0, so going backward needs a negative target;
        // DriveChild passes -1 for that.
        t.elapsed = 0;
        if (!forward) {
            if (ApplyLoop(t, 0, 0)) Finish(t, 0, false, callbacks, version);
            return;
        }
        const int loops = t.infinite() ? 1 : t.loops;
        if (!ApplyLoop(t, t.infinite() ? 0 : loops - 1, 1)) return;
        const bool reachedEnd = !t.infinite() && !t.state.complete;
        Finish(t, reachedEnd || t.infinite() ? loops : 0, reachedEnd, callbacks, version);
        return;
    }
    const double total = t.totalDuration();
    const double old = t.elapsed;
    double e;
    int oldLoop = 0, newLoop = 0;
    if (t.loops == 1) {  // most tweens: no loop arithmetic
        // With a duration of 2, a target of 1.9999995 becomes exactly 2. Without the snap,
        // completion would slip to the next update.
        e = std::clamp(target, 0.0, total);
        if (total - e < kEpsilon)
            e = total;
        else if (e < kEpsilon)
            e = 0;
    } else {
        e = std::clamp(SnapToMultiple(target, t.duration), 0.0, total);
        oldLoop = LoopForward(t, old);
        newLoop = LoopForward(t, e);
    }
    t.elapsed = e;
    // At the very end LoopForward keeps to the last loop, so local is the full duration and the
    // end value is written. At an inner boundary local is 0, the start of the next loop.
    const double local = e - newLoop * t.duration;
    if (!ApplyLoopAt(t, newLoop, local, local / t.duration)) return;
    // With a duration of 2 and 3 loops, going from 1 to 5 completes two loops. Going from 1 to 6
    // counts the same two, and reachedEnd adds the last. Backward steps complete none.
    int steps = e > old ? newLoop - oldLoop : 0;
    const bool reachedEnd = e >= old && !t.infinite() && e >= total && !t.state.complete;
    if (reachedEnd) ++steps;
    Finish(t, steps, reachedEnd, callbacks, version);
}

void TweenManager::Finish(TweenCore& t, int stepCompletes, bool reachedEnd, bool callbacks,
                          uint32_t version) {
    // Set before the callbacks so that they see it, and also on silent jumps, which return next
    // and leave auto-kill to Complete or the following Step.
    if (reachedEnd) t.state.complete = true;
    if (!callbacks) return;
    auto go = [&] { return !t.state.killed && t.version == version; };
    if (!Fire(t, t.onUpdate) || !go()) return;
    for (int i = 0; i < stepCompletes; ++i)
        if (!Fire(t, t.onStepComplete) || !go()) return;
    if (!reachedEnd) return;
    if (!Fire(t, t.onComplete) || !go()) return;
    // Nested tweens are kept, as their sequence may rewind and replay them. The complete flag is
    // read again because onComplete may have called PlayBackwards, which clears it without
    // changing the version.
    if (t.parent == kNoTween && t.autoKill && t.state.complete) KillCore(t, true);
}

// --- sequences -------------------------------------------------------------------------------

void TweenManager::AdvanceSequence(TweenCore& s, double target, bool callbacks) {
    const uint32_t version = s.version;
    const bool wasAdvanced = s.state.advanced;
    s.state.advanced = true;
    const double d = s.duration;
    if (ZeroLength(s)) {
        if (target < s.elapsed) {
            // Driving to -1 puts even entries at time 0 behind the clock, so they are undone.
            if (DriveChildren(s, 0, -1, callbacks)) Finish(s, 0, false, callbacks, version);
            return;
        }
        const int loops = s.infinite() ? 1 : s.loops;
        for (int k = 0; k < loops; ++k) {
            // Children and callback entries must be reset before they can run again; the first
            // pass needs this only if the sequence has run before.
            if (k > 0 || wasAdvanced) RewindChildren(s);
            if (!DriveChildren(s, 0, 0, callbacks)) return;
        }
        s.elapsed = 0;
        const bool reachedEnd = !s.infinite() && !s.state.complete;
        Finish(s, reachedEnd || s.infinite() ? loops : 0, reachedEnd, callbacks, version);
        return;
    }
    const double total = s.totalDuration();
    const double e = std::clamp(SnapToMultiple(target, d), 0.0, total);
    const double old = s.elapsed;
    int steps = 0;
    bool reachedEnd = false;
    if (e >= old) {
        double cur = old;
        // Cuts the step at each loop boundary so that no loop's callbacks are skipped. With a
        // length of 2, going from 1.5 to 4.5 drives 1.5 to 2, 2 to 4 and 4 to 4.5, and counts two
        // completed loops.
        for (;;) {
            const int loop = LoopForward(s, cur);
            const double loopStart = loop * d;
            const double loopEnd = loopStart + d;
            const double seg = std::min(e, loopEnd);
            if (!DriveLoop(s, loop, cur - loopStart, seg - loopStart, callbacks)) return;
            // Written only after DriveLoop succeeds; when a callback has moved the sequence, its
            // new clock must not be overwritten.
            s.elapsed = seg;
            if (seg < loopEnd) break;
            if (!s.infinite() && loop + 1 >= s.loops) {
                reachedEnd = !s.state.complete;
                if (reachedEnd) ++steps;
                break;
            }
            ++steps;
            // A Yoyo sequence goes on from where its children stand, as the next loop plays the
            // other way.
            if (s.loopType != LoopType::Yoyo) RewindChildren(s);
            cur = loopEnd;
            if (cur >= e) break;
        }
    } else {
        double cur = old;
        for (;;) {
            const int loop = LoopBackward(s, cur);
            const double loopStart = loop * d;
            const double seg = std::max(e, loopStart);
            if (!DriveLoop(s, loop, cur - loopStart, seg - loopStart, callbacks)) return;
            s.elapsed = seg;
            if (seg > loopStart || loop == 0) break;
            // The previous loop is entered from its end, so the children must stand at their end
            // values before being driven back.
            if (s.loopType != LoopType::Yoyo) JumpChildrenToEnd(s);
            cur = loopStart;
            if (cur <= e) break;
        }
    }
    Finish(s, steps, reachedEnd, callbacks, version);
}

bool TweenManager::DriveLoop(TweenCore& s, int loop, double from, double to, bool callbacks) {
    const double d = s.duration;
    const bool mirrored = s.loopType == LoopType::Yoyo && loop % 2 == 1;
    // With a length of 2, a step from 0 to 0.5 in a mirrored loop becomes 2 to 1.5, which drives
    // the children backward.
    double a = mirrored ? d - from : from;
    double b = mirrored ? d - to : to;
    if (!Run(s, [&] {
            // The sequence's ease bends the clock its children see. Both ends pass through the
            // same curve, so consecutive segments meet.
            a = EaseAt(s, a, d) * d;
            b = EaseAt(s, b, d) * d;
        }))
        return false;
    return DriveChildren(s, a, b, callbacks);
}

bool TweenManager::DriveChildren(TweenCore& s, double from, double to, bool callbacks) {
    const uint32_t version = s.version;
    auto go = [&] { return !s.state.killed && s.version == version; };
    // Equal times count as forward, so entries at time 0 still run when a zero-length sequence is
    // driven from 0 to 0.
    const bool forward = to >= from;
    const size_t n = s.entries.size();
    for (size_t k = 0; k < n; ++k) {
        // Entries never change once the sequence runs, so the reference holds.
        SequenceEntry& e = s.entries[forward ? k : n - 1 - k];
        if (e.child == kNoTween) {
            if (forward) {
                // An entry fires once and is armed again when the clock passes back over it; going
                // backward does not call it.
                if (!e.fired && to >= e.start - kEpsilon) {
                    e.fired = true;
                    if (callbacks && !Fire(s, e.callback)) return false;
                }
            } else if (e.fired && to < e.start - kEpsilon) {
                e.fired = false;
            }
        } else {
            // The child gets its absolute time, not a step, so rounding does not build up between
            // it and the sequence.
            DriveChild(pool_[e.child], to - e.start, forward, callbacks);
        }
        // A child's callback may have killed, restarted or moved the sequence.
        if (!go()) return false;
    }
    return true;
}

// The time counts from the child's start in the sequence and includes the child's own delay. The
// flags for onStart and onPlay are set even with callbacks off, so a silent jump past the start
// does not fire them later.
void TweenManager::DriveChild(TweenCore& c, double time, bool forward, bool callbacks) {
    if (c.state.killed) return;
    if (!TargetAlive(c)) {
        KillCore(c, false);
        return;
    }
    const double delay = c.delay;
    if (forward) {
        if (c.state.complete || time < -kEpsilon) return;
        c.state.updated = true;
        if (delay > 0 && time < delay - kEpsilon) {
            c.delayElapsed = std::max(0.0, time);
            return;
        }
        c.delayElapsed = delay;
        const uint32_t version = c.version;
        if (!c.state.startedUp) {
            Startup(c);
            if (c.state.killed) return;
        }
        if (!c.state.startFired) {
            c.state.startFired = true;
            if (callbacks && !Fire(c, c.onStart)) return;
        }
        if (!c.state.playFired) {
            c.state.playFired = true;
            if (callbacks && !Fire(c, c.onPlay)) return;
        }
        if (c.state.killed || c.version != version) return;
        const double e = std::max(0.0, time - delay);
        // The child already shows this time, so writing it again is spared. The advanced flag lets
        // the first visit at time 0 through.
        if (c.state.advanced && e == c.elapsed && !ZeroLength(c)) return;
        AdvanceTo(c, e, callbacks);
        return;
    }
    if (!c.state.startedUp) return;
    const double e = time - delay;
    // A child of length 2 placed at 1 stays at its end while the sequence goes back from 5 to 4,
    // and first moves when the sequence falls below 3. A zero-length child has no such clock and
    // is undone once the time falls before the end of its delay.
    const bool movesBack =
        !ZeroLength(c) ? e < c.elapsed - kEpsilon : c.state.complete && time < delay - kEpsilon;
    if (time < delay) c.delayElapsed = std::max(0.0, time);
    if (!movesBack) return;
    c.state.complete = false;
    AdvanceTo(c, !ZeroLength(c) ? std::max(0.0, e) : -1.0, callbacks);
}

// Puts the start value back if the tween had started. startedUp stays set, so what Startup
// prepared is reused, while onStart and onPlay will fire again. Without includeDelay the delay
// counts as already passed. Writing the value can kill the tween.
void TweenManager::ResetState(TweenCore& t, bool includeDelay) {
    ++t.version;
    if (t.state.startedUp && !t.state.killed) {
        if (t.state.isSequence)
            RewindChildren(t);
        else
            ApplyLoop(t, 0, 0);
    }
    t.elapsed = 0;
    t.state.complete = false;
    t.state.startFired = false;
    t.state.playFired = false;
    t.state.advanced = false;
    t.delayElapsed = includeDelay ? 0 : t.delay;
}

void TweenManager::RewindChildren(TweenCore& s) {
    // Goes from last to first, so when several children write the same property, the start value
    // of the earliest one stands.
    for (size_t k = s.entries.size(); k-- > 0;) {
        SequenceEntry& e = s.entries[k];
        if (e.child == kNoTween)
            e.fired = false;
        else if (!pool_[e.child].state.killed)
            ResetState(pool_[e.child], true);
    }
}

void TweenManager::JumpChildrenToEnd(TweenCore& s) {
    // Goes from first to last, so the end value of the latest child stands. The children's
    // callbacks are marked as passed but not called.
    for (auto& e : s.entries) {
        if (e.child == kNoTween) {
            e.fired = true;
            continue;
        }
        TweenCore& c = pool_[e.child];
        if (c.state.killed) continue;
        // Going backward can enter a loop whose children were never reached, and they need their
        // start and end values first.
        if (!c.state.startedUp) Startup(c);
        if (c.state.killed) continue;
        c.delayElapsed = c.delay;
        c.state.startFired = c.state.playFired = c.state.advanced = true;
        c.elapsed = c.totalDuration();
        if (c.state.isSequence)
            JumpChildrenToEnd(c);
        else
            ApplyLoop(c, c.loops - 1, 1);
        c.state.complete = true;
    }
}

// True means the sequence may not be changed. The updated flag is tested as well as startedUp
// because a sequence still in its delay has run without starting up. Entries must then hold still:
// Startup sorts them and DriveChildren keeps references to them.
bool TweenManager::Locked(TweenCore& s) {
    if (s.state.killed) return true;
    if (!s.state.isSequence) {
        Log::Error("Sequence: the handle names a tween, not a sequence");
        return true;
    }
    if (s.state.updated || s.state.startedUp) {
        Log::Error("Sequence: it has started; add to a sequence before its first update");
        return true;
    }
    if (s.parent != kNoTween) {
        Log::Error("Sequence: it is nested in another sequence; build it before nesting it");
        return true;
    }
    return false;
}

// Together with Locked this rules out cycles: a sequence already nested somewhere has a parent and
// is refused.
bool TweenManager::CanNest(TweenCore& s, TweenCore& c) {
    if (c.state.killed) {
        Log::Error("Sequence: cannot add a tween that was killed");
        return false;
    }
    if (&c == &s) {
        Log::Error("Sequence: cannot add a sequence to itself");
        return false;
    }
    if (c.parent != kNoTween) {
        Log::Error("Sequence: the tween is already in a sequence");
        return false;
    }
    if (c.state.updated || c.state.startedUp) {
        Log::Error("Sequence: cannot add a tween that has already started");
        return false;
    }
    return true;
}

// Changes the child where needed so that its length is finite and known now. A delay of 0.5 and 3
// loops of 2 seconds give 6.5.
double TweenManager::Span(TweenCore& c) {
    if (c.infinite()) {
        Log::Warning("Sequence: an endless tween plays one loop inside a sequence");
        c.loops = 1;
    }
    if (c.speedBased) {
        Log::Warning("Sequence: a speed-based tween inside a sequence takes its speed as seconds");
        c.speedBased = false;
    }
    return c.delay + c.duration * c.loops;
}

bool TweenManager::Insert(TweenCore& s, double at, TweenCore& c) {
    // Both checks come before any change, so a refused call leaves both tweens as they were.
    if (Locked(s) || !CanNest(s, c)) return false;
    at = std::max(0.0, at);
    SequenceEntry e;
    e.child = c.index;
    e.start = at;
    s.entries.push_back(std::move(e));
    c.parent = s.index;
    // The parent makes Update skip the child from now on; dirty_ has the next Collect drop it from
    // order_.
    dirty_ = true;
    s.lastInsert = at;
    // The sequence only grows if the child ends beyond it: with a length of 3, a child of 1 second
    // at 1 leaves it at 3, and one of 4 seconds makes it 5.
    s.duration = std::max(s.duration, at + Span(c));
    return true;
}

bool TweenManager::Append(TweenCore& s, TweenCore& c) {
    return Insert(s, s.duration, c);
}

// Starts with the tween inserted last. Intervals appended and callbacks inserted since then do not
// change that time.
bool TweenManager::Join(TweenCore& s, TweenCore& c) {
    return Insert(s, s.lastInsert, c);
}

bool TweenManager::Prepend(TweenCore& s, TweenCore& c) {
    if (Locked(s) || !CanNest(s, c)) return false;
    const double span = Span(c);
    for (auto& e : s.entries) e.start += span;
    SequenceEntry e;
    e.child = c.index;
    // Placed in front so that the stable sort keeps it ahead of entries with the same start.
    s.entries.insert(s.entries.begin(), std::move(e));
    c.parent = s.index;
    dirty_ = true;
    s.lastInsert = 0;
    s.duration += span;
    return true;
}

bool TweenManager::AppendInterval(TweenCore& s, double seconds) {
    if (Locked(s)) return false;
    // No entry is stored; the next Append simply starts later.
    s.duration += std::max(0.0, seconds);
    return true;
}

bool TweenManager::PrependInterval(TweenCore& s, double seconds) {
    if (Locked(s)) return false;
    seconds = std::max(0.0, seconds);
    for (auto& e : s.entries) e.start += seconds;
    // Shifted along with the entries, so a later Join still lines up with the same tween.
    s.lastInsert += seconds;
    s.duration += seconds;
    return true;
}

bool TweenManager::InsertCallback(TweenCore& s, double at, TweenCallback callback) {
    if (Locked(s)) return false;
    SequenceEntry e;
    e.start = std::max(0.0, at);
    e.callback = std::move(callback);
    // A callback beyond the end lengthens the sequence; otherwise the clock would never reach it.
    s.duration = std::max(s.duration, e.start);
    s.entries.push_back(std::move(e));
    return true;
}

// --- control ---------------------------------------------------------------------------------

void TweenManager::Play(TweenCore& t) {
    if (t.state.killed || t.parent != kNoTween) return;
    // A tween completed going forward needs Restart or PlayBackwards to run again.
    if (t.state.complete && !t.state.backwards) return;
    if (!t.state.playing) {
        t.state.playing = true;
        // Reset only when the tween was stopped, so onPlay fires once for each resume and not for
        // repeated Play calls.
        t.state.playFired = false;
    }
}

void TweenManager::Pause(TweenCore& t) {
    if (t.state.killed || t.parent != kNoTween) return;
    t.state.playing = false;
}

void TweenManager::PlayForward(TweenCore& t) {
    if (t.state.killed || t.parent != kNoTween) return;
    t.state.backwards = false;
    Play(t);
}

void TweenManager::PlayBackwards(TweenCore& t) {
    if (t.state.killed || t.parent != kNoTween || !t.state.startedUp) return;
    t.state.backwards = true;
    // Lets the tween complete again later, and keeps Finish from auto-killing one that was
    // reversed in its own onComplete.
    t.state.complete = false;
    if (!t.state.playing) {
        t.state.playing = true;
        t.state.playFired = false;
    }
}

void TweenManager::Restart(TweenCore& t, bool includeDelay) {
    if (t.state.killed || t.parent != kNoTween) return;
    Busy busy(*this);
    ResetState(t, includeDelay);
    // Writing the start value may have failed and killed the tween.
    if (t.state.killed) return;
    t.state.backwards = false;
    t.state.playing = true;
}

void TweenManager::Rewind(TweenCore& t, bool includeDelay) {
    if (t.state.killed || t.parent != kNoTween) return;
    Busy busy(*this);
    ResetState(t, includeDelay);
    t.state.backwards = false;
    t.state.playing = false;
}

// Jumps without onStart, onUpdate or onComplete and skips the delay. Landing on the end sets
// complete, and the next step then kills the tween if autoKill is on.
void TweenManager::Goto(TweenCore& t, double elapsed, bool andPlay) {
    if (t.state.killed || t.parent != kNoTween) return;
    Busy busy(*this);
    ++t.version;
    t.state.updated = true;
    if (!t.state.startedUp) Startup(t);
    if (t.state.killed) return;
    t.delayElapsed = t.delay;
    t.state.complete = false;
    const double to = std::clamp(elapsed, 0.0, t.totalDuration());
    AdvanceTo(t, to, false);
    t.state.playing = andPlay;
}

void TweenManager::Complete(TweenCore& t, bool withCallbacks) {
    if (t.state.killed || t.parent != kNoTween) return;
    Busy busy(*this);
    if (t.state.complete) {
        if (t.autoKill) KillCore(t, true);
        return;
    }
    // Raised first, so a step further up the stack stops, then remembered to notice a callback
    // that moves the tween again.
    const uint32_t version = ++t.version;
    t.state.updated = true;
    t.state.backwards = false;
    if (!t.state.startedUp) Startup(t);
    if (t.state.killed) return;
    // An endless tween ends with the loop it is in.
    if (t.infinite()) t.loops = ZeroLength(t) ? 1 : static_cast<int>(std::floor(t.elapsed / t.duration)) + 1;
    t.delayElapsed = t.delay;
    if (!t.state.startFired) {
        t.state.startFired = true;
        if (withCallbacks && (!Fire(t, t.onStart) || t.version != version)) return;
    }
    // Completing does not call onPlay; it only counts as done.
    t.state.playFired = true;
    AdvanceTo(t, t.totalDuration(), withCallbacks);
    // With callbacks Finish has already done the auto-kill; after a silent jump it returned before
    // that point.
    if (!withCallbacks && !t.state.killed && t.version == version && t.state.complete && t.autoKill)
        KillCore(t, true);
}

void TweenManager::Kill(TweenCore& t, bool complete) {
    if (t.state.killed || t.parent != kNoTween) return;
    Busy busy(*this);
    if (complete) {
        Complete(t, true);
        // Auto-kill may have ended the tween already. If not, the kill below still applies, even
        // when a callback restarted it.
        if (t.state.killed) return;
    }
    KillCore(t, true);
}

// --- queries ---------------------------------------------------------------------------------

std::vector<TweenId> TweenManager::TweensOf(const Object* target, bool anyTarget) {
    // Returns ids and not references, so the caller may kill tweens while going through the
    // result. anyTarget ignores the target; without it a null target matches nothing.
    std::vector<TweenId> out;
    for (const auto& e : order_) {
        if (!Listed(e)) continue;
        const TweenCore& t = *e.t;
        if (anyTarget || (t.state.hasTarget && target && t.target.get() == target))
            out.push_back({t.index, e.serial});
    }
    return out;
}

std::vector<TweenId> TweenManager::TweensWithId(const std::string& id) {
    std::vector<TweenId> out;
    for (const auto& e : order_) {
        if (!Listed(e)) continue;
        const TweenCore& t = *e.t;
        if (t.id == id) out.push_back({t.index, e.serial});
    }
    return out;
}

int TweenManager::ActiveCount() const {
    // Counted by walking, since order_ can still hold killed, nested or stale entries until
    // Collect runs.
    int n = 0;
    for (const auto& e : order_)
        if (Listed(e)) ++n;
    return n;
}

}  // namespace engine
