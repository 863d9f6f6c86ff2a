#include <filesystem>
#include <string>
#include <vector>

#include "app/level_import/level_import_command.h"
#include "engine/assets/assets.h"
#include "engine/net/http.h"

int main(int argc, char** argv) {
    // Run from its build tree (only there), the import writes the source tree's table.
    engine::Assets::SetFallbackRoot(std::filesystem::path(SIDESTRIKE_SOURCE_DIR) / "assets",
                                    SIDESTRIKE_BUILD_TREE);
    engine::Http::SetUserAgent("Sidestrike level-import");
    return Orvik::Data::LevelImportCommand::Run(std::vector<std::string>(argv + 1, argv + argc));
}
