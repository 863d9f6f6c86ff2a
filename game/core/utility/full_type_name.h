#pragma once

#include <string>
#include <typeinfo>

// A type's name with its namespaces joined by dots, as object names and messages spell it:
// "TimeManager", "Orvik.UI.UIManager".
std::string FullTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

// The last dot-separated segment of the full name: "Orvik.Data.DB" -> "DB".
std::string ShortTypeName(const std::type_info& type);
