/*
 * Fills a card for one of its looks and runs its video preview. SetData and SetFakeLockedData set
 * canBeSelected, which SetSelected checks before it asks for the video. RequestPlayVideo either
 * shows the video at once or leaves requestedPlay for Update to act on when the clip is ready.
 * PauseVideo works the other way round: it fades the surface out first and halts the player when
 * the fade ends, with pausing_ marking the time between. Starting another video fade in that time
 * drops the pending halt.
 */
#include "game/meta/location_list_item.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/i18n/localisation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/data/db.h"
#include "game/data/table_locations.h"

namespace Orvik::UI::Components {
namespace {

constexpr float kFadeSeconds = 0.3f;

// A record's title is a text key; a title written out in the data shows as it is.
std::string Translated(const std::string& key) {
    std::string text;
    return engine::Localisation::TryGetTranslation(key, text) ? text : key;
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void LocationListItem::Reflect(engine::Fields& f) {
    f("nameText", nameText);
    f("disabledNameText", disabledNameText);
    f("completedNameText", completedNameText);
    f("disabledUnlockRequirementText", disabledUnlockRequirementText);
    f("coinsForCompletion", coinsForCompletion);
    f("image", image);
    f("videoImage", videoImage);
    f("videoPlayer", videoPlayer);
    f("lockedRoot", lockedRoot);
    f("root", root);
    f("completedRoot", completedRoot);
    f("glow", glow);
    f("stroke", stroke);
    f("fade", fade);
    f("unlockFX", unlockFX);
    f.Method("SetData", &LocationListItem::SetData);
    f.Method("Unlock", &LocationListItem::Unlock);
    f.Method("SetFakeLockedData", &LocationListItem::SetFakeLockedData);
    f.Method("OnCheckSelect", &LocationListItem::OnCheckSelect);
}

// The other looks go off before the wanted one comes on, so two are not active together; a null
// root is skipped.
void LocationListItem::ShowOnly(engine::GameObject* shown, engine::GameObject* a, engine::GameObject* b) {
    if (a) a->SetActive(false);
    if (b) b->SetActive(false);
    if (shown) shown->SetActive(true);
}

void LocationListItem::SetData(ItemID id) {
    const auto& record = Orvik::Data::DB::Instance()->locations()->GetItem(id);
    // A pointer into the table, not a copy: the record must stay where it is for as long as the
    // card uses it.
    data = &record;
    canBeSelected = true;
    completed = false;
    item = id;
    if (platform::VideoPlayer* player = videoPlayer.get()) {
        player->SetClip(record.videoClip);
        // Preparing now, ahead of any selection, shortens the wait when the card reaches the
        // middle.
        player->Prepare();
    }
    if (engine::Image* still = image.get()) still->SetSprite(record.Icon());
    SetText(nameText.get(), Translated(record.Title()));
    SetText(coinsForCompletion.get(), record.bonusForCompletion.displayValue);
    ShowOnly(root.get(), lockedRoot.get(), completedRoot.get());
}

void LocationListItem::Unlock(ItemID id) {
    if (engine::ParticleSystem* fx = unlockFX.get()) fx->Play(true);
    // SetData comes before the play request because it sets the clip and starts its preparation.
    // The request itself does not look at selected.
    SetData(id);
    RequestPlayVideo();
}

// For id 3 the requirement names location 2. Neither data nor the player is touched, so on a card
// that never had SetData data stays null and OnCheckSelect does nothing.
void LocationListItem::SetFakeLockedData(ItemID id) {
    auto* table = Orvik::Data::DB::Instance()->locations();
    const auto& record = table->GetItem(id);
    const auto& previous = table->GetItem(static_cast<ItemID>(static_cast<int>(id) - 1));
    canBeSelected = false;
    completed = false;
    item = id;
    if (engine::GameObject* highlight = glow.get()) highlight->SetActive(false);
    SetText(disabledNameText.get(), Translated(record.Title()));
    SetText(disabledUnlockRequirementText.get(),
            "Beat location " + Translated(previous.Title()) + " to unlock");
    if (engine::Image* still = image.get()) still->SetSprite(record.Icon());
    ShowOnly(lockedRoot.get(), root.get(), completedRoot.get());
}

void LocationListItem::SetSelected(bool value) {
    selected = value;
    // Deselecting comes before the canBeSelected check, so a card that was locked while its video
    // played still pauses. selected is stored for locked cards too.
    if (!value) {
        PauseVideo();
        if (engine::GameObject* highlight = glow.get()) highlight->SetActive(false);
        return;
    }
    if (!canBeSelected) return;
    if (engine::GameObject* highlight = glow.get()) highlight->SetActive(true);
    RequestPlayVideo();
}

// Brings the video back in line with the stored selection without changing it.
void LocationListItem::OnCheckSelect() {
    if (!data) return;
    if (!selected)
        PauseVideo();
    else if (canBeSelected)
        RequestPlayVideo();
}

void LocationListItem::RequestPlayVideo() {
    platform::VideoPlayer* player = videoPlayer.get();
    if (!player) return;
    // A pause still fading in is called off: the card came back to the middle.
    if (player->isPlaying() && !pausing_) return;
    // Made on the first play and kept for later ones, so a card that never plays holds no texture.
    // The size is the surface's at that moment, with fractions cut off: 412.7 becomes 412.
    if (!renderTexture) {
        engine::RawImage* surface = videoImage.get();
        const engine::Rect area =
            surface && surface->rectTransform() ? surface->rectTransform()->rect() : engine::Rect{};
        // Whole units, at least one: a texture cannot be empty.
        const int width = std::max(1, static_cast<int>(area.width));
        const int height = std::max(1, static_cast<int>(area.height));
        renderTexture = std::make_unique<engine::RenderTexture>(width, height, 0);
        if (surface) surface->SetTexture(renderTexture.get());
        player->SetTargetTexture(renderTexture.get());
    }
    // Update starts the video once the player is prepared; a pause before then withdraws the
    // request.
    if (!player->isPrepared()) {
        requestedPlay = true;
        return;
    }
    ShowVideo();
}

void LocationListItem::ShowVideo() {
    if (platform::VideoPlayer* player = videoPlayer.get()) player->Play();
    // Cleared here because the fade below kills the pause fade, whose callback would otherwise
    // have cleared it.
    pausing_ = false;
    FadeImage(0);
    FadeVideoImage(1);
}

void LocationListItem::Update() {
    platform::VideoPlayer* player = videoPlayer.get();
    if (!requestedPlay || !player || !player->isPrepared()) return;
    // Cleared first, so that one request starts the video once.
    requestedPlay = false;
    ShowVideo();
}

void LocationListItem::PauseVideo() {
    // A card that leaves the middle before its clip is ready must not start it later.
    requestedPlay = false;
    platform::VideoPlayer* player = videoPlayer.get();
    // The carousel deselects the outer cards on every layout. Without the pausing_ check each call
    // would restart the fade, and it would not reach its end while the scroll moves.
    if (!player || player->isPaused() || pausing_) return;
    FadeImage(1);
    // Must be set before the fade: without a video surface FadeVideoImage calls back at once, and
    // setting it afterwards would leave it true with nothing to clear it.
    pausing_ = true;
    // Killing this fade (the card came back) calls the pause off.
    const engine::Ref<LocationListItem> self(this);
    FadeVideoImage(0, [self] {
        // The card can be destroyed while the fade runs, so it is looked up again here.
        LocationListItem* card = self.get();
        if (!card) return;
        card->pausing_ = false;
        if (platform::VideoPlayer* p = card->videoPlayer.get()) p->Pause();
    });
}

void LocationListItem::FadeImage(float alpha) {
    imageTweener.Kill(false);
    engine::Image* still = image.get();
    if (!still) return;
    imageTweener = engine::UITweens::Fade(still, alpha, kFadeSeconds).SetUpdate(true).SetTarget(this);
}

void LocationListItem::FadeVideoImage(float alpha, std::function<void()> onComplete) {
    videoImageTweener.Kill(false);
    engine::RawImage* surface = videoImage.get();
    if (!surface) {
        // With nothing to fade the callback still has to run, or the player would not be paused.
        if (onComplete) onComplete();
        return;
    }
    videoImageTweener = engine::UITweens::Fade(surface, alpha, kFadeSeconds).SetUpdate(true).SetTarget(this);
    if (onComplete) videoImageTweener.OnComplete(std::move(onComplete));
}

}  // namespace Orvik::UI::Components
