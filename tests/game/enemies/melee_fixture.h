#pragma once

#include <algorithm>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/find.h"
#include "engine/core/scene_manager.h"
#include "game/combat/fx_item.h"
#include "game/data/db.h"
#include "game/data/table_enemies.h"
#include "tests/game/enemies/enemy_fixture.h"

// The game scene on a level graph that does nothing, a street without borders and a hero at 0
// with health to spare; enemies come from the kinds' own templates.
class MeleeFixture : public EnemyFixture {
protected:
    using ItemID = Orvik::Data::EnemiesData::ItemID;

    MeleeFixture() {
        Write(
            "graphs/quiet.json",
            R"({"type": "FlowGraph", "graph": {"type": "Location"}, "nodes": [{"id": "play", "type": "Play"}]})");
        WriteData(R"([{"itemId": "LOCATION_1", "title": "Street", "so": "@graphs/quiet",
                       "fog": [0.5, 0.5, 0.5, 1], "forStart": 2, "fogEnd": 30}])",
                  R"([{"type": "Normal", "levelIndex": 0, "location": 0}])");
        engine::SceneManager::LoadScene("Menu");
        Step();
        MakeStreet({{-100, 0}});
        hero = MakeHero(0);
        hero->Health().Change(100000);
        hero->Health().SetToMaximum();
        engine::AudioManager::ClearRecords();
    }

    // An enemy of that kind from its template at x, set up on the level, its first-attack delay 0.
    Enemy* MakeKind(ItemID key, float x) {
        engine::GameObject* source = Orvik::Data::DB::Instance()->enemies()->GetItem(key).Template.get();
        engine::GameObject* made = engine::Instantiate(source);
        made->transform()->SetPosition({x, 0, 1});
        Enemy* enemy = made->GetComponent<Enemy>();
        enemy->Setup(location.get(), key, 0, nullptr);
        enemy->FirstDelayAttack().Change(0);
        return enemy;
    }

    // How often the sound was asked for since the fixture was made.
    static int Played(const std::string& sound) {
        const auto& records = engine::AudioManager::Records();
        return static_cast<int>(
            std::count_if(records.begin(), records.end(), [&](const engine::AudioRecord& r) {
                return r.action == engine::AudioAction::PlaySound && r.name == sound;
            }));
    }
    // Live pooled effects of that template name now playing.
    static int Playing(const std::string& effect) {
        int count = 0;
        for (auto* item : engine::FindObjectsOfType<Orvik::FX::FXItem>())
            if (item->gameObject()->name().rfind(effect, 0) == 0 && item->Particle() &&
                item->Particle()->isPlaying())
                ++count;
        return count;
    }
    // The shipped hero's body and reach (templates/hero.json), for kinds whose reach is set by it.
    void ShippedHeroReach() {
        hero->_radius = 0.4f;
        hero->_fightDistance = 0.2f;
    }
    float HeroHealth() { return hero->Health().CurrentValue(); }
    bool HasRange(Enemy* enemy) const {
        return hero->TossForbidden().count(enemy->gameObject()->GetInstanceID()) > 0;
    }
    engine::Vector2 Range(Enemy* enemy) const {
        return hero->TossForbidden().at(enemy->gameObject()->GetInstanceID());
    }

    Orvik::RuntimeFlow::Character* hero = nullptr;
};
