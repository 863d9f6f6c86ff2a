/*
 * Checks the ability that sends out a clone of the hero on every sixth counted hit. The tests call
 * Influnce directly with a hit's damage, so the counter, the arming and the cooldown can be
 * followed without a real fight. They then step frames to watch the cooldown and the clone's own
 * punch, fading and return to the pool. The last test covers clone templates that must be refused
 * on loading.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/exception.h"
#include "engine/core/find.h"
#include "engine/core/log.h"
#include "game/abilities/allies/ability_attack_clone.h"
#include "game/abilities/allies/ability_attack_clone_clone.h"
#include "tests/game/abilities/allies/refused_template.h"
#include "tests/game/abilities/passive/ability_fixture.h"

namespace {

using Orvik::RuntimeFlow::AbilityAttackClone;
using Orvik::RuntimeFlow::AbilityAttackCloneClone;

class AbilityAttackCloneTest : public AbilityFixture {
protected:
    // The shipped ability with one level of `percent`.
    AbilityAttackClone* GiveClone(float percent = 40) {
        // Works on an instance, so that replacing the progression does not change the shipped
        // template. The fixture owns it for as long as the test runs.
        asset = engine::Instantiate(Template<AbilityAttackClone>("attack_clone"));
        asset->progression = {percent};
        return Give(asset.get());
    }
    // Only attacking clones count, since one that is back in the pool still exists but no longer
    // attacks.
    static int ClonesOut() {
        int out = 0;
        for (auto* clone : engine::FindObjectsOfType<AbilityAttackCloneClone>())
            if (clone->IsAttacking()) ++out;
        return out;
    }

    std::unique_ptr<AbilityAttackClone> asset;
};

TEST_F(AbilityAttackCloneTest, TheSixthHitCallsTheCloneAndTheCountStartsAgain) {
    AbilityAttackClone* ability = GiveClone();
    ASSERT_NE(ability, nullptr);
    Enemy* enemy = AddEnemy(1);
    // Five hits fill the counter without a clone. The sixth sends it, sets the counter back to 0
    // and starts the cooldown.
    for (int hit = 1; hit <= 5; ++hit) ability->Influnce(*hero, *enemy, 10);
    EXPECT_EQ(ClonesOut(), 0);
    EXPECT_EQ(ability->currentPunchesCount, 5);
    ability->Influnce(*hero, *enemy, 10);
    EXPECT_EQ(ClonesOut(), 1);
    EXPECT_EQ(ability->currentPunchesCount, 0);
    EXPECT_FALSE(ability->canClone) << "the cooldown runs";
    // During the cooldown hits are not counted.
    ability->Influnce(*hero, *enemy, 10);
    EXPECT_EQ(ability->currentPunchesCount, 0);
}

TEST_F(AbilityAttackCloneTest, AFinishingHitKeepsTheCloneArmedForTheNextHitThatLeavesItsEnemyAlive) {
    AbilityAttackClone* ability = GiveClone();
    ASSERT_NE(ability, nullptr);
    // The enemy has 30 health, and Influnce itself takes none of it. A hit of 30 would finish it,
    // so the clone is held back; a hit of 29 is below 30 and lets it go.
    Enemy* enemy = AddEnemy(1, 0, 30);
    for (int hit = 1; hit <= 5; ++hit) ability->Influnce(*hero, *enemy, 1);
    ability->Influnce(*hero, *enemy, 30);
    EXPECT_EQ(ClonesOut(), 0) << "health not above the hit";
    // The clone stays due although none is out, so the next suitable hit needs no new count of
    // six.
    EXPECT_TRUE(ability->cloned);
    ability->Influnce(*hero, *enemy, 29);
    EXPECT_EQ(ClonesOut(), 1);
    EXPECT_EQ(ability->currentPunchesCount, 0) << "the arming hit is not counted";
}

TEST_F(AbilityAttackCloneTest, TheCooldownStandsStillWhileTheHeroIgnoresInput) {
    AbilityAttackClone* ability = GiveClone();
    ASSERT_NE(ability, nullptr);
    Enemy* enemy = AddEnemy(1);
    for (int hit = 1; hit <= 6; ++hit) ability->Influnce(*hero, *enemy, 1);
    ASSERT_FALSE(ability->canClone);
    hero->SetUserInputIgnore(true);
    // These 300 frames are more than the 240 allowed below for the whole cooldown, so an unpaused
    // one would have ended here.
    Step(60 * 5);
    EXPECT_FALSE(ability->canClone);
    EXPECT_FLOAT_EQ(ability->passedReloadTime, 0);
    hero->SetUserInputIgnore(false);
    EXPECT_TRUE(StepUntil([&] { return ability->canClone; }, 60 * 4));
}

TEST_F(AbilityAttackCloneTest, TheCloneFadesInPunchesForItsShareOfTheHitAndFadesOutIntoThePool) {
    AbilityAttackClone* ability = GiveClone(50);
    ASSERT_NE(ability, nullptr);
    // The tap direction decides the side: with the hero facing right, the clone must appear at a
    // negative x.
    hero->_direction = {1, 0};
    Enemy* enemy = AddEnemy(1);
    for (int hit = 1; hit <= 6; ++hit) ability->Influnce(*hero, *enemy, 40);
    auto clones = engine::FindObjectsOfType<AbilityAttackCloneClone>();
    ASSERT_EQ(clones.size(), 1u);
    AbilityAttackCloneClone* clone = clones.front();
    EXPECT_FLOAT_EQ(clone->damage, 20) << "50 % of 40";
    EXPECT_LT(clone->transform()->position().x, 0) << "behind the hero, who tapped to the right";
    // 1 means fully see-through: the value starts there, is lower by the time the punch lands and
    // is back at 1 when the clone is put away.
    EXPECT_FLOAT_EQ(clone->Transparency(), 1);
    // The six hits above left the health at 1000, so the first drop comes from the clone: 1000 -
    // 20 = 980.
    ASSERT_TRUE(StepUntil([&] { return enemy->Health().CurrentValue() < 1000; }, 60));
    EXPECT_FLOAT_EQ(enemy->Health().CurrentValue(), 980);
    EXPECT_TRUE(engine::Log::Contains("Damage from clone - 20"));
    EXPECT_LT(clone->Transparency(), 1);
    // The clone is switched off and not destroyed, so its pointer can still be read afterwards.
    ASSERT_TRUE(StepUntil([&] { return !clone->gameObject()->activeSelf(); }, 60 * 2));
    EXPECT_FLOAT_EQ(clone->Transparency(), 1);
    EXPECT_FALSE(clone->IsAttacking());
}

TEST_F(AbilityAttackCloneTest, ACloneTemplateWithoutAnimatorClipOrBodyFailsToLoadNamingTheFile) {
    // Each case spoils one field and keeps the other two valid, so the error can name no other.
    // The animator and the renderer are left out, while the clip is given a name that must be
    // refused.
    struct Case {
        const char* field;
        const char* fields;
    } cases[] = {
        {"animator", R"("attackClip": "Punch", "skinnedMeshRenderer": "#Skin:SkinnedMeshRenderer")"},
        {"attackClip",
         R"("animator": "#:Animator", "attackClip": "Kick", "skinnedMeshRenderer": "#Skin:SkinnedMeshRenderer")"},
        {"skinnedMeshRenderer", R"("animator": "#:Animator", "attackClip": "Punch")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A path of its own for each case, so none can be served the template loaded for another.
        // The extension is added only for writing.
        const std::string path = std::string("templates/abilities/broken_clone_") + c.field;
        Write(path + ".json",
              std::string(R"({"type": "GameObject", "name": "Clone", "components": [{"type": "Transform"},
                 {"type": "Animator", "runtimeAnimatorController": "@animators/attack_clone"},
                 {"type": "AbilityAttackCloneClone", )") +
                  c.fields + R"(}], "children": [{"name": "Skin", "components": [{"type": "Transform"},
                 {"type": "SkinnedMeshRenderer"}]}]})");
        ExpectTemplateRefused(path, c.field);
    }
}

}  // namespace
