#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/text.h"
#include "game/ui/popup.h"

namespace Orvik::UI {

struct GameResult {
    int coins = 0;
    int gems = 0;
};

// An older level-end popup that no composition lists (the developer console opens it): it pays
// the level's coin reward, freezes the game, plays the win or loss music and, at the first tap
// once it has appeared, shows everything at once: the location or wave banner, the coins, the
// decorative loot and a continue button that does nothing. It never answers.
class PopupResult : public Popup<GameResult>, public engine::IPointerClickHandler {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void Hide(Action onComplete = {}) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    // Every part hidden, nothing shown yet.
    void Setup();
    void BreakSequence();
    void ReplaySequence();

    bool clicked = false;
    bool showCompleted = false;
    engine::Ref<engine::Transform> looseRoot;
    engine::Ref<engine::CanvasGroup> winRoot;
    engine::Ref<engine::Transform> coinRoot;
    engine::Ref<engine::Text> coinCounter;
    engine::Ref<engine::ParticleSystem> coinAccent;
    engine::Ref<engine::Transform> looserRoot;
    // At least three; the popup reads the first three.
    std::vector<engine::Ref<engine::Transform>> fakeLoot;
    engine::Ref<engine::Button> continueButton;
    bool alreadyShowedMoneyAccent = false;
    std::vector<engine::Ref<engine::Transform>> everything;
    bool completedLocation = false;
    std::string locationName = "unknown";
    int wavesBeat = 0;
    int coinsEarned = 0;
};

}  // namespace Orvik::UI
