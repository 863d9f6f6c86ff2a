/*
 * Runs the talents screen: it hands table records to the cards by position, decides whether the
 * screen may show, and leads the player to a first affordable upgrade. When a card reports an
 * upgrade, the widget plays an effect on the menu hero and, for the version that takes a talent,
 * animates a bar growing from the old value to the new. That call must come before the saved level
 * is raised. The bar is driven by a routine that shares barValue, barMax, barFillValue and delay
 * with PlayPillarFX, so a repeated upgrade can restart the fill by resetting them.
 */
#include "game/meta/talent_widget.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/assets/field_context.h"
#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/scalar.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/combat/character.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_game_plus.h"
#include "game/data/table_talents.h"
#include "game/flow/ftue_utility.h"
#include "game/flow/location.h"
#include "game/meta/talent_list_item.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/screen_quests.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

using Orvik::Data::DB;
using Orvik::Data::TalentData;
using Orvik::FX::FXType;

namespace {

// The number as the gain texts print it: the shortest text that reads back as the same float,
// with a point for the decimals.
std::string NumberText(float value) {
    char buffer[32];
    // Whole numbers come out without decimals, 8 as "8". to_chars writes no terminating zero, so
    // the string is built from the pointer range.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The hero standing in the menu; null when the level graph has none yet.
Orvik::RuntimeFlow::Character* MenuHero() {
    ::Runtime* runtime = ::Runtime::Instance();
    Orvik::RuntimeFlow::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    return location ? location->Character() : nullptr;
}

}  // namespace

void TalentWidget::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_items", _items);
    f("talentsRoot", talentsRoot);
    f("timeBetweenPillars", timeBetweenPillars);
    f("upgradeBar", upgradeBar);
    f("barStyles", barStyles);
    f("minNumberSpeedProgress", minNumberSpeedProgress);
    f("minVisualProgress", minVisualProgress);
    f("barFadeDuration", barFadeDuration);
    f("barFillDelay", barFillDelay);
    // The styles are checked only when fields are being read in.
    if (engine::ReadContext* ctx = f.reading()) CheckBarStyles(*ctx);
}

void TalentWidget::CheckBarStyles(engine::ReadContext& ctx) {
    // The deferred check holds ctx by reference, so it has to run while the context is alive. Each
    // talent needs at least one style, since PlayPillarFX would otherwise leave the bar in the
    // look it last had.
    ctx.Defer([this, &ctx] {
        for (const auto& entry : engine::EnumValues<ItemID>()) {
            const bool styled = std::any_of(barStyles.begin(), barStyles.end(), [&](const BarStyle& style) {
                return style.talent == entry.value;
            });
            if (!styled) ctx.FailAt("barStyles", engine::Format("talent {0} has no bar style", entry.name));
        }
    });
}

void TalentWidget::InitializeScreen() {
    const auto& records = DB::Instance()->talents()->Items();
    // Card i gets record i, and an empty slot still uses up its index. A card past the end of the
    // table is logged and left uninitialised.
    for (size_t i = 0; i < _items.size(); ++i) {
        TalentListItem* card = _items[i].get();
        if (!card) continue;
        if (i >= records.size()) {
            engine::Log::Error(engine::Format("TalentWidget: card {0} has no talent in the table", i));
            continue;
        }
        card->Initialize(records[i]);
    }
    if (engine::Scrollbar* bar = upgradeBar.get()) {
        barImage = bar->image();
        barCGroup = bar->GetComponent<engine::CanvasGroup>();
        // The bar stays invisible until an upgrade fades it in.
        if (engine::CanvasGroup* group = barCGroup.get()) group->SetAlpha(0);
        // Measured before ApplyBarSize first widens the bar; it is the base each later width is
        // multiplied from.
        if (auto* rect = bar->GetComponent<engine::RectTransform>()) barDefaultSize = rect->rect().width;
    }
}

void TalentWidget::RefreshTalents() {
    for (const auto& item : _items)
        if (TalentListItem* card = item.get()) card->Refresh();
}

