#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_options.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/talent_data.h"
#include "game/flow/ftue_menu.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

class TalentListItem;
class TalentsLayout;

// The older talents screen: every talent card in a grid, a hero preview and one upgrade button
// with one price for all talents, cost[sum of the talent levels], up to maxLevels levels in all.
// The button pays, picks one card that can still grow and plays a three-stage presentation: the
// training bar, the reveal and flight of the upgraded card, the punch of its card in the grid.
//
// The coins, the spending counters and the new level are saved together at the tap; the
// presentation only shows what is saved, so a kill during it loses nothing. Skip ends it at once.
class ScreenTalents : public Screen, public IFTUEMenuTalents {
public:
    using ItemID = Orvik::Data::TalentData::ItemID;

    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;

    // The price, the button and the caption states; fromUpgrade keeps the button off.
    void RefreshView(bool fromUpgrade);
    // One run plays the stage in `stage` (1, 2 or 3) and starts the next.
    engine::Routine UpgradeCoroutine();
    // The upgrade button: pays, picks, saves and starts stage 1. Nothing while a presentation
    // runs, at the maximum, with too few coins or with no card that can grow.
    void UpgradeSkill();
    // The skip button: the presentation's end state at once.
    void SkipAnimation();

    engine::GameObject* UpgradeSkillButtonRoot() override;
    engine::GameObject* UpgradeBtnFTUEFx();

    int NextUpgradeCost() const { return _nextUpgradeCost; }
    bool AnimationInProgress() const { return _animationInProgress; }

    engine::Ref<engine::Button> _upgradeSkillButton;
    engine::Ref<engine::ParticleSystem> _upgradeSkillButtonFX;
    engine::Ref<engine::GameObject> _inactiveButton;
    engine::Ref<engine::Text> _upgradeSkillCost;
    engine::Ref<engine::Text> _inactiveCoinsCountText;
    engine::Ref<TalentsLayout> _itemsRoot;
    engine::Ref<engine::CanvasGroup> _buttonGroup;
    engine::Ref<engine::GameObject> talentListItemPrefab;
    engine::Ref<engine::Transform> canPurchaseTalentsText;
    engine::Ref<engine::Transform> talentsAtMaxLevelText;
    engine::Ref<engine::Button> skipAnimationButton;
    engine::Ref<engine::GameObject> buttonMaxLevel;
    engine::Ref<engine::RawImage> charPreview;
    engine::Ref<engine::Camera> charPreviewCamera;
    engine::Ref<engine::Transform> charUIIdle;
    engine::Ref<engine::Transform> charUIPunching;
    engine::Ref<engine::ParticleSystem> charAnimationChangeFx;
    float trainingFxTimeOffset = 0.2f;
    engine::Ref<engine::RectTransform> barRoot;
    engine::Ref<engine::Image> barFill;
    float progressPunchTime = 0.8f;
    engine::Ease progressPunchEase = engine::Ease::OutExpo;
    float progressFillTime = 2;
    engine::Ease progressFillEase = engine::Ease::Linear;
    engine::Ref<engine::CanvasGroup> fadeout;
    float fadeoutTime = 0.3f;
    engine::Ease fadeoutEase = engine::Ease::OutExpo;
    engine::Ref<engine::Button> fadeoutContine;  // so spelled
    engine::Ref<TalentListItem> upgradedItem;
    float upgradedTime = 0.3f;
    engine::Ease upgradedEase = engine::Ease::OutExpo;
    float timeout = 1;
    float appearPunch = 0.5f;
    float appearPunchTime = 0.3f;
    engine::Ease appearPunchEase = engine::Ease::InOutBounce;
    float flyDuration = 1;
    int transitionalPointsCount = 3;
    std::vector<engine::Vector3> path;
    engine::PathType pathType = engine::PathType::CatmullRom;
    float onCompleteFlyFadeDuration = 0.5f;
    float punch = 0.2f;
    float punchTime = 0.3f;
    engine::Ease punchEase = engine::Ease::InOutBounce;
    engine::Vector2 middlePointOffset{0, 0};
    float upgradedPunchOffset = 0.5f;
    std::vector<engine::Ref<TalentListItem>> _items;
    int _nextUpgradeCost = -1;
    bool _animationInProgress = false;
    int stage = 0;
    ItemID selectedTalent = ItemID::HEALTH;
    engine::Ref<TalentListItem> upgradedSkill;
    engine::Vector2 upgradedPos{0, 0};
    engine::Vector2 upgradedSize{0, 0};
    std::vector<std::string> upgradeSounds{"talent_progress_bar", "get_talent", "talent_upgrade"};

private:
    void StartStage();
    void ShowLooks(bool training);
    // What stage 3 leaves, whichever way the presentation ends.
    void EndState();
    // The upgraded card shows its saved level, once per upgrade.
    void ShowUpgradedOnce();

    engine::RoutineHandle routine_;
    bool upgradeShown_ = true;
    std::shared_ptr<engine::RenderTexture> previewTexture_;
};

}  // namespace Orvik::UI
