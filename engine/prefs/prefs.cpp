/*
 * Forwards the static calls to one process-wide store, owned by a function-local pointer that
 * starts as an in-memory store. Gets look the key up there and fall back to the caller's default,
 * while sets, deletes and batch commits also arrange a retry at the end of a frame when a lock
 * held them back. Opening or swapping destroys the old store before the new one is installed, and
 * after a close the pointer stays null, so callers check it before use.
 */
#include "engine/prefs/prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/prefs/sqlite_prefs_store.h"

namespace engine {
namespace fs = std::filesystem;
// SetInt and GetInt pass an int through the int32_t alternative unchanged; a wider int would be
// cut short there.
static_assert(sizeof(int) == sizeof(std::int32_t), "Prefs ints are 32-bit");

namespace {

// Returns the owning pointer by reference, so that Use, Open and Close can replace or empty it for
// all callers.
std::unique_ptr<PrefsStore>& Current() {
    static std::unique_ptr<PrefsStore> store = [] {
        // Each test starts from an empty store, with no file left open from the one before.
        Statics::OnReset([] { Prefs::UseInMemory(); });
        return std::unique_ptr<PrefsStore>(std::make_unique<MemoryPrefsStore>());
    }();
    return store;
}

// T must be one of PrefValue's alternatives. Kinds are not converted: after SetInt("volume", 3),
// GetFloat("volume", 0.5f) gives 0.5, not 3.0.
template <typename T>
T GetAs(std::string_view key, T defaultValue) {
    PrefsStore* store = Current().get();
    if (!store) return defaultValue;
    std::optional<PrefValue> value = store->Get(key);
    if (!value) return defaultValue;
    if (const T* held = std::get_if<T>(&*value)) return *held;
    return defaultValue;
}

PrefsStore* StoreFor(std::string_view call, std::string_view key) {
    PrefsStore* store = Current().get();
    if (!store)
        Log::Error("Prefs: " + std::string(call) + "(\"" + std::string(key) + "\") with no store open");
    return store;
}

// Writes that another process's lock held back are tried again once a frame, after the draw (the
// last work of a frame), so that a short lock loses nothing even when no other write follows.
struct PendingWritesRetry {
    PendingWritesRetry() {
        Application::Current()->AddHook(FrameHook::Draw, [] {
            // The store is looked up on each run, not captured, because it may have been swapped
            // or closed since the hook was added.
            if (PrefsStore* store = Prefs::Store(); store && store->PendingCount() > 0) store->RetryPending();
        });
    }
};

// Passes the result through unchanged. A failure with nothing pending was refused rather than
// delayed, so it needs no retry.
bool Written(PrefsStore& store, bool done) {
    if (!done && store.PendingCount() > 0 && Application::Current())
        Application::Service<PendingWritesRetry>();
    return done;
}

bool SetValue(std::string_view call, std::string_view key, PrefValue value) {
    PrefsStore* store = StoreFor(call, key);
    return store && Written(*store, store->Set(key, value));
}

// The store a run falls back to keeps no record of its writes: it may run for hours.
std::unique_ptr<PrefsStore> MemoryFallback() {
    return std::make_unique<MemoryPrefsStore>(false);
}

bool FallBackToMemory(const std::string& why) {
    Log::Error("Prefs: " + why + "; values are kept in memory only and are lost at exit");
    Prefs::Use(MemoryFallback());
    return false;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return GetAs<std::int32_t>(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return GetAs<float>(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return GetAs<std::string>(key, std::string(defaultValue));
}

bool Prefs::SetInt(std::string_view key, int value) {
    return SetValue("SetInt", key, PrefValue(std::in_place_index<0>, value));
}
bool Prefs::SetFloat(std::string_view key, float value) {
    return SetValue("SetFloat", key, PrefValue(std::in_place_index<1>, value));
}
bool Prefs::SetString(std::string_view key, std::string_view value) {
    // Building by index is needed here: a string_view does not convert to std::string implicitly.
    return SetValue("SetString", key, PrefValue(std::in_place_index<2>, value));
}

bool Prefs::HasKey(std::string_view key) {
    PrefsStore* store = Current().get();
    return store && store->Get(key).has_value();
}

bool Prefs::DeleteKey(std::string_view key) {
    PrefsStore* store = StoreFor("DeleteKey", key);
    return store && Written(*store, store->Delete(key));
}

bool Prefs::DeleteAll() {
    PrefsStore* store = Current().get();
    if (!store) Log::Error("Prefs: DeleteAll with no store open");
    // Skips Written because the file store never queues a failed delete-all.
    return store && store->DeleteAll();
}

void Prefs::BeginBatch() {
    // Begin and commit each act on the store current at that moment, so the store must not be
    // swapped inside a batch.
    if (PrefsStore* store = Current().get()) store->BeginBatch();
}

bool Prefs::CommitBatch() {
    PrefsStore* store = Current().get();
    return store && Written(*store, store->CommitBatch());
}

bool Prefs::Save() {
    PrefsStore* store = Current().get();
    if (!store) Log::Error("Prefs: Save with no store open");
    return store && store->Save();
}

bool Prefs::Open(const fs::path& file) {
    // The old store goes first: it may hold the same file.
    Close();
    std::string problem;
    std::unique_ptr<PrefsStore> store = SqlitePrefsStore::Open(file, problem);
    if (!problem.empty())
        Log::Error("Prefs: " + problem + "; values are kept in memory only and are lost at exit");
    if (!store) store = MemoryFallback();
    // The store can be an in-memory copy of an unwritable file, so a non-null result does not
    // prove that values reach the disk. This must be asked before the move empties the pointer.
    const bool onFile = dynamic_cast<SqlitePrefsStore*>(store.get()) != nullptr;
    Current() = std::move(store);
    return onFile;
}

bool Prefs::OpenDataDir(const fs::path& dir) {
    if (dir.empty()) return FallBackToMemory("no data directory (neither XDG_DATA_HOME nor a home folder)");
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The error code decides, since create_directories also returns false when the folder already
    // exists.
    if (ec) return FallBackToMemory("cannot create the data directory " + dir.string() + ": " + ec.message());
    return Open(dir / kFileName);
}

fs::path Prefs::DefaultDataDir(std::string_view folder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // With XDG_DATA_HOME=/data and folder "game" this gives /data/game. The folder must be
    // relative, as an absolute one would replace the base path.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / folder;
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else {
        // sysconf gives -1 when the system states no limit, and the fixed size is used then.
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        // A user without an entry yields 0 with a null result, hence both checks. The entry's
        // strings live in the buffer, so the path is copied out.
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            home = found->pw_dir;
    }
    if (home.empty()) return {};
    return fs::path(home) / ".local" / "share" / folder;
}

MemoryPrefsStore& Prefs::UseInMemory() {
    auto store = std::make_unique<MemoryPrefsStore>();
    // Taken before the move; the object keeps its address, and the reference holds until the next
    // swap or close.
    MemoryPrefsStore& memory = *store;
    Use(std::move(store));
    return memory;
}

PrefsStore& Prefs::Use(std::unique_ptr<PrefsStore> store) {
    Close();
    if (!store) {
        Log::Error("Prefs: Use(nullptr); using an in-memory store");
        store = std::make_unique<MemoryPrefsStore>();
    }
    Current() = std::move(store);
    return *Current();
}

PrefsStore* Prefs::Store() {
    return Current().get();
}

void Prefs::Close() {
    // Destroying a file store makes a last attempt to write what still waits, then closes its
    // connection.
    Current().reset();
}

}  // namespace engine
