#pragma once

namespace platform {

// The store's review prompt. Headless and on the desktop there is no store: a request is only
// recorded, so tests and the runner can see that the game asked. Resets between tests.
class StoreReview {
public:
    static void RequestReview();
    // Requests since the start (or the last reset).
    static int requests();
};

}  // namespace platform
