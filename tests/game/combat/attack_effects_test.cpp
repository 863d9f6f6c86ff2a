/*
 * Checks two pieces of fight feedback: which effect entry a swing picks from the hero's abilities,
 * and how a heal number is written, animated and given back to its pool. The swing tests need no
 * more than a Character with a list of abilities. The heal tests wire the label and three straight
 * curves in code, so that offset, alpha and scale follow directly from the share of the lifetime
 * played. Setup has to come before Step and Evaluate, as it starts the number over from the
 * label's current place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/engine_types.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/abilities/ability_critical.h"
#include "game/abilities/talent.h"
#include "game/combat/character.h"
#include "game/combat/fx_attack.h"
#include "game/combat/heal_dig.h"
#include "game/core/game_types.h"
#include "game/core/utility/pool.h"
#include "tests/support/app_fixture.h"

namespace {

using Orvik::Data::AbilityData;
using Orvik::FX::AttackFXContainer;
using Orvik::FX::FXAttack;
using Orvik::FX::FXType;
using Orvik::FX::HealDig;
using ID = AbilityData::ItemID;

class FXAttackTest : public AppFixture {
protected:
    FXAttackTest() { hero = MakeObject("hero")->AddComponent<Orvik::RuntimeFlow::Character>(); }

    // Takes over the ability and adds it at the end of the hero's list. The order of the calls
    // matters, because GetFX goes by the hero's order.
    void Give(std::unique_ptr<Orvik::RuntimeFlow::Ability> ability, ID id) {
        ability->abilityID = id;
        hero->Abilities().push_back(std::move(ability));
    }
    static AttackFXContainer Entry(ID id, FXType type) {
        AttackFXContainer c;
        c.abilityID = id;
        c.fXType = type;
        return c;
    }

    Orvik::RuntimeFlow::Character* hero = nullptr;
};

TEST_F(FXAttackTest, TheEarliestAbilityWithAnEntryWinsElseTheDefaultElseNothing) {
    FXAttack swing;
    // The fire entry stands before the vampire one, opposite to the order in which the hero gets
    // the abilities below, so the result shows whose order decides. The two NONE entries show that
    // the first default is taken.
    swing.containers = {Entry(ID::DOT_FIRE, FXType::FireSwing), Entry(ID::NONE, FXType::SwingPunch0),
                        Entry(ID::VAMPIRE, FXType::VampirismSwing), Entry(ID::NONE, FXType::SwingPunch1)};
    ASSERT_NE(swing.GetFX(*hero), nullptr);
    EXPECT_EQ(swing.GetFX(*hero)->fXType, FXType::SwingPunch0);  // no ability: the first default

    // A talent carries the id NONE, which is also the id of the default entries. Were it looked up
    // like an ability, the answer would be SwingPunch0. Here the talent is passed over, SHIELD
    // finds no entry, and VAMPIRE is the first match.
    Give(std::make_unique<Orvik::RuntimeFlow::Talent>(), ID::NONE);             // talents never pick an entry
    Give(std::make_unique<Orvik::RuntimeFlow::AbilityCritical>(), ID::SHIELD);  // no entry of its own
    Give(std::make_unique<Orvik::RuntimeFlow::AbilityCritical>(), ID::VAMPIRE);
    Give(std::make_unique<Orvik::RuntimeFlow::AbilityCritical>(), ID::DOT_FIRE);
    EXPECT_EQ(swing.GetFX(*hero)->fXType, FXType::VampirismSwing);  // the hero's order, not the asset's

    FXAttack noDefault;
    noDefault.containers = {Entry(ID::LAVA_LASH, FXType::LavaRiftPunch)};
    EXPECT_EQ(noDefault.GetFX(*hero), nullptr);
}

class HealDigTest : public AppFixture {
protected:
    HealDigTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        app->SetFrameTime(0.25);
        dig = MakeObject("HealDig")->AddComponent<HealDig>();
        auto* labelObject = engine::RectTransform::Create("Label", dig->transform())->gameObject();
        dig->label = labelObject->AddComponent<engine::Text>();
        // On a straight curve from 0 to 1 the value equals the share p already played, so the
        // offset is 100 * p and alpha and scale are 1 - p.
        dig->offsetCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        dig->fadeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        dig->scaleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        dig->fromToYOffset = {0, 100};
    }
    engine::RectTransform* Label() { return engine::RectTransform::Of(*dig->label->gameObject()); }

    HealDig* dig = nullptr;
};

TEST_F(HealDigTest, AHealShowsItsWholePartRisesOverItsLifetimeAndEndsAfterTheLastFrame) {
    // The fraction is cut off, not rounded: 12.9 gives +12 and 0.5 gives +0.
    for (auto [amount, text] : {std::pair{12.9f, "+12"}, {0.5f, "+0"}, {100.0f, "+100"}}) {
        dig->Setup(amount);
        EXPECT_EQ(dig->label->text(), text);
    }
    // Moved before Setup, which takes the label's place at that moment as the start. The 20 is
    // subtracted again from each recorded height.
    Label()->SetAnchoredPosition({5, 20});
    dig->Setup(30);
    std::vector<float> shown;
    while (!dig->Ended() && shown.size() < 10) {
        Step();
        dig->Evaluate();
        shown.push_back(Label()->anchoredPosition().y - 20);  // the offset at p, 0 to 100
    }
    // The first frame shows p = 0 and each later one adds a quarter. The number ends after 0.75
    // has been shown, so the full offset of 100 is never reached.
    EXPECT_EQ(shown, (std::vector<float>{0, 25, 50, 75}));
    EXPECT_FLOAT_EQ(Label()->anchoredPosition().x, 5);
    EXPECT_FLOAT_EQ(dig->label->color().a, 1 - 0.75f);
    EXPECT_FLOAT_EQ(dig->label->transform()->localScale().x, 1 - 0.75f);

    // A heal while it shows starts the same number over, from where its label is now.
    dig->Setup(7);
    EXPECT_FALSE(dig->Ended());
    // The start is now 95, where the last frame left the label, and the first frame at p = 0 keeps
    // it there, so a renewed number does not jump.
    EXPECT_FLOAT_EQ(dig->initialPos.y, 20 + 75);
    Step();
    dig->Evaluate();
    EXPECT_FLOAT_EQ(Label()->anchoredPosition().y, 20 + 75);
}

TEST_F(HealDigTest, ReturningTheNumberTakesItOffTheBarIntoThePool) {
    engine::GameObject* bar = MakeObject("bar");
    engine::GameObject* prototype = MakeObject("HealDigTemplate");
    prototype->SetActive(false);
    prototype->AddComponent<HealDig>();
    engine::GameObject* made = Pool::Instance()->Get(prototype, bar->transform());
    auto* number = made->GetComponent<HealDig>();
    // The number remembers the prototype it was made from. ReturnToPool needs no argument for that
    // reason, and the free count is asked for by the same prototype.
    EXPECT_EQ(number->Template(), prototype);
    number->ReturnToPool();
    EXPECT_EQ(bar->transform()->childCount(), 0u);
    EXPECT_EQ(Pool::Instance()->FreeCount(prototype), 1u);
}

}  // namespace
