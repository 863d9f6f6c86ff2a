#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/prefs/prefs_store.h"

namespace engine {

// One write the store was asked for. Reads are not recorded: a game reads every frame.
struct PrefsCall {
    // A batch's writes come between its BeginBatch and CommitBatch (PrefsStore::BeginBatch).
    enum class Op { Set, Delete, DeleteAll, Save, BeginBatch, CommitBatch };
    Op op;
    std::string key;                 // empty for DeleteAll and Save
    std::optional<PrefValue> value;  // what Set was given
};

// The headless store: values live as long as the object. Every write succeeds and is recorded,
// unless recording is off (a game that runs on memory for hours must not keep every write).
class MemoryPrefsStore : public PrefsStore {
public:
    explicit MemoryPrefsStore(bool recordCalls = true) : recordCalls(recordCalls) {}

    std::optional<PrefValue> Get(std::string_view key) override;
    bool Set(std::string_view key, const PrefValue& value) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    bool Save() override;
    // Writes are kept at once; a batch is only recorded.
    void BeginBatch() override { Record({PrefsCall::Op::BeginBatch, {}, std::nullopt}); }
    bool CommitBatch() override {
        Record({PrefsCall::Op::CommitBatch, {}, std::nullopt});
        return true;
    }

    // Every write since construction or the last ClearCalls, in order.
    const std::vector<PrefsCall>& Calls() const { return calls; }
    void ClearCalls() { calls.clear(); }
    // Number of keys held.
    std::size_t Size() const { return values.size(); }

private:
    void Record(PrefsCall call) {
        if (recordCalls) calls.push_back(std::move(call));
    }

    bool recordCalls;
    std::map<std::string, PrefValue, std::less<>> values;
    std::vector<PrefsCall> calls;
};

}  // namespace engine
