/*
 * Fills the popup for _itemId and shows its clip through a render texture placed on videoImage.
 * Show makes the image transparent, starts preparing the clip and writes the texts; if the clip is
 * not ready, requestedPlay leaves the start to Update. PlayVideo starts the player and the fade-in
 * together, while Hide cancels a pending start, pauses the player and fades out. Both fades share
 * videoImageTweener, so a new one replaces the one before.
 */
#include "game/meta/herobase/widget_laboratory_item_description_popup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/data/db.h"
#include "game/save/inventory.h"
#include "game/ui/translated_text.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

namespace {

constexpr float kFadeSeconds = 0.3f;

void SetText(const engine::Ref<engine::Text>& ref, std::string text) {
    if (engine::Text* t = ref.get()) t->SetText(std::move(text));
}

}  // namespace

void WidgetLaboratoryItemDescriptionPopup::Reflect(engine::Fields& f) {
    PopupBackdrop<bool>::Reflect(f);
    f("_captionText", _captionText);
    f("_descriptionText", _descriptionText);
    f("_nextLevelDescriptionText", _nextLevelDescriptionText);
    f("videoPlayer", videoPlayer);
    f("videoImage", videoImage);
    f.Method("Back", &WidgetLaboratoryItemDescriptionPopup::Back);
    f.Method("Claim", &WidgetLaboratoryItemDescriptionPopup::Claim);
}

void WidgetLaboratoryItemDescriptionPopup::FadeVideoImage(float alpha) {
    // Stops the running fade first; otherwise a quick close and reopen would leave two fades
    // writing the same alpha.
    videoImageTweener.Kill(false);
    engine::RawImage* surface = videoImage.get();
    if (!surface) return;
    videoImageTweener = engine::UITweens::Fade(surface, alpha, kFadeSeconds).SetUpdate(true).SetTarget(this);
}

void WidgetLaboratoryItemDescriptionPopup::PlayVideo() {
    if (platform::VideoPlayer* player = videoPlayer.get()) player->Play();
    FadeVideoImage(1);
}

void WidgetLaboratoryItemDescriptionPopup::Show(Action onComplete) {
    PopupBackdrop<bool>::Show(std::move(onComplete));
    videoImageTweener.Kill(false);
    engine::RawImage* surface = videoImage.get();
    // Transparent until playback begins, so the last frame of the previous item's clip does not
    // show while the new one prepares.
    if (surface) surface->SetColor({1, 1, 1, 0});
    auto& record = Orvik::Data::DB::Instance()->laboratory()->GetItem(_itemId);
    platform::VideoPlayer* player = videoPlayer.get();
    if (player) {
        player->SetClip(record.demonstrationImage);
        player->Prepare();
        // Made on the first show and reused for later items, so it keeps the size the image had
        // then.
        if (!renderTexture) {
            const engine::Rect area = surface ? surface->rectTransform()->rect() : engine::Rect{};
            // Whole units, at least one: a texture cannot be empty.
            const int width = std::max(1, static_cast<int>(std::round(area.width)));
            // A height of 270.4 gives 270, while 0.3 rounds to 0 and is raised to 1. Without an
            // image the area is empty and the texture is 1 by 1.
            const int height = std::max(1, static_cast<int>(std::round(area.height)));
            renderTexture = std::make_unique<engine::RenderTexture>(width, height, 0);
            if (surface) surface->SetTexture(renderTexture.get());
        }
        player->SetTargetTexture(renderTexture.get());
        if (player->isPrepared())
            PlayVideo();
        else
            requestedPlay = true;
    }
    const int level = Inventory::Instance()->laboratoryStatus.Value().GetItem(_itemId).level;
    // One entry, chosen by the saved level, supplies both the current and the next level's text.
    const auto& entry = Orvik::Data::DB::Instance()->laboratory()->GetCurrentLevelItemData(_itemId, level);
    SetText(_descriptionText, TranslatedLines(entry.description_key, entry.description_value));
    SetText(_nextLevelDescriptionText, TranslatedLines(entry.nextLevelDescr_key, entry.nextLevelDescr_value));
    SetText(_captionText, TranslatedLines(record.Title()));
}

void WidgetLaboratoryItemDescriptionPopup::Update() {
    platform::VideoPlayer* player = videoPlayer.get();
    if (!shown || !requestedPlay || !player || !player->isPrepared()) return;
    // Cleared before playing so that the clip and its fade start once, not again on every later
    // frame.
    requestedPlay = false;
    PlayVideo();
}

void WidgetLaboratoryItemDescriptionPopup::Hide(Action onComplete) {
    PopupBackdrop<bool>::Hide(std::move(onComplete));
    // A clip still preparing must not start behind a closed popup.
    requestedPlay = false;
    if (platform::VideoPlayer* player = videoPlayer.get()) player->Pause();
    FadeVideoImage(0);
}

void WidgetLaboratoryItemDescriptionPopup::Back() {
    UIManager::Instance()->HidePopup(ScreenType::WIDGET_LABORATORY_ITEM_DESCRIPTION_POPUP);
}

// Closes the popup just as Back does; nothing is granted here.
void WidgetLaboratoryItemDescriptionPopup::Claim() {
    UIManager::Instance()->HidePopup(ScreenType::WIDGET_LABORATORY_ITEM_DESCRIPTION_POPUP);
}

}  // namespace Orvik::UI
