/*
 * Builds and reads the JSON envelope around each saved value, apart from the templates because
 * none of it depends on the value's type. ReadStored turns engine exceptions from parsing or from
 * the caller's reader into false, so bad data costs the player one value and not the whole load.
 */
#include "game/save/player_prefs_data.h"

#include <functional>
#include <map>

#include "engine/assets/json_writer.h"
#include "engine/core/exception.h"
#include "engine/core/statics.h"

namespace player_prefs_detail {

std::string Envelope(std::string_view valueJson) {
    engine::JsonWriter w;
    w.BeginObject();
    w.Key("m_Value");
    // Raw inserts the text as it is, so valueJson must already be valid JSON: 5 gives
    // {"m_Value":5}.
    w.Raw(valueJson);
    w.EndObject();
    return w.Take();
}

namespace {

// The save is made again after each scene load until it is fully set up: an unreadable text is
// reported the first time it is met, not at every reading.
bool FirstReport(const std::string& key, std::string_view text) {
    // Holds the hash of the last text reported for each key, so a changed text is reported anew.
    static std::map<std::string, size_t> reported;
    static engine::StaticReset reset{[] { reported.clear(); }};
    const size_t hash = std::hash<std::string_view>{}(text);
    auto [it, added] = reported.emplace(key, hash);
    if (added) return true;
    if (it->second == hash) return false;
    it->second = hash;
    return true;
}

}  // namespace

bool ReadStored(const std::string& key, std::string_view text,
                const std::function<void(engine::JsonView root, engine::JsonView member)>& read) {
    try {
        engine::JsonDocument doc = engine::JsonDocument::Parse(text, key);
        engine::JsonView root = doc.root();
        if (!root.IsObject()) throw engine::Exception(key + ": is not a JSON object");
        std::optional<engine::JsonView> member = root.Find("m_Value");
        if (!member) throw engine::Exception(key + ": has no \"m_Value\" member");
        read(root, *member);
        return true;
    } catch (const engine::Exception& e) {
        // The result is false either way; only the log line is held back.
        if (!FirstReport(key, text)) return false;
        engine::Log::Error("PlayerPrefsData: saved value \"" + key +
                           "\" is unreadable, using its default until it " + "is next set (" + e.what() +
                           ")");
        return false;
    }
}

}  // namespace player_prefs_detail
