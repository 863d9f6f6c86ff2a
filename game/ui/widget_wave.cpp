/*
 * Takes a row of wave slots from empty to full and then off the screen. SetWaves clears the row
 * and starts a routine that brings up the empty slots; WavePassed fills one mark per call. The
 * marks' active flags are the record of progress, read by both WavePassed and PassedCount, and
 * indicatorRoot and indicatorFilled are paired by index. Once the last wave lowers _canBeActive,
 * the next Update or OnDisable switches the object off.
 */
#include "game/ui/widget_wave.h"

#include <string>

#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_progression.h"
#include "game/flow/node_begin_wave.h"
#include "game/services/analytics_aggregator.h"

namespace Orvik::UI {

engine::Event<> WidgetWave::OnWavePassed;

namespace {
// Handlers on a static event can outlast the widget, hence the registered clear.
engine::StaticReset resetWavePassed{[] { WidgetWave::OnWavePassed.Clear(); }};

// Gives null for a dead reference as well as for an object without an image, so callers need a
// single check.
engine::Image* ImageOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* live = object.get();
    return live ? live->GetComponent<engine::Image>() : nullptr;
}

void SetAlpha(engine::Image* image, float alpha) {
    engine::Color color = image->color();
    color.a = alpha;
    image->SetColor(color);
}

// A cleared boss wave: the boss of the level's first boss wave, beaten.
void ReportBossWin() {
    ::Runtime* runtime = ::Runtime::Instance();
    // Without a runtime there is no current level to look up the boss in.
    if (!runtime) return;
    const auto& script = Orvik::Data::DB::Instance()->progression()->GetLevel(runtime->CurrentLevel);
    const auto boss = Orvik::RuntimeFlow::NodeBeginWave::FirstBossKey(script);
    if (!boss) {
        engine::Log::Error("WidgetWave: the level's boss wave spawns no enemy; no boss result sent");
        return;
    }
    // A boss key that has no name is sent as "None".
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAmp(
        "Boss_fight_result", {{"boss_name", std::string(engine::EnumName(*boss).value_or("None"))},
                              {"boss_result", "win"},
                              {"boss_win_hp", "0"}});
}

}  // namespace

void WidgetWave::Update() {
    HideWhenDone();
}

// Also catches a row disabled before Update could run, for instance together with its parent, so
// that it does not come back with it.
void WidgetWave::OnDisable() {
    HideWhenDone();
}

void WidgetWave::HideWhenDone() {
    if (!_canBeActive && gameObject()->activeSelf()) gameObject()->SetActive(false);
}

engine::Tween& WidgetWave::PunchSlot(size_t index, float strength, float duration) {
    // Keeps one tween per slot. The returned reference points into this vector, so use it before
    // another call can resize it.
    if (punches_.size() < indicatorRoot.size()) punches_.resize(indicatorRoot.size());
    engine::Tween& punch = punches_[index];
    // Completing the old punch, instead of dropping it halfway, leaves the slot at its end scale
    // for the new one to start from.
    punch.Kill(true);
    punch = engine::TransformTweens::PunchScale(indicatorRoot[index]->transform(),
                                                {strength, strength, strength}, duration, 10, 1)
                .SetUpdate(true);
    return punch;
}

void WidgetWave::SetWaves(int waves) {
    // Must be set again here, or the next Update would hide the row after an earlier level had
    // finished it.
    _canBeActive = true;
    _wavesCount = waves;
    // _wavesCount keeps the full number even when slots run out, so the last-wave test in
    // WavePassed still holds.
    if (waves > static_cast<int>(indicatorRoot.size()))
        engine::Log::Error(engine::Format("WidgetWave: {0} waves for {1} slots; the others get none", waves,
                                          indicatorRoot.size()));
    // Runs over all slots, not just the first `waves`, so a shorter level shows none left from a
    // longer one.
    for (size_t i = 0; i < indicatorRoot.size(); ++i) {
        if (engine::GameObject* slot = indicatorRoot[i].get()) slot->SetActive(false);
        if (i >= indicatorFilled.size()) continue;
        if (engine::GameObject* mark = indicatorFilled[i].get()) mark->SetActive(false);
        // The mark must be transparent for the fade to 1 in WavePassed to be visible.
        if (engine::Image* image = ImageOf(indicatorFilled[i])) engine::UITweens::Fade(image, 0, 0.1f);
    }
    // An earlier routine still bringing up slots would otherwise run alongside the new one.
    StopRoutine(appearing_);
    appearing_ = StartRoutine(AppearSlots(waves));
}

engine::Routine WidgetWave::AppearSlots(int waves) {
    for (int i = 0; i < waves && i < static_cast<int>(indicatorRoot.size()); ++i) {
        engine::GameObject* slot = indicatorRoot[i].get();
        if (!slot) continue;
        slot->SetActive(true);
        if (engine::Image* image = slot->GetComponent<engine::Image>()) {
            // Gives the fade to 1 its starting point.
            SetAlpha(image, 0);
            engine::UITweens::Fade(image, 1, emptyAppearTime).SetEase(emptyAppearEase).SetUpdate(true);
        }
        PunchSlot(i, emptyPunchStrength, emptyPunchTime);
        // With a pause of 0.2 s the slots start at 0, 0.2, 0.4 s and so on, so their 0.5 s fades
        // overlap.
        co_await engine::Seconds(emptyPause);
    }
}

void WidgetWave::WavePassed() {
    // Raised before any mark changes: a listener that reads PassedCount gets the count without
    // this wave.
    OnWavePassed.Invoke();
    if (Orvik::RuntimeFlow::NodeBeginWave::IsBossFight) ReportBossWin();

    ::Runtime* runtime = ::Runtime::Instance();
    // CurrentWave counts from 0, so with 5 waves this is true at 4. The result is captured by the
    // callback below, which runs later and does not read the runtime again.
    const bool last = runtime && _wavesCount == runtime->CurrentWave + 1;
    for (size_t i = 0; i < indicatorFilled.size(); ++i) {
        engine::GameObject* mark = indicatorFilled[i].get();
        // Skips missing and filled marks; the return at the end of the loop body limits each call
        // to one mark.
        if (!mark || mark->activeSelf()) continue;
        mark->SetActive(true);
        if (engine::Image* image = mark->GetComponent<engine::Image>())
            engine::UITweens::Fade(image, 1, passAppearTime).SetEase(passAppearEase).SetUpdate(true);
        if (i < indicatorRoot.size() && indicatorRoot[i]) {
            const engine::Ref<WidgetWave> self(this);
            // On the last wave the row stays until the punch is over, by default 0.2 s of delay
            // plus 0.3 s, which also covers the 0.4 s fade.
            PunchSlot(i, punchStrength, punchTime)
                .SetDelay(punchDelay)
                .SetEase(punchEase)
                .OnComplete([self, last] {
                    if (WidgetWave* live = self.get(); live && last) live->_canBeActive = false;
                });
        } else if (last) {
            // No slot to punch means no callback to wait for.
            _canBeActive = false;
        }
        return;
    }
    // Every mark is filled already: nothing to punch, the row goes after its last wave at once.
    if (last) _canBeActive = false;
}

int WidgetWave::PassedCount() const {
    int count = 0;
    for (const auto& ref : indicatorFilled)
        if (engine::GameObject* mark = ref.get(); mark && mark->activeSelf()) ++count;
    return count;
}

}  // namespace Orvik::UI
