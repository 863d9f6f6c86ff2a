/*
 * Keeps the shared list of debug options and runs their callbacks by name. The Add helpers fill a
 * DebugOption and hand it to Add, which checks it, gives it an id and stores it in the state
 * behind S(). Press and the Set calls look an option up, check its kind and run a copy of its
 * callback through Run; the Get calls read through a getter the same way. None of these raises the
 * changed event; NotifyChanged does. Nothing here takes a lock, so calls from several threads must
 * not overlap.
 */
#include "platform/debug/debug_console.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/exception.h"
#include "engine/core/guard.h"
#include "engine/core/statics.h"

namespace platform {
namespace {

struct ConsoleState {
    // In registration order; a replaced option keeps its place.
    std::vector<std::unique_ptr<DebugOption>> options;
    // Last id given out. The first registration gets 1, so 0 marks an option that was not
    // registered.
    int nextId = 0;
    bool open = false;
    engine::Event<std::string> changed;
};

// The state is built on first use, which avoids depending on the order of static initialization.
// The reset beside it restores the starting values, the id counter included, and drops the event's
// subscribers.
ConsoleState& S() {
    static ConsoleState state;
    static engine::StaticReset reset{[] {
        state.options.clear();
        state.nextId = 0;
        state.open = false;
        state.changed.Clear();
    }};
    return state;
}

// Add keeps names unique, so the first exact match is the only one.
DebugOption* FindMutable(const std::string& name) {
    for (auto& o : S().options)
        if (o->name == name) return o.get();
    return nullptr;
}

// Throws before Add has touched the list or the id counter, so a refused option leaves nothing
// behind.
void Require(bool present, const DebugOption& o, const char* what) {
    if (!present) throw engine::Exception("DebugConsole: option '" + o.name + "' has no " + what);
}

// Callbacks run on copies: a callback may remove or replace its own option.
template <class F>
bool Run(F f) {
    return engine::Guard("DebugConsole", [&] { f(); });
}

}  // namespace

int DebugConsole::Add(DebugOption option) {
    if (option.name.empty()) throw engine::Exception("DebugConsole: an option needs a name");
    switch (option.kind) {
        case DebugOptionKind::Button:
            Require(bool(option.press), option, "press action");
            break;
        case DebugOptionKind::Toggle:
            Require(bool(option.getToggle), option, "getter");
            break;
        case DebugOptionKind::Number:
            Require(bool(option.getNumber), option, "getter");
            // Equal bounds pass and pin the field to one value. SetNumber relies on this check:
            // std::clamp is undefined when the lower bound is above the upper.
            if (option.range.min > option.range.max)
                throw engine::Exception("DebugConsole: option '" + option.name + "' has an empty range");
            break;
        case DebugOptionKind::Choice:
            Require(bool(option.getChoice), option, "getter");
            break;
        case DebugOptionKind::Text:
            Require(bool(option.getText), option, "getter");
            break;
    }
    // A replacement also gets a fresh id. With ids 1 to 3 given out, registering the first name
    // again makes it 4, and Remove(1) then does nothing, so the holder of an old id cannot remove
    // the newer option.
    option.id = ++S().nextId;
    if (DebugOption* existing = FindMutable(option.name)) {
        *existing = std::move(option);
        return existing->id;
    }
    S().options.push_back(std::make_unique<DebugOption>(std::move(option)));
    return S().options.back()->id;
}

// The helpers set only the fields of their kind and leave the checks to Add. An empty label is
// stored as given; shownLabel falls back to the name.
int DebugConsole::AddButton(std::string category, std::string name, std::function<void()> press,
                            std::string label, int priority) {
    DebugOption o;
    o.kind = DebugOptionKind::Button;
    o.category = std::move(category);
    o.name = std::move(name);
    o.label = std::move(label);
    o.priority = priority;
    o.press = std::move(press);
    return Add(std::move(o));
}

int DebugConsole::AddToggle(std::string category, std::string name, std::function<bool()> get,
                            std::function<void(bool)> set, std::string label, int priority) {
    DebugOption o;
    o.kind = DebugOptionKind::Toggle;
    o.category = std::move(category);
    o.name = std::move(name);
    o.label = std::move(label);
    o.priority = priority;
    o.getToggle = std::move(get);
    o.setToggle = std::move(set);
    return Add(std::move(o));
}

// The default range rounds, since DebugNumberRange has integer on; a fractional field must pass a
// range with it off.
int DebugConsole::AddNumber(std::string category, std::string name, std::function<double()> get,
                            std::function<void(double)> set, DebugNumberRange range, std::string label,
                            int priority) {
    DebugOption o;
    o.kind = DebugOptionKind::Number;
    o.category = std::move(category);
    o.name = std::move(name);
    o.label = std::move(label);
    o.priority = priority;
    o.getNumber = std::move(get);
    o.setNumber = std::move(set);
    o.range = range;
    return Add(std::move(o));
}

int DebugConsole::AddChoice(std::string category, std::string name, std::vector<std::string> choices,
                            std::function<int()> get, std::function<void(int)> set, std::string label,
                            int priority) {
    DebugOption o;
    o.kind = DebugOptionKind::Choice;
    o.category = std::move(category);
    o.name = std::move(name);
    o.label = std::move(label);
    o.priority = priority;
    o.choices = std::move(choices);
    o.getChoice = std::move(get);
    o.setChoice = std::move(set);
    return Add(std::move(o));
}

int DebugConsole::AddText(std::string category, std::string name, std::function<std::string()> get,
                          std::string label, int priority) {
    DebugOption o;
    o.kind = DebugOptionKind::Text;
    o.category = std::move(category);
    o.name = std::move(name);
    o.label = std::move(label);
    o.priority = priority;
    o.getText = std::move(get);
    return Add(std::move(o));
}

void DebugConsole::Remove(int id) {
    auto& v = S().options;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& o) { return o->id == id; }), v.end());
}

