#pragma once

#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/render/render_texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/data/laboratory_item_data.h"
#include "game/ui/popup.h"
#include "platform/video/video_player.h"

namespace Orvik::UI {

// An item's caption, its demonstration video, and what its current and next levels give. Callers
// set _itemId and open it with ShowPopup; it answers nothing.
class WidgetLaboratoryItemDescriptionPopup : public PopupBackdrop<bool> {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override { screenType = ScreenType::WIDGET_LABORATORY_ITEM_DESCRIPTION_POPUP; }
    // The video starts preparing; it plays (fading in) once prepared, now or on a later frame.
    void Show(Action onComplete = {}) override;
    void Hide(Action onComplete = {}) override;
    void Update() override;
    void OnDestroy() override { videoImageTweener.Kill(); }

    void Back();
    void Claim();

    engine::Ref<engine::Text> _captionText;
    engine::Ref<engine::Text> _descriptionText;
    engine::Ref<engine::Text> _nextLevelDescriptionText;
    engine::Ref<platform::VideoPlayer> videoPlayer;
    engine::Ref<engine::RawImage> videoImage;
    Orvik::Data::LaboratoryItemData::ItemID _itemId = Orvik::Data::LaboratoryItemData::ItemID::NONE;
    std::unique_ptr<engine::RenderTexture> renderTexture;
    engine::Tween videoImageTweener;
    bool requestedPlay = false;

private:
    void FadeVideoImage(float alpha);
    void PlayVideo();
};

}  // namespace Orvik::UI
