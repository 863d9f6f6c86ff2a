#pragma once

#include <string>

// A hook that may rewrite a saved value's stored text before it is parsed.
class IDataResolver {
public:
    virtual ~IDataResolver() = default;
    // True when it handled the text; `resolved` is then the text to parse instead.
    virtual bool Resolve(const std::string& stored, std::string& resolved) = 0;
};
