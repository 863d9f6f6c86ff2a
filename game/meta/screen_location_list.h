#pragma once

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "game/data/location_data.h"
#include "game/meta/location_list.h"
#include "game/meta/location_list_item.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The main menu's location list: a carousel of one card per location (opening on the last) and
// the Play button, the way into a level that costs energy. Play spends DB.energy.energyPerGame
// and starts the level the saved completion selects, whatever card is in the middle; with too
// little energy it opens the no-energy popup and changes nothing. While the Play widget shows,
// the list's own Play stays hidden: the widget's takes its place and calls CheckAndPlay.
class ScreenLocationList : public Screen {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    void Setup() { screenType = ScreenType::META_LOCATION_LIST; }
    void Show(Action onComplete = {}) override;

    // The Play button's action; nothing while the UI manager holds input off.
    void Play();
    // `location` only names the card in the log line; nothing happens once the level has
    // started (a second tap while the menu fades out).
    void CheckAndPlay(int location, bool isContinue);
    // The carousel has that card in the middle.
    void SelectedWhat(const Orvik::Data::LocationData& data);
    void EnableButtonFxFTUE() { needButtonFx = true; }
    // The list's own Play button, shown unless the Play widget stands in for it.
    void ShowPlayButton();
    void HidePlayButton();

    // Editor-set.
    engine::Ref<Components::LocationListItem> itemPrefab;
    engine::Ref<Components::LocationList> itemRoot;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Button> buttonDisabled;
    engine::Ref<engine::GameObject> buttonFightDisabled;
    engine::Ref<engine::ParticleSystem> buttonFx;

    // The card in the middle; -1 while there is none.
    int selectedChild = -1;
    bool needButtonFx = false;

private:
    static bool WidgetPlays();
    void PlayButtonFx();
};

}  // namespace Orvik::UI
