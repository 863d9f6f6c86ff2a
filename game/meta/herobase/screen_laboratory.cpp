#include "game/meta/herobase/screen_laboratory.h"

#include "engine/animation/animator.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/flow/location.h"
#include "game/meta/herobase/laboratory.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void ScreenLaboratory::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_backBtn", _backBtn);
}

void ScreenLaboratory::InitializeScreen() {
    screenType = ScreenType::WIDGET_LABORATORY_SCREEN;
    if (engine::Button* back = _backBtn.get()) {
        const engine::Ref<ScreenLaboratory> self(this);
        back->onClick.AddListener([self] {
            if (ScreenLaboratory* screen = self.get()) screen->Back();
        });
    }
}

void ScreenLaboratory::Back() {
    UIManager* manager = UIManager::Instance();
    if (!manager->inputAllowed) return;
    if (engine::Button* back = _backBtn.get()) back->SetInteractable(false);
    const engine::Ref<ScreenLaboratory> self(this);
    manager->TransitionFromHeroBase([self] {
        ScreenLaboratory* screen = self.get();
        if (!screen) return;
        if (engine::Button* back = screen->_backBtn.get()) back->SetInteractable(true);
        Laboratory::Instance()->Hide();
        UIManager::UnlockMainMenuButtons();
        ::Runtime* runtime = ::Runtime::Instance();
        Orvik::RuntimeFlow::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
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
        UIManager::Instance()->GoToComposition(Composition::META_MAIN);
    });
}

void ScreenLaboratory::SetItemUIPos(Orvik::Data::LaboratoryItemData::ItemID /*itemId*/,
                                    engine::Vector3 /*pos*/) {}

}  // namespace Orvik::UI
