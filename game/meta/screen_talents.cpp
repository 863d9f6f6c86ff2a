/*
 * Sells one level of a randomly drawn talent for the shared price and plays the upgrade as three
 * animated stages. UpgradeSkill pays and saves before anything moves, then starts
 * UpgradeCoroutine, which plays the part that `stage` selects, advances `stage` and starts a new
 * run of itself. The last stage and SkipAnimation both finish through EndState, which puts the
 * widgets back and returns `stage` to 0 so that the next purchase is possible. InitializeScreen
 * has to come before Show, as it builds the cards and notes the resting place of the big card that
 * flies.
 */
#include "game/meta/screen_talents.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_texture.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/data/db.h"
#include "game/data/table_talents.h"
#include "game/flow/ftue_menu.h"
#include "game/meta/screen_navigation.h"
#include "game/meta/talent_list_item.h"
#include "game/meta/talents_layout.h"
#include "game/save/inventory.h"
#include "game/ui/set_shown.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

namespace {

using Orvik::Data::TalentData;

constexpr const char* kShownKey = "UpgradeSkillButtonShown";

// Gives the first record with this id, or null when the table has none; stage 1 then skips the big
// card's entrance.
const TalentData* RecordOf(TalentData::ItemID id) {
    for (const TalentData& record : Orvik::Data::DB::Instance()->talents()->Items())
        if (record.itemId == id) return &record;
    return nullptr;
}

engine::CanvasGroup* GroupOf(engine::Component* part) {
    return part ? part->GetComponent<engine::CanvasGroup>() : nullptr;
}

void PlaySound(const std::string& name) {
    engine::AudioManager::PlaySound(name);
}

}  // namespace

void ScreenTalents::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_upgradeSkillButton", _upgradeSkillButton);
    f("_upgradeSkillButtonFX", _upgradeSkillButtonFX);
    f("_inactiveButton", _inactiveButton);
    f("_upgradeSkillCost", _upgradeSkillCost);
    f("_inactiveCoinsCountText", _inactiveCoinsCountText);
    f("_itemsRoot", _itemsRoot);
    f("_buttonGroup", _buttonGroup);
    f("talentListItemPrefab", talentListItemPrefab);
    f("canPurchaseTalentsText", canPurchaseTalentsText);
    f("talentsAtMaxLevelText", talentsAtMaxLevelText);
    f("skipAnimationButton", skipAnimationButton);
    f("buttonMaxLevel", buttonMaxLevel);
    f("charPreview", charPreview);
    f("charPreviewCamera", charPreviewCamera);
    f("charUIIdle", charUIIdle);
    f("charUIPunching", charUIPunching);
    f("charAnimationChangeFx", charAnimationChangeFx);
    f("trainingFxTimeOffset", trainingFxTimeOffset);
    f("barRoot", barRoot);
    f("barFill", barFill);
    f("progressPunchTime", progressPunchTime);
    f("progressPunchEase", progressPunchEase);
    f("progressFillTime", progressFillTime);
    f("progressFillEase", progressFillEase);
    f("fadeout", fadeout);
    f("fadeoutTime", fadeoutTime);
    f("fadeoutEase", fadeoutEase);
    f("fadeoutContine", fadeoutContine);
    f("upgradedItem", upgradedItem);
    f("upgradedTime", upgradedTime);
    f("upgradedEase", upgradedEase);
    f("timeout", timeout);
    f("appearPunch", appearPunch);
    f("appearPunchTime", appearPunchTime);
    f("appearPunchEase", appearPunchEase);
    f("flyDuration", flyDuration);
    f("transitionalPointsCount", transitionalPointsCount);
    f("pathType", pathType);
    f("onCompleteFlyFadeDuration", onCompleteFlyFadeDuration);
    f("punch", punch);
    f("punchTime", punchTime);
    f("punchEase", punchEase);
    f("middlePointOffset", middlePointOffset);
    f("upgradedPunchOffset", upgradedPunchOffset);
    f("upgradeSounds", upgradeSounds);
    f.Method("UpgradeSkill", &ScreenTalents::UpgradeSkill);
    f.Method("SkipAnimation", &ScreenTalents::SkipAnimation);
}

