/*
 * Queues callbacks from two sources and checks, by the frame and phase that each one notes, when
 * and in what order they are delivered.
 */
#include "engine/core/callback_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/exception.h"
#include "engine/core/time.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::CallbackQueue;

class CallbackQueueTest : public AppFixture {
protected:
    std::vector<std::string> calls;
    // The text is captured by value because the callback runs after this call has returned. A note
    // such as "purchase @2/4" means frame 2, phase 4.
    std::function<void()> Note(const std::string& what) {
        return [this, what] {
            calls.push_back(what + " @" + std::to_string(engine::Time::frameCount()) + "/" +
                            std::to_string(app->core().time.phase));
        };
    }
};

TEST_F(CallbackQueueTest, AllSourcesShareOneQueueDeliveredInPhaseFourOfALaterFrame) {
    app->SetFrameTime(0.1);
    Step();
    // Frames last 0.1 s, so 0.15 s is not over after one of them; this runs in the second, frame
    // 3, behind callbacks queued later.
    CallbackQueue::QueueAfter(0.15, "Ads", Note("ad shown"));
    CallbackQueue::Queue("Store", Note("purchase"));
    // Its exception is logged under the source name and does not keep "restore" from running.
    CallbackQueue::Queue("Ads", [this] {
        Note("ad loaded")();
        CallbackQueue::Queue("Store", Note("queued while delivering"));  // never in its own frame
        throw engine::Exception("no fill");
    });
    CallbackQueue::Queue("Store", Note("restore"));
    EXPECT_TRUE(calls.empty());
    Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"purchase @2/4", "ad loaded @2/4", "restore @2/4",
                                               "queued while delivering @3/4", "ad shown @3/4"}));
    EXPECT_EQ(engine::Log::Count("Ads: no fill"), 1);
    EXPECT_EQ(CallbackQueue::pendingCount(), 0u);
}

}  // namespace
