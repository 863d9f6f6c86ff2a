/*
 * Shows a newly won skin in a live preview and lets the player take it, for free or for a rewarded
 * video, or leave it. Activate fills the panel and connects the buttons, and Tween then brings
 * them in; until its animations end they accept no taps. OnTake and OnLose both settle the matter
 * through decided_, so only one outcome counts, and both hand control back through Continue.
 * Deactivate switches off the preview camera that Activate switched on.
 */
#include "game/ui/results/screen_new_skin.h"

#include <utility>

#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/i18n/localisation.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/combat/fx_pool.h"
#include "game/data/table_skins.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/save/inventory.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

namespace {

using Rarity = Orvik::Data::SkinRarityData::Rarity;

// Changes only the alpha and keeps the colour of the graphic; null is ignored.
void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (!graphic) return;
    engine::Color c = graphic->color();
    c.a = alpha;
    graphic->SetColor(c);
}

engine::Graphic* GraphicOf(engine::Button* button) {
    return button ? button->targetGraphic().get() : nullptr;
}

Orvik::Analytics::AnalyticsAggregator& Analytics() {
    return *Orvik::Analytics::AnalyticsAggregator::Instance();
}

}  // namespace

void ScreenNewSkin::Reflect(engine::Fields& f) {
    f("_captionText", _captionText);
    f("_getItButton", _getItButton);
    f("_getItBtnText", _getItBtnText);
    f("_getItVideoIcon", _getItVideoIcon);
    f("_vfxRoot", _vfxRoot);
    f("_loseItButton", _loseItButton);
    f("_preview", _preview);
}

// Looks the transform up on first use and keeps it for later calls.
engine::RectTransform* ScreenNewSkin::_RT() {
    if (!_rectTransform) _rectTransform = engine::RectTransform::Of(*gameObject());
    return _rectTransform.get();
}

// Both buttons start locked; Tween unlocks each one when its own animation has finished.
void ScreenNewSkin::Awake() {
    _RT();
    if (engine::Button* take = _getItButton.get()) take->SetInteractable(false);
    if (engine::Button* lose = _loseItButton.get()) lose->SetInteractable(false);
}

// Sets the starting point for Tween on each enabling: the take button is scaled to nothing and the
// other one is fully transparent.
void ScreenNewSkin::OnEnable() {
    if (engine::Button* take = _getItButton.get()) take->transform()->SetLocalScale({0, 0, 0});
    SetAlpha(GraphicOf(_loseItButton.get()), 0);
}

