#pragma once

#include <string>
#include <vector>

#include "app/sidestrike/options.h"

namespace sidestrike {

// The runner's parse of a command line given without the program's name.
inline bool ParseArgs(std::vector<std::string> args, Options& out, std::string& error) {
    args.insert(args.begin(), "sidestrike");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

}  // namespace sidestrike
