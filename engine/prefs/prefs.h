#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs_store.h"

namespace engine {

// The key-value store the save is written to. Each key holds one kind (int, float or string) and
// reading it as another kind gives the default. Every set goes straight to the store: with a file
// store open, a set that returned true survives a crash of the process. Inside a PrefsBatch sets
// commit per batch instead: all of them when the outermost scope ends, or none.
//
// The store is swappable. A process starts with a fresh in-memory store, and the reset between tests
// closes whatever is open and goes back to one. The app opens the file store at start:
//   engine::Prefs::OpenDataDir(dataDirOption.empty() ? engine::Prefs::DefaultDataDir("game") :
//   dataDirOption);
class Prefs {
public:
    static constexpr const char* kFileName = "prefs.db";

    // The default when the key is absent or holds another kind.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // Stores the value and its kind, replacing any earlier one. True once it is stored; a failure
    // (or no store open) is logged as an error and returns false. A write that another process's
    // lock holds up returns false too, but is kept: gets see it, and it reaches the store with the
    // next write or at the end of a frame.
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);

    // True when the key holds a value of any kind.
    static bool HasKey(std::string_view key);
    // The same promise as the sets: false, after logging, when the key may still be there.
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Sets are already kept through a crash; this also keeps them through a power loss.
    static bool Save();
    // Writes between the two reach the store together or not at all (PrefsStore::BeginBatch);
    // PrefsBatch pairs them.
    static void BeginBatch();
    static bool CommitBatch();

    // Closes the current store and opens the file store at `file` (its folder must exist). A file
    // that is not a usable store is moved aside and replaced (see SqlitePrefsStore::Open). False,
    // after one error line saying why, when no file store could be made: then an in-memory store is
    // used (holding the file's values when it can be read but not written), the file is left as it
    // is, and values are lost at exit.
    static bool Open(const std::filesystem::path& file);
    // Creates `dir` when missing and opens kFileName in it; false as for Open.
    static bool OpenDataDir(const std::filesystem::path& dir);
    // $XDG_DATA_HOME/<folder>, or ~/.local/share/<folder> when that is unset, empty or relative
    // (as the XDG rules ask), the folder named by the program. Empty when there is no home folder
    // either.
    static std::filesystem::path DefaultDataDir(std::string_view folder);

    // Closes the current store and uses a fresh in-memory one; returns it for inspection.
    static MemoryPrefsStore& UseInMemory();
    // Closes the current store and uses `store`.
    static PrefsStore& Use(std::unique_ptr<PrefsStore> store);
    // The store in use; null after Close.
    static PrefsStore* Store();
    // Closes the current store. Until the next Open or Use, gets give defaults and sets fail.
    static void Close();
};

// Values that belong together (a level's result and what it grants) are written as one: sets inside
// the scope read back at once, and reach the store together when the outermost scope ends or at
// Commit(). A kill part-way through keeps either all of them or none; scopes nest. A commit that
// another process's lock holds up stays pending and is retried as a single set is.
class PrefsBatch {
public:
    PrefsBatch() { Prefs::BeginBatch(); }
    ~PrefsBatch() {
        if (open) Prefs::CommitBatch();
    }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

    // Ends the scope early; true when its writes are stored (a nested scope's, when they are
    // handed to the outer one). A second call does nothing and says the same.
    bool Commit() {
        if (open) {
            open = false;
            held = Prefs::CommitBatch();
        }
        return held;
    }

private:
    bool open = true;
    bool held = false;
};

}  // namespace engine
