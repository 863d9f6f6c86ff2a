#include <string>
#include <vector>

#include "game/data/level_import_command.h"

int main(int argc, char** argv) {
    return Orvik::Data::LevelImportCommand::Run(std::vector<std::string>(argv + 1, argv + argc));
}
