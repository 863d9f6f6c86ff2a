/*
 * Fills a product card from its purchase object, starts the purchase on a tap and shows the
 * result. The Init overloads chain from the starter pack through the bundle to the plain product,
 * each adding its own content. Purchase subscribes to the shop's completion event, and
 * PurchaseComplete picks out the answer for this card's product id, then passes a success to
 * ShowGranted. The state a card shows at other times is worked out again from the purchase keys in
 * the save.
 */
#include "game/services/purchasing/bundle_card.h"

#include <algorithm>
#include <vector>

#include "engine/core/find.h"
#include "engine/core/log.h"
#include "engine/i18n/localisation.h"
#include "game/data/purchase_key.h"
#include "game/meta/herobase/laboratory.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/bundle_purchase_object.h"
#include "game/services/purchasing/shop_screen.h"
#include "game/services/shop_manager.h"
#include "game/ui/screen.h"
#include "game/ui/translated_text.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/button_scale_behaviour.h"
#include "game/ui/widgets/button_sound_behaviour.h"

namespace Orvik::UI {
namespace {

using Orvik::Data::PurchaseKey;

// An unassigned reference is skipped, so a card template may leave out any of these objects.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.get()) go->SetActive(active);
}

}  // namespace

bool BundleCard::Owned(PurchaseKey key) {
    const auto& keys = Inventory::Instance()->purchaseKeys.Value();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void BundleCard::Reflect(engine::Fields& f) {
    f("enabledState", enabledState);
    f("disabledState", disabledState);
    f("purchasedState", purchasedState);
    f("noAds", noAds);
    f("bundleName", bundleName);
    f("price", price);
    f("coins", coins);
    f("tokens", tokens);
    f("abilityCard", abilityCard);
    f("abilityPackCard", abilityPackCard);
    f("superpowerCard", superpowerCard);
    f("buyBtn", buyBtn);
}

void BundleCard::OnDestroy() {
    // The shop's handler holds a bare this, so it must not outlive the card.
    purchasing_.Reset();
}

void BundleCard::Init(Orvik::Purchasing::PurchaseObject* offer, Screen* owner) {
    _screen = owner;
    _offer = offer;
    // Without an offer the labels and button stay as the template has them, and Purchase later
    // returns at once.
    if (!offer) return;
    // An empty price leaves the template's own text in place.
    if (engine::Text* label = price.get(); label && !offer->price.empty()) label->SetText(offer->price);
    if (engine::Text* label = bundleName.get()) {
        std::string name;
        // A name with no translation is shown as it stands. Only a translated one has its marker
        // turned into line breaks: "Starter%NEWLINE%Pack" gives two lines.
        if (!engine::Localisation::TryGetTranslation(offer->purchaseName, name))
            name = offer->purchaseName;
        else
            name = ReplaceAll(name, "%NEWLINE%", "\n");
        label->SetText(name);
    }
    if (engine::Button* button = buyBtn.get()) {
        // Init may run again on the same card; a listener left from the first run would make one
        // tap call Purchase twice.
        button->onClick.RemoveAllListeners();
        const engine::Ref<BundleCard> self(this);
        button->onClick.AddListener([self] {
            if (BundleCard* card = self.get()) card->Purchase();
        });
    }
}

void BundleCard::MissingField(const char* what) const {
    // Keeps what follows the last slash, so "Offers/Pack1" gives "Pack1". With no slash, npos + 1
    // wraps to 0 and the whole path is kept. The offer must be set, and the text passed in brings
    // its own leading space.
    const std::string& path = _offer->assetPath();
    engine::Log::Error("Error: " + path.substr(path.find_last_of('/') + 1) + what);
}

void BundleCard::Init(Orvik::Purchasing::BundlePurchaseObject* offer, Screen* owner) {
    // The cast selects the plain overload; without it this call would resolve to this same
    // function and recurse without end. The starter pack's form casts for the same reason.
    Init(static_cast<Orvik::Purchasing::PurchaseObject*>(offer), owner);
    if (!offer) return;
    // A zero amount leaves its label untouched. A nonzero one with no label is only logged, and
    // the rest of the card is still filled.
    if (offer->coins.value != 0) {
        if (engine::Text* label = coins.get())
            label->SetText(offer->coins.description);
        else
            MissingField(" has coins but template's coins field is null");
    }
    if (offer->tokens.value != 0) {
        if (engine::Text* label = tokens.get())
            label->SetText(offer->tokens.description);
        else
            MissingField(" has tokens but template's tokens field is null");
    }
    // One ability goes to the single card and two or more to the pack card; an empty list touches
    // neither.
    if (offer->abilities.size() == 1) {
        if (AbilityPurchaseInfoCard* card = abilityCard.get())
            card->Init(offer->abilities.front());
        else
            MissingField(" has 1 ability but template's abilityInfoCard field is null");
    } else if (offer->abilities.size() > 1) {
        if (AbilityPackPurchaseInfoCard* card = abilityPackCard.get())
            card->Init(offer->abilities);
        else
            MissingField(" has several abilities but template's abilityPackInfoCard field is null");
    }
    if (offer->superPower != Orvik::Data::SuperpowerData::ItemID::NONE) {
        if (SuperpowerPurchaseInfoCard* card = superpowerCard.get())
            card->Init(offer->superPower);
        else
            MissingField(" has superpower but template's superpowerInfoCard field is null");
    }
}

void BundleCard::Init(Orvik::Purchasing::StarterPackPurchaseObject* offer, Screen* owner) {
    Init(static_cast<Orvik::Purchasing::BundlePurchaseObject*>(offer), owner);
}

void BundleCard::Purchase() {
    Orvik::Purchasing::PurchaseObject* offer = _offer.get();
    if (!offer) return;
    // Marks the purchase as tapped here, which is what lets PurchaseComplete send the bought
    // events.
    clickedManually = true;
    auto* analytics = Orvik::Analytics::AnalyticsAggregator::Instance();
    analytics->SendStoreTryBuyEvent(offer->GetAnalyticsInAppType());
    analytics->LogToAF(offer->GetAFAnalyticsClickedEventName());
    // Announced before the store is asked, so listeners hear the start before any end, even when
    // the store refuses at once.
    onPurchaseInitiated.Invoke(this);
    auto* shop = Orvik::Purchasing::ShopManager::Instance();
    // Subscribed before the request, so an answer raised during that call is not missed.
    purchasing_ = shop->PurchaseSuccessfullyCompleted.Subscribe(
        [this](bool success, const std::string& id) { PurchaseComplete(success, id); });
    // No answer comes for a refused start: end the purchase here, so that the next one of another
    // card is not taken for this one and the screen's back button comes back.
    if (!shop->PurchaseProductWithID(offer->id)) {
        purchasing_.Reset();
        clickedManually = false;
        onPurchaseComplete.Invoke(this, false);
    }
}

void BundleCard::PurchaseComplete(bool success, const std::string& id) {
    Orvik::Purchasing::PurchaseObject* offer = _offer.get();
    // The shop's event carries the id of whichever product was answered; for another id the
    // subscription stays and the card goes on waiting.
    if (!offer || id != offer->id) return;
    // Dropped before onPurchaseComplete goes out; a listener that starts a new purchase from there
    // would otherwise lose its fresh subscription.
    purchasing_.Reset();
    if (success) {
        if (clickedManually) {
            auto* analytics = Orvik::Analytics::AnalyticsAggregator::Instance();
            analytics->SendStoreItemBoughtEvent(offer->GetAnalyticsInAppType());
            analytics->LogToAF(offer->GetAFAnalyticsBoughtEventName());
        }
        ShowGranted();
        // The store granted the group's products with this one; their shop cards fly theirs.
        ShopScreen* shop = UIManager::Instance()->GetScreen<ShopScreen>();
        if (!offer->groupPurchases.empty() && shop) {
            // For each key the first other card that sells it is taken, and the break leaves only
            // the card loop, so the next key is still looked up.
            for (PurchaseKey key : offer->groupPurchases)
                for (BundleCard* card : shop->Offers())
                    if (card != this && card->offer() && card->offer()->key == key) {
                        card->ShowGranted();
                        break;
                    }
        }
        // This refresh has to follow ShowGranted: a card already set to Purchased from the save
        // would return early there and skip its effect. A product whose key is not in the save
        // goes back to Enabled here and can be bought again.
        if (shop)
            for (BundleCard* card : shop->Offers()) card->UpdateState();
    }
    // Cleared before the event for the same reason: a purchase started by a listener sets it anew.
    clickedManually = false;
    onPurchaseComplete.Invoke(this, success);
}

void BundleCard::ShowGranted() {
    if (engine::Button* button = buyBtn.get()) button->SetInteractable(false);
    // Keeps the effect from being applied twice to one card; the button is switched off above in
    // either case.
    if (_state == State::Purchased) return;
    SetState(State::Purchased);
    // Null for a product that is not a bundle, which gets the purchased look and no effect.
    auto* bundle = dynamic_cast<Orvik::Purchasing::BundlePurchaseObject*>(_offer.get());
    if (!bundle) return;
    // The roots and the laboratory flag are filled in before ApplyPurchaseEffect runs. A template
    // without a label gives a null root.
    bundle->coinsRoot = coins ? coins->gameObject() : nullptr;
    bundle->tokensRoot = tokens ? tokens->gameObject() : nullptr;
    auto* lab = engine::FindObjectOfType<::Laboratory>();
    bundle->purchasedFromLab = lab && lab->_shown;
    bundle->ApplyPurchaseEffect();
}

void BundleCard::SetState(State state) {
    _state = state;
    bool enabled = false, disabled = false, purchased = false, interactable = false;
    switch (state) {
        case State::Enabled:
            enabled = interactable = true;
            break;
        case State::Disabled:
            // Disabled keeps the enabled object active together with the disabled one; only the
            // button goes dead.
            enabled = disabled = true;
            break;
        case State::Purchased:
            purchased = true;
            break;
        default:
            // None is recorded but leaves the card looking as it did.
            return;
    }
    SetActive(enabledState, enabled);
    SetActive(disabledState, disabled);
    SetActive(purchasedState, purchased);
    engine::Button* button = buyBtn.get();
    if (!button) return;
    button->SetInteractable(interactable);
    if (auto* scale = button->gameObject()->GetComponent<ButtonScaleBehaviour>()) scale->allow = interactable;
    if (auto* sound = button->gameObject()->GetComponent<ButtonSoundBehaviour>()) sound->allow = interactable;
}

void BundleCard::UpdateState() {
    // Done before the offer check, so the icon is right even on a card without a product.
    UpdateNoADsIcon();
    if (!_offer) return;
    // Chooses between two states only, so a card set to Disabled by hand becomes Enabled or
    // Purchased at the next refresh.
    SetState(Owned(_offer->key) ? State::Purchased : State::Enabled);
}

void BundleCard::UpdateNoADsIcon() {
    // Depends on the NO_ADS key alone, whatever product the card itself sells.
    SetActive(noAds, !Owned(PurchaseKey::NO_ADS));
}

}  // namespace Orvik::UI
