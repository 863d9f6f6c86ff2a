/*
 * Answers false on close and, on every Update, switches between the ad button and a countdown
 * text, so that one of the two shows. The choice comes from the saved time of the last ad use plus
 * a wait from the database.
 */
#include "game/ui/popup_no_energy.h"

#include "game/data/db.h"
#include "game/save/energy_helper.h"
#include "game/save/inventory.h"

namespace Orvik::UI {

void PopupNoEnergy::Reflect(engine::Fields& f) {
    PopupBackdrop<bool>::Reflect(f);
    f("showAd", showAd);
    f("close", close);
    f("cannotUseAdRoot", cannotUseAdRoot);
    f("cannotUseAdText", cannotUseAdText);
}

void PopupNoEnergy::InitializeScreen() {
    const engine::Ref<PopupNoEnergy> self(this);
    screenType = ScreenType::POPUP_NO_ENERGY;
    if (engine::Button* button = close.get())
        button->onClick.AddListener([self] {
            if (auto* popup = self.get()) popup->Answer(false);
        });
}

void PopupNoEnergy::Update() {
    const int64_t now = EnergyHelper::UnixTimeSeconds();
    const int64_t readyAt = Inventory::Instance()->lastEnergyAdUse.Value() +
                            Orvik::Data::DB::Instance()->energy()->restoreAdForEnergySeconds;
    // With a last use at 1000 and a wait of 600, second 1450 leaves 150 to show, and second 1600
    // is already ready.
    const bool ready = now >= readyAt;
    if (engine::Button* button = showAd.get()) button->gameObject()->SetActive(ready);
    if (engine::GameObject* root = cannotUseAdRoot.get()) root->SetActive(!ready);
    // The text changes once a second at most, so frames within the same second skip the
    // formatting.
    if (ready || now == lastSeconds) return;
    lastSeconds = now;
    if (engine::Text* text = cannotUseAdText.get()) text->SetText(EnergyHelper::TimeToHHMMSS(readyAt - now));
}

}  // namespace Orvik::UI
