/*
 * Follows notifications through the singleton package, from registering a channel through
 * scheduling to immediate delivery and cancelling. A notification is accepted only on a channel
 * that is already registered, and accepted ones get rising ids from 1. Delivery announces what is
 * scheduled to subscribers and then keeps just the repeating entries.
 */
#include "platform/notifications/local_notifications.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/app_fixture.h"

namespace {

using platform::LocalNotifications;

class LocalNotificationsTest : public AppFixture {};

TEST_F(LocalNotificationsTest, NotificationsNeedTheirChannelAndRepeatingOnesOutliveADelivery) {
    LocalNotifications& package = LocalNotifications::Instance();
    platform::Notification once;
    once.text = "once";
    platform::Notification weekly;
    weekly.text = "weekly";
    // One week in seconds, 604800. The other notification leaves the interval at its default and
    // so fires once.
    weekly.repeatInterval = 7 * 24 * 3600;
    EXPECT_EQ(package.SendNotification(once, "game"), 0) << "no such channel";
    EXPECT_TRUE(package.Scheduled().empty());

    package.RegisterNotificationChannel({"game", "Game", "", platform::NotificationImportance::High});
    package.RegisterNotificationChannel({"game", "Game again", ""});
    ASSERT_EQ(package.GetNotificationChannels().size(), 1u);
    // Registering the same channel id again replaces its data and adds no second channel.
    EXPECT_EQ(package.GetNotificationChannels()[0].name, "Game again");
    // The refused attempt above returned 0 and used up no id, so the first accepted notification
    // gets 1.
    EXPECT_EQ(package.SendNotification(once, "game"), 1);
    EXPECT_EQ(package.SendNotification(weekly, "game"), 2);

    std::vector<std::string> received;
    auto subscription = package.OnNotificationReceived.Subscribe(
        [&](const platform::ScheduledNotification& s) { received.push_back(s.notification.text); });
    package.DeliverNow();
    EXPECT_EQ(received, (std::vector<std::string>{"once", "weekly"}));
    // The one-off is gone after its delivery, while the weekly one stays scheduled until it is
    // cancelled.
    ASSERT_EQ(package.Scheduled().size(), 1u);
    EXPECT_EQ(package.Scheduled()[0].notification.text, "weekly");
    package.CancelAllScheduledNotifications();
    EXPECT_TRUE(package.Scheduled().empty());
}

}  // namespace
