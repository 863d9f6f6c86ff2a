#pragma once

namespace platform {

// The ad SDK stand-in's settings in the debug console, category "Ad SDK": rewarded fill,
// interstitial fill, the two error codes, the ad's length, and one button per show outcome (so
// tap scripts can choose it too), with the current outcome shown beside them.
class AdSdkOptions {
public:
    static constexpr const char* kCategory = "Ad SDK";

    // Registers (or re-registers) the options; they act on the application's stand-in.
    static void Register();
};

}  // namespace platform
