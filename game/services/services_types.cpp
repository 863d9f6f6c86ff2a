/*
 * Ties the C++ types of the services and of the purchasing screens to the string names they are
 * registered under. One function does it all in a single pass and keeps no state of its own. Where
 * a type's ancestors are registered too, they come before it and are listed again in its own
 * template arguments.
 */
#include "game/services/services_types.h"

#include "engine/assets/types.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics/firebase_remote_config.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/bundle_purchase_object.h"
#include "game/services/environment_manager.h"
#include "game/services/environment_profile.h"
#include "game/services/notifications/notification_manager.h"
#include "game/services/purchasing/bundle_card.h"
#include "game/services/purchasing/bundle_screen.h"
#include "game/services/purchasing/main_nav_bar_btn_shop.h"
#include "game/services/purchasing/no_ads_button.h"
#include "game/services/purchasing/no_ads_buy_button.h"
#include "game/services/purchasing/popup_no_ads.h"
#include "game/services/purchasing/purchase_info_cards.h"
#include "game/services/purchasing/shop_screen.h"
#include "game/services/purchasing/starter_pack_button.h"
#include "game/services/purchasing/weekend_offer_button.h"
#include "game/services/purchasing/weekend_offer_screen.h"
#include "game/services/purchasing/widget_shop_btn.h"
#include "game/services/shop_manager.h"

// The strings carry no namespace although the types come from several, so two types with the same
// short name would claim the same string. A renamed class needs its string left alone wherever
// stored data still uses the old name.
void RegisterServicesTypes() {
    engine::Types::Register<Orvik::Purchasing::PurchaseObject>("PurchaseObject");
    // The second argument names the base.
    engine::Types::Register<Orvik::Purchasing::BundlePurchaseObject, Orvik::Purchasing::PurchaseObject>(
        "BundlePurchaseObject");
    // Both ancestors are listed, the direct base first and then that one's own base. Its base's
    // registration above does not stand in for this list, so a new class between them has to be
    // added here as well.
    engine::Types::Register<Orvik::Purchasing::StarterPackPurchaseObject,
                            Orvik::Purchasing::BundlePurchaseObject, Orvik::Purchasing::PurchaseObject>(
        "StarterPackPurchaseObject");
    // From here on no bases are given: each type is registered by itself.
    engine::Types::Register<Orvik::Analytics::AnalyticsAggregator>("AnalyticsAggregator");
    engine::Types::Register<Orvik::Purchasing::ShopManager>("ShopManager");
    engine::Types::Register<Orvik::Analytics::FirebaseRemoteConfig>("FirebaseRemoteConfig");
    engine::Types::Register<Orvik::NotificationManager>("NotificationManager");
    engine::Types::Register<Orvik::EnvironmentManager>("EnvironmentManager");
    engine::Types::Register<Orvik::EnvironmentProfile>("EnvironmentProfile");
    engine::Types::Register<Orvik::Ads::AdsManager>("AdsManager");
    engine::Types::Register<Orvik::UI::WeekendOfferScreen>("WeekendOfferScreen");
    engine::Types::Register<Orvik::UI::NoAdsButton>("NoAdsButton");
    engine::Types::Register<Orvik::UI::PopupNoAds>("PopupNoAds");
    engine::Types::Register<Orvik::Purchasing::NoAdsBuyButton>("NoAdsBuyButton");
    engine::Types::Register<Orvik::UI::AbilityPurchaseInfoCard>("AbilityPurchaseInfoCard");
    engine::Types::Register<Orvik::UI::AbilityPackPurchaseInfoCard>("AbilityPackPurchaseInfoCard");
    engine::Types::Register<Orvik::UI::SuperpowerPurchaseInfoCard>("SuperpowerPurchaseInfoCard");
    engine::Types::Register<Orvik::UI::BundleCard>("BundleCard");
    engine::Types::Register<Orvik::UI::ShopScreen>("ShopScreen");
    engine::Types::Register<Orvik::UI::BundleScreen>("BundleScreen");
    engine::Types::Register<Orvik::UI::WidgetShopBtn>("WidgetShopBtn");
    engine::Types::Register<Orvik::UI::MainNavBarBtnShop>("MainNavBarBtnShop");
    engine::Types::Register<Orvik::UI::StarterPackButton>("StarterPackButton");
    engine::Types::Register<Orvik::UI::WeekendOfferButton>("WeekendOfferButton");
}
