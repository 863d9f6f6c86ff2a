#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

// The class name of a type without namespaces or template arguments' namespaces.
std::string TypeName(const std::type_info& type);

// Logs an exception that escaped a callback as one error line "who: message".
void ReportFailure(std::string_view who, std::exception_ptr error);

// Runs a callback the engine makes; an exception ends only that callback.
template <class F>
bool Guard(std::string_view who, F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        ReportFailure(who, std::current_exception());
        return false;
    }
}

// As Guard, with the name computed only on failure (per-frame callbacks are hot).
template <class Who, class F>
bool GuardLazy(const Who& who, F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        ReportFailure(who.TypeName(), std::current_exception());
        return false;
    }
}

}  // namespace engine