namespace {

bool ShowTalents() {
    Inventory& inventory = *Inventory::Instance();
    return DB::Instance()->talents()->ShowTalents(inventory.ftueStages.Value().talentsUpgrade,
                                                  inventory.completion.Value().level);
}

}  // namespace

void TalentWidget::ShowInstant() {
    // An instant show that is not allowed turns into a hide, so the screen cannot stay up from
    // before.
    if (!ShowTalents()) {
        HideInstant();
        return;
    }
    Screen::ShowInstant();
    BeginTutorial();
}

void TalentWidget::Show(Action onComplete) {
    if (!ShowTalents()) {
        // The callback runs even though nothing is shown, so a caller waiting on it can go on.
        if (onComplete) onComplete();
        return;
    }
    Screen::Show(std::move(onComplete));
    for (const auto& item : _items)
        if (TalentListItem* card = item.get()) card->SetInteractable(true);
}

void TalentWidget::Hide(Action onComplete) {
    Screen::Hide(std::move(onComplete));
    // The cards stop taking taps as soon as hiding begins, without waiting for it to complete.
    // Show turns them on again.
    for (const auto& item : _items)
        if (TalentListItem* card = item.get()) card->SetInteractable(false);
}

void TalentWidget::BeginTutorial() {
    Inventory& inventory = *Inventory::Instance();
    if (inventory.ftueStages.Value().talentsUpgrade) return;
    TalentListItem* first = nullptr;
    for (const auto& item : _items) {
        TalentListItem* card = item.get();
        // Takes the first card that coins can pay for; a video offer does not count. It relies on
        // the state from each card's last CheckUpgrade.
        if (card && card->CanBeUpgraded() && card->EnoughMoney()) {
            first = card;
            break;
        }
    }
    // Leaves before anything is locked or highlighted, so without an affordable card the quests
    // screen stays usable.
    if (!first) return;
    if (ScreenQuests* quests = UIManager::Instance()->GetScreen<ScreenQuests>()) {
        quests->HideInstant();
        // Stays set until the card's OnTap clears it.
        quests->lockForFTUE = true;
    }
    FTUEUtility* overlay = FTUEUtility::Instance();
    overlay->BeginHighlight(first->gameObject(), FTUEType::Default);
    const auto* cardRect = first->GetComponent<engine::RectTransform>();
    const float width = cardRect ? cardRect->rect().width : 0;
    const float height = talentsRoot ? talentsRoot->rect().height : 0;
    // The hint's offset mixes two sizes: a card 300 wide in a root 400 high gives (240, 260).
    overlay->ShowTap(first->transform(), engine::Vector2(width * 0.8f, height * 0.65f));
    overlay->StartBounce(first->gameObject(), 0.1f, 0.75f, 1);
    Orvik::Analytics::AnalyticsAggregator::Instance()->SendFTUEStartEvent(Orvik::Analytics::FTUEType::talant);
}

void TalentWidget::PlayPillarFX() {
    const float now = static_cast<float>(engine::Time::time());
    // Limits how often the pillar plays. With an interval of 0.5 and the last one at 10.0, a call
    // at 10.4 is dropped and one at 10.6 plays.
    if (!(now - timeBetweenPillars > pillarTime)) return;
    Orvik::RuntimeFlow::Character* hero = MenuHero();
    if (!hero) {
        engine::Log::Warning("TalentWidget: no hero in the menu; the pillar is skipped");
        return;
    }
    Orvik::FX::FXPool::Instance()->Play(FXType::TalentsPillar, hero->transform());
    // Noted only after the effect has played, so a call that found no hero does not start the
    // interval.
    pillarTime = now;
}

// Looks in the game-plus table first, then in the talent's own progression. A level outside both
// is logged and gets the last entry, so a progression of 10 answers level 10 with entry 9. The
// empty case returns at once because the later steps call back().
float TalentWidget::TalentValue(const TalentData& record, int level) {
    if (record.progression.empty()) return 0;
    float value = 0;
    if (DB::Instance()->gamePlus()->GetTalentValue(record.itemId, record.progression.back().value,
                                                   static_cast<int>(record.progression.size()), level, value))
        return value;
    if (level >= 0 && level < static_cast<int>(record.progression.size()))
        return record.progression[static_cast<size_t>(level)].value;
    engine::Log::Error(
        engine::Format("TalentWidget: talent {0} has no value at level {1}", record.itemId, level));
    return record.progression.back().value;
}

