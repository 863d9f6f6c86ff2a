#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "game/data/talent_data.h"
#include "game/ui/screen.h"

namespace Orvik::RuntimeFlow {
class Character;
}

namespace Orvik::UI {

class TalentListItem;

// The main menu's talent cards between the hero's feet and Play, the level-up show on the hero
// (the lobby's talent cut-scene in group 0 and below, else the talent's own effect, gain text and
// bar), and the first-upgrade tutorial step.
class TalentWidget : public Screen {
public:
    using ItemID = Orvik::Data::TalentData::ItemID;

    // The bar's look while it shows one talent's gain.
    struct BarStyle {
        ItemID talent = ItemID::HEALTH;
        std::string backgroundSprite;
        engine::Color backgroundColor{1, 1, 1, 1};
        std::string handleSprite;
        engine::Color handleColor{1, 1, 1, 1};
        void Reflect(engine::Fields& f) {
            f("talent", talent);
            f("backgroundSprite", backgroundSprite);
            f("backgroundColor", backgroundColor);
            f("handleSprite", handleSprite);
            f("handleColor", handleColor);
        }
    };

    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::TALENT_WIDGET; }
    void InitializeScreen() override;
    // Shown only while the talents table lets the feature show.
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;

    const std::vector<engine::Ref<TalentListItem>>& Items() const { return _items; }
    void RefreshTalents();
    // The pillar on the hero, at most once per timeBetweenPillars of game time.
    void PlayPillarFX();
    // The talent's effect with its gain text, and the gain bar. Reads the level before the raise.
    void PlayPillarFX(ItemID talent);

    // The gain as the effect's text shows it: "+10 HP", "+5 DMG", "+1.2% SPD"; empty for an id
    // without an effect. For HEALTH and DAMAGE the values are the raw table values.
    static std::string GainText(ItemID talent, float newValue, float oldValue, float minNumberSpeedProgress);
    // The value of the talent at a level: the game-plus rule past the edited levels, else the
    // progression entry (the last one past its end, with an error).
    static float TalentValue(const Orvik::Data::TalentData& record, int level);

    std::vector<engine::Ref<TalentListItem>> _items;
    engine::Ref<engine::RectTransform> talentsRoot;
    bool talentUpgradeInProgress = false;
    float timeBetweenPillars = 0.5f;
    engine::Ref<engine::Scrollbar> upgradeBar;
    std::vector<BarStyle> barStyles;
    float minNumberSpeedProgress = 0.5f;  // percent
    float minVisualProgress = 2.5f;       // percent of the bar
    float barFadeDuration = 0.3f;
    float barFillDelay = 0.3f;

    // Run-time.
    float barFillValue = 0.2f;
    engine::Ref<engine::CanvasGroup> barCGroup;
    engine::Ref<engine::Image> barImage;
    ItemID lastUpgradedTalent = ItemID::ATTACK_SPEED;
    engine::Ref<Orvik::RuntimeFlow::Character> character;
    engine::RoutineHandle BarAnim;
    float barMax = 0;
    float barValue = 1;
    float barDefaultSize = 0;
    float delay = 0;
    float pillarTime = 0;

private:
    // Runs on the UI manager's object, so a hidden widget does not stop it.
    static engine::Routine UpgradeBarAnimation(engine::Ref<TalentWidget> self);
    void ApplyBarSize();
    void BeginTutorial();
    // The bar style of every talent of the enumeration, or the load stops naming the one without.
    void CheckBarStyles(engine::ReadContext& ctx);
};

}  // namespace Orvik::UI
