/*
 * Fills the pages with one none slot, a slot per listed ability and fillers, and plays the chosen
 * ability's preview in a loop on the stage hero. TrueLayout makes the slots once; Show marks the
 * saved pick, sorts the slots anew and hands the order to the base class. Slots reach the screen
 * through SetDescription, Unselect and PlaySelectedAbilityFX, and the last stores the id and times
 * that Update uses for replays. Hide compares the saved pick with the one at Show, clears the
 * effects and lets the selection drop later. Tutorial flags in the inventory gate the highlight
 * and the first exit.
 */
#include "game/meta/selection/screen_abilities.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/enum_names.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/i18n/localisation.h"
#include "game/abilities/i_previewable.h"
#include "game/combat/ragdoll.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_abilities.h"
#include "game/data/table_superpowers.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/meta/selection/fake_scroll_item.h"
#include "game/meta/selection/screen_abilities_ability_scroll_item.h"
#include "game/meta/selection/screen_abilities_empty_ability.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/composition.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

using Orvik::Analytics::AnalyticsAggregator;

namespace {

std::string NameOf(Orvik::Data::AbilityData::ItemID id) {
    return engine::EnumToString(id);
}

}  // namespace

void ScreenAbilities::Reflect(engine::Fields& f) {
    PagedSelectionScreen::Reflect(f);
    f("abilitiesScroll", abilitiesScroll);
    f("preview", preview);
    f("abilityTemplate", abilityTemplate);
    f("noneTemplate", noneTemplate);
    f("timeBetweenPlays", timeBetweenPlays);
}

bool ScreenAbilities::Listed(const Orvik::Data::AbilityData& record) {
    if (record.isBooster) return false;
    switch (record.itemId) {
        case AbilityID::COMBO_COUNTER:
        case AbilityID::SHIELD_REVIVE:
        case AbilityID::SHIELD_STEALTHY:
        case AbilityID::NONE:
            return false;
        default:
            break;
    }
    // An ability id that is also in the superpowers table is left out here, as superpowers have a
    // screen of their own.
    const auto& superpowers = Orvik::Data::DB::Instance()->superpowers()->superpowers;
    return std::find(superpowers.begin(), superpowers.end(), record.itemId) == superpowers.end();
}

void ScreenAbilities::InitializeScreen() {
    screenType = ScreenType::SCREEN_ABILITIES;
    if (engine::Button* back = backBtn.get()) {
        const engine::Ref<ScreenAbilities> self(this);
        back->onClick.AddListener([self] {
            if (ScreenAbilities* screen = self.get()) screen->OnBack();
        });
    }
    AbilitiesPreviewScene* stage = AbilitiesPreviewScene::Instance();
    if (engine::RawImage* image = preview.get()) {
        const engine::Rect area = image->rectTransform()->rect();
        // The texture is made before the image takes it, as the image is given whatever target the
        // camera has at that moment.
        stage->MakeTexture(area.width, area.height);
        if (engine::Camera* camera = stage->previewCamera.get()) image->SetTexture(camera->targetTexture());
    }
    if (engine::Camera* camera = stage->previewCamera.get()) camera->gameObject()->SetActive(true);
    if (engine::Transform* hero = stage->abilityUIIdle.get())
        uiIdleRagdoll = hero->gameObject()->GetComponentInChildren<Ragdoll>(true);
    fxItems.clear();
    // The camera's object stays active while the component is off, so Show and the delayed part of
    // the hide need only switch the component.
    if (engine::Camera* camera = stage->previewCamera.get()) camera->SetEnabled(false);
}

void ScreenAbilities::TrueLayout() {
    if (LaidOut()) return;
    std::vector<const Orvik::Data::AbilityData*> list;
    for (const auto& record : Orvik::Data::DB::Instance()->abilities()->Items())
        if (Listed(record)) list.push_back(&record);
    abilitiesCount = static_cast<int>(list.size());
    // Rounds up, with one extra place for the none slot: if a page held 6, 12 abilities would give
    // (12 + 1 + 5) / 6 = 3 pages, 18 slots and 5 fillers. No abilities still give one page.
    MakePages((abilitiesCount + 1 + kItemsPerPage - 1) / kItemsPerPage);

    // Index 0 is the none slot and 1 to abilitiesCount are the abilities in table order; only
    // fillers follow.
    auto* none = MakeSlot<ScreenAbilitiesEmptyAbility>(noneTemplate.get(), 0);
    none->ability = true;
    none->Init(*this);
    noneSlot = none;
    for (int k = 1; k <= abilitiesCount; ++k) {
        auto* slot = MakeSlot<ScreenAbilitiesAbilityScrollItem>(abilityTemplate.get(), k);
        slot->Init(*list[static_cast<size_t>(k - 1)], *this);
        abilities.emplace_back(slot);
    }
    for (int k = abilitiesCount + 1; k < static_cast<int>(abilityItems.size()); ++k)
        MakeSlot<FakeScrollItem>(fakeTemplate.get(), k);
}