std::string TalentWidget::GainText(ItemID talent, float newValue, float oldValue,
                                   float minNumberSpeedProgress) {
    switch (talent) {
        case ItemID::HEALTH:
            // The base of 100 is on both sides, so apart from float rounding only the gain
            // remains, rounded up: from 12.3 to 20 shows "+8 HP". Damage does the same with 30.
            return "+" + NumberText(std::ceil((newValue + 100) - (oldValue + 100))) + " HP";
        case ItemID::DAMAGE:
            return "+" + NumberText(std::ceil((newValue + 30) - (oldValue + 30))) + " DMG";
        case ItemID::ATTACK_SPEED: {
            // In floats, as the table's values are: 1.011 over 1.0 shows 1.2, not the 1.1 of doubles.
            float gain = minNumberSpeedProgress;
            // Rounds the relative gain up to a tenth of a percent: 1.25 over 1.0 gives 250 tenths,
            // shown as "+25% SPD". An old value of 0 cannot be divided by, so the minimum is
            // shown.
            if (oldValue != 0)
                gain = std::max(std::ceil(newValue / oldValue * 1000.0f - 1000.0f) * 0.1f,
                                minNumberSpeedProgress);
            return "+" + NumberText(gain) + "% SPD";
        }
    }
    return {};
}

void TalentWidget::PlayPillarFX(ItemID talent) {
    character = MenuHero();
    const TalentData& record = DB::Instance()->talents()->GetItem(talent);
    // Read as the level before the upgrade, which holds only while the caller has not raised it
    // yet.
    const int level = Inventory::Instance()->TalentGetLevel(talent);
    float newValue = TalentValue(record, level + 1);
    float oldValue = TalentValue(record, level);
    const std::string text = GainText(talent, newValue, oldValue, minNumberSpeedProgress);
    // The text is built from the raw values because GainText adds the bases itself. The bar needs
    // the totals: health going from 0 to 10 becomes 100 to 110, a growth of 0.1, where the raw
    // values would have nothing to divide by.
    if (talent == ItemID::HEALTH) {
        newValue += 100;
        oldValue += 100;
    } else if (talent == ItemID::DAMAGE) {
        newValue += 30;
        oldValue += 30;
    }

    Orvik::RuntimeFlow::Character* hero = character.get();
    if (!hero) {
        engine::Log::Warning(
            "TalentWidget: no hero in the menu; the upgrade is shown without its effect and bar");
        return;
    }
    FXType effect = FXType::None;
    if (talent == ItemID::HEALTH) effect = FXType::Upgrade_HP;
    if (talent == ItemID::DAMAGE) effect = FXType::Upgrade_DMG;
    if (talent == ItemID::ATTACK_SPEED) effect = FXType::Upgrade_SPD;
    if (effect != FXType::None) {
        // Offset along the world's forward axis, not the hero's own, so the effect's place does
        // not depend on where the hero faces.
        const engine::Vector3 at = hero->transform()->position() - 0.95f * engine::Vector3Forward;
        if (Orvik::FX::FXItem* item =
                Orvik::FX::FXPool::Instance()->Play(effect, at, engine::QuaternionIdentity))
            if (engine::Text* label = item->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
    }

    // The growth as a fraction, with a floor given in percent: a minVisualProgress of 5 makes the
    // bar grow by at least 0.05.
    barFillValue = oldValue != 0 ? std::max(newValue / oldValue - 1, minVisualProgress * 0.01f)
                                 : minVisualProgress * 0.01f;
    // The same talent again while its bar is running starts no second routine. The running one
    // picks up the reset value and delay on its next pass, and the fill starts over.
    if (BarAnim.IsRunning() && talent == lastUpgradedTalent) {
        delay = 0;
        barValue = 1;
        return;
    }
    lastUpgradedTalent = talent;
    if (engine::Animator* animator = hero->Animator()) {
        animator->SetBool("StrongPose", true);
        // With a bar already running the hero has been sent into the pose, so the trigger is not
        // fired again.
        if (!BarAnim.IsRunning()) animator->SetTrigger("ToStrongPose");
    }
    for (const BarStyle& style : barStyles) {
        if (style.talent != talent) continue;
        if (engine::Image* image = barImage.get()) {
            image->SetSprite(style.backgroundSprite);
            image->SetColor(style.backgroundColor);
        }
        if (engine::Scrollbar* bar = upgradeBar.get())
            if (engine::RectTransform* handle = bar->handleRect().get())
                if (auto* image = handle->GetComponent<engine::Image>()) {
                    image->SetSprite(style.handleSprite);
                    image->SetColor(style.handleColor);
                }
        break;
    }
    // 1 stands for the old value and barMax for the new, such as 1.1 for a growth of 0.1. All of
    // this is set before the routine starts, since it sizes the bar first.
    barValue = 1;
    barMax = barFillValue + 1;
    delay = 0;
    BarAnim = UIManager::Instance()->StartRoutine(UpgradeBarAnimation(engine::Ref<TalentWidget>(this)));
}

// Widens the bar to the new total and fills the share reached so far. With a default width of 200,
// barMax 1.1 and barValue 1, the bar is 220 wide and filled to 0.91, about the old 200; the fill
// then grows to the full width.
void TalentWidget::ApplyBarSize() {
    engine::Scrollbar* bar = upgradeBar.get();
    if (!bar) return;
    if (auto* rect = bar->GetComponent<engine::RectTransform>())
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, barDefaultSize * barMax);
    bar->SetSize(barMax != 0 ? barValue / barMax : 0);
}