void ScreenNewSkin::Activate(const SkinData& skinToShow, const std::vector<const SkinData*>& allUnlockedSkins,
                             Action onContinue) {
    // Only the address is kept and the button handlers read it later, so the skin record must
    // outlive the panel's use of it.
    skin_ = &skinToShow;
    onContinue_ = std::move(onContinue);
    decided_ = false;

    AbilitiesPreviewScene* stage = AbilitiesPreviewScene::Instance();
    stage->SetSkin(skinToShow);
    if (engine::Camera* camera = stage->previewCamera.get()) {
        // The preview image shows whatever the stage camera renders into its target texture, so
        // the skin is put on the stage first and the camera is enabled last.
        if (engine::RawImage* preview = _preview.get()) preview->SetTexture(camera->targetTexture());
        camera->SetEnabled(true);
    }

    if (skinToShow.rarity != Rarity::COMMON)
        AddAppropriateRarityVfx(skinToShow);
    else
        HideRarityVfx();

    Inventory& inventory = *Inventory::Instance();
    // Marks every skin in the list as found, not just the one on show. Null entries are skipped, a
    // skin without a saved status is logged and passed over, and one save after the loop covers
    // all the changes.
    for (const SkinData* skin : allUnlockedSkins) {
        if (!skin) continue;
        if (RuntimeSkinStatus* status = inventory.GetSkinStatus(skin->itemId))
            status->found = true;
        else
            engine::Log::Error(engine::Format("ScreenNewSkin: skin {0} has no saved status", skin->itemId));
    }
    inventory.skinsStatus.Save();

    const char* caption = nullptr;
    switch (skinToShow.rarity) {
        case Rarity::EPIC:
            caption = "popup_result_newskin_header_epic";
            break;
        case Rarity::RARE:
            caption = "popup_result_newskin_header_rare";
            break;
        case Rarity::COMMON:
            caption = "popup_result_newskin_header_common";
            break;
        // Any other rarity leaves caption null, and the text then stays as it was.
        default:
            break;
    }
    if (engine::Text* text = _captionText.get(); text && caption)
        text->SetText(engine::Localisation::GetTranslation(caption));

    // A skin that needs no ads is free: the video icon and the button for leaving the skin are
    // hidden, and only taking remains.
    const bool forVideo = skinToShow.adsToUnlock != 0;
    if (engine::Image* icon = _getItVideoIcon.get()) icon->gameObject()->SetActive(forVideo);
    if (engine::Text* label = _getItBtnText.get()) {
        engine::RectTransform* rect = label->rectTransform();
        // The label sits further right, at 56 instead of 6, when the video icon is shown beside
        // it; its height is kept.
        rect->SetAnchoredPosition({forVideo ? 56.0f : 6.0f, rect->anchoredPosition().y});
    }
    if (engine::Button* lose = _loseItButton.get()) lose->gameObject()->SetActive(forVideo);

    const engine::Ref<ScreenNewSkin> self(this);
    if (engine::Button* take = _getItButton.get())
        take->onClick.AddListener([self] {
            if (ScreenNewSkin* panel = self.get()) panel->OnTake();
        });
    if (engine::Button* lose = _loseItButton.get())
        lose->onClick.AddListener([self] {
            if (ScreenNewSkin* panel = self.get()) panel->OnLose();
        });
}

// The delay holds back the take button, and the other button follows only when that one has
// finished. With a duration of 0.5 and a delay of 1, the take button is full size and unlocked at
// 1.5 seconds, and the second button is visible and unlocked at 2.
void ScreenNewSkin::Tween(float duration, float noThanksDelay) {
    engine::Button* take = _getItButton.get();
    if (!take) return;
    const engine::Ref<ScreenNewSkin> self(this);
    engine::TransformTweens::Scale(take->transform(), 1, duration)
        .SetDelay(noThanksDelay)
        .OnComplete([self, duration] {
            // The panel and its buttons are looked up afresh in each callback, as they may be gone
            // by the time an animation ends.
            ScreenNewSkin* panel = self.get();
            if (!panel) return;
            if (engine::Button* button = panel->_getItButton.get()) button->SetInteractable(true);
            engine::Graphic* graphic = GraphicOf(panel->_loseItButton.get());
            if (!graphic) return;
            panel->tween = engine::UITweens::Fade(graphic, 1, duration).SetUpdate(true).OnComplete([self] {
                ScreenNewSkin* again = self.get();
                if (!again) return;
                if (engine::Button* lose = again->_loseItButton.get()) lose->SetInteractable(true);
                // Drops the finished fade, so tween does not refer to an animation that is over.
                again->tween = {};
            });
        });
}

void ScreenNewSkin::AddAppropriateRarityVfx(const SkinData& data) {
    AddRarityVfx(Orvik::Data::TableSkins::GetAppropriateRarityVfx(data));
}

void ScreenNewSkin::AddRarityVfx(Orvik::FX::FXType fxType) {
    // The previous effect goes back to the pool before a new one is taken from it.
    HideRarityVfx();
    engine::GameObject* root = _vfxRoot.get();
    _vfx = Orvik::FX::FXPool::Instance()->Play(fxType, {0, 0, 0}, engine::QuaternionIdentity,
                                               root ? root->transform() : nullptr);
}

void ScreenNewSkin::HideRarityVfx() {
    if (Orvik::FX::FXItem* item = _vfx.get()) Orvik::FX::FXPool::Instance()->Push(item);
}

