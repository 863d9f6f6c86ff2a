#pragma once

#include <functional>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The main menu's Play button as a screen of its own. The quest screen can turn it into a reward
// button for one press: that press pays the reward and makes it a Play button again, and starts
// no level. As Play it goes through the location list's energy check when the scene has one.
class PlayWidget : public Screen {
public:
    enum class PlayWidgetState : int { PLAY = 0, QUEST_REWARD = 1 };
    ENGINE_ENUM_NAMES_FRIEND(PlayWidgetState, PLAY, QUEST_REWARD)

    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::PLAY_WIDGET; }
    void InitializeScreen() override;
    // Shown, it stands in for the location list's Play, which is hidden meanwhile.
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;

    // `onClick` must be given: the next press calls it.
    void SwitchToQuestReward(Action onClick);
    void OnClick();

    PlayWidgetState state = PlayWidgetState::PLAY;
    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Text> _playText;
    Action onCollectResult;

private:
    // The list's own Play button hidden (standing in) or given back.
    static void StandIn(bool standIn);
    void SetText(const char* key);
    // Starts the level; false when the energy check kept it from starting.
    bool StartLevel();

    uint64_t clickListener_ = 0;
};

}  // namespace Orvik::UI
