/*
 * Forwards attribution events to AnalyticsRecord at once, and answers purchase validations through
 * the callback queue. A validation is recorded before its verdict is known, so the record shows
 * the request and not the result.
 */
#include "platform/analytics/attribution.h"

#include "engine/core/application.h"
#include "engine/core/callback_queue.h"
#include "platform/analytics/analytics_record.h"

namespace platform {

Attribution& Attribution::Instance() {
    return engine::Application::Service<Attribution>();
}

void Attribution::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    AnalyticsRecord::Instance().Record({"Attribution", "event", name, values});
}

void Attribution::ValidateAndSendInAppPurchase(const std::string& publicKey, const std::string& signature,
                                               const std::string& purchaseData, const std::string& price,
                                               const std::string& currency,
                                               const std::map<std::string, std::string>& additionalParameters,
                                               std::function<void(std::string)> onSuccess,
                                               std::function<void(std::string)> onFailure) {
    std::map<std::string, std::string> values = additionalParameters;
    // Added after the copy, so the price and currency arguments win over additional parameters
    // with the same keys.
    values["price"] = price;
    values["currency"] = currency;
    AnalyticsRecord::Instance().Record({"Attribution", "validation", "validateAndSendInAppPurchase", values});
    // Decided now, so the closure carries a single bool and not the three strings. One empty
    // string among them is enough for a failure.
    const bool valid = !publicKey.empty() && !signature.empty() && !purchaseData.empty();
    engine::CallbackQueue::Queue(
        "Attribution", [valid, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
            // The two conditions exclude each other, so at most one callback runs, and one that
            // was left empty is skipped.
            if (valid && onSuccess) onSuccess("validated");
            if (!valid && onFailure)
                onFailure("the purchase could not be validated: signature or data missing");
        });
}

}  // namespace platform