void ScreenTalents::InitializeScreen() {
    TalentsLayout* layout = _itemsRoot.get();
    if (_items.empty() && layout && talentListItemPrefab) {
        std::vector<TalentData> records = Orvik::Data::DB::Instance()->talents()->Items();
        // Sorts a copy, leaving the table's own order alone. The sort is stable, so records with
        // equal indexInUI keep their table order: A with 2, B with 1 and C with 1 come out as B,
        // C, A.
        std::stable_sort(records.begin(), records.end(),
                         [](const TalentData& a, const TalentData& b) { return a.indexInUI < b.indexInUI; });
        for (const TalentData& record : records) {
            engine::GameObject* copy = engine::Instantiate(talentListItemPrefab.get(), layout->transform());
            auto* card = copy->GetComponent<TalentListItem>();
            if (!card) continue;
            layout->AddItem(*card);
            card->Initialize(record);
            _items.emplace_back(card);
        }
        layout->Layout();
    }
    screenType = ScreenType::META_UPGRADES_ROULETTE;

    if (engine::RawImage* image = charPreview.get())
        if (engine::Camera* camera = charPreviewCamera.get()) {
            const engine::Rect area = image->rectTransform()->rect();
            // The texture matches the image's size in whole units, 255.6 becoming 256, and is at
            // least 1 by 1 so that a rect with no size yet does not ask for an empty one.
            auto texture = std::make_shared<engine::RenderTexture>(
                std::max(1, static_cast<int>(std::lround(area.width))),
                std::max(1, static_cast<int>(std::lround(area.height))), 24);
            texture->SetAntiAliasing(8);
            image->SetTexture(texture.get());
            camera->SetTargetTexture(texture.get());
            camera->gameObject()->SetActive(true);
            // Image and camera get bare pointers, so the member has to keep the texture alive. It
            // is replaced last: an earlier texture is let go only after both have moved to the new
            // one.
            previewTexture_ = std::move(texture);
        }

    SetShown(barRoot, false);
    if (TalentListItem* item = upgradedItem.get())
        if (auto* rect = item->GetComponent<engine::RectTransform>()) {
            // Stage 2 moves and resizes this card; EndState restores it from these two values.
            upgradedPos = rect->anchoredPosition();
            upgradedSize = rect->sizeDelta();
        }
    if (engine::Button* button = _upgradeSkillButton.get()) {
        const engine::Ref<ScreenTalents> self(this);
        button->onClick.AddListener([self] {
            if (ScreenTalents* screen = self.get()) screen->UpgradeSkill();
        });
    }
    if (engine::Button* skip = skipAnimationButton.get()) {
        const engine::Ref<ScreenTalents> self(this);
        skip->onClick.AddListener([self] {
            if (ScreenTalents* screen = self.get()) screen->SkipAnimation();
        });
        skip->gameObject()->SetActive(false);
    }
}

void ScreenTalents::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    if (engine::Prefs::GetInt(kShownKey, 0) == 0) engine::Prefs::SetInt(kShownKey, 1);
    if (engine::CanvasGroup* group = _buttonGroup.get()) group->SetEnabled(false);
    for (const auto& ref : _items)
        if (TalentListItem* card = ref.get()) card->Refresh();
    RefreshView(false);
}

void ScreenTalents::RefreshView(bool fromUpgrade) {
    const Orvik::Data::TableTalents& talents = *Orvik::Data::DB::Instance()->talents();
    // The summed level picks the next price. With prices 100 and 200, a sum of 1 and 150 coins,
    // the price is 200 and the inactive button shows; at a sum of 2 the list is used up and the
    // maximum-level view below appears.
    const int sum = Inventory::Instance()->TalentGetSumLevel();
    // A table without shared prices has nothing to sell here.
    if (sum < talents.maxLevels && sum < static_cast<int>(talents.cost.size())) {
        _nextUpgradeCost = talents.cost[static_cast<size_t>(sum)];
        const std::string price = std::to_string(_nextUpgradeCost);
        if (engine::Text* text = _upgradeSkillCost.get()) text->SetText(price);
        if (engine::Text* text = _inactiveCoinsCountText.get()) text->SetText(price);
        const bool inactive = fromUpgrade || Inventory::Instance()->Coins.Value() < _nextUpgradeCost;
        SetShown(_upgradeSkillButton, !inactive);
        SetShown(_inactiveButton, inactive);
        SetShown(canPurchaseTalentsText, true);
        SetShown(talentsAtMaxLevelText, false);
        SetShown(buttonMaxLevel, false);
        return;
    }
    SetShown(canPurchaseTalentsText, false);
    SetShown(talentsAtMaxLevelText, true);
    SetShown(_inactiveButton, false);
    SetShown(_upgradeSkillButton, false);
    SetShown(buttonMaxLevel, true);
}

