#pragma once

#include "engine/core/application.h"

class ApplicationExtension {
public:
    // The engine's network reachability, unchanged; checked before anything that needs the network.
    static engine::NetworkReachability internetReachability() {
        return engine::Application::internetReachability;
    }

    // Not used.
    static inline bool debugInternetReachability = true;
};
