/*
 * Ends the talents step in two stages. ApplyState takes the upgrade button's own canvas away,
 * fades the cover out and then waits for the talents to change; that change opens the location
 * list and starts the effects that point to it. Screens are fetched by type and checked for the
 * needed interface at the moment of use.
 */
#include "game/flow/ftue_menu.h"

#include <string>

#include "engine/core/exception.h"
#include "engine/core/find.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/meta/screen_location_list.h"
#include "game/ui/screen.h"
#include "game/ui/screen_type.h"
#include "game/ui/ui_manager.h"

namespace {

using Orvik::UI::ScreenType;

// The interfaces do not derive from Screen, so the cast goes across to another base of the same
// object and has to be made at run time.
template <class T>
T& ScreenAs(ScreenType type, const char* kind) {
    Orvik::UI::Screen* screen = Orvik::UI::UIManager::Instance()->GetScreen(type);
    if (!screen) throw engine::Exception("FTUEMenu: no " + engine::EnumToString(type) + " screen");
    T* wanted = dynamic_cast<T*>(screen);
    if (!wanted)
        throw engine::Exception("FTUEMenu: the " + engine::EnumToString(type) + " screen " +
                                screen->gameObject()->name() + " is not " + kind);
    return *wanted;
}

}  // namespace

bool FTUEMenu::Exists() {
    return engine::FindObjectOfType<FTUEMenu>() != nullptr;
}

void FTUEMenu::ApplyState(Inventory::FTUEState state) {
    if (state != Inventory::FTUEState::NONE) return;

    // Fetched before anything is changed, so if this throws, the button, the fade and the
    // subscription are untouched.
    auto& talents = ScreenAs<IFTUEMenuTalents>(ScreenType::META_UPGRADES_ROULETTE, "a talents screen");
    if (engine::GameObject* button = talents.UpgradeSkillButtonRoot()) {
        // The raycaster first: it needs its canvas.
        if (auto* raycaster = button->GetComponent<engine::GraphicRaycaster>()) engine::Destroy(raycaster);
        if (auto* canvas = button->GetComponent<engine::Canvas>()) engine::Destroy(canvas);
    }

    Orvik::UI::UIManager& ui = *Orvik::UI::UIManager::Instance();
    if (engine::Image* fade = ui.ftueFade.get()) {
        // The callback runs after the fade, when the image may be gone, so it holds a reference
        // and tests it.
        engine::Ref<engine::Image> held(fade);
        engine::UITweens::Color(fade, engine::Color(0, 0, 0, 0), kFadeDuration).OnComplete([held] {
            if (engine::Image* image = held.get()) image->gameObject()->SetActive(false);
        });
    }

    _talentsChanged =
        Inventory::Instance()->talents.OnChange.Subscribe([this](const auto&) { OnTalentsChanged(); });
}

void FTUEMenu::OnTalentsChanged() {
    // Dropped first, so only one change counts, even if a screen lookup below throws.
    _talentsChanged.Reset();
    ScreenAs<IFTUEMenuNavigation>(ScreenType::META_NAVIGATION, "a navigation screen").EnableWorldFxFTUE();
    auto& list = ScreenAs<Orvik::UI::ScreenLocationList>(ScreenType::META_LOCATION_LIST, "a location list");
    if (engine::CanvasGroup* group = list.CanvasGroup()) group->SetInteractable(true);
    list.EnableButtonFxFTUE();
}

// The header's extern declaration keeps other units from instantiating the class; without this
// line they would have nothing to link to.
template class Singleton<FTUEMenu>;
