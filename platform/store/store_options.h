#pragma once

#include <string>

namespace platform {

// The store stand-in's settings in the debug console, category "Store SDK": one button per start
// outcome ("Store SDK start fails"), purchase outcome ("Store SDK purchase cancelled") and receipt
// form ("Store SDK receipt malformed"), the prices, the delays, the restore, the device's internet,
// and one "Deliver NAME" button per product the game started the store with ("Store SDK deliver
// com.sidestrike.hero1"). They are the stand-in's own settings, open in every build.
class StoreOptions {
public:
    static constexpr const char* kCategory = "Store SDK";

    // Registers (or re-registers) the options; they act on the application's stand-in.
    static void Register();
    // "Store SDK deliver ID", labelled "Deliver ID".
    static void RegisterDeliver(const std::string& productId);
};

}  // namespace platform
