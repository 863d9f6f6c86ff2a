#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/assets/json.h"
#include "engine/assets/json_view.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/save/i_data_resolver.h"

namespace player_prefs_detail {

// {"m_Value":<valueJson>}
std::string Envelope(std::string_view valueJson);

// Checks that a stored text is a JSON object with an "m_Value" member and hands that member to
// `read`. False, after one error line naming the key (only the first time this text of the key is
// met in the run), when the text is not well-formed JSON, is not an object, lacks the member, or
// `read` throws (a value of the wrong kind).
// `read` is given the parsed text and its "m_Value" member; the text is parsed once.
bool ReadStored(const std::string& key, std::string_view text,
                const std::function<void(engine::JsonView root, engine::JsonView member)>& read);

// Reads a whole stored text (parsed) into `out` through a record with the one field "m_Value", so
// that messages name the path from there ("m_Value[2].level").
template <class T>
void ReadMember(const std::string& key, engine::JsonView root, T& out) {
    struct Stored {
        T m_Value{};
        void Reflect(engine::Fields& f) { f("m_Value", m_Value); }
    } stored;
    // Saves ignore members that name no field: a newer build may have added some.
    engine::Json::ReadParsed(root, stored, {key, false});
    out = std::move(stored.m_Value);
}

// The JSON form of a saved value's member.
template <class T>
struct SavedForm {
    static std::string Write(const T& value) { return engine::Json::Write(value); }
    static void Read(const std::string& key, engine::JsonView root, engine::JsonView, T& out) {
        ReadMember(key, root, out);
    }
};

// A value that may be absent (a list that set-up has not built yet): null while absent.
template <class U>
struct SavedForm<std::optional<U>> {
    static std::string Write(const std::optional<U>& value) {
        return value ? engine::Json::Write(*value) : std::string("null");
    }
    static void Read(const std::string& key, engine::JsonView root, engine::JsonView member,
                     std::optional<U>& out) {
        if (member.IsNull()) {
            out.reset();
            return;
        }
        U value{};
        ReadMember(key, root, value);
        out = std::move(value);
    }
};

}  // namespace player_prefs_detail

// One saved value under one key of the preferences store, held in memory and stored as the
// compact JSON text {"m_Value":…}: numbers as numbers, enums as their number, records as objects
// of their Reflect fields in declaration order, lists as arrays. The store is read once, at
// construction; every write stores the whole value.
//
// A record or list is changed in place through Value() and then written with Save(). A stored
// text that cannot be read yields the default, after one error line naming the key, and stays in
// the store untouched until the value is next written: a read never overwrites the player's data.
//
// A default-constructed wrapper is bound to no key until one is assigned to it; assigning a
// wrapper keeps the handlers already subscribed to the target's OnChange.
template <class T>
class PlayerPrefsData {
public:
    PlayerPrefsData() = default;
    // Reads the key; an empty (or unreadable) stored text gives `defaultValue`. Writes nothing.
    PlayerPrefsData(std::string key, T defaultValue);
    // As above, but the resolver may first rewrite the stored text, and the default is T's zero
    // value (0, false, an empty record or list). A named constructor, so that a braced default
    // ({} for an empty list) is never taken for a resolver.
    static PlayerPrefsData WithResolver(std::string key, std::shared_ptr<IDataResolver> resolver);

    PlayerPrefsData(PlayerPrefsData&&) = default;
    PlayerPrefsData& operator=(PlayerPrefsData&&) = default;
    PlayerPrefsData(const PlayerPrefsData&) = delete;
    PlayerPrefsData& operator=(const PlayerPrefsData&) = delete;

    // The held value itself; never touches the store.
    T& Value() { return m_Value; }
    const T& Value() const { return m_Value; }
    operator const T&() const { return m_Value; }
    // Assigns, then Save (also when the value is unchanged).
    void SetValue(T value) {
        m_Value = std::move(value);
        Save();
    }
    // Writes the stored text, then raises OnChange with the held value.
    void Save();
    // Back to T's zero value and the empty stored text, so the next construction under the key
    // yields its default. Raises no event.
    void Dispose();

    const std::string& Key() const { return m_Key; }
    bool IsBound() const { return !m_Key.empty(); }

    // The text Save stores.
    std::string StoredText() const {
        return player_prefs_detail::Envelope(player_prefs_detail::SavedForm<T>::Write(m_Value));
    }

    // Raised after every write, once the store holds the new text.
    engine::Event<const T&> OnChange;

private:
    void Load(const std::string& text);

    T m_Value{};
    std::string m_Key;
    std::shared_ptr<IDataResolver> m_DataResolver;
};

template <class T>
PlayerPrefsData<T>::PlayerPrefsData(std::string key, T defaultValue)
    : m_Value(std::move(defaultValue)), m_Key(std::move(key)) {
    Load(engine::Prefs::GetString(m_Key, ""));
}

template <class T>
PlayerPrefsData<T> PlayerPrefsData<T>::WithResolver(std::string key,
                                                    std::shared_ptr<IDataResolver> resolver) {
    PlayerPrefsData data;
    data.m_Key = std::move(key);
    data.m_DataResolver = std::move(resolver);
    std::string text = engine::Prefs::GetString(data.m_Key, "");
    if (data.m_DataResolver) {
        std::string resolved;
        if (data.m_DataResolver->Resolve(text, resolved)) {
            engine::Log::Info("Resolved from: " + text + " to: " + resolved);
            text = std::move(resolved);
        }
    }
    data.Load(text);
    return data;
}

template <class T>
void PlayerPrefsData<T>::Load(const std::string& text) {
    if (text.empty()) return;
    // Read into a scratch value: a text that fails half-way must not leave the default half-filled.
    T parsed{};
    if (player_prefs_detail::ReadStored(m_Key, text, [&](engine::JsonView root, engine::JsonView member) {
            player_prefs_detail::SavedForm<T>::Read(m_Key, root, member, parsed);
        }))
        m_Value = std::move(parsed);
}

template <class T>
void PlayerPrefsData<T>::Save() {
    if (!IsBound()) {
        engine::Log::Error("PlayerPrefsData: Save of a value bound to no key; nothing written");
        return;
    }
    engine::Prefs::SetString(m_Key, StoredText());
    OnChange.Invoke(m_Value);
}

template <class T>
void PlayerPrefsData<T>::Dispose() {
    m_Value = T{};
    if (IsBound()) engine::Prefs::SetString(m_Key, "");
}