engine::GameObject* ScreenTalents::UpgradeSkillButtonRoot() {
    engine::Button* button = _upgradeSkillButton.get();
    return button ? button->gameObject() : nullptr;
}

engine::GameObject* ScreenTalents::UpgradeBtnFTUEFx() {
    engine::ParticleSystem* fx = _upgradeSkillButtonFX.get();
    return fx ? fx->gameObject() : nullptr;
}

void ScreenTalents::UpgradeSkill() {
    // `stage` is set in the same call as the payment, while _animationInProgress is set by the
    // coroutine, so testing both turns away a second tap at any point until EndState.
    if (_animationInProgress || stage != 0) return;
    Inventory& inventory = *Inventory::Instance();
    const Orvik::Data::TableTalents& talents = *Orvik::Data::DB::Instance()->talents();
    const int sum = inventory.TalentGetSumLevel();
    if (sum >= talents.maxLevels || sum >= static_cast<int>(talents.cost.size())) return;
    const int price = talents.cost[static_cast<size_t>(sum)];
    if (inventory.Coins.Value() < price) return;

    // The reasons to refuse are all checked before any coins are taken. Only cards that can still
    // grow enter the draw, so the payment is made for a card that can take the level.
    std::vector<TalentListItem*> growing;
    for (const auto& ref : _items)
        if (TalentListItem* card = ref.get()) {
            card->CheckUpgrade();
            if (card->CanBeUpgraded() && !card->MaxLvlReached()) growing.push_back(card);
        }
    if (growing.empty()) {
        engine::Log::Warning("ScreenTalents: no talent can be upgraded; nothing is paid");
        return;
    }
    // The upper bound is not part of the range: with three cards the draw is 0, 1 or 2, each a
    // valid index.
    TalentListItem* picked =
        growing[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(growing.size())))];

    {
        // The price, the spending counters and the level are one write: the presentation after
        // it only shows them.
        engine::PrefsBatch batch;
        inventory.Coins.SetValue(inventory.Coins.Value() - price);
        inventory.analytics.Value().AddSpentTalents(price);
        inventory.analytics.Save();
        inventory.TalentIncreaseLevel(picked->Type());
    }
    // All of this is set before StartStage, since the coroutine reads stage and selectedTalent to
    // know what to play. Clearing upgradeShown_ lets this upgrade be shown once.
    selectedTalent = picked->Type();
    upgradedSkill = picked;
    upgradeShown_ = false;
    stage = 1;
    SetShown(skipAnimationButton, true);
    StartStage();
}

// routine_ refers to the newest routine only, the one SkipAnimation can stop. A stage that calls
// this therefore has to co_return straight after.
void ScreenTalents::StartStage() {
    routine_ = StartRoutine(UpgradeCoroutine());
}

void ScreenTalents::ShowLooks(bool training) {
    SetShown(charUIIdle, !training);
    SetShown(charUIPunching, training);
}

// Called on many frames of the punch, after it, and by SkipAnimation; the flag lets only the first
// call through. The badge is checked again because both the coins and the next price have changed.
void ScreenTalents::ShowUpgradedOnce() {
    if (upgradeShown_) return;
    upgradeShown_ = true;
    if (TalentListItem* card = upgradedSkill.get()) card->ShowUpgraded();
    engine::Log::Info("Upgraded");
    if (auto* strip = UIManager::Instance()->GetScreen<ScreenNavigation>()) strip->CheckNotification();
}

