/*
 * Checks a list of pointers that keeps the order in which items were added, ignores repeated adds
 * and removals, and reuses its room. The first test follows the order through a few changes; the
 * second replaces items for a long time without reading the list and watches its capacity.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/render/RenderList.h"

using namespace vornith::engine;

namespace {

struct Item : RenderListEntry {
    int id = 0;
};

std::vector<int> Ids(const RenderList<Item>& kList) {
    std::vector<int> ids;
    for (const Item* item : kList) ids.push_back(item->id);
    return ids;
}

TEST(RenderListTest, KeepsTheOrderOfEnablingAcrossRemovalsAndRepeatedAdds) {
    std::vector<Item> items(5);
    for (int i = 0; i < 5; ++i) items[static_cast<size_t>(i)].id = i;
    RenderList<Item> list;
    for (Item& item : items) list.Add(&item);
    list.Add(&items[2]);
    list.Remove(&items[1]);
    list.Remove(&items[1]);
    list.Remove(&items[3]);
    list.Add(&items[1]);
    // Adding 2 again changes nothing and removing 1 and 3 leaves 0, 2, 4; item 1 then comes back
    // at the end, not in its old place.
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 2, 4, 1}));
    EXPECT_TRUE(list.Contains(&items[1]));
    EXPECT_FALSE(list.Contains(&items[3]));
}

// Headless, nobody reads the list: effects enabled and disabled all match long must not make it take the heap while
// fewer are live than it has room for, however the holes fall.
TEST(RenderListTest, AListNobodyReadsStaysInItsRoomWhileTheLiveItemsFit) {
    struct Case {
        size_t live;
        size_t churn;
    };
    for (const Case c : {Case{10, 5}, Case{400, 50}, Case{600, 300}, Case{1000, 30}}) {
        RenderList<Item> list;
        const size_t room = list.capacity();
        ASSERT_LT(c.live, room);
        // Enough for 40 rounds in which each added item is a fresh one: 10 live with a churn of 5
        // makes 210. The deque is not resized, so the pointers stay valid.
        std::deque<Item> items(c.live + c.churn * 40);
        std::deque<Item*> live;
        size_t next = 0;
        for (; next < c.live; ++next) {
            list.Add(&items[next]);
            live.push_back(&items[next]);
        }
        while (next + c.churn <= items.size()) {
            for (size_t i = 0; i < c.churn; ++i, ++next) {
                // The oldest item leaves before a new one enters, so the number of live items does
                // not rise above c.live.
                list.Remove(live.front());
                live.pop_front();
                list.Add(&items[next]);
                live.push_back(&items[next]);
            }
            ASSERT_EQ(list.capacity(), room) << c.live << " live, " << c.churn << " replaced one by one";
        }
        // Counts live items only, without the holes left by removals.
        EXPECT_EQ(list.size(), c.live);
    }
}

}  // namespace
