/*
 * Turns the compiler's type names into dotted ones by demangling them and replacing each "::".
 */
#include "game/core/utility/full_type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free is the deleter; if it fails, the raw
    // name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "::") == 0) {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string ShortTypeName(const std::type_info& type) {
    // With no '<' in the name, find yields npos and rfind then searches the whole string.
    std::string full = FullTypeName(type);
    // Only the outer name's segments: "ns.Box<ns.T>" -> "Box<ns.T>".
    size_t dot = full.rfind('.', full.find('<'));
    return dot == std::string::npos ? full : full.substr(dot + 1);
}
