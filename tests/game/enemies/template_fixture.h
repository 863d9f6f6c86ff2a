#pragma once

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "game/data/table_enemies.h"
#include "tests/game/core/game_fixture.h"

// Loads enemies tables whose one kind, Fighter, has a template named "Broken" with the body parts an
// Enemy needs and the given behaviour components beside it.
class TemplateFixture : public GameFixture {
protected:
    // The load error, or "loaded". `animator` is the template's Animator component.
    std::string RefusalOf(const std::string& behaviour,
                          const std::string& animator = R"({"type": "Animator"})") {
        const std::string n = std::to_string(tables_++);
        Write("templates/test/broken" + n + ".json",
              std::string(R"({"type": "GameObject", "name": "Broken", "components": [
                  {"type": "Enemy", "_ragdoll": "#:Ragdoll", "_animator": "#:Animator"},
                  )") +
                  animator + R"(, {"type": "Ragdoll"}, )" + behaviour + "]}");
        Write("tables/test_enemies" + n + ".json",
              R"({"type": "TableEnemies", "items": [{"id": "Fighter", "Template": "@templates/test/broken)" +
                  n + "\"}]}");
        return LoadError("tables/test_enemies" + n);
    }
    // The error of loading that enemies table and its templates, which load (and are checked) at
    // their first use, or "loaded".
    static std::string LoadError(const std::string& table) {
        try {
            for (auto& record : engine::Assets::Load<Orvik::Data::TableEnemies>(table)->Items())
                record.Template.get();
            return "loaded";
        } catch (const engine::Exception& e) {
            return e.what();
        }
    }

private:
    int tables_ = 0;
};
