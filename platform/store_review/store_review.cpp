/*
 * Counts review requests in one counter shared by the whole process, logs each, and lets
 * StaticReset zero the count.
 */
#include "platform/store_review/store_review.h"

#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace platform {
namespace {

int requestCount = 0;
engine::StaticReset reset{[] { requestCount = 0; }};

}  // namespace

void StoreReview::RequestReview() {
    ++requestCount;
    engine::Log::Info("StoreReview: review requested");
}

int StoreReview::requests() {
    return requestCount;
}

}  // namespace platform
