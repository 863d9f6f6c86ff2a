#pragma once

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/enum_names.h"
#include "engine/core/exception.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/ragdoll.h"
#include "tests/game/abilities/superpowers/super_punch_fixture.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace super_punch_test {

// The game scene with its hero, and fighters made by hand in the street's side queues: each with
// a behaviour that counts its hits and throws, and a body whose pelvis and body bones have rigid
// bodies without gravity, so a throw shows in their velocity.
class StreetFighterFixture : public SuperPunchFixture {
protected:
    struct Fighter {
        Enemy* enemy = nullptr;
        RecordingAI* ai = nullptr;
        engine::Rigidbody* Body() const { return Bone(BoneType::Body)->Rigidbody(); }
        engine::Rigidbody* Pelvis() const { return Bone(BoneType::Pelvis)->Rigidbody(); }
        Ragdoll::Bone* Bone(BoneType type) const { return enemy->Ragdoll()->GetBone(type); }
    };

    void SetUp() override {
        Boot();
        x0 = hero->transform()->position().x;
        z0 = hero->transform()->position().z;
    }

    // A fighter at hero x + dx and hero z + dz, in its side queue.
    Fighter MakeFighter(float dx, float dz = 0, float health = 1000) {
        engine::GameObject* object = MakeObject("Fighter");
        object->SetActive(false);
        object->transform()->SetPosition({x0 + dx, 0, z0 + dz});
        Fighter fighter;
        fighter.enemy = object->AddComponent<Enemy>();
        fighter.ai = object->AddComponent<RecordingAI>();
        engine::GameObject* body = MakeObject("Body", object->transform());
        auto* ragdoll = body->AddComponent<::Ragdoll>();
        for (BoneType type : {BoneType::Pelvis, BoneType::Body, BoneType::Head}) {
            engine::GameObject* bone = MakeObject(engine::EnumToString(type), body->transform());
            bone->transform()->SetLocalPosition({0, 1, 0});
            Ragdoll::Bone entry;
            entry._key = type;
            entry._transform = bone->transform();
            if (type != BoneType::Head) {
                auto* rigidbody = bone->AddComponent<engine::Rigidbody>();
                rigidbody->SetUseGravity(false);
                rigidbody->SetIsKinematic(true);
                entry._rigidbody = rigidbody;
                ragdoll->_rigidbodys.emplace_back(rigidbody);
            }
            ragdoll->_bones.push_back(entry);
        }
        fighter.enemy->_ragdoll = ragdoll;
        fighter.enemy->_health.Change(health);
        object->SetActive(true);
        fighter.enemy->Setup(location, Orvik::Data::EnemiesData::ItemID::Fighter, 0, nullptr);
        fighter.enemy->AddToCharacterLayer();
        location->Enemies().emplace_back(fighter.enemy);
        return fighter;
    }

    // Loading `body` as an asset of `type` fails, naming the file and `names`.
    void ExpectRefused(const std::string& name, const std::string& type, const std::string& body,
                       const std::string& names) {
        SCOPED_TRACE(name);
        const std::string path = "abilities/superpowers/" + name;
        Write(path + ".json", R"({"type": ")" + type + R"(", )" + body + "}");
        try {
            engine::Assets::LoadObject(path);
            ADD_FAILURE() << name << " loaded";
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(path + ".json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(names), std::string::npos) << e.what();
        }
    }

    void UseIngameController() {
        hero->Animator()->SetRuntimeAnimatorController(hero->characterIngameAnimator.get());
    }

    float x0 = 0, z0 = 0;
};

}  // namespace super_punch_test
