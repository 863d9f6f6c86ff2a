/*
 * Checks the shape of one JSON listener entry and words the error for a method its target does not
 * list; both report through the ReadContext.
 */
#include "engine/assets/data_event.h"

namespace engine::detail {

void CheckListener(JsonView entry, ReadContext& ctx) {
    if (!entry.IsObject()) ctx.Expected("a listener {\"target\", \"method\", \"arg\"}", entry);
    // Runs before the checks for absent members, so a misspelt "methd" is reported under its own
    // key, not as a missing "method".
    entry.ForEachMember([&](const std::string& key, JsonView) {
        if (key == "target" || key == "method" || key == "arg") return true;
        ReadContext::Step step(ctx, key);
        ctx.Fail("unknown member of a listener (target, method, arg)");
    });
    // "arg" may be absent: only these two are required.
    if (!entry.Find("target")) ctx.Fail("a listener names its \"target\"");
    if (!entry.Find("method")) ctx.Fail("a listener names its \"method\"");
}

void FailListenerMethod(const Object& target, const std::string& method, std::string_view wanted,
                        ReadContext& ctx, const std::string& at) {
    // The place comes from `at`: "onHit[0]" reports as "onHit[0].method".
    ctx.FailAt(at + ".method", Types::NameOf(target) + " lists no method \"" + method + "\" taking " +
                                   std::string(wanted) + " in its Reflect");
}

}  // namespace engine::detail
