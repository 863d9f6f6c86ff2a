#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_rect.h"
#include "game/abilities/ability.h"
#include "game/data/ability_data.h"
#include "game/meta/selection/i_screen_ability.h"
#include "game/meta/selection/paged_selection_screen.h"

class Ragdoll;

namespace Orvik::UI {

class ScreenAbilitiesAbilityScrollItem;
class ScreenAbilitiesEmptyAbility;

// Where the player picks the one ability the hero takes into every level, and unlocks abilities
// for coins or rewarded videos: six slots a page, the none slot first, owned abilities first, and
// the picked one's preview effects playing on the preview stage's hero again and again.
//
// Listed are the table's abilities but boosters, superpowers and the three the game gives by
// itself (the combo counter and the two shields of a revive or a stealth), which are not the
// player's to pick and sell for nothing.
class ScreenAbilities : public PagedSelectionScreen, public IScreenAbility<Orvik::Data::AbilityData::ItemID> {
public:
    using AbilityID = Orvik::Data::AbilityData::ItemID;
    static constexpr int kItemsPerPage = 6;

    void Reflect(engine::Fields& f);

    int ItemsPerPage() const override { return kItemsPerPage; }
    ScreenType GetScreenType() const override { return ScreenType::SCREEN_ABILITIES; }
    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void Hide(Action onComplete = {}) override;
    // The preview loop.
    void Update() override;

    void SetDescription(AbilityID id) override;
    void PlaySelectedAbilityFX(AbilityID id) override;
    void Unselect() override;
    void ManualSelect() override { logManualEquip = true; }
    void DropSelection() override { Unselect(); }

    // Builds the pages and slots, once; the base calls it when the screen is first on view after
    // AllowLayout.
    void TrueLayout() override;
    // The id of the first selected ability slot; NONE when none is or before the layout.
    AbilityID SelectedId() const;
    // Whether the record is one the player picks here.
    static bool Listed(const Orvik::Data::AbilityData& record);
    void OnBack();

    engine::Ref<engine::ScrollRect> abilitiesScroll;
    engine::Ref<engine::RawImage> preview;
    engine::Ref<engine::GameObject> abilityTemplate;
    engine::Ref<engine::GameObject> noneTemplate;

    float timeBetweenPlays = 2.5f;  // seconds
    AbilityID showId = AbilityID::NONE;
    AbilityID cachedId = AbilityID::NONE;
    std::vector<engine::Ref<ScreenAbilitiesAbilityScrollItem>> abilities;
    engine::Ref<ScreenAbilitiesEmptyAbility> noneSlot;
    engine::Ref<Ragdoll> uiIdleRagdoll;
    std::vector<Orvik::RuntimeFlow::Ability::FXPlay> fxItems;
    // The asset whose own preview runs (an IPreviewable), or null.
    engine::Ref<Orvik::RuntimeFlow::Ability> lastPreviewable;
    float particlesTime = 0;  // seconds
    float passedTime = 0;     // seconds

private:
    void ClearParticles();
    ScreenAbilitiesAbilityScrollItem* SlotOf(AbilityID id) const;
};

}  // namespace Orvik::UI
