#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/purchase_object.h"
#include "game/services/purchasing/purchase_info_cards.h"

namespace Orvik::Purchasing {
class BundlePurchaseObject;
class StarterPackPurchaseObject;
}  // namespace Orvik::Purchasing

namespace Orvik::UI {

class Screen;

// One product on a shop or offer screen, made from the product's card template: its name,
// price, amounts and contents, and a buy button. The store manager grants a purchase; the card
// reports a tapped one, flies its coins and tokens from its labels, and turns purchased together
// with the shop's cards of the purchase's group.
//
// A purchase the card started ends in onPurchaseComplete exactly once: the store's answer for the
// card's own product, or false at once when the store refuses to start it.
class BundleCard : public engine::Behaviour {
public:
    enum class State : int { Enabled = 0, Disabled = 10, Purchased = 20, None = 1000 };
    ENGINE_ENUM_NAMES_FRIEND(State, Enabled, Disabled, Purchased, None)

    void Reflect(engine::Fields& f);
    void OnDestroy() override;

    void Init(Orvik::Purchasing::PurchaseObject* offer, Screen* owner);
    // The plain form, then the amounts and contents; the starter pack's only forwards.
    void Init(Orvik::Purchasing::BundlePurchaseObject* offer, Screen* owner);
    void Init(Orvik::Purchasing::StarterPackPurchaseObject* offer, Screen* owner);

    // The buy button's action.
    void Purchase();
    // The store's answer; an answer for another product leaves the card waiting. Also called for
    // the shop's cards of a group purchase, which send no analytics.
    void PurchaseComplete(bool success, const std::string& id);

    void SetState(State state);
    void UpdateState();
    void UpdateNoADsIcon();
    void OnShow() { UpdateState(); }
    void OnHide() {}

    State state() const { return _state; }
    // The save holds the key: the product is granted.
    static bool Owned(Orvik::Data::PurchaseKey key);
    Orvik::Purchasing::PurchaseObject* offer() const { return _offer.get(); }

    engine::Ref<engine::GameObject> enabledState;
    engine::Ref<engine::GameObject> disabledState;
    engine::Ref<engine::GameObject> purchasedState;
    engine::Ref<engine::GameObject> noAds;
    engine::Ref<engine::Text> bundleName;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> tokens;
    engine::Ref<AbilityPurchaseInfoCard> abilityCard;
    engine::Ref<AbilityPackPurchaseInfoCard> abilityPackCard;
    engine::Ref<SuperpowerPurchaseInfoCard> superpowerCard;
    engine::Ref<engine::Button> buyBtn;

    engine::Ref<Screen> _screen;
    engine::Ref<Orvik::Purchasing::PurchaseObject> _offer;
    State _state = State::None;
    bool clickedManually = false;
    engine::Event<BundleCard*> onPurchaseInitiated;
    engine::Event<BundleCard*, bool> onPurchaseComplete;

private:
    // The purchased look and the flights of a granted product.
    void ShowGranted();
    // The template's error line for a bundle's content it has no place for.
    void MissingField(const char* what) const;

    engine::Subscription purchasing_;
};

}  // namespace Orvik::UI
