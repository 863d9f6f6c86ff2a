#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/event.h"
#include "engine/prefs/prefs.h"

namespace player_prefs_detail {

// The plain text forms of a stand-alone flag: "True"/"False" for a boolean (read in any letter
// case), the text itself for a string.
template <class T>
struct PropertyText {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, std::string>,
                  "PlayerPrefsProperty holds a bool or a string");
};

template <>
struct PropertyText<bool> {
    static std::string Write(bool value) { return value ? "True" : "False"; }
    // Nothing when the text is not a boolean word.
    static std::optional<bool> Read(std::string_view text);
};

template <>
struct PropertyText<std::string> {
    static std::string Write(const std::string& value) { return value; }
    static std::optional<std::string> Read(std::string_view text) { return std::string(text); }
};

// One error line naming the key; the zero value is used.
void LogUnreadableProperty(const std::string& key, std::string_view text);

}  // namespace player_prefs_detail

// A stand-alone flag under one key, stored as its plain text ("True"/"False"). The store is read
// lazily, on the first read of Value; reading never writes.
template <class T>
class PlayerPrefsProperty {
public:
    explicit PlayerPrefsProperty(std::string key) : m_Key(std::move(key)) {}
    virtual ~PlayerPrefsProperty() = default;
    PlayerPrefsProperty(const PlayerPrefsProperty&) = delete;
    PlayerPrefsProperty& operator=(const PlayerPrefsProperty&) = delete;

    // Loads on the first call: the stored text, or the zero value when the key is empty. A text
    // that is not a boolean word reads as false, after one error line, and stays stored.
    const T& Value();
    operator T() { return Value(); }
    // Stores the text form, then raises OnChange. A write before the first read is what that read
    // then yields.
    void SetValue(T value);
    // Back to the zero value, written as its text form ("False"). Raises no event.
    virtual void Dispose();

    const std::string& Key() const { return m_Key; }

    engine::Event<const T&> OnChange;

private:
    using Text = player_prefs_detail::PropertyText<T>;

    T m_Value{};
    std::string m_Key;
    bool m_Load = false;
};

template <class T>
const T& PlayerPrefsProperty<T>::Value() {
    if (m_Load) return m_Value;
    const std::string text = engine::Prefs::GetString(m_Key, Text::Write(T{}));
    if (std::optional<T> read = Text::Read(text)) {
        m_Value = std::move(*read);
    } else {
        player_prefs_detail::LogUnreadableProperty(m_Key, text);
        m_Value = T{};
    }
    m_Load = true;
    return m_Value;
}

template <class T>
void PlayerPrefsProperty<T>::SetValue(T value) {
    m_Value = std::move(value);
    engine::Prefs::SetString(m_Key, Text::Write(m_Value));
    OnChange.Invoke(m_Value);
}

template <class T>
void PlayerPrefsProperty<T>::Dispose() {
    m_Value = T{};
    engine::Prefs::SetString(m_Key, Text::Write(m_Value));
}
