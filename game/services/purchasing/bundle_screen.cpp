/*
 * Builds the active starter pack's card once, at set-up, and ties it to the screen only while the
 * screen is shown. The animated and instant shows share ShowCommon, which refreshes the card and
 * subscribes to its purchase events; both hides share HideCommon, which drops those subscriptions.
 * The card reports a purchase's start and end, and the screen answers by locking the back button,
 * unlocking it, or leaving after a delay.
 */
#include "game/services/purchasing/bundle_screen.h"

#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/core/utility/waiters.h"
#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/bundle_purchase_object.h"
#include "game/services/purchasing/bundle_card.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void BundleScreen::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_backBtn", _backBtn);
    f("_offerRoot", _offerRoot);
    f("_preview", _preview);
    f("_closeAfterPurchaseDelay", _closeAfterPurchaseDelay);
}

void BundleScreen::InitializeScreen() {
    screenType = ScreenType::SCREEN_BUNDLE_OFFER;
    Orvik::Purchasing::StarterPackPurchaseObject* pack =
        Orvik::Data::DB::Instance()->purchases()->GetActiveOffer();
    // May be null: with no active pack, template or root there is no card, yet the back button and
    // the preview are still set up.
    _bundle = pack;
    if (pack && pack->bundleOfferTemplatePfb && _offerRoot) {
        engine::GameObject* made = engine::Instantiate(pack->bundleOfferTemplatePfb, _offerRoot.get());
        _offerCard = made->GetComponent<BundleCard>();
        if (BundleCard* card = _offerCard.get())
            card->Init(pack, this);
        else
            engine::Log::Error("BundleScreen: the starter pack's offer template has no BundleCard");
    }
    if (engine::Button* back = _backBtn.get()) {
        const engine::Ref<BundleScreen> self(this);
        back->onClick.AddListener([self] {
            if (BundleScreen* screen = self.get()) screen->Back();
        });
    }
    InitPreview();
}

void BundleScreen::InitPreview() {
    AbilitiesPreviewScene* stage = AbilitiesPreviewScene::Instance();
    engine::Camera* camera = stage->previewCamera.get();
    engine::RawImage* image = _preview.get();
    if (!camera || !image) return;
    // A texture the camera already has is reused at its own size, so the image's size counts only
    // when the texture is first made.
    if (!camera->targetTexture()) {
        const engine::Rect area = image->rectTransform()->rect();
        stage->MakeTexture(area.width, area.height);
    }
    image->SetTexture(camera->targetTexture());
}

void BundleScreen::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    ShowCommon();
}

void BundleScreen::ShowInstant() {
    Screen::ShowInstant();
    ShowCommon();
}

void BundleScreen::Hide(Action onComplete) {
    // Read before the base call, which may change it; HideCommon needs to know whether the screen
    // was up.
    const bool wasShown = shown;
    Screen::Hide(std::move(onComplete));
    HideCommon(wasShown);
}

void BundleScreen::HideInstant() {
    const bool wasShown = shown;
    Screen::HideInstant();
    HideCommon(wasShown);
}

void BundleScreen::ShowCommon() {
    if (BundleCard* card = _offerCard.get()) {
        // The card's state is refreshed from the save on each show, so a pack bought elsewhere
        // appears as purchased.
        card->OnShow();
        initiated_ = card->onPurchaseInitiated.Subscribe([this](BundleCard* c) { OnPurchaseInitiated(c); });
        completed_ = card->onPurchaseComplete.Subscribe(
            [this](BundleCard* c, bool success) { OnPurchaseComplete(c, success); });
    }
    AbilitiesPreviewScene::Instance()->ShowStarterPackScene();
    Orvik::Analytics::AnalyticsAggregator::Instance()->SendStoreAppearEvent("starter_pack");
}

void BundleScreen::HideCommon(bool wasShown) {
    // From here a purchase that ends no longer reaches this screen, so it cannot start the delayed
    // close.
    initiated_.Reset();
    completed_.Reset();
    if (BundleCard* card = _offerCard.get()) card->OnHide();
    // The set-up's first hide leaves the stage to the screens that use it.
    if (wasShown) AbilitiesPreviewScene::Instance()->HideStarterPackScene();
}

void BundleScreen::OnPurchaseInitiated(BundleCard* /*card*/) {
    if (engine::Button* back = _backBtn.get()) back->SetInteractable(false);
}

void BundleScreen::OnPurchaseComplete(BundleCard* /*card*/, bool success) {
    // A failed or refused purchase frees the back button at once and leaves the offer open for
    // another try.
    if (!success) {
        if (engine::Button* back = _backBtn.get()) back->SetInteractable(true);
        return;
    }
    const engine::Ref<BundleScreen> self(this);
    // The back button stays locked during the wait, so the player cannot leave early and then be
    // sent to the menu a second time. The callback holds a Ref and does nothing if the screen is
    // gone by then.
    closing_ = Waiters::Wait(*this, _closeAfterPurchaseDelay, [self] {
        BundleScreen* screen = self.get();
        if (!screen) return;
        if (engine::Button* back = screen->_backBtn.get()) back->SetInteractable(true);
        screen->Back();
    });
}

// Both the back button and the delayed close after a purchase leave through here.
void BundleScreen::Back() {
    UIManager::UnlockMainMenuButtons();
    UIManager::Instance()->GoToComposition(Composition::META_MAIN);
}

}  // namespace Orvik::UI
