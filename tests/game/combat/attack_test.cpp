/*
 * Checks which parts of an attack are stored as data and in which states it counts as running. A
 * small concrete attack, registered under its own name, is loaded from JSON, put into a state by
 * hand and written back.
 */
#include "game/combat/attack.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/types.h"
#include "tests/engine/assets/asset_fixture.h"

namespace {

using Orvik::Data::DamageData;
using Orvik::RuntimeFlow::Attack;
using Orvik::RuntimeFlow::AttackState;

// The least concrete attack: a state it can be put into, as a punch would be by Do.
class StepAttack : public Attack {
public:
    float CommboTimer() const override { return 0.5f; }
    bool IsPossible(engine::Vector2Int, Orvik::RuntimeFlow::Character&,
                    Orvik::RuntimeFlow::Location&) override {
        return true;
    }
    void Prepare() override { _state = AttackState::Unidentified; }
    void Enter(AttackState state) { _state = state; }
};

class AttackTest : public assets_test::AssetFixture {
protected:
    // The name has to match the "type" in the JSON, by which Load finds the class to make.
    AttackTest() { engine::Types::Register<StepAttack>("StepAttack"); }
};

TEST_F(AttackTest, OnlyTheSwitchAndTheDamageRowAreData) {
    // The number 2 is read as the enum value PUNCH_2, and the missing "enable" keeps its default
    // of true.
    Write("attacks/jab.json", R"({"type": "StepAttack", "attackID": 2})");
    StepAttack* jab = engine::Assets::Load<StepAttack>("attacks/jab");
    EXPECT_TRUE(jab->enable);
    EXPECT_EQ(jab->attackID, DamageData::ItemID::PUNCH_2);

    // Run-time state stays out of the asset's text.
    jab->Enter(AttackState::AttackDash);
    // "enable" is written although the loaded text left it out, while the state AttackDash does
    // not appear.
    EXPECT_EQ(engine::Assets::Write(*jab), R"({"type":"StepAttack","enable":true,"attackID":2})");

    StepAttack fresh;
    EXPECT_EQ(fresh.attackID, DamageData::ItemID::PUNCH_NONE);
}

TEST_F(AttackTest, AnAttackIsInProcessInEveryStateButUnidentified) {
    StepAttack attack;
    // Goes through the enum's registered values instead of a fixed list, so a state added later is
    // checked too and has to count as in process.
    for (const auto& entry : engine::EnumValues<AttackState>()) {
        attack.Enter(entry.value);
        EXPECT_EQ(attack.State(), entry.value);
        EXPECT_EQ(attack.InProcess(), entry.value != AttackState::Unidentified) << entry.name;
    }
    attack.Prepare();
    EXPECT_FALSE(attack.InProcess());
}

}  // namespace
