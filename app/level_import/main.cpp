#include <string>
#include <vector>

#include "app/level_import/level_import_command.h"

int main(int argc, char** argv) {
    return Orvik::Data::LevelImportCommand::Run(std::vector<std::string>(argv + 1, argv + argc));
}
