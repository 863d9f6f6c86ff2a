#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "platform/debug/debug_option.h"

namespace platform {

// The developer console's options: game code registers buttons, toggles, number fields, choices
// and read-only texts by category; the desktop front end shows them in a panel (closed by
// default, toggled by a key) and headless nothing draws them. Tests and commands drive them by
// name through the same calls the panel makes. Everything resets between tests.
//
// Callbacks run in the engine's failure guard: an exception is logged as one error line
// "DebugConsole: message" and ends only that call.
class DebugConsole {
public:
    // Registers an option and returns its id. A second option of the same name replaces the
    // first in place (a new options object re-registering). Throws engine::Exception when the
    // name is empty or the getter (or press) its kind needs is missing.
    static int Add(DebugOption option);
    static int AddButton(std::string category, std::string name, std::function<void()> press,
                         std::string label = "", int priority = 0);
    // A null setter makes it read-only.
    static int AddToggle(std::string category, std::string name, std::function<bool()> get,
                         std::function<void(bool)> set, std::string label = "", int priority = 0);
    static int AddNumber(std::string category, std::string name, std::function<double()> get,
                         std::function<void(double)> set, DebugNumberRange range = {}, std::string label = "",
                         int priority = 0);
    static int AddChoice(std::string category, std::string name, std::vector<std::string> choices,
                         std::function<int()> get, std::function<void(int)> set, std::string label = "",
                         int priority = 0);
    static int AddText(std::string category, std::string name, std::function<std::string()> get,
                       std::string label = "", int priority = 0);

    static void Remove(int id);
    static void Clear();

    // Categories in the order they were first registered.
    static std::vector<std::string> Categories();
    // A category's options by priority, then registration order. The pointers last until the
    // next registration or removal.
    static std::vector<const DebugOption*> OptionsIn(const std::string& category);
    static const DebugOption* Find(const std::string& name);
    static size_t count();

    // What the panel does. Each returns false, doing nothing, for an unknown name, another kind or
    // a read-only option (or when the callback threw).
    static bool Press(const std::string& name);
    static bool SetToggle(const std::string& name, bool value);
    // Clamped to the range, rounded for integer fields.
    static bool SetNumber(const std::string& name, double value);
    // Indices outside the choices are refused.
    static bool SetChoice(const std::string& name, int index);
    // Reads through the option's getter (in the guard; the default value when it throws).
    static bool GetToggle(const DebugOption& option);
    static double GetNumber(const DebugOption& option);
    static int GetChoice(const DebugOption& option);
    static std::string GetText(const DebugOption& option);

    // The options object's change notification: a member changed a value another member shows.
    static void NotifyChanged(const std::string& name);
    static engine::Event<std::string>& changed();

    static bool isOpen();
    static void SetOpen(bool open);
};

}  // namespace platform
