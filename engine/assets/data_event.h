#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/assets/types.h"
#include "engine/core/event.h"
#include "engine/core/guard.h"
#include "engine/core/ref.h"

namespace engine {

// An event whose listeners can come from data, as the editor bound them:
//   "onHit": [{"target": "#Body:Animator", "method": "Play"},
//             {"target": "#Fx", "method": "SetActive", "arg": true}]
// A listener calls a method that the target's type lists in its Reflect (f.Method): without
// "arg" one taking the event's arguments (or none), with "arg" one taking that constant. Code
// adds and removes its own listeners at run time; they run after the data's, in the order added.
// Each call runs in the failure guard; a listener whose target is gone is skipped.
template <class... Args>
class DataEvent {
public:
    struct Listener {
        Ref<Object> target;
        std::string method;
        std::string argument;  // the constant's JSON text; empty when the event's arguments pass on
        std::function<void(Object&, const std::decay_t<Args>&...)> call;
    };

    uint64_t AddListener(std::function<void(Args...)> listener) {
        return runtime_.AddListener(std::move(listener));
    }
    void RemoveListener(uint64_t id) { runtime_.RemoveListener(id); }
    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> listener) {
        return runtime_.Subscribe(std::move(listener));
    }
    // Removes the listeners code added; those from data stay.
    void RemoveAllListeners() { runtime_.Clear(); }
    size_t GetPersistentEventCount() const { return listeners.size(); }

    void Invoke(Args... args) const {
        const size_t count = listeners.size();
        for (size_t i = 0; i < count && i < listeners.size(); ++i) {
            const Listener& l = listeners[i];
            Object* target = l.target.get();
            if (!target || !l.call) continue;
            auto call = l.call;  // the listener may go while it runs
            Guard(TypeName(typeid(*target)), [&] { call(*target, args...); });
        }
        runtime_.Invoke(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    // The data's listeners, in their order. Copies (Instantiate) keep them, pointing into the copy.
    std::vector<Listener> listeners;

private:
    Event<Args...> runtime_;
};

namespace detail {

void CheckListener(JsonView entry, ReadContext& ctx);
[[noreturn]] void FailListenerMethod(const Object& target, const std::string& method, std::string_view wanted,
                                     ReadContext& ctx, const std::string& at);

template <class... Args>
struct Codec<DataEvent<Args...>> {
    using Event = DataEvent<Args...>;
    using Listener = typename Event::Listener;
    using Call = std::function<void(Object&, const std::decay_t<Args>&...)>;
    static constexpr const char* kind = "event";

    static void Read(JsonView v, Event& value, ReadContext& ctx) {
        value.listeners.clear();
        if (v.IsNull()) return;
        if (!v.IsArray()) ctx.Expected("a list of listeners", v);
        value.listeners.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            ReadContext::Step step(ctx, i);
            ReadListener(v[i], value.listeners[i], ctx);
        }
    }
    static void ReadListener(JsonView entry, Listener& l, ReadContext& ctx) {
        CheckListener(entry, ctx);
        {
            ReadContext::Step step(ctx, "method");
            Codec<std::string>::Read(*entry.Find("method"), l.method, ctx);
        }
        {
            ReadContext::Step step(ctx, "target");
            Codec<Ref<Object>>::Read(*entry.Find("target"), l.target, ctx);
        }
        std::optional<JsonView> arg = entry.Find("arg");
        if (arg) l.argument = arg->Dump();
        // After the target's own step, which may wait for the whole tree.
        ctx.Defer([&l, &ctx, arg, at = ctx.Path()] { Bind(l, arg, ctx, at); });
    }
    static void Bind(Listener& l, std::optional<JsonView> arg, ReadContext& ctx, const std::string& at) {
        Object* target = l.target.get();
        if (!target) ctx.FailAt(at + ".target", "names no object");
        auto methods = Types::FindMethods(*target, l.method);
        if (arg) {
            for (auto* m : methods)
                if (m->arity == 1 && m->bindConstant) {
                    ctx.Push(at);
                    ReadContext::Step step(ctx, "arg");
                    auto bound = m->bindConstant(*arg, ctx);
                    ctx.Pop();
                    l.call = [bound](Object& o, const std::decay_t<Args>&...) { bound(o); };
                    return;
                }
            FailListenerMethod(*target, l.method, "one constant argument", ctx, at);
        }
        for (auto* m : methods)
            if (m->signature == typeid(void(std::decay_t<Args>...))) {
                auto fn = std::static_pointer_cast<const Call>(m->call);
                l.call = [fn](Object& o, const std::decay_t<Args>&... a) { (*fn)(o, a...); };
                return;
            }
        for (auto* m : methods)
            if (m->arity == 0) {
                auto fn = std::static_pointer_cast<const std::function<void(Object&)>>(m->call);
                l.call = [fn](Object& o, const std::decay_t<Args>&...) { (*fn)(o); };
                return;
            }
        FailListenerMethod(*target, l.method, sizeof...(Args) ? "the event's arguments" : "no arguments", ctx,
                           at);
    }
    static void Write(JsonWriter& w, const Event& value, WriteContext& ctx) {
        w.BeginArray();
        for (const Listener& l : value.listeners) {
            w.BeginObject();
            w.Key("target");
            if (Object* o = l.target.get())
                w.String(ReferenceText(o, false, ctx));
            else
                w.Null();
            w.Key("method");
            w.String(l.method);
            if (!l.argument.empty()) {
                w.Key("arg");
                w.Raw(l.argument);
            }
            w.EndObject();
        }
        w.EndArray();
    }
    static void Copy(Event& d, const Event& s, CopyContext& ctx) {
        d.listeners = s.listeners;
        for (Listener& l : d.listeners)
            if (Object* o = l.target.get()) l.target = Ref<Object>(ctx.Map(o));
    }
};

}  // namespace detail
}  // namespace engine
