/*
 * Runs the hero base's screen: it creates a build and an upgrade button per table item, shows
 * whichever fits the item's level, and keeps them in step with the token balance while the screen
 * is shown. A button that levels up calls ItemLevelChanged after the new level is saved, and that
 * refreshes the rewards bar, the level progress bar, the button pair and the room. Presses on the
 * room's models are raycast to open an item's description. Back plays the transition out and picks
 * the next composition.
 */
#include "game/meta/herobase/screen_laboratory.h"

#include <utility>

#include "engine/animation/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/meta/herobase/laboratory.h"
#include "game/meta/herobase/laboratory_3d_clickable.h"
#include "game/meta/herobase/laboratory_unlock_item.h"
#include "game/meta/herobase/laboratory_upgrade_item.h"
#include "game/meta/herobase/widget_laboratory_item_description_popup.h"
#include "game/meta/herobase/widget_laboratory_level_progress_bar.h"
#include "game/meta/herobase/widget_laboratory_rewards_bar.h"
#include "game/save/inventory.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

namespace {

Orvik::Data::TableLaboratory& Table() {
    return *Orvik::Data::DB::Instance()->laboratory();
}

// Uses the item id as the list position, while MakeItems fills the lists in table order, so the
// table's records must be ordered by id from 0: id 2 returns the third button. A negative id
// becomes a huge size_t and fails the range check, which gives null like an id past the end.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, Orvik::Data::LaboratoryItemData::ItemID id) {
    const auto index = static_cast<size_t>(static_cast<int>(id));
    return index < list.size() ? list[index].get() : nullptr;
}

}  // namespace

void ScreenLaboratory::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_backBtn", _backBtn);
    f("_contentRoot", _contentRoot);
    f("_unlockItemPfb", _unlockItemPfb);
    f("_upgradeItemPfb", _upgradeItemPfb);
    f("ftueInProgress", ftueInProgress);
}

void ScreenLaboratory::InitializeScreen() {
    screenType = ScreenType::WIDGET_LABORATORY_SCREEN;
    if (engine::Button* back = _backBtn.get()) {
        const engine::Ref<ScreenLaboratory> self(this);
        back->onClick.AddListener([self] {
            if (ScreenLaboratory* screen = self.get()) screen->Back();
        });
    }
    UIManager* ui = UIManager::Instance();
    _levelProgress = ui->GetScreen<WidgetLaboratoryLevelProgressBar>();
    _rewardsBar = ui->GetScreen<WidgetLaboratoryRewardsBar>();
    if (WidgetLaboratoryLevelProgressBar* bar = _levelProgress.get())
        bar->SetLevel(Inventory::Instance()->laboratoryStatus.Value().GetSumItemLevel());
}

// Builds the buttons once, on first need. The getters and the lock calls come through here too, so
// buttons can be placed or locked before the screen is first shown.
void ScreenLaboratory::MakeItems() {
    if (made_) return;
    made_ = true;
    engine::Transform* parent = _contentRoot ? _contentRoot->transform() : transform();
    for (const auto& record : Table().Items()) {
        if (LaboratoryUnlockItem* objectTemplate = _unlockItemPfb.get()) {
            LaboratoryUnlockItem* button = engine::Instantiate(objectTemplate, parent);
            button->Init(record.itemId, this);
            _unlockItems.emplace_back(button);
        }
        if (LaboratoryUpgradeItem* objectTemplate = _upgradeItemPfb.get()) {
            LaboratoryUpgradeItem* button = engine::Instantiate(objectTemplate, parent);
            button->Init(record.itemId, this);
            _upgradeItems.emplace_back(button);
        }
    }
}

void ScreenLaboratory::BeforeShow() {
    MakeItems();
    InitRewardBar();
    PlayerPrefsData<int>& tokens = Inventory::Instance()->Tokens;
    const engine::Ref<ScreenLaboratory> self(this);
    // The subscription is kept in a member so that both Hide variants can drop it; a hidden screen
    // does not react to the balance.
    tokensChanged_ = tokens.OnChange.Subscribe([self](const int& value) {
        if (ScreenLaboratory* screen = self.get()) screen->OnTokensChanged(value);
    });
    // Balance changes made while the screen was hidden were not heard, so the current value is
    // applied by hand at each show.
    OnTokensChanged(tokens.Value());
}

void ScreenLaboratory::Show(Action onComplete) {
    BeforeShow();
    Screen::Show(std::move(onComplete));
}

