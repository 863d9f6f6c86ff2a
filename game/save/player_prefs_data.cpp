#include "game/save/player_prefs_data.h"

#include "engine/assets/json_writer.h"
#include "engine/core/exception.h"

namespace player_prefs_detail {

std::string Envelope(std::string_view valueJson) {
    engine::JsonWriter w;
    w.BeginObject();
    w.Key("m_Value");
    w.Raw(valueJson);
    w.EndObject();
    return w.Take();
}

bool ReadStored(const std::string& key, std::string_view text,
                const std::function<void(engine::JsonView)>& read) {
    try {
        engine::JsonDocument doc = engine::JsonDocument::Parse(text, key);
        engine::JsonView root = doc.root();
        if (!root.IsObject()) throw engine::Exception(key + ": is not a JSON object");
        std::optional<engine::JsonView> member = root.Find("m_Value");
        if (!member) throw engine::Exception(key + ": has no \"m_Value\" member");
        read(*member);
        return true;
    } catch (const engine::Exception& e) {
        engine::Log::Error("PlayerPrefsData: saved value \"" + key +
                           "\" is unreadable, using its default until it " + "is next set (" + e.what() +
                           ")");
        return false;
    }
}

}  // namespace player_prefs_detail
