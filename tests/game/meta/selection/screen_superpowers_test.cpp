/*
 * These tests build the superpower selection screen from its template over a prepared save and
 * table, then show it and tap its slots. The save and the table are set before Superpowers() runs,
 * because the slots and pages are laid out inside that call. Results are read from three places:
 * the screen's own widgets, the saved selection and tutorial flags, and the tutorial overlay that
 * the fixture shares with the screen.
 */
#include "game/meta/selection/screen_superpowers.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/scroll_rect.h"
#include "game/meta/selection/fake_scroll_item.h"
#include "game/meta/selection/screen_superpowers_superpower_scroll_item.h"
#include "tests/game/meta/selection/selection_fixture.h"

namespace selection_test {
namespace {

using Orvik::UI::FakeScrollItem;
using Slot = Orvik::UI::ScreenSuperpowersSuperpowerScrollItem;

class ScreenSuperpowersTest : public SelectionFixture {
protected:
    static Slot* SlotOf(const ScreenSuperpowers& screen, SuperpowerID id) {
        for (const auto& ref : screen.abilities)
            if (ref && ref->Id() == id) return ref.get();
        return nullptr;
    }
};

// The page count is the table size divided by eight, rounded up, and placeholders fill the last
// page. With 9 superpowers that makes 2 pages, 16 items and 16 - 9 = 7 placeholders, while an
// empty table gives no page.
TEST_F(ScreenSuperpowersTest, PagesHoldEightSlotsAndOnePageNeitherScrollsNorShowsItsDot) {
    auto& items = Data().superpowers()->Items();
    // This has to be a copy, since items refers to the live table. Each case takes its prefix from
    // the copy, and the last statement puts the full list back.
    const auto shipped = items;
    ASSERT_GE(shipped.size(), 9u);
    struct Case {
        size_t superpowers;
        int pages;
        size_t placeholders;
    };
    for (const Case c : {Case{8, 1, 0}, Case{9, 2, 7}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.superpowers);
        items.assign(shipped.begin(), shipped.begin() + static_cast<long>(c.superpowers));
        ScreenSuperpowers* screen = Superpowers();
        EXPECT_EQ(screen->pagesCount, c.pages);
        EXPECT_EQ(screen->abilityItems.size(), static_cast<size_t>(c.pages * 8));
        EXPECT_EQ(SlotsOf<FakeScrollItem>(*screen).size(), c.placeholders);
        if (c.pages == 1) {
            EXPECT_FALSE(screen->scroll->horizontal());
            EXPECT_FALSE(screen->dots[0]->gameObject()->activeSelf());
        }
        if (c.pages == 2) {
            EXPECT_TRUE(screen->scroll->horizontal());
            // Index 8 is the ninth item, so it must be the first one parented to the second page.
            EXPECT_EQ(screen->abilityItems[8]->transform()->parent(), screen->pages[1]->transform());
        }
        // With no slot at all the tutorial has nothing to point at, and no step starts.
        screen->Show();
        EXPECT_EQ(overlay->Highlighted() != nullptr, c.superpowers > 0);
        // The overlay is shared by the three cases, so the highlight is ended here, before the
        // empty table expects none.
        if (engine::GameObject* lifted = overlay->Highlighted()) overlay->EndHighlight(lifted);
        screen->HideInstant();
    }
    items = shipped;
}

TEST_F(ScreenSuperpowersTest, OwnedOnesComeFirstAndOnlyTheyCanBePicked) {
    // With both tutorial steps already done, the taps below follow the ordinary rules for picking
    // and for clearing the badge.
    Save().ftueStages.Value().superpowerScreenSelect = true;
    Save().ftueStages.Value().superpowerScreenExit = true;
    Save().superpowers.SetValue({SuperpowerID::TORNADO, SuperpowerID::LASER_EYES});
    (void)Save().SuperpowerUsed(SuperpowerID::LASER_EYES);
    Save().SuperpowerSetused(SuperpowerID::LASER_EYES);
    ScreenSuperpowers* screen = Superpowers();
    screen->Show();
    // The item list mixes real slots and placeholders, so the cast gives null if a placeholder
    // stands in one of the first three places.
    auto* first = dynamic_cast<Slot*>(screen->abilityItems[0].get());
    auto* second = dynamic_cast<Slot*>(screen->abilityItems[1].get());
    auto* third = dynamic_cast<Slot*>(screen->abilityItems[2].get());
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->Id(), SuperpowerID::TORNADO);      // owned, new
    EXPECT_EQ(second->Id(), SuperpowerID::LASER_EYES);  // owned, used
    EXPECT_EQ(third->Id(), SuperpowerID::DEBRIS);       // the table's first not owned
    EXPECT_FALSE(third->unlockedIcon->gameObject()->activeSelf());

    third->OnTap();
    EXPECT_FALSE(third->Selected());
    EXPECT_EQ(Save().selectedSuperpower.Value(), SuperpowerID::NONE);

    // A new one keeps its badge while picked, and loses it once the player moves on.
    first->OnTap();
    EXPECT_EQ(Save().selectedSuperpower.Value(), SuperpowerID::TORNADO);
    EXPECT_EQ(screen->preview->sprite(),
              Data().superpowers()->GetItem(SuperpowerID::TORNADO).inventoryPreview);
    EXPECT_TRUE(first->notification->activeSelf());
    second->OnTap();
    EXPECT_FALSE(first->notification->activeSelf());
    EXPECT_TRUE(Save().SuperpowerUsed(SuperpowerID::TORNADO));
}

// Both tutorial steps are still open here. The pick therefore counts as used after a single tap,
// where the ordinary flow waits for a tap on another slot.
TEST_F(ScreenSuperpowersTest, TheTutorialMarksThePickUsedAtOnceAndEndsAtTheBackButton) {
    Save().superpowers.SetValue({SuperpowerID::DEEP_FREEZE});
    ScreenSuperpowers* screen = Superpowers();
    screen->Show();
    StepSeconds(0.4);
    auto* first = dynamic_cast<Slot*>(screen->abilityItems[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(overlay->Highlighted(), first->gameObject());
    // Scrolling is locked while the highlighted slot waits for its tap.
    EXPECT_FALSE(screen->superpowerScroll->horizontal());
    first->OnTap();
    EXPECT_TRUE(Save().SuperpowerUsed(SuperpowerID::DEEP_FREEZE));
    EXPECT_TRUE(Save().ftueStages.Value().superpowerScreenSelect);
    EXPECT_EQ(overlay->Highlighted(), nullptr);
    screen->backBtn->onClick.Invoke();
    EXPECT_TRUE(Save().ftueStages.Value().superpowerScreenExit);
}

}  // namespace
}  // namespace selection_test