// Plays one stage per call. The opening lines run anew for each stage, so anything added there
// must bear being repeated. The tweens awaited here use SetUpdate(true) to run on unscaled time
// like the SecondsRealtime waits, so a changed time scale does not pull the two apart.
engine::Routine ScreenTalents::UpgradeCoroutine() {
    UIManager::Instance()->inputAllowed = false;
    _animationInProgress = true;
    if (engine::Button* button = _upgradeSkillButton.get()) button->SetInteractable(false);
    if (engine::CanvasGroup* group = _buttonGroup.get()) group->SetEnabled(true);
    RefreshView(true);

    TalentListItem* item = upgradedItem.get();
    engine::Transform* itemT = item ? item->transform() : nullptr;
    const TalentData* record = RecordOf(selectedTalent);

    if (stage == 1) {
        if (engine::ParticleSystem* fx = charAnimationChangeFx.get()) fx->Play();
        // The bar pops in while the effect plays, and the wait further down covers only what is
        // left: with a 0.5 s pop and a 0.2 s offset, 0.3 s more. Without a bar the tween stays
        // inactive and is not waited for.
        engine::Tween scaleIn;
        if (engine::RectTransform* bar = barRoot.get()) {
            bar->gameObject()->SetActive(true);
            bar->transform()->SetLocalScale(engine::Vector3Zero);
            scaleIn = engine::TransformTweens::Scale(bar->transform(), 1.0f, progressPunchTime)
                          .SetEase(progressPunchEase)
                          .SetUpdate(true);
        }
        if (engine::Image* fill = barFill.get()) {
            engine::Tweens::Kill(fill);
            fill->SetFillAmount(0);
        }
        co_await engine::SecondsRealtime(trainingFxTimeOffset);
        ShowLooks(true);
        if (scaleIn.IsActive()) co_await scaleIn.WaitForCompletion();
        // The sound list is optional: an index it does not reach falls back to the name given
        // here.
        PlaySound(upgradeSounds.size() > 0 ? upgradeSounds[0] : "talent_progress_bar");
        if (engine::Image* fill = barFill.get()) {
            const engine::Tween filling = engine::UITweens::FillAmount(fill, 1, progressFillTime)
                                              .SetEase(progressFillEase)
                                              .SetUpdate(true);
            co_await filling.WaitForCompletion();
        }
        if (engine::ParticleSystem* fx = charAnimationChangeFx.get()) fx->Play();
        co_await engine::SecondsRealtime(trainingFxTimeOffset);
        ShowLooks(false);
        // Not awaited: the bar shrinks while the screen darkens, and stage 2 hides it in any case.
        if (engine::RectTransform* bar = barRoot.get())
            engine::TransformTweens::Scale(bar->transform(), 0.0f, progressPunchTime)
                .SetEase(progressPunchEase)
                .SetUpdate(true);
        PlaySound(upgradeSounds.size() > 1 ? upgradeSounds[1] : "get_talent");
        if (engine::CanvasGroup* dark = fadeout.get()) {
            dark->gameObject()->SetActive(true);
            const engine::Tween fading =
                engine::UITweens::Fade(dark, 1, fadeoutTime).SetEase(fadeoutEase).SetUpdate(true);
            co_await fading.WaitForCompletion();
        }
        if (item && record) {
            item->Initialize(*record);
            // Stage 2 of an earlier upgrade left the name at alpha 0, so it has to be shown again.
            if (engine::CanvasGroup* name = GroupOf(item->talentName_unlocked.get())) name->SetAlpha(1);
            item->gameObject()->SetActive(true);
            if (engine::CanvasGroup* group = GroupOf(item)) group->SetAlpha(1);
            itemT->SetLocalScale(engine::Vector3Zero);
            engine::Sequence appear = engine::Tweens::Sequence(item);
            appear.Append(engine::TransformTweens::Scale(itemT, 1.0f, upgradedTime).SetEase(upgradedEase));
            // Inserted at upgradedTime, the moment the growth to full size ends, so the punch
            // starts from scale 1.
            appear.Insert(upgradedTime, engine::TransformTweens::PunchScale(
                                            itemT, engine::Vector3(appearPunch, appearPunch, appearPunch),
                                            appearPunchTime, 10, 1)
                                            .SetEase(appearPunchEase));
            appear.SetUpdate(true);
            co_await appear.WaitForCompletion();
            if (engine::ParticleSystem* glow = item->upgradeGlow.get()) glow->Play();
        }
        stage = 2;
        StartStage();
        co_return;
    }

    if (stage == 2) {
        PlaySound(upgradeSounds.size() > 2 ? upgradeSounds[2] : "talent_upgrade");
        if (engine::ParticleSystem* fx = charAnimationChangeFx.get()) fx->Stop(true);
        SetShown(barRoot, false);
        ShowLooks(false);
        // Sets the dark layer and the big card to their final stage 1 state outright, after
        // killing tweens that could still change them, so the hold below starts from a known
        // picture.
        if (engine::CanvasGroup* dark = fadeout.get()) {
            engine::Tweens::Kill(dark);
            dark->gameObject()->SetActive(true);
            dark->SetAlpha(1);
        }
        if (item && record) {
            engine::Tweens::Kill(item);
            engine::Tweens::Kill(itemT);
            item->Initialize(*record);
            if (engine::CanvasGroup* name = GroupOf(item->talentName_unlocked.get())) name->SetAlpha(1);
            if (engine::CanvasGroup* group = GroupOf(item)) group->SetAlpha(1);
            item->gameObject()->SetActive(true);
            itemT->SetLocalScale(engine::Vector3One);
            if (engine::ParticleSystem* glow = item->upgradeGlow.get()) glow->Play();
        }
        co_await engine::SecondsRealtime(timeout);
        if (item)
            if (engine::CanvasGroup* name = GroupOf(item->talentName_unlocked.get())) name->SetAlpha(0);
        if (engine::Button* cont = fadeoutContine.get()) cont->onClick.RemoveAllListeners();
        if (item)
            if (engine::ParticleSystem* glow = item->upgradeGlow.get()) glow->Stop(true);
        if (engine::CanvasGroup* dark = fadeout.get()) {
            // Not awaited, so the darkness lifts while the card flies. The callback runs later and
            // holds a Ref that it tests first.
            const engine::Ref<engine::CanvasGroup> held(dark);
            engine::UITweens::Fade(dark, 0, fadeoutTime)
                .SetEase(fadeoutEase)
                .SetUpdate(true)
                .OnComplete([held] {
                    if (engine::CanvasGroup* group = held.get()) group->gameObject()->SetActive(false);
                });
        }
        TalentListItem* target = upgradedSkill.get();
        if (item && target) {
            const engine::Vector3 S = itemT->position();
            const engine::Vector3 E = target->transform()->position();
            // M bends the flight: with a positive middlePointOffset.x it lies that much nearer to
            // x = 0 than the target, on either side. With an offset of 100, a target at -300 gives
            // -200 and one at 300 gives 200.
            const float sign = E.x < 0 ? -1.0f : 1.0f;
            const engine::Vector3 M(E.x - middlePointOffset.x * sign, S.y - middlePointOffset.y, E.z);
            // Samples a quadratic Bezier curve from S to E with M as its control point. For n = 4,
            // t is 0.25, 0.5 and 0.75, which makes five points with the ends; at t = 0.5 the
            // weights are 0.25, 0.5 and 0.25. A count of 1 or less leaves just S and E.
            const int n = std::max(1, transitionalPointsCount);
            path.clear();
            path.push_back(S);
            for (int i = 1; i < n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                path.push_back((1 - t) * (1 - t) * S + 2 * (1 - t) * t * M + t * t * E);
            }
            path.push_back(E);
            if (auto* rect = item->GetComponent<engine::RectTransform>())
                if (auto* targetRect = target->GetComponent<engine::RectTransform>())
                    rect->SetSizeDelta(targetRect->sizeDelta());
            const engine::Tween flight = engine::TransformTweens::Path(itemT, path, flyDuration, pathType,
                                                                       engine::PathMode::Full3D, 10)
                                             .SetUpdate(true);
            co_await flight.WaitForCompletion();
            PlaySound(upgradeSounds.size() > 2 ? upgradeSounds[2] : "talent_upgrade");
            if (engine::CanvasGroup* group = GroupOf(item)) {
                const engine::Tween fading = engine::UITweens::Fade(group, 0, onCompleteFlyFadeDuration)
                                                 .SetEase(engine::Ease::InExpo)
                                                 .SetUpdate(true);
                co_await fading.WaitForCompletion();
            }
        }
        stage = 3;
        StartStage();
        co_return;
    }

    if (stage == 3) {
        if (TalentListItem* target = upgradedSkill.get()) {
            engine::Transform* t = target->transform();
            const engine::Tween punching =
                engine::TransformTweens::PunchScale(t, engine::Vector3(punch, punch, punch), punchTime, 10, 1)
                    .SetEase(punchEase)
                    .SetUpdate(true);
            // The upgraded look appears part way through the punch: with a punch of 0.4 s and an
            // offset of 0.5, on the first frame at or after 0.2 s.
            const double start = engine::Time::unscaledTime();
            while (punching.IsActive()) {
                if (engine::Time::unscaledTime() - start >= punchTime * upgradedPunchOffset)
                    ShowUpgradedOnce();
                co_await engine::NextFrame();
            }
        }
        // Covers the cases in which the loop did not show it: no target card, or a punch that
        // ended before the offset.
        ShowUpgradedOnce();
        EndState();
    }
}