// The widget may go away during any wait, so it is looked up again through the Ref after each one
// before its members are touched.
engine::Routine TalentWidget::UpgradeBarAnimation(engine::Ref<TalentWidget> self) {
    TalentWidget* widget = self.get();
    if (!widget) co_return;
    widget->ApplyBarSize();
    if (engine::CanvasGroup* group = widget->barCGroup.get()) {
        // Stops a fade-out left from an earlier upgrade, which would work against this fade-in.
        engine::Tweens::Kill(group);
        engine::UITweens::Fade(group, 1, widget->barFadeDuration);
    }
    co_await engine::Seconds(widget->barFadeDuration);

    while (true) {
        widget = self.get();
        if (!widget) co_return;
        widget->ApplyBarSize();
        // The exact comparison relies on MoveTowards landing on barMax itself. The size is applied
        // before it, so the full bar is drawn on the pass that ends the loop.
        if (widget->barValue != widget->barMax) {
            // One fixed step per frame, scaled by the time scale, so a time scale of 0 holds the
            // bar still. With a step of 0.02 and a barFillDelay of 0.5, delay gains 0.04 a frame
            // and the fill starts after about 25 frames.
            const float step = engine::Time::fixedDeltaTime() * engine::Time::timeScale();
            widget->delay += step / widget->barFillDelay;
            // The growth is spread over barFadeDuration: with a step of 0.02, a duration of 0.2
            // and a growth of 0.1, the value moves 0.01 a frame and arrives in about 10.
            if (widget->delay >= 1)
                widget->barValue = engine::MoveTowards(widget->barValue, widget->barMax,
                                                       step / widget->barFadeDuration * widget->barFillValue);
        } else {
            // Cleared before the closing wait, so an upgrade arriving then starts a new routine
            // instead of resetting values this one no longer reads.
            widget->BarAnim = {};
            if (engine::CanvasGroup* group = widget->barCGroup.get())
                engine::UITweens::Fade(group, 0, widget->barFadeDuration);
            break;
        }
        co_await engine::NextFrame();
    }

    co_await engine::Seconds(0.2);
    widget = self.get();
    if (!widget) co_return;
    // The hero is the one PlayPillarFX stored; it leaves the pose a moment after the bar is full.
    if (Orvik::RuntimeFlow::Character* hero = widget->character.get())
        if (engine::Animator* animator = hero->Animator()) animator->SetBool("StrongPose", false);
}

}  // namespace Orvik::UI
