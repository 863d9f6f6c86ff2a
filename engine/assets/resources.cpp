/*
 * Reads a whole text file under the resources folder, in binary mode so that line endings arrive
 * exactly as stored.
 */
#include "engine/assets/resources.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::ifstream in(Assets::Root() / "resources" / (std::string(path) + ".txt"), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace engine
