/*
 * A flow node that picks between its configured composition and the no-ads offer, then fires its
 * output in the same call.
 */
#include "game/flow/go_to_composition.h"

#include "engine/graph/flow.h"
#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/save/inventory.h"
#include "game/ui/screen_type.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

void GoToComposition::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow& flow) {
        // With no popup to show it the offer would leave an empty screen and no way on: it waits.
        if (OfferDue() && Orvik::UI::UIManager::Instance()->GetScreen(Orvik::UI::ScreenType::POPUP_NO_ADS)) {
            Orvik::UI::UIManager::Instance()->GoToComposition(Orvik::UI::Composition::OFFER_NO_ADS);
            // Marked as seen as soon as it is shown, so OfferDue is false on the next visit.
            Inventory::Instance()->OfferNoAds.SetValue(true);
        } else {
            Orvik::UI::UIManager::Instance()->GoToComposition(composition);
        }
        _out->Fire(flow);
    });
    _out = AddFlowOutput("Out");
}

// The level must match exactly: with the offer set for level 5, a player who reaches this node
// only at level 6 doesn't get it.
bool GoToComposition::OfferDue() {
    Inventory& inventory = *Inventory::Instance();
    return !inventory.NoAds.Value() &&
           inventory.completion.Value().level == Orvik::Data::DB::Instance()->purchases()->levelOfferNoAds &&
           !inventory.OfferNoAds.Value();
}

}  // namespace Orvik::RuntimeFlow
