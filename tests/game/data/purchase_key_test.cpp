/*
 * Pins the three texts that a purchase key number turns into: a store type, a click event name and
 * a bought event name. One test feeds a table of numbers to the free functions; the other sets a
 * key on a purchase object and reads the same kinds of text through its methods. A number with no
 * texts of its own must come back as the word unknown, not as an empty text.
 */
#include "game/data/purchase_key.h"

#include <gtest/gtest.h>

#include "game/data/purchase_object.h"

namespace {

using Orvik::Data::PurchaseKey;

TEST(PurchaseKeyTest, EveryKeyHasItsStoreTypeAndAttributionNamesAndAnyOtherNumberIsUnknown) {
    struct Case {
        int number;
        const char* inApp;
        const char* clicked;
        const char* bought;
    };
    const Case cases[] = {
        {0, "no_ad", "af_noads_clicked", "af_noads_bought"},
        {1, "starter_pack", "af_showtimebundle_clicked", "af_showtimebundle_bought"},
        {2, "bundle_1", "af_cyberpunkbundle_clicked", "af_cyberpunkbundle_bought"},
        {3, "bundle_2", "af_wildhuntbundle_clicked", "af_wildhuntbundle_bought"},
        {4, "bundle_3", "af_monkeykingbundle_clicked", "af_monkeykingbundle_bought"},
        {5, "bundle_4", "af_lunaticbundle_clicked", "af_lunaticbundle_bought"},
        {6, "bundle_5", "af_boltronbundle_clicked", "af_boltronbundle_bought"},
        {7, "bundle_6", "af_firelordbundle_clicked", "af_firelordbundle_bought"},
        {8, "superhuman", "af_superhuman_clicked", "af_superhuman_bought"},
        {9, "absolutesuperhero", "af_absolutesuperhero_clicked", "af_absolutesuperhero_bought"},
        {10, "unknown", "unknown", "unknown"},
        {-1, "unknown", "unknown", "unknown"},
        {777, "unknown", "unknown", "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The cast from int lets one table cover real keys and stray numbers alike: 10 sits just
        // past the last known key, 9.
        const auto key = static_cast<PurchaseKey>(c.number);
        EXPECT_EQ(Orvik::Data::GetAnalyticsInAppType(key), c.inApp);
        EXPECT_EQ(Orvik::Data::GetAFAnalyticsClickedEventName(key), c.clicked);
        EXPECT_EQ(Orvik::Data::GetAFAnalyticsBoughtEventName(key), c.bought);
    }
}

TEST(PurchaseKeyTest, APurchaseObjectAnswersTheTextsOfItsOwnKey) {
    Orvik::Purchasing::PurchaseObject product;
    product.key = PurchaseKey::WEEKEND_OFFER_BUNDLE2;
    EXPECT_EQ(product.GetAnalyticsInAppType(), "absolutesuperhero");
    EXPECT_EQ(product.GetAFAnalyticsClickedEventName(), "af_absolutesuperhero_clicked");
    EXPECT_EQ(product.GetAFAnalyticsBoughtEventName(), "af_absolutesuperhero_bought");
    // The same object gets a new key, so its answers must follow the current key and not the one
    // set before.
    product.key = static_cast<PurchaseKey>(12);
    EXPECT_EQ(product.GetAFAnalyticsBoughtEventName(), "unknown");
}

}  // namespace
