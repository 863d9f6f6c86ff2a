/*
 * Notes that a fetch was asked for and holds the callbacks that wait for its answer.
 */
#include "game/services/analytics/firebase_remote_config.h"

namespace Orvik::Analytics {

void FirebaseRemoteConfig::FetchDataAsync() {
    if (!IsBeginFetched) IsBeginFetched = true;
}

void FirebaseRemoteConfig::FetchDataAnalyticsAsync() {
    IsBeginFetched = true;
}

void FirebaseRemoteConfig::GetAnalyticsEnabled(std::function<void(bool)> callback) {
    if (IsFetched()) return;
    // The subscription is kept in waiting_ so that the callback stays subscribed.
    waiting_.push_back(AnalyticsActions.Subscribe(std::move(callback)));
    IsBeginFetched = true;
}

}  // namespace Orvik::Analytics

template class Singleton<Orvik::Analytics::FirebaseRemoteConfig>;