ScreenAbilitiesAbilityScrollItem* ScreenAbilities::SlotOf(AbilityID id) const {
    for (const auto& ref : abilities)
        if (ScreenAbilitiesAbilityScrollItem* slot = ref.get(); slot && slot->Id() == id) return slot;
    return nullptr;
}

ScreenAbilities::AbilityID ScreenAbilities::SelectedId() const {
    if (!LaidOut()) return AbilityID::NONE;
    for (const auto& ref : abilities)
        if (ScreenAbilitiesAbilityScrollItem* slot = ref.get(); slot && slot->Selected()) return slot->Id();
    return AbilityID::NONE;
}

void ScreenAbilities::Show(Action onComplete) {
    // The base makes the pages on the first allowed show, so this has to precede the slot work
    // below.
    PagedSelectionScreen::Show(std::move(onComplete));
    Inventory& inventory = *Inventory::Instance();
    const AbilityID saved = inventory.selectedAbility.Value();
    AnalyticsAggregator::Instance()->LogToAmp("Ability_menu_shown", {{"selected_ability", NameOf(saved)}});
    // Kept for Hide, which reports an equip only when the saved pick differs from it.
    showId = saved;
    if (engine::Camera* camera = AbilitiesPreviewScene::Instance()->previewCamera.get()) {
        if (engine::RawImage* image = preview.get()) image->SetTexture(camera->targetTexture());
        camera->SetEnabled(true);
    }
    // The delayed deselection of an earlier hide must not fire now: it would switch the camera off
    // and drop the pick marked below.
    unselectTween.Kill(false);
    unselectTween = {};
    if (!LaidOut()) return;

    // A selection owned but not listed here (a booster) has no slot: the none slot stands for it.
    ScreenAbilitiesAbilityScrollItem* savedSlot = inventory.AbilityUnlocked(saved) ? SlotOf(saved) : nullptr;
    ScreenAbilitiesEmptyAbility* none = noneSlot.get();
    if (savedSlot) {
        savedSlot->SetSelected(true);
        SetDescription(saved);
        if (none) none->SetSelected(false);
    } else {
        SetText(abilityTitle, "");
        SetText(abilityDescription, "");
        if (none) none->SetSelected(true);
    }
    for (size_t i = 0; i < abilityItems.size(); ++i)
        if (ISelectableItem* item = Item(i); item && !item->Selected()) item->Refresh();

    // Display order: none, owned never picked, owned picked before, locked by level, in-app, fillers.
    std::vector<engine::Ref<engine::Component>> newOwned, usedOwned, byLevel, inApp, fillers;
    for (const auto& ref : abilities) {
        ScreenAbilitiesAbilityScrollItem* slot = ref.get();
        if (!slot) continue;
        const AbilityID id = slot->Id();
        if (inventory.AbilityUnlocked(id))
            (inventory.AbilityUsed(id) ? usedOwned : newOwned).emplace_back(slot);
        else
            (slot->data.inapp ? inApp : byLevel).emplace_back(slot);
    }
    // Lower unlock levels come first; the stable sort keeps table order among equals, so levels 5,
    // 3, 5 become 3, 5, 5 with the two fives in their old order.
    std::stable_sort(byLevel.begin(), byLevel.end(), [](const auto& a, const auto& b) {
        return static_cast<ScreenAbilitiesAbilityScrollItem*>(a.get())->data.levelToUnlock <
               static_cast<ScreenAbilitiesAbilityScrollItem*>(b.get())->data.levelToUnlock;
    });
    // Fillers are in no list of their own, so they are found by type in the previous order.
    for (const auto& ref : abilityItems)
        if (dynamic_cast<FakeScrollItem*>(ref.get())) fillers.push_back(ref);
    std::vector<engine::Ref<engine::Component>> order;
    // With the none slot in front, Item(1) is the first ability in display order, the one the
    // tutorial below points at.
    order.emplace_back(none);
    for (auto* group : {&newOwned, &usedOwned, &byLevel, &inApp, &fillers})
        order.insert(order.end(), group->begin(), group->end());
    PlaceInOrder(std::move(order));

    // Until the first pick is made the scroll is held still, so the highlighted slot stays under
    // the finger.
    if (!inventory.ftueStages.Value().abilityScreenSelect) {
        if (engine::ScrollRect* scroll = abilitiesScroll.get()) {
            scroll->SetEnabled(false);
            scroll->SetHorizontal(false);
        }
        if (ISelectableItem* first = Item(1)) HighlightSlot(*first);
    }
}

void ScreenAbilities::Hide(Action onComplete) {
    PagedSelectionScreen::Hide(std::move(onComplete));
    const AbilityID saved = Inventory::Instance()->selectedAbility.Value();
    ReportHide("Ability_menu_closed", "selected_ability", NameOf(saved), saved != showId, "ability",
               engine::Format("Selected:Content:Ability:{0}", NameOf(saved)));
    // The effects stop at once, but the selection stays marked until the fade is over.
    ClearParticles();
    DropSelectionAfterHide();
}

