#pragma once

#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "game/core/utility/singleton.h"

namespace Orvik::Analytics {

// The remote-configuration component: a stub. Nothing fetches, so IsFetched stays false; the
// adapters still consult it before they queue.
class FirebaseRemoteConfig : public Singleton<FirebaseRemoteConfig> {
public:
    // Set by any fetch request.
    bool IsBeginFetched = false;
    bool IsFetched() const { return isFetched_; }
    // Nothing raises it.
    engine::Event<bool> AnalyticsActions;

    void Setup() override {}
    void FetchDataAsync();
    // There is no task to hand back.
    void FetchDataAnalyticsAsync();
    // Until a fetch has finished, the callback waits in AnalyticsActions.
    void GetAnalyticsEnabled(std::function<void(bool)> callback);

private:
    bool isFetched_ = false;
    std::vector<engine::Subscription> waiting_;
};

}  // namespace Orvik::Analytics

// Compiled once, in firebase_remote_config.cpp, not again in every unit that asks for the service.
extern template class Singleton<Orvik::Analytics::FirebaseRemoteConfig>;
