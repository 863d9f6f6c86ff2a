/*
 * Keeps the list of charges in memory and mirrors it to a JSON file. Open replaces what is held
 * with the file's contents; Charge and Acknowledge change the list, then rewrite the whole file
 * through Write and WriteDurably. With no path set, Write returns at once and the list stays in
 * memory. The transaction counter is saved beside the purchases, so ids continue after a restart.
 */
#include "platform/store/store_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace platform {
namespace {

// The side file is synced before the rename and the folder after it, so the journal on disk is
// always either the old one or the new one, whole.
bool WriteDurably(const std::filesystem::path& file, const std::string& text, std::string& error) {
    // The side file sits in the journal's own folder, so the rename stays within one file system,
    // where it replaces the target in one step.
    const std::filesystem::path side = file.string() + ".tmp";
    const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return error = "cannot create " + side.string(), false;
    size_t done = 0;
    while (done < text.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from `done` until the whole
        // text is out.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            return error = "cannot write " + side.string(), false;
        }
        done += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced) return error = "cannot sync " + side.string(), false;
    if (std::rename(side.c_str(), file.c_str()) != 0) return error = "cannot replace " + file.string(), false;
    // A bare file name has no parent path, so the current folder is synced instead. A failure here
    // is not reported: the new journal is already in place.
    const int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

bool StoreJournal::Open(const std::filesystem::path& file) {
    Close();
    file_ = file;
    std::error_code ec;
    // With no file yet, file_ stays set, so the first Charge creates it.
    if (!std::filesystem::exists(file, ec)) return true;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json doc = nlohmann::json::parse(text.str());
        // A missing key or a wrong type throws, just as broken JSON does, and ends in the catch
        // below.
        nextTransaction_ = doc.at("nextTransaction").get<int64_t>();
        for (const nlohmann::json& p : doc.at("purchases")) {
            Purchase purchase;
            purchase.transactionId = p.at("transactionId").get<std::string>();
            purchase.productId = p.at("productId").get<std::string>();
            purchase.type = static_cast<StoreProductType>(p.at("type").get<int>());
            purchase.acknowledged = p.at("acknowledged").get<bool>();
            purchases_.push_back(std::move(purchase));
        }
    } catch (const nlohmann::json::exception& e) {
        // Purchases read before the error are dropped too, so a half-read list is never kept.
        purchases_.clear();
        nextTransaction_ = 1;
        const std::filesystem::path aside = file.string() + ".bad";
        std::filesystem::rename(file, aside, ec);
        engine::Log::Error("StoreSdk: " + file.string() + ": not a store journal (" + e.what() +
                           "); moved to " + aside.string() + ", starting empty");
    }
    return true;
}

void StoreJournal::Close() {
    file_.clear();
    purchases_.clear();
    nextTransaction_ = 1;
}

const StoreJournal::Purchase& StoreJournal::Charge(const std::string& productId, StoreProductType type) {
    char id[32];
    // Counter 1 gives "GPA.0000-0001"; 10001 gives "GPA.0001-0001".
    std::snprintf(id, sizeof id, "GPA.%04lld-%04lld", static_cast<long long>(nextTransaction_ / 10000),
                  static_cast<long long>(nextTransaction_ % 10000));
    // Raised before Write, so the file holds the next free number.
    ++nextTransaction_;
    purchases_.push_back({id, productId, type, false});
    Write();
    // The reference points into the vector: the next Charge, Acknowledge, Open or Close may
    // invalidate it.
    return purchases_.back();
}

void StoreJournal::Acknowledge(const std::string& transactionId) {
    auto it = std::find_if(purchases_.begin(), purchases_.end(),
                           [&](const Purchase& p) { return p.transactionId == transactionId; });
    // An unknown id or a repeated answer changes nothing and skips the disk write.
    if (it == purchases_.end() || it->acknowledged) return;
    if (it->type == StoreProductType::Consumable)
        purchases_.erase(it);
    else
        it->acknowledged = true;
    Write();
}

const StoreJournal::Purchase* StoreJournal::Owned(const std::string& productId) const {
    // Unacknowledged purchases count as owned too.
    for (const Purchase& p : purchases_)
        if (p.productId == productId && p.type != StoreProductType::Consumable) return &p;
    return nullptr;
}

void StoreJournal::Write() {
    if (file_.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const Purchase& p : purchases_)
        list.push_back({{"transactionId", p.transactionId},
                        {"productId", p.productId},
                        {"type", static_cast<int>(p.type)},
                        {"acknowledged", p.acknowledged}});
    const nlohmann::json doc = {{"nextTransaction", nextTransaction_}, {"purchases", list}};
    std::string error;
    // A charge the journal could not keep is still made: the player has paid.
    if (!WriteDurably(file_, doc.dump(2) + "\n", error)) engine::Log::Error("StoreSdk: journal: " + error);
}

}  // namespace platform
