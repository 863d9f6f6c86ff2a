#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/store_types.h"

namespace platform {

// What the store has charged, as the store's own servers would remember it: kept outside the
// game's save, so no wipe of the save and no kill of the game loses a charge. With a file open,
// every change is on disk (written to a side file, synced, then renamed over the journal) before
// the call returns; without one it lives as long as the process.
class StoreJournal {
public:
    static constexpr const char* kFileName = "store.json";

    struct Purchase {
        std::string transactionId;
        std::string productId;
        StoreProductType type = StoreProductType::Consumable;
        // Answered Complete; until then the store delivers it at every start.
        bool acknowledged = false;
    };

    // Reads the journal at `file` (none yet: an empty one). An unreadable or malformed file is
    // moved aside to "<file>.bad" with one error line naming it, and the journal starts empty.
    // False, after an error line, when the folder cannot be written.
    bool Open(const std::filesystem::path& file);
    // Back to an empty journal in memory.
    void Close();
    const std::filesystem::path& file() const { return file_; }

    // Records a new unacknowledged charge and writes the journal; returns it.
    const Purchase& Charge(const std::string& productId, StoreProductType type);
    // Marks it answered Complete. A consumable then leaves the journal (it is used up); other
    // purchases stay owned.
    void Acknowledge(const std::string& transactionId);
    const std::vector<Purchase>& purchases() const { return purchases_; }
    // An owned non-consumable of that product, or null.
    const Purchase* Owned(const std::string& productId) const;

private:
    void Write();

    std::filesystem::path file_;
    std::vector<Purchase> purchases_;
    int64_t nextTransaction_ = 1;
};

}  // namespace platform
