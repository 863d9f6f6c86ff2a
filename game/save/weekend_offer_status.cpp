/*
 * Decides from the local clock, the purchases and the purchase table whether the weekend offer may
 * show and how long it has left. The free gift is tied to a week number, so it returns when the
 * week changes and needs no reset. The purchases are read from the Inventory at every call, so a
 * bundle bought a moment ago counts at once.
 */
#include "game/save/weekend_offer_status.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "game/core/utility/date_time_extensions.h"
#include "game/data/db.h"
#include "game/save/inventory.h"

namespace inventory_records {

namespace {

bool Bought(Orvik::Data::PurchaseKey key) {
    const auto& keys = Inventory::Instance()->purchaseKeys.Value();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

bool WeekendOfferStatus::Available() const {
    if (!Inventory::Instance()->laboratoryStatus.Value()._laboratoryOpened) return false;
    const auto& purchases = *Orvik::Data::DB::Instance()->purchases();
    const engine::DateTime now = engine::Clock::Current().LocalNow();
    const engine::DayOfWeek startDay = purchases.weekendOfferStartDayOfWeek;
    // x is the hour and y the minute: 18:30 becomes 18 * 60 + 30 = 1110.
    const int startMinute = purchases.weekendOfferStartTime.x * 60 + purchases.weekendOfferStartTime.y;
    // The start time matters on the start day alone; a day with a higher index passes at any hour.
    // With a start at 18:00 (1080), 17:59 on that day gives 1079 and is too early.
    const bool begun =
        (now.dayOfWeek == startDay && now.hour * 60 + now.minute >= startMinute) ||
        DateTimeExtensions::DayOfWeekIndex(now.dayOfWeek) > DateTimeExtensions::DayOfWeekIndex(startDay);
    if (!begun) return false;
    return AllIAPsTaken() ? FreeOfferAvailable() : true;
}

bool WeekendOfferStatus::AllIAPsTaken() const {
    return Bought(Orvik::Data::PurchaseKey::WEEKEND_OFFER_BUNDLE1) &&
           Bought(Orvik::Data::PurchaseKey::WEEKEND_OFFER_BUNDLE2);
}

bool WeekendOfferStatus::AnyIAPTaken() const {
    return Bought(Orvik::Data::PurchaseKey::WEEKEND_OFFER_BUNDLE1) ||
           Bought(Orvik::Data::PurchaseKey::WEEKEND_OFFER_BUNDLE2);
}

int WeekendOfferStatus::CurrentWeek() {
    const engine::IsoWeek week = engine::Clock::Current().LocalNow().GetIsoWeek();
    // The year keeps equal week numbers apart: week 5 gives 202605 in one year and 202705 in the
    // next.
    return week.year * 100 + week.week;
}

bool WeekendOfferStatus::FreeOfferAvailable() const {
    return CurrentWeek() != weekNumberFreeRewardTaken;
}

void WeekendOfferStatus::SetFreeOfferAvailable(bool available) {
    if (!available) weekNumberFreeRewardTaken = CurrentWeek();
}

int64_t WeekendOfferStatus::GetRemainingTime() const {
    const engine::Clock& clock = engine::Clock::Current();
    // Midnight and the time left both come from this one reading, so they cannot fall on different
    // days.
    const int64_t local = clock.LocalSeconds();
    const engine::DateTime now = engine::DateTime::FromUnixSeconds(local);
    int daysToMonday = 0;
    switch (now.dayOfWeek) {
        case engine::DayOfWeek::Friday:
            daysToMonday = 3;
            break;
        case engine::DayOfWeek::Saturday:
            daysToMonday = 2;
            break;
        case engine::DayOfWeek::Sunday:
            daysToMonday = 1;
            break;
        default:
            return 0;
    }
    // On Saturday at 18:00 this is midnight + 172800 - (midnight + 64800) = 108000 seconds, or 30
    // hours.
    return now.Date().ToUnixSeconds() + daysToMonday * int64_t{86400} - local;
}

}  // namespace inventory_records
