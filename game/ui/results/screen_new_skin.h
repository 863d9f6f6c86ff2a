#pragma once

#include <functional>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/combat/fx_item.h"
#include "game/data/fx_type.h"
#include "game/data/skin_data.h"

namespace Orvik::UI {

// The win screen's panel for a skin that the level has found: the skin on the preview stage, a
// caption and an effect by rarity, and the choice to take it (free, or for one rewarded video when
// the skin asks for videos) or to leave it. Either choice hands back to the win screen once.
class ScreenNewSkin : public engine::Behaviour {
public:
    using Action = std::function<void()>;
    using SkinData = Orvik::Data::SkinData;

    void Reflect(engine::Fields& f);

    void Awake() override;
    void OnEnable() override;

    // The panel's own rectangle; the win screen slides the panel by it.
    engine::RectTransform* _RT();

    // Shows skinToShow, marks every skin of allUnlockedSkins found (one save), and binds the take
    // and lose buttons; onContinue runs once the player has taken or left the skin.
    void Activate(const SkinData& skinToShow, const std::vector<const SkinData*>& allUnlockedSkins,
                  Action onContinue);
    // The buttons appear: take after noThanksDelay (scaled time), then lose fades in (real time).
    void Tween(float duration, float noThanksDelay);

    void AddAppropriateRarityVfx(const SkinData& data);
    void AddRarityVfx(Orvik::FX::FXType fxType);
    void HideRarityVfx();
    // Switches the preview stage's camera off.
    void Deactivate();

    void LogGARewardEvent(SkinData::ItemID id, bool picked);
    void LogGAUnlockedEvent(SkinData::ItemID id);

    engine::Ref<engine::Text> _captionText;
    engine::Ref<engine::Button> _getItButton;
    engine::Ref<engine::Text> _getItBtnText;
    engine::Ref<engine::Image> _getItVideoIcon;
    engine::Ref<engine::GameObject> _vfxRoot;
    engine::Ref<Orvik::FX::FXItem> _vfx;
    engine::Ref<engine::Button> _loseItButton;
    engine::Ref<engine::RawImage> _preview;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Tween tween;

private:
    void OnTake();
    void OnLose();
    void Grant();
    void Continue();

    const SkinData* skin_ = nullptr;
    Action onContinue_;
    // The choice is made: a second press (a slide is still running) must not pay or leave twice.
    bool decided_ = false;
};

}  // namespace Orvik::UI
