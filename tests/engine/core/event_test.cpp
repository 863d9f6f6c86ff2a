/*
 * Handlers change the listener list from inside a running Invoke, and one shared journal records
 * who was called with which argument.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(EventTest, HandlersRemovedDuringAnInvokeAreNotCalledAndOnesAddedWaitForTheNext) {
    engine::Event<int> event;
    std::vector<std::string> calls;
    std::optional<engine::Subscription> second;
    uint64_t third = 0;
    auto first = event.Subscribe([&](int n) {
        calls.push_back("first " + std::to_string(n));
        // Dropped while it still waits for its turn in this very call, so "second" must appear
        // nowhere in the journal.
        second.reset();
        event.RemoveListener(third);
        // The check on n adds one listener only: it misses call 1 and runs in call 2, behind
        // "fourth".
        if (n == 1) event.AddListener([&](int m) { calls.push_back("added " + std::to_string(m)); });
    });
    second = event.Subscribe([&](int n) { calls.push_back("second " + std::to_string(n)); });
    third = event.AddListener([&](int n) { calls.push_back("third " + std::to_string(n)); });
    auto fourth = event.Subscribe([&](int n) {
        calls.push_back("fourth " + std::to_string(n));
        first.Reset();  // one that has already run this time
    });
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "fourth 1", "fourth 2", "added 2"}));
}

}  // namespace