void ScreenLaboratory::ShowInstant() {
    BeforeShow();
    Screen::ShowInstant();
}

void ScreenLaboratory::Hide(Action onComplete) {
    tokensChanged_.Reset();
    Screen::Hide(std::move(onComplete));
}

void ScreenLaboratory::HideInstant() {
    tokensChanged_.Reset();
    Screen::HideInstant();
}

void ScreenLaboratory::InitRewardBar() {
    WidgetLaboratoryRewardsBar* bar = _rewardsBar.get();
    if (!bar) return;
    for (const auto& record : Table().Items())
        if (!record.hide) bar->Refresh(record.itemId);
}

void ScreenLaboratory::OnTokensChanged(int value) {
    const LaboratoryItemState state =
        value == 0 ? LaboratoryItemState::Locked : LaboratoryItemState::Unlocked;
    for (const auto& ref : _unlockItems)
        if (LaboratoryUnlockItem* button = ref.get()) button->SetState(state);
    for (const auto& ref : _upgradeItems)
        if (LaboratoryUpgradeItem* button = ref.get()) button->SetState(state);
}

// Places both buttons of the item at the same spot and leaves only the one that fits its level. It
// uses x and y of the position and ignores z.
void ScreenLaboratory::SetItemUIPos(ItemID itemId, engine::Vector3 pos) {
    LaboratoryUnlockItem* build = GetUnlockItem(itemId);
    LaboratoryUpgradeItem* upgrade = GetUpgradeItem(itemId);
    for (engine::Component* button :
         {static_cast<engine::Component*>(build), static_cast<engine::Component*>(upgrade)})
        if (button)
            if (auto* rect = engine::RectTransform::Of(*button->gameObject()))
                rect->SetAnchoredPosition({pos.x, pos.y});
    const int level = Inventory::Instance()->laboratoryStatus.Value().GetItem(itemId).level;
    const int count = static_cast<int>(Table().GetItem(itemId).progression.size());
    // With 4 progression entries, level 3 gets the info look, level 0 the build button, and levels
    // 1 and 2 the upgrade button. The last level is tested first, so an item with a single entry
    // gets the info look even at level 0.
    if (level >= count - 1) {
        if (build) build->Hide();
        if (upgrade) upgrade->ShowInfoButton();
    } else if (level <= 0) {
        if (build) build->Show();
        if (upgrade) upgrade->Hide();
    } else {
        if (build) build->Hide();
        if (upgrade) upgrade->Show();
    }
}

// Brings everything that shows the item's level up to date after a level-up. The new level must
// already be in the save, because the sum below is read from there and not from the argument.
void ScreenLaboratory::ItemLevelChanged(ItemID item, int level, std::function<void()> onComplete) {
    // Items marked hide have no entry in the rewards bar; for them nothing here is refreshed and
    // onComplete is not called.
    if (Table().GetItem(item).hide) return;
    if (WidgetLaboratoryRewardsBar* bar = _rewardsBar.get())
        if (LaboratoryRewardItem* entry = bar->GetItem(item)) {
            entry->SetLevel(level);
            entry->PlayUpgradeFx();
            entry->SetIcon(Table().GetCurrentLevelItemData(item, level).icon);
        }
    const int sum = Inventory::Instance()->laboratoryStatus.Value().GetSumItemLevel();
    if (WidgetLaboratoryLevelProgressBar* bar = _levelProgress.get())
        bar->SetLevelAnimated(sum, [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
    else if (onComplete)
        onComplete();
    // Going from level 0 to 1 swaps the build button for the upgrade button here; on later levels
    // the upgrade button is simply redrawn.
    if (level > 0) {
        if (LaboratoryUpgradeItem* upgrade = GetUpgradeItem(item)) upgrade->Show();
        if (LaboratoryUnlockItem* build = GetUnlockItem(item)) build->Hide();
    }
    Laboratory::Instance()->UpdateRoomItem(item);
}

LaboratoryUnlockItem* ScreenLaboratory::GetUnlockItem(ItemID id) {
    MakeItems();
    return At(_unlockItems, id);
}

LaboratoryUpgradeItem* ScreenLaboratory::GetUpgradeItem(ItemID id) {
    MakeItems();
    return At(_upgradeItems, id);
}

// Switches the back button and all item buttons together. The build button uses this to block
// input between a build and its description popup.
void ScreenLaboratory::SetButtonsInteractable(bool on) {
    MakeItems();
    if (engine::Button* back = _backBtn.get()) back->SetInteractable(on);
    for (const auto& ref : _unlockItems)
        if (LaboratoryUnlockItem* button = ref.get())
            if (engine::CanvasGroup* group = button->CanvasGroup()) group->SetInteractable(on);
    for (const auto& ref : _upgradeItems)
        if (LaboratoryUpgradeItem* button = ref.get())
            if (engine::CanvasGroup* group = button->CanvasGroup()) group->SetInteractable(on);
}

void ScreenLaboratory::LockButtons() {
    SetButtonsInteractable(false);
}

void ScreenLaboratory::UnlockButtons() {
    SetButtonsInteractable(true);
}

void ScreenLaboratory::ShowBuidlingFTUE() {
    MakeItems();
    for (const auto& ref : _unlockItems)
        if (LaboratoryUnlockItem* button = ref.get()) button->ShowFTUE();
}

void ScreenLaboratory::OnPointerDown(engine::PointerEventData& eventData) {
    engine::Camera* camera = Eye::Instance()->Camera();
    if (!camera) return;
    // The press is turned into a ray through the 3D room, so a model can be picked from the UI
    // screen.
    const engine::Ray ray = camera->ScreenPointToRay({eventData.position.x, eventData.position.y, 0});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, kClickDistance, kClickableLayerMask)) return;
    engine::Collider* collider = hit.collider.get();
    // The marker may sit on a parent of the collider that was hit, so a model can have several
    // colliders and one marker. A hit without a marker is ignored.
    auto* marker = collider ? collider->GetComponentInParent<Laboratory3DClickable>(true) : nullptr;
    if (marker) OpenDescription(marker->item);
}

