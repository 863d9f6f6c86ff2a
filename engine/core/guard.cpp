/*
 * Names types for log lines and turns an escaped exception into one error line, which Guard and
 * GuardLazy rely on to keep a failure inside its callback.
 */
#include "engine/core/guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

#include "engine/core/log.h"

namespace engine {

std::string TypeName(const std::type_info& type) {
    static std::map<std::type_index, std::string> cache;
    auto it = cache.find(type);
    if (it != cache.end()) return it->second;
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; when it fails, the raw name
    // is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Keep the last name of the outer type: "Orvik::UI::HUD" -> "HUD", "ns::Box<ns::T>" -> "Box<ns::T>".
    size_t angle = full.find('<');
    // Cut at the first '<' so that a "::" inside template arguments is not taken for the outer
    // one.
    std::string head = full.substr(0, angle);
    size_t colon = head.rfind("::");
    std::string name = colon == std::string::npos ? full : full.substr(colon + 2);
    cache.emplace(type, name);
    return name;
}

void ReportFailure(std::string_view who, std::exception_ptr error) {
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown failure";
    }
    Log::Error(std::string(who) + ": " + message);
}

}  // namespace engine
