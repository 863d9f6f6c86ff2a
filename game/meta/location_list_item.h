#pragma once

#include <functional>
#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/data/location_data.h"
#include "platform/video/video_player.h"

namespace Orvik::UI::Components {

// One card of the location carousel: the location's still picture, title and completion bonus in
// its normal look (or a locked or completed look), and a looping video preview that plays while
// the carousel holds the card in the middle. The still and the video surface cross-fade over
// 0.3 s of real time; a new fade of either first kills its running one without completing it.
class LocationListItem : public engine::Behaviour {
public:
    using ItemID = Orvik::Data::LocationData::ItemID;

    void Reflect(engine::Fields& f);

    // Plays a requested video once its clip is prepared.
    void Update() override;

    // The normal look of that location; its clip starts preparing.
    void SetData(ItemID id);
    void Unlock(ItemID id);
    // The locked look: the requirement names the location whose id is one lower (ids from 1 up;
    // the first location has none, and its lookup fails).
    void SetFakeLockedData(ItemID id);

    bool Selected() const { return selected; }
    void SetSelected(bool value);
    void OnCheckSelect();

    void RequestPlayVideo();
    void PauseVideo();

    // Editor-set.
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> disabledNameText;
    engine::Ref<engine::Text> completedNameText;
    engine::Ref<engine::Text> disabledUnlockRequirementText;
    engine::Ref<engine::Text> coinsForCompletion;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::RawImage> videoImage;
    engine::Ref<platform::VideoPlayer> videoPlayer;
    engine::Ref<engine::GameObject> lockedRoot;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> completedRoot;
    engine::Ref<engine::GameObject> glow;
    engine::Ref<engine::Image> stroke;
    engine::Ref<engine::CanvasGroup> fade;
    engine::Ref<engine::ParticleSystem> unlockFX;

    // Run-time state.
    ItemID item = ItemID::LOCATION_1;
    bool canBeSelected = false;
    bool completed = false;
    // The location's record (owned by its table); null until SetData.
    const Orvik::Data::LocationData* data = nullptr;
    bool selected = false;
    std::unique_ptr<engine::RenderTexture> renderTexture;
    engine::Tween imageTweener;
    engine::Tween videoImageTweener;
    bool requestedPlay = false;

private:
    void ShowVideo();
    void FadeImage(float alpha);
    void FadeVideoImage(float alpha, std::function<void()> onComplete = {});
    static void ShowOnly(engine::GameObject* shown, engine::GameObject* a, engine::GameObject* b);

    // The video surface is fading out and the player pauses at its end.
    bool pausing_ = false;
};

}  // namespace Orvik::UI::Components
