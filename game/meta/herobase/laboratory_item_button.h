#pragma once

#include <array>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/data/laboratory_item_data.h"
#include "game/meta/herobase/laboratory_item_state.h"
#include "game/ui/widgets/radial_progress.h"

namespace Orvik::UI {

class ScreenLaboratory;

// What the hero base's build and upgrade buttons share: a locked and an unlocked look, each with
// a token indicator, a "{0}/{1}" text and a ring of invested / price, and the tap that invests one
// token or, with none left, may lead to the weekend offer.
class LaboratoryItemButton : public engine::Behaviour {
public:
    using ItemID = Orvik::Data::LaboratoryItemData::ItemID;

    void Reflect(engine::Fields& f);

    void Awake() override;

    void Hide() { gameObject()->SetActive(false); }
    ItemID ItemId() const { return _itemId; }
    LaboratoryItemState State() const { return _state; }
    // Looked up here too: a button made inside a hidden screen wakes only once shown.
    engine::CanvasGroup* CanvasGroup();

    engine::Ref<engine::GameObject> _lockedState;
    engine::Ref<engine::GameObject> _unlockedState;
    engine::Ref<engine::GameObject> _lockedTokenIndicatorRoot;
    engine::Ref<engine::GameObject> _unlockedTokenIndicatorRoot;
    engine::Ref<engine::Transform> _fxRoot;
    ItemID _itemId = ItemID::NONE;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<ScreenLaboratory> _owner;
    LaboratoryItemState _state = LaboratoryItemState::Locked;

protected:
    // Both texts and both rings of the kind, locked first.
    virtual std::array<engine::Text*, 2> Texts() const = 0;
    virtual std::array<RadialProgress*, 2> Progresses() const = 0;
    // Whether a tap without tokens may open the weekend offer (besides the group and the offer).
    virtual bool MayOfferWeekend() const = 0;
    // Runs before a token is taken.
    virtual void BeforeInvest() {}
    // The item has just reached its next level.
    virtual void LevelledUp() = 0;

    void InitButton(ItemID item, ScreenLaboratory* owner);
    // The looks of the state; rings follow it. Any other state changes nothing more.
    void ApplyLook(LaboratoryItemState state);
    void SetTexts(int invested, int price);
    void SetFill(float fraction);
    // Both from the saved invested count and the current level's price.
    void ShowSavedProgress();
    // The token investment rule, then the rings and texts or the level-up step.
    void Invest();
    // A tap on the locked look: the weekend offer, when it may open.
    void TryInvest();

    int SavedLevel() const;
    int SavedInvested() const;
    // Tokens to invest at the saved level.
    int Price() const;
    bool AtMaxLevel() const;

private:
    bool WeekendOfferOpens() const;
};

}  // namespace Orvik::UI