// The shared way back to rest, from any stage, so it assumes nothing about what has played. Tweens
// are killed before values are set, or they would overwrite them on a later frame.
void ScreenTalents::EndState() {
    if (engine::CanvasGroup* dark = fadeout.get()) {
        engine::Tweens::Kill(dark);
        dark->SetAlpha(0);
        dark->gameObject()->SetActive(false);
    }
    if (TalentListItem* item = upgradedItem.get()) {
        engine::Tweens::Kill(item);
        engine::Tweens::Kill(item->transform());
        if (engine::CanvasGroup* group = GroupOf(item)) {
            engine::Tweens::Kill(group);
            group->SetAlpha(1);
        }
        item->transform()->SetLocalScale(engine::Vector3One);
        if (auto* rect = item->GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition(upgradedPos);
            rect->SetSizeDelta(upgradedSize);
        }
        item->gameObject()->SetActive(false);
    }
    if (engine::Button* button = _upgradeSkillButton.get()) button->SetInteractable(true);
    if (engine::CanvasGroup* group = _buttonGroup.get()) group->SetEnabled(false);
    _animationInProgress = false;
    // Input is allowed again before the tabs are unlocked; while it is off,
    // ScreenNavigation::Update can lock them once more.
    UIManager::Instance()->inputAllowed = true;
    if (FTUEMenu::Exists())
        if (auto* strip = UIManager::Instance()->GetScreen<ScreenNavigation>()) strip->UnlockToggles();
    // From here UpgradeSkill accepts a tap again. RefreshView comes last and without fromUpgrade,
    // so the buttons follow the coins left.
    stage = 0;
    SetShown(skipAnimationButton, false);
    RefreshView(false);
}

void ScreenTalents::SkipAnimation() {
    if (stage == 0) return;
    // Stopped before anything else: a routine still waiting could otherwise carry on and start the
    // next stage after the cleanup.
    StopRoutine(routine_);
    if (engine::RectTransform* bar = barRoot.get()) {
        engine::Tweens::Kill(bar->transform());
        bar->gameObject()->SetActive(false);
    }
    if (engine::Image* fill = barFill.get()) engine::Tweens::Kill(fill);
    if (engine::ParticleSystem* fx = charAnimationChangeFx.get()) fx->Stop(true);
    if (TalentListItem* item = upgradedItem.get())
        if (engine::ParticleSystem* glow = item->upgradeGlow.get()) glow->Stop(true);
    // A punch cut short leaves the card at an odd scale, so it is set back to full size; EndState
    // does not touch this card.
    if (TalentListItem* target = upgradedSkill.get()) {
        engine::Tweens::Kill(target->transform());
        target->transform()->SetLocalScale(engine::Vector3One);
    }
    ShowLooks(false);
    // The level was saved before the animation, so skipping just shows the result at once; if
    // stage 3 has shown it already, this call does nothing.
    ShowUpgradedOnce();
    EndState();
}

}  // namespace Orvik::UI