void ScreenNewSkin::Deactivate() {
    if (engine::Camera* camera = AbilitiesPreviewScene::Instance()->previewCamera.get())
        camera->SetEnabled(false);
}

// The last part of the event name tells the outcome: PickUp for a skin taken after a video,
// Ignored for one left behind.
void ScreenNewSkin::LogGARewardEvent(SkinData::ItemID id, bool picked) {
    Analytics().LogGADesignEvent(
        engine::Format("Reward:Content:Skin:{0}:{1}", id, picked ? "PickUp" : "Ignored"));
}

void ScreenNewSkin::LogGAUnlockedEvent(SkinData::ItemID id) {
    Analytics().LogGADesignEvent(engine::Format("Unlocked:Content:Skin:{0}", id));
}

void ScreenNewSkin::OnTake() {
    // Does nothing before Activate has set a skin or after the player's choice has been settled.
    if (decided_ || !skin_) return;
    const SkinData& skin = *skin_;
    if (skin.adsToUnlock == 0) {
        // Set before granting, so that a further tap on either button during the calls below has
        // no effect.
        decided_ = true;
        Grant();
        Continue();
        return;
    }
    // One video at a time: the button comes back when the video fails.
    if (engine::Button* take = _getItButton.get()) take->SetInteractable(false);
    const engine::Ref<ScreenNewSkin> self(this);
    Orvik::Ads::AdsManager::Instance()->ShowRewardedVideo(
        [self] {
            ScreenNewSkin* panel = self.get();
            // decided_ is tested again because the choice may have been settled while the video
            // was pending; the skin is then not granted here.
            if (!panel || panel->decided_ || !panel->skin_) return;
            panel->decided_ = true;
            const std::string name = engine::EnumToString(panel->skin_->itemId);
            panel->Grant();
            Analytics().LogToBoth("Reward_content_skin", {{"content_name", name}, {"result", "pick_up"}});
            panel->LogGARewardEvent(panel->skin_->itemId, true);
            panel->Continue();
        },
        [self](Orvik::Ads::AdResult result) {
            // Only the button needs the panel; the failure itself is reported even when the panel
            // is gone.
            if (ScreenNewSkin* panel = self.get())
                if (engine::Button* take = panel->_getItButton.get()) take->SetInteractable(true);
            UIManager::OnAdManagerFailed(result);
        },
        Orvik::Ads::AdScreen::SKIN_RESULT);
}

// Leaving the skin is logged under the same event as taking it, with a different result, and
// nothing is unlocked.
void ScreenNewSkin::OnLose() {
    if (decided_ || !skin_) return;
    decided_ = true;
    const std::string name = engine::EnumToString(skin_->itemId);
    Analytics().LogToBoth("Reward_content_skin", {{"content_name", name}, {"result", "ignored"}});
    LogGARewardEvent(skin_->itemId, false);
    Continue();
}

// Every grant reports the unlock, a free one too; leaving a skin reports none.
void ScreenNewSkin::Grant() {
    // Callers must have checked skin_ and set decided_ before this point, as neither is tested
    // here.
    const SkinData::ItemID id = skin_->itemId;
    Inventory& inventory = *Inventory::Instance();
    // The skin is unlocked first and then selected, so a taken skin is also the one in use.
    inventory.SetSkinUnlocked(id);
    inventory.SetSelectedSkin(id);
    if (RuntimeSkinStatus* status = inventory.GetSkinStatus(id)) status->seen = false;
    inventory.SetSelectedSkin(id);
    // Ends any scaling still running on the take button.
    if (engine::Button* take = _getItButton.get()) engine::Tweens::Kill(take->transform());
    LogGAUnlockedEvent(id);
    Analytics().LogUnlockedContent("skin", engine::EnumToString(id));
}

void ScreenNewSkin::Continue() {
    // The stored callback is emptied before it runs, so it fires once at most, and a new one set
    // by a call to Activate from inside it is not lost.
    if (onContinue_) std::exchange(onContinue_, {})();
}

}  // namespace Orvik::UI