void ScreenLaboratory::OpenDescription(ItemID item) {
    if (item == ItemID::NONE) {
        engine::Log::Warning("ScreenLaboratory: the pressed model's Laboratory3DClickable names no item");
        return;
    }
    UIManager* ui = UIManager::Instance();
    auto* popup = ui->GetScreen<WidgetLaboratoryItemDescriptionPopup>();
    if (!popup) return;
    // The item has to be set before ShowPopup, so that the popup already knows what to describe
    // when it opens.
    popup->_itemId = item;
    ui->ShowPopup<WidgetLaboratoryItemDescriptionPopup>();
}

// Leaves the hero base. The room, the menu, the hero and the next composition are dealt with in
// the transition's callback, not at the tap.
void ScreenLaboratory::Back() {
    UIManager* manager = UIManager::Instance();
    if (!manager->inputAllowed) return;
    // Keeps a second tap from starting another transition; the callback turns the button on again
    // for the next visit.
    if (engine::Button* back = _backBtn.get()) back->SetInteractable(false);
    const engine::Ref<ScreenLaboratory> self(this);
    manager->TransitionFromHeroBase([self] {
        ScreenLaboratory* screen = self.get();
        if (!screen) return;
        if (engine::Button* back = screen->_backBtn.get()) back->SetInteractable(true);
        Laboratory::Instance()->Hide();
        // Undoes the lock that the navigation bar's hero-base button set on the way in.
        UIManager::UnlockMainMenuButtons();
        ::Runtime* runtime = ::Runtime::Instance();
        Orvik::RuntimeFlow::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
        // The runtime, its location or the hero may be absent; the pose is then skipped and the
        // change of composition still happens.
        if (Orvik::RuntimeFlow::Character* hero = location ? location->Character() : nullptr) {
            const char* pose = location->isHard ? "Booster Idle" : "MainMenuIdle0";
            // A controller without the pose keeps the state it is in.
            if (engine::Animator* animator = hero->Animator(); animator && animator->HasState(0, pose))
                animator->Play(pose);
            // A hard level's hero holds the booster pose; the lobby's idles start over.
            if (!location->isHard) {
                hero->StopIdleAnimation();
                hero->StartIdleAnimation();
            }
        }
        const Inventory& inventory = *Inventory::Instance();
        const auto& offer = inventory.weekendOfferStatus.Value();
        // The weekend offer comes up on the way out only until it has been seen: in group 1 with
        // an available, unseen offer the player lands on it, and once seen the same exit leads to
        // the main menu.
        const bool weekendOffer =
            inventory.ABGroupSprint20.Value() == 1 && offer.Available() && !offer.seenAtLeastOnce;
        UIManager::Instance()->GoToComposition(weekendOffer ? Composition::WEEKEND_OFFER
                                                            : Composition::META_MAIN);
    });
}

}  // namespace Orvik::UI
