/*
 * Drives groups of tweens through showing and hiding and checks when the parts move, when the
 * group reports and what happens to the root it switches. The group fixture collects the reports
 * in a journal together with a frame number, so arrival times can be compared with delay plus
 * duration. Further tests put two groups behind one composite, play animation clips in place of
 * tweens, and load incomplete object files to check the error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "engine/core/transform.h"
#include "game/ui/tweens/tween_groups.h"
#include "game/ui/tweens/tween_kinds.h"
#include "tests/game/core/game_fixture.h"
#include "tests/support/app_fixture.h"

namespace {

using Orvik::Tweens::LoopType;
using Orvik::Tweens::TweenGroup;
using Orvik::Tweens::TweenGroupComposite;
using Orvik::Tweens::TweenScale;

// Three scale tweens of 0.5 s entered at 0, 0.2 and 0.4 s under a root the group switches.
class TweenGroupTest : public AppFixture {
protected:
    // Each call points root at the new object but appends to parts, so after a second call X still
    // reads the parts of the first group. The reports of both groups land in the same journal.
    TweenGroup* MakeGroup(const std::string& name = "group") {
        root = MakeObject(name + "-root");
        TweenGroup* group = MakeObject(name)->AddComponent<TweenGroup>();
        group->rootToDeactivate = root;
        std::vector<TweenGroup::TweenEntry> entries;
        for (float delay : {0.0f, 0.2f, 0.4f}) {
            TweenScale* tween = MakeObject("part", root->transform())->AddComponent<TweenScale>();
            tween->startScale = {0, 0, 0};
            tween->endScale = {1, 1, 1};
            tween->duration = 0.5f;
            // Puts the part at scale 0 right away; a part still waiting for its delay would
            // otherwise show the scale it was created with.
            tween->SetBeginStateImmediately();
            parts.push_back(tween);
            entries.push_back({tween, delay, false});
        }
        group->SetTweens(entries);
        group->OnEndStateSet.AddListener([this] { journal.push_back("end@" + std::to_string(frame)); });
        group->OnBeginStateSet.AddListener([this] { journal.push_back("begin@" + std::to_string(frame)); });
        return group;
    }
    // Steps until the journal grows or the frames run out; the frame count is in each entry.
    void RunUntilReport(int frames) {
        const size_t before = journal.size();
        for (int i = 0; i < frames && journal.size() == before; ++i) {
            // Counted before the step, because the listeners read the number while the step runs.
            ++frame;
            Step();
        }
    }
    float X(int part) const { return parts[part]->transform()->localScale().x; }

    engine::GameObject* root = nullptr;
    std::vector<TweenScale*> parts;
    std::vector<std::string> journal;
    int frame = 0;
};

TEST_F(TweenGroupTest, ShowsStaggeredReportsAtTheLastArrivalAndHidesMirrored) {
    TweenGroup* group = MakeGroup();
    root->SetActive(false);
    group->SetEndState(0);
    EXPECT_TRUE(root->activeSelf());
    // The last entry decides: 0.4 s delay + 0.5 s pass = 0.9 s, or 54 frames.
    EXPECT_FLOAT_EQ(group->TotalDuration(), 0.9f);
    frame = 0;
    for (int i = 0; i < 18; ++i, ++frame) Step();  // 0.3 s
    // After 0.3 s the first part is at 0.3 / 0.5 = 0.6 and the second at 0.1 / 0.5 = 0.2.
    EXPECT_GT(X(0), 0.5f);
    EXPECT_GT(X(1), 0);
    EXPECT_FLOAT_EQ(X(2), 0) << "the third waits until 0.4 s";
    RunUntilReport(120);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].substr(0, 4), "end@");
    EXPECT_NEAR(std::stoi(journal[0].substr(4)), 54, 3);
    EXPECT_TRUE(group->IsInEndState());

    group->SetBeginState(0);
    frame = 0;
    // Hiding mirrors the timetable: the third part starts at 0.9 - (0.4 + 0.5) = 0 s, the second
    // at 0.2 s and the first at 0.4 s, so after 0.1 s only the third has moved.
    for (int i = 0; i < 6; ++i, ++frame) Step();  // 0.1 s
    EXPECT_LT(X(2), 1) << "the last shown goes first";
    EXPECT_FLOAT_EQ(X(0), 1);
    RunUntilReport(120);
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1].substr(0, 6), "begin@");
    EXPECT_NEAR(std::stoi(journal[1].substr(6)), 54, 3);
    EXPECT_TRUE(group->IsInBeginState());
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(TweenGroupTest, AForwardOnlyEntryJumpsBackWhenTheHideStarts) {
    TweenGroup* group = MakeGroup();
    // This is a copy, so the changed entry has to be handed back with SetTweens to take effect.
    std::vector<TweenGroup::TweenEntry> entries = group->Tweens();
    entries[0].isForwardOnlyTween = true;
    group->SetTweens(entries);
    group->SetEndStateImmediately();
    EXPECT_FLOAT_EQ(X(0), 1);
    group->SetBeginState(0);
    // No frame has run since the hide was asked for, so the 0 comes from the jump itself while the
    // second part still stands at 1.
    EXPECT_FLOAT_EQ(X(0), 0);
    EXPECT_FLOAT_EQ(X(1), 1);
}

TEST_F(TweenGroupTest, DurationScaleDoublesThePassesButNotTheTotal) {
    TweenGroup* group = MakeGroup();
    group->SetDurationScale(2);
    for (TweenScale* tween : parts) EXPECT_FLOAT_EQ(tween->durationScale, 2);
    group->SetEndState(0);
    RunUntilReport(200);
    ASSERT_EQ(journal.size(), 1u);
    // Only the passes stretch. With the delays doubled as well, the report would come at 1.8 s,
    // frame 108, instead of 1.4 s, frame 84.
    EXPECT_NEAR(std::stoi(journal[0].substr(4)), 84, 3) << "0.4 s of delay and a 1 s pass";
    EXPECT_FLOAT_EQ(group->TotalDuration(), 0.9f);
}

TEST_F(TweenGroupTest, APingPongGroupReportsEveryArrivalAndKeepsItsRootOn) {
    TweenGroup* group = MakeGroup();
    group->looping = LoopType::PingPong;
    group->SetEndState(0);
    for (int i = 0; i < 4; ++i) RunUntilReport(120);
    ASSERT_EQ(journal.size(), 4u);
    for (size_t i = 0; i < journal.size(); ++i)
        EXPECT_EQ(journal[i][0], i % 2 == 0 ? 'e' : 'b') << journal[i];
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(group->IsAnimationRunning());
}

TEST_F(TweenGroupTest, AGroupWhoseTweenLoopsByItselfNeverReports) {
    TweenGroup* group = MakeGroup();
    parts[1]->looping = LoopType::Loop;
    group->SetEndState(0);
    // 180 frames are 3 s, over three times the 0.9 s after which the group would report without
    // the looping part.
    Step(180);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(group->IsAnimationRunning());
}

TEST_F(TweenGroupTest, AnIdleGroupSwitchesItselfOffOnItsFirstFrame) {
    TweenGroup* group = MakeGroup();
    Step(2);
    EXPECT_FALSE(group->enabled());
    EXPECT_TRUE(journal.empty());
}

TEST_F(TweenGroupTest, ACompositeShowsWithOneGroupAndHidesWithTheOther) {
    TweenGroup* show = MakeGroup("show");
    // Saved here because the next MakeGroup overwrites root.
    engine::GameObject* showRoot = root;
    TweenGroup* hide = MakeGroup("hide");
    auto* composite = MakeObject("composite")->AddComponent<TweenGroupComposite>();
    composite->showAnim = show;
    composite->hideAnim = hide;
    // The hide group has to stand in its end state first, since the composite hides by playing it
    // back to its begin state.
    hide->SetEndStateImmediately();
    // Comparing addresses proves that the composite hands out the groups' own events, so a
    // listener added through it sits on the group directly.
    EXPECT_EQ(&composite->OnEndStateSetEvent(), &show->OnEndStateSet);
    EXPECT_EQ(&composite->OnBeginStateSetEvent(), &hide->OnBeginStateSet);

    composite->SetEndState(0);
    EXPECT_TRUE(composite->IsAnimationRunning());
    Step(30);
    EXPECT_FALSE(composite->IsInEndState()) << "the show group has not fully arrived";
    Step(30);
    EXPECT_TRUE(composite->IsInEndState());
    EXPECT_FALSE(composite->IsAnimationRunning());
    EXPECT_TRUE(showRoot->activeSelf());

    composite->SetBeginState(0);
    EXPECT_FALSE(composite->IsInBeginState());
    Step(60);
    EXPECT_TRUE(composite->IsInBeginState());
    EXPECT_TRUE(show->IsInEndState()) << "hiding leaves the show group alone";
    EXPECT_THROW(composite->SetIsAnimationRunning(true), engine::Exception);
}

TEST_F(TweenGroupTest, AnAnimationClipGroupReportsOnlyTheStateItJumpedToLast) {
    engine::GameObject* go = MakeObject("clips");
    auto* anim = go->AddComponent<engine::Animation>();
    for (const char* name : {"show", "hide"}) {
        engine::AnimationClip clip;
        clip.name = name;
        clip.length = 0.5f;
        anim->AddClip(clip);
    }
    auto* group = go->AddComponent<Orvik::Tweens::TweenAnimationClip>();
    group->anim = anim;
    group->setEndStateClip = "show";
    group->setBeginStateClip = "hide";
    // Both jumps are needed, in this order, to show that the later one clears the earlier state.
    group->SetBeginStateImmediately();
    group->SetEndStateImmediately();
    EXPECT_TRUE(group->IsInEndState());
    EXPECT_FALSE(group->IsInBeginState());
    EXPECT_EQ(anim->sampledClip, "show");

    group->SetBeginState(0.25f);
    EXPECT_FALSE(group->IsInEndState());
    Step(20);
    EXPECT_TRUE(group->IsAnimationRunning());
    Step(40);
    EXPECT_FALSE(group->IsAnimationRunning());
    EXPECT_TRUE(group->IsInBeginState());
}

class TweenGroupDataTest : public GameFixture {};

TEST_F(TweenGroupDataTest, AnEntryWithoutATweenOrAClipGroupWithoutItsPartsFailsTheLoadNamingTheObject) {
    struct Case {
        const char* component;
        const char* says;
    };
    const Case cases[] = {
        {R"({"type": "TweenGroup", "tweens": [{"tween": "#Part:TweenScale", "delay": 0}, {"delay": 0.2}]})",
         "TweenGroup on \"Banner\": tweens[1] has no tween"},
        {R"({"type": "TweenAnimationClip", "setEndStateClip": "a", "setBeginStateClip": "b"})",
         "TweenAnimationClip on \"Banner\" has no anim"},
        {R"({"type": "TweenAnimationClip", "anim": "#:Animation", "setEndStateClip": "a"})",
         "TweenAnimationClip on \"Banner\" needs both setEndStateClip and setBeginStateClip"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "templates/test/tween" + std::to_string(n++);
        // The object carries an Animation and a child called Part, so the references used in the
        // cases have something to point at and only the intended gap is left to fail.
        Write(path + ".json",
              std::string(
                  R"({"type": "GameObject", "name": "Banner", "components": [{"type": "Animation"}, )") +
                  c.component +
                  R"(], "children": [{"name": "Part", "components": [{"type": "TweenScale"}]}]})");
        try {
            engine::Assets::LoadObject(path);
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded " << c.component;
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path + ".json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