// The id counter, the open flag and the subscribers stay, so an id from before a Clear cannot
// match an option added after it.
void DebugConsole::Clear() {
    S().options.clear();
}

std::vector<std::string> DebugConsole::Categories() {
    std::vector<std::string> out;
    for (auto& o : S().options)
        if (std::find(out.begin(), out.end(), o->category) == out.end()) out.push_back(o->category);
    return out;
}

std::vector<const DebugOption*> DebugConsole::OptionsIn(const std::string& category) {
    std::vector<const DebugOption*> out;
    for (auto& o : S().options)
        if (o->category == category) out.push_back(o.get());
    // Stability keeps equal priorities in list order: options with priorities 5, 0, 5 come out as
    // second, first, third.
    std::stable_sort(out.begin(), out.end(),
                     [](const DebugOption* a, const DebugOption* b) { return a->priority < b->priority; });
    return out;
}

const DebugOption* DebugConsole::Find(const std::string& name) {
    return FindMutable(name);
}

size_t DebugConsole::count() {
    return S().options.size();
}

bool DebugConsole::Press(const std::string& name) {
    const DebugOption* o = Find(name);
    if (!o || o->kind != DebugOptionKind::Button) return false;
    auto press = o->press;
    return Run([&] { press(); });
}

bool DebugConsole::SetToggle(const std::string& name, bool value) {
    const DebugOption* o = Find(name);
    if (!o || o->kind != DebugOptionKind::Toggle || !o->setToggle) return false;
    auto set = o->setToggle;
    return Run([&] { set(value); });
}

bool DebugConsole::SetNumber(const std::string& name, double value) {
    const DebugOption* o = Find(name);
    // NaN compares false with both bounds, so the clamp below would pass it on to the setter.
    if (!o || o->kind != DebugOptionKind::Number || !o->setNumber || std::isnan(value)) return false;
    // Halves round away from zero. In a range of 0 to 10, 2.5 becomes 3, while 12.6 becomes 13 and
    // is then clamped to 10.
    if (o->range.integer) value = std::round(value);
    value = std::clamp(value, o->range.min, o->range.max);
    auto set = o->setNumber;
    return Run([&] { set(value); });
}

bool DebugConsole::SetChoice(const std::string& name, int index) {
    const DebugOption* o = Find(name);
    if (!o || o->kind != DebugOptionKind::Choice || !o->setChoice) return false;
    // With three choices, 0 to 2 pass; with an empty list no index does.
    if (index < 0 || index >= static_cast<int>(o->choices.size())) return false;
    auto set = o->setChoice;
    return Run([&] { set(index); });
}

// The result stays false when there is no getter or it throws, because the assignment is then
// never reached; a caller cannot tell this from a real false. The other Get calls work alike with
// 0 or an empty string.
bool DebugConsole::GetToggle(const DebugOption& option) {
    bool v = false;
    if (option.getToggle) {
        auto get = option.getToggle;
        Run([&] { v = get(); });
    }
    return v;
}

double DebugConsole::GetNumber(const DebugOption& option) {
    double v = 0;
    if (option.getNumber) {
        auto get = option.getNumber;
        Run([&] { v = get(); });
    }
    return v;
}

int DebugConsole::GetChoice(const DebugOption& option) {
    int v = 0;
    if (option.getChoice) {
        auto get = option.getChoice;
        Run([&] { v = get(); });
    }
    return v;
}

std::string DebugConsole::GetText(const DebugOption& option) {
    std::string v;
    if (option.getText) {
        auto get = option.getText;
        Run([&] { v = get(); });
    }
    return v;
}

// The Set calls do not come through here. Whoever changes a value passes the option's name, which
// goes to the subscribers without a check that it is registered.
void DebugConsole::NotifyChanged(const std::string& name) {
    S().changed.Invoke(name);
}
engine::Event<std::string>& DebugConsole::changed() {
    return S().changed;
}

bool DebugConsole::isOpen() {
    return S().open;
}
void DebugConsole::SetOpen(bool open) {
    S().open = open;
}

}  // namespace platform
