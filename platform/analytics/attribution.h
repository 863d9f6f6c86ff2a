#pragma once

#include <functional>
#include <map>
#include <string>

namespace platform {

// The attribution SDK stand-in: in-app events, each with a map of values, delivered at once (to
// AnalyticsRecord), and the in-app purchase validation. Its developer key reaches it through the
// publisher SDK's settings. One per application: reach it with Instance().
class Attribution {
public:
    static Attribution& Instance();

    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values);

    // Validates a store purchase against the store's licence key and reports it with its values.
    // Recorded at once as kind "validation", name "validateAndSendInAppPurchase": the additional
    // parameters with "price" and "currency" added. The verdict comes through the callback queue in
    // a later frame: success when the key, the signature and the purchase data are all given, else
    // failure, each with a text.
    void ValidateAndSendInAppPurchase(const std::string& publicKey, const std::string& signature,
                                      const std::string& purchaseData, const std::string& price,
                                      const std::string& currency,
                                      const std::map<std::string, std::string>& additionalParameters,
                                      std::function<void(std::string)> onSuccess,
                                      std::function<void(std::string)> onFailure);
};

}  // namespace platform
