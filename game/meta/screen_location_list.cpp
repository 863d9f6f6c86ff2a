/*
 * Lists the locations as cards and starts a level in exchange for energy. InitializeScreen makes
 * the cards and selects the furthest one that can be chosen; the play button leads through Play to
 * CheckAndPlay, which checks, spends and hands over to Runtime. The screen's own button gives way
 * to PlayWidget: ShowPlayButton and SelectedWhat ask WidgetPlays each time and hide the button
 * while the widget is up. The button effect waits for needButtonFx.
 */
#include "game/meta/screen_location_list.h"

#include <utility>

#include "engine/assets/instantiate.h"
#include "engine/core/enum_names.h"
#include "engine/core/find.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_energy.h"
#include "game/data/table_locations.h"
#include "game/save/inventory.h"
#include "game/ui/popup_no_energy.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets/play_widget.h"

namespace Orvik::UI {

void ScreenLocationList::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("itemPrefab", itemPrefab);
    f("itemRoot", itemRoot);
    f("button", button);
    f("buttonDisabled", buttonDisabled);
    f("buttonFightDisabled", buttonFightDisabled);
    f("buttonFx", buttonFx);
    f.Method("Play", &ScreenLocationList::Play);
    f.Method("EnableButtonFxFTUE", &ScreenLocationList::EnableButtonFxFTUE);
}

void ScreenLocationList::InitializeScreen() {
    Setup();
    Components::LocationList* list = itemRoot.get();
    if (list) list->owner = this;
    int last = -1;
    const auto& locations = Orvik::Data::DB::Instance()->locations()->Items();
    if (list && itemPrefab)
        for (size_t i = 0; i < locations.size(); ++i) {
            auto* card = engine::Instantiate(itemPrefab.get(), list->transform());
            card->SetData(locations[i].itemId);
            list->AddItem(card);
            // A later match overwrites an earlier one: with cards 0 to 2 selectable out of 5, last
            // ends as 2. The flag is read after SetData has given the card its location.
            if (card->canBeSelected) last = static_cast<int>(i);
        }
    // With no card there is no slot to select (slot -1 would sit left of an empty row).
    if (list && last >= 0) list->SelectChild(last);
    needButtonFx = false;
    ShowPlayButton();
}

bool ScreenLocationList::WidgetPlays() {
    // Looked up, not made: a list on its own has no widget standing in.
    const UIManager* ui = engine::FindObjectOfType<UIManager>();
    const PlayWidget* widget = ui ? ui->GetScreen<PlayWidget>() : nullptr;
    // A widget still coming in counts as playing, and one on its way out does not, even while it
    // is shown.
    return widget && (widget->Shown() || widget->showProcess) && !widget->Hiding();
}

void ScreenLocationList::ShowPlayButton() {
    if (engine::Button* play = button.get()) {
        play->SetInteractable(true);
        play->gameObject()->SetActive(!WidgetPlays());
    }
    if (engine::GameObject* look = buttonFightDisabled.get()) look->SetActive(false);
}

void ScreenLocationList::HidePlayButton() {
    if (engine::Button* play = button.get()) play->gameObject()->SetActive(false);
}

void ScreenLocationList::PlayButtonFx() {
    if (!needButtonFx) return;
    if (engine::ParticleSystem* fx = buttonFx.get()) fx->Play(true);
}

void ScreenLocationList::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    // Asked again on each show, since the widget may have come or gone since the last one.
    ShowPlayButton();
    PlayButtonFx();
}

void ScreenLocationList::Play() {
    if (!UIManager::Instance()->inputAllowed) return;
    CheckAndPlay(selectedChild, false);
}

void ScreenLocationList::CheckAndPlay(int location, bool isContinue) {
    Runtime* runtime = Runtime::Instance();
    // A second tap once the level has started stops here, before any energy is spent.
    if (runtime && runtime->hasLevelStarted) return;
    auto* db = Orvik::Data::DB::Instance();
    const auto& locations = db->locations()->Items();
    const std::string name = location >= 0 && location < static_cast<int>(locations.size())
                                 ? engine::EnumToString(locations[static_cast<size_t>(location)].itemId)
                                 : std::string("none");
    engine::Log::Info(engine::Format("attempt to play on location[{0}] : {1}", location, name));
    Inventory* inventory = Inventory::Instance();
    // Strictly less, so an exact amount is enough: at a cost of 5, an energy of 5 plays and 4
    // opens the popup with nothing spent.
    if (inventory->Energy.Value() < db->energy()->energyPerGame) {
        UIManager::Instance()->ShowPopup<PopupNoEnergy>(
            [](bool) { UIManager::Instance()->HidePopup(ScreenType::POPUP_NO_ENERGY); });
        return;
    }
    inventory->EnergySpend();
    // Written before runtime->Play, so the value is in place when the level starts.
    engine::Prefs::SetInt("is_continue", isContinue ? 1 : 0);
    if (runtime) runtime->Play();
}

void ScreenLocationList::SelectedWhat(const Orvik::Data::LocationData&) {
    if (engine::Button* play = button.get()) play->gameObject()->SetActive(!WidgetPlays());
    if (engine::Button* greyed = buttonDisabled.get()) greyed->gameObject()->SetActive(false);
    PlayButtonFx();
}

}  // namespace Orvik::UI