void ScreenAbilities::Unselect() {
    for (size_t i = 0; i < abilityItems.size(); ++i)
        if (ISelectableItem* item = Item(i); item && item->Selected()) {
            item->SetSelected(false);
            break;
        }
    Inventory& inventory = *Inventory::Instance();
    // The step closes only if the player owns an ability, and just once: the saved flag keeps
    // later calls out.
    if (!inventory.ftueStages.Value().abilityScreenSelect && !inventory.abilities.Value().empty()) {
        PointAtBack();
        inventory.ftueStages.Value().abilityScreenSelect = true;
        inventory.ftueStages.Save();
    }
}

void ScreenAbilities::SetDescription(AbilityID id) {
    if (id == AbilityID::NONE) {
        SetText(abilityTitle, "");
        SetText(abilityDescription, "");
        return;
    }
    const auto& record = Orvik::Data::DB::Instance()->abilities()->GetItem(id);
    SetText(abilityTitle, engine::Localisation::GetTranslation(record.Title));
    SetText(abilityDescription, engine::Localisation::GetTranslation(record.Description));
}

void ScreenAbilities::PlaySelectedAbilityFX(AbilityID id) {
    // Runs before the NONE check, so picking none also ends the running preview. cachedId keeps
    // the old id then, and Update stays idle because it no longer matches SelectedId.
    ClearParticles();
    if (id == AbilityID::NONE) return;
    const auto& record = Orvik::Data::DB::Instance()->abilities()->GetItem(id);
    if (!record.so) {
        engine::Log::Warning(engine::Format("ScreenAbilities: ability {0} has no asset, so no preview", id));
        return;
    }
    auto* ability = dynamic_cast<Orvik::RuntimeFlow::Ability*>(record.so.get());
    if (!ability)
        throw engine::Exception(engine::Format("ScreenAbilities: the asset of {0} is not an Ability", id));
    engine::Transform* hero = AbilitiesPreviewScene::Instance()->abilityUIIdle.get();
    fxItems = ability->PlayPreviewFX(hero, uiIdleRagdoll.get());
    particlesTime = 0;
    // The longest effect sets the cycle: play times 1.2 and 0.8 give 1.2. A previewable ability
    // overrides this below with its own PreviewTime.
    for (const auto& fx : fxItems) particlesTime = std::max(particlesTime, fx.playTime);
    if (auto* previewable = dynamic_cast<Orvik::RuntimeFlow::IPreviewable*>(ability); previewable && hero) {
        previewable->PlayPreview(*hero);
        particlesTime = previewable->PreviewTime();
        lastPreviewable = ability;
    } else {
        lastPreviewable = {};
    }
    cachedId = id;
    passedTime = 0;
}

void ScreenAbilities::ClearParticles() {
    for (const auto& fx : fxItems) {
        Orvik::FX::FXItem* item = fx.item.get();
        engine::ParticleSystem* particles = item ? item->Particle() : nullptr;
        // Effects not playing are passed over, timers included; for the others the particles stop
        // before the timer is killed.
        if (!particles || !particles->isPlaying()) continue;
        particles->Stop();
        if (fx.timer.IsPlaying()) fx.timer.Kill(true);
    }
    fxItems.clear();
    if (auto* previewable = dynamic_cast<Orvik::RuntimeFlow::IPreviewable*>(lastPreviewable.get()))
        previewable->CleanUpPreview();
    lastPreviewable = {};
}

void ScreenAbilities::Update() {
    // Replays last only while the slot of the last played ability is selected, so they end once
    // the selection is dropped after a hide.
    if (cachedId == AbilityID::NONE || cachedId != SelectedId()) return;
    // With particlesTime 2 and timeBetweenPlays 1 the preview restarts once 3 seconds have passed;
    // the call resets passedTime to 0.
    if (passedTime >= timeBetweenPlays + particlesTime) {
        PlaySelectedAbilityFX(cachedId);
        return;
    }
    Runtime* runtime = Runtime::Instance();
    passedTime += runtime ? runtime->DeltaTime() : static_cast<float>(engine::Time::deltaTime());
}

void ScreenAbilities::OnBack() {
    UIManager* manager = UIManager::Instance();
    manager->GoToComposition(Composition::META_MAIN);
    // The counterpart of the lock that the bar's button sets in its OnClick on the way here.
    UIManager::UnlockMainMenuButtons();
    Inventory& inventory = *Inventory::Instance();
    // Leaving works on every tap; what follows is the tutorial's end and runs once, as the flag is
    // saved.
    if (inventory.ftueStages.Value().abilityScreenExit) return;
    FTUEUtility* overlay = FTUEUtility::Instance();
    if (engine::Button* back = backBtn.get()) overlay->EndHighlight(back->gameObject());
    overlay->HideTap();
    inventory.ftueStages.Value().abilityScreenExit = true;
    inventory.ftueStages.Save();
    AnalyticsAggregator::Instance()->SendFTUEFinishEvent(Orvik::Analytics::FTUEType::ability);
}

}  // namespace Orvik::UI
