/*
 * Finds the fixed analytics texts of a purchase key in one constant table whose row index is the
 * key's number. The three public getters share TextsOf for the range check, and each turns its
 * null answer into "unknown".
 */
#include "game/data/purchase_key.h"

#include <array>

namespace Orvik::Data {
namespace {

// The rows of kTexts fill these members by position, so reordering them would swap the texts.
struct KeyTexts {
    const char* inAppType;
    const char* clicked;
    const char* bought;
};

// By key number.
constexpr std::array<KeyTexts, 10> kTexts{{
    {"no_ad", "af_noads_clicked", "af_noads_bought"},
    {"starter_pack", "af_showtimebundle_clicked", "af_showtimebundle_bought"},
    {"bundle_1", "af_cyberpunkbundle_clicked", "af_cyberpunkbundle_bought"},
    {"bundle_2", "af_wildhuntbundle_clicked", "af_wildhuntbundle_bought"},
    {"bundle_3", "af_monkeykingbundle_clicked", "af_monkeykingbundle_bought"},
    {"bundle_4", "af_lunaticbundle_clicked", "af_lunaticbundle_bought"},
    {"bundle_5", "af_boltronbundle_clicked", "af_boltronbundle_bought"},
    {"bundle_6", "af_firelordbundle_clicked", "af_firelordbundle_bought"},
    {"superhuman", "af_superhuman_clicked", "af_superhuman_bought"},
    {"absolutesuperhero", "af_absolutesuperhero_clicked", "af_absolutesuperhero_bought"},
}};

// An enum read from data can hold a number outside its names, hence the check at both ends: 9
// gives the last row, 10 and -1 give null. A new key needs its row at the matching index.
const KeyTexts* TextsOf(PurchaseKey key) {
    const int n = static_cast<int>(key);
    return n >= 0 && n < static_cast<int>(kTexts.size()) ? &kTexts[static_cast<size_t>(n)] : nullptr;
}

}  // namespace

std::string GetAnalyticsInAppType(PurchaseKey key) {
    const KeyTexts* texts = TextsOf(key);
    return texts ? texts->inAppType : "unknown";
}

std::string GetAFAnalyticsClickedEventName(PurchaseKey key) {
    const KeyTexts* texts = TextsOf(key);
    return texts ? texts->clicked : "unknown";
}

std::string GetAFAnalyticsBoughtEventName(PurchaseKey key) {
    const KeyTexts* texts = TextsOf(key);
    return texts ? texts->bought : "unknown";
}

}  // namespace Orvik::Data
