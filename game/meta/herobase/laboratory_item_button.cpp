/*
 * Lets the player pay tokens into one laboratory item and shows how far its current level is paid.
 * InitButton has to come first, since the saved level, the price and the payment are all looked up
 * by _itemId. A tap goes through Invest, which pays by way of Laboratory::InvestToken and then
 * either handles the new level or redraws text and rings from the save. Without tokens the tap may
 * lead to the weekend offer instead.
 */
#include "game/meta/herobase/laboratory_item_button.h"

#include "engine/core/format.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/fx_pool.h"
#include "game/data/db.h"
#include "game/meta/herobase/laboratory.h"
#include "game/meta/herobase/screen_laboratory.h"
#include "game/save/inventory.h"
#include "game/services/purchasing/weekend_offer_screen.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (engine::GameObject* go = ref.get()) go->SetActive(on);
}

}  // namespace

void LaboratoryItemButton::Reflect(engine::Fields& f) {
    f("_lockedState", _lockedState);
    f("_unlockedState", _unlockedState);
    f("_lockedTokenIndicatorRoot", _lockedTokenIndicatorRoot);
    f("_unlockedTokenIndicatorRoot", _unlockedTokenIndicatorRoot);
    f("_fxRoot", _fxRoot);
    f("_state", _state);
}

void LaboratoryItemButton::Awake() {
    _canvasGroup = GetComponent<engine::CanvasGroup>();
}

engine::CanvasGroup* LaboratoryItemButton::CanvasGroup() {
    // Looked up here too, so a caller may ask before Awake has run; null if the object has no such
    // component.
    if (!_canvasGroup) _canvasGroup = GetComponent<engine::CanvasGroup>();
    return _canvasGroup.get();
}

void LaboratoryItemButton::InitButton(ItemID item, ScreenLaboratory* owner) {
    _itemId = item;
    _owner = owner;
    if (auto* rect = engine::RectTransform::Of(*gameObject())) rect->SetAnchoredPosition({0, 0});
    // The button stays hidden after setup until something else activates it.
    gameObject()->SetActive(false);
}

void LaboratoryItemButton::ApplyLook(LaboratoryItemState state) {
    // Any other state leaves the present look untouched.
    if (state != LaboratoryItemState::Locked && state != LaboratoryItemState::Unlocked) return;
    const bool unlocked = state == LaboratoryItemState::Unlocked;
    SetActive(_unlockedState, unlocked);
    SetActive(_unlockedTokenIndicatorRoot, unlocked);
    SetActive(_lockedState, !unlocked);
    SetActive(_lockedTokenIndicatorRoot, !unlocked);
    for (RadialProgress* ring : Progresses())
        if (ring) ring->SetState(unlocked ? RadialProgress::State::Unlocked : RadialProgress::State::Locked);
}

void LaboratoryItemButton::SetTexts(int invested, int price) {
    const std::string shown = engine::Format("{0}/{1}", invested, price);
    for (engine::Text* text : Texts())
        if (text) text->SetText(shown);
}

void LaboratoryItemButton::SetFill(float fraction) {
    for (RadialProgress* ring : Progresses())
        if (ring) ring->SetProgress(fraction);
}

// Reads the save afresh, so it is right after a payment too: 3 tokens of a price of 10 give "3/10"
// and a fill of 0.3.
void LaboratoryItemButton::ShowSavedProgress() {
    const int invested = SavedInvested();
    const int price = Price();
    SetTexts(invested, price);
    // A price of 0 is the last level's: nothing to fill towards.
    SetFill(price > 0 ? static_cast<float>(invested) / static_cast<float>(price) : 0);
}

int LaboratoryItemButton::SavedLevel() const {
    return Inventory::Instance()->laboratoryStatus.Value().GetItem(_itemId).level;
}

int LaboratoryItemButton::SavedInvested() const {
    return Inventory::Instance()->laboratoryStatus.Value().GetItem(_itemId)._tokensInvested;
}

// The price of leaving the saved level, not of having reached it.
int LaboratoryItemButton::Price() const {
    return Orvik::Data::DB::Instance()
        ->laboratory()
        ->GetCurrentLevelItemData(_itemId, SavedLevel())
        .tokensToUnlock;
}

bool LaboratoryItemButton::AtMaxLevel() const {
    const auto& record = Orvik::Data::DB::Instance()->laboratory()->GetItem(_itemId);
    // Levels count from 0, so 4 progression entries make 3 the last level. The cast comes before
    // the subtraction, so an empty progression gives -1 and counts as the last level instead of
    // wrapping round.
    return SavedLevel() >= static_cast<int>(record.progression.size()) - 1;
}

bool LaboratoryItemButton::WeekendOfferOpens() const {
    const Inventory& inventory = *Inventory::Instance();
    return inventory.ABGroupSprint20.Value() == 1 && inventory.weekendOfferStatus.Value().Available() &&
           MayOfferWeekend();
}

// Pays nothing: it opens the weekend offer when the player has no tokens and the offer is
// available, and otherwise does nothing.
void LaboratoryItemButton::TryInvest() {
    UIManager* ui = UIManager::Instance();
    if (!ui->inputAllowed || Inventory::Instance()->Tokens.Value() > 0 || !WeekendOfferOpens()) return;
    // Set before the composition changes, so the flag is already there when the offer comes up.
    if (auto* offer = ui->GetScreen<WeekendOfferScreen>()) offer->openedFromLab = true;
    ui->GoToComposition(Composition::WEEKEND_OFFER);
}

void LaboratoryItemButton::Invest() {
    if (!UIManager::Instance()->inputAllowed) return;
    // Tested before the level limit, so an item at its last level can still lead to the offer.
    // InvestToken refuses an empty balance as well, but stopping here keeps BeforeInvest and the
    // effect from running for a tap that pays nothing.
    if (Inventory::Instance()->Tokens.Value() <= 0) {
        TryInvest();
        return;
    }
    // The last level has no price to pay into: a token there would raise it past its levels.
    if (AtMaxLevel()) return;
    // Has to precede InvestToken, which changes the saved tokens and perhaps the level.
    BeforeInvest();
    const bool levelled = Laboratory::InvestToken(_itemId);
    engine::Transform* at = _fxRoot ? _fxRoot.get() : transform();
    Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::HeroBaseLabButtonUpgradeItem, at);
    // With a price of 5, a tap at 4 invested ends in LevelledUp, while one at 3 just redraws as
    // "4/5".
    if (levelled)
        LevelledUp();
    else
        ShowSavedProgress();
}

}  // namespace Orvik::UI
