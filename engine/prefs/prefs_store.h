#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The numbers are written to the save file: never renumber them.
enum class PrefKind : int { Int = 0, Float = 1, String = 2 };

// The index of the alternative is its PrefKind.
using PrefValue = std::variant<std::int32_t, float, std::string>;

inline PrefKind KindOf(const PrefValue& value) {
    return static_cast<PrefKind>(value.index());
}

// Where Prefs keeps its values. A store is used from one thread.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    // The key's value with its kind; nullopt when the key is absent or its stored value is unreadable.
    virtual std::optional<PrefValue> Get(std::string_view key) = 0;
    // Replaces the key's value and kind. True only once the value is stored; a failure is logged and
    // leaves the previous value in place.
    virtual bool Set(std::string_view key, const PrefValue& value) = 0;
    // True when the key is gone afterwards (also when it was absent). Failures are logged.
    virtual bool Delete(std::string_view key) = 0;
    // Removes every key at once: a failure leaves all of them in place. Failures are logged.
    virtual bool DeleteAll() = 0;
    // Makes every value set so far survive a power loss too (a set already survives a crash of the
    // process when it returns); an open batch's writes wait for its commit. Failures are logged.
    virtual bool Save() = 0;

    // Writes held back because another process had the store locked: gets already see them. The
    // store tries them again before its next write; this tries them at once, without waiting for
    // the lock. True when none is left.
    virtual bool RetryPending() { return true; }
    virtual std::size_t PendingCount() const { return 0; }

    // Sets and deletes between BeginBatch and the matching CommitBatch reach the store together
    // or not at all: a process killed before the commit keeps none of them. Gets see them at once.
    // Batches nest; the outermost commit writes. A commit the lock holds up keeps the writes
    // pending, still together. A store whose writes never outlive the process needs no batch.
    virtual void BeginBatch() {}
    virtual bool CommitBatch() { return true; }
};

}  // namespace engine
