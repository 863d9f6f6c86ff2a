#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/utility/waiters.h"
#include "game/data/quest_data.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The story quests beside the hero: a face and speech bubbles. Every show builds the queue of the
// next level's quests for the current composition (the menu's opening lines and rewards, the
// level's lines, the level end's) and plays it: menu and level-end lines stay, in-level lines
// follow one another, and a reward turns the Play widget into its collect button. A collected
// reward's id is saved and never queued again. In A/B group 0 there are no quests: the screen
// shows without its bubbles.
class ScreenQuests : public Screen {
public:
    using Bubble = Orvik::Data::QuestData::Bubble;
    using QuestData = Orvik::Data::QuestData;

    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::QUESTS; }
    // Reports every quest whose bubble shape the three maps lack, naming record and shape.
    void InitializeScreen() override;
    // A locked screen stays hidden; the callback still runs, so a caller's chain goes on.
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void ShowRe() override;
    // A second Hide while one runs joins it: its callback comes when the running hide ends.
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;

    // The HUD's tutorial hints call it with their quest; only group 0 shows anything (the plain
    // screen), whatever the id.
    void ShowSpecific(QuestData::ItemID id);
    // A test action: 50 coins and 10 tokens fly from the reward roots and are credited.
    void TestRewards();

    // The queue still to show, front first.
    const std::vector<QuestData>& ShowOrder() const { return showOrder; }

    std::string defaultFace;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Image> face;
    engine::Ref<engine::RectTransform> ingamePlacement;
    engine::Ref<engine::GameObject> rewardRoot;
    engine::Ref<engine::Text> rewardText;
    std::map<Bubble, engine::Ref<engine::Image>> bubbles;
    std::map<Bubble, engine::Ref<engine::Text>> bubbleTexts;
    std::map<Bubble, std::string> bubbleTexture;
    float bubbleShowTime = 0.45f;
    engine::Ease bubbleShowEase = engine::Ease::OutElastic;
    float bubbleHideTime = 0.3f;
    engine::Ease bubbleHideEase = engine::Ease::OutExpo;
    engine::Ref<engine::GameObject> coinsRoot;
    engine::Ref<engine::GameObject> tokensRoot;
    // Set while a tutorial step of the main menu holds the screen hidden. Not saved: the menu is
    // rebuilt after every level.
    bool lockForFTUE = false;

private:
    static bool QuestsOn();
    void InitAutoSequence();
    void ShiftQueue();
    // False, after an error line, when the quest's shape has no bubble.
    bool SetupBubble(const QuestData& quest);
    void ShowBubble(const QuestData& quest, Action onComplete = {});
    void HidePreviousBubble(Action onComplete);
    void HideBubbles();
    void CollectReward(const QuestData& quest);
    void SetRootActive(bool active);

    std::vector<QuestData> showOrder;
    // The running grow and shrink, and the wait between in-level lines.
    engine::Tween tweener;
    engine::Tween hideTweener;
    std::shared_ptr<Waiters::Waiter> waiter;
};

}  // namespace Orvik::UI
