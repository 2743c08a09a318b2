// The series a reading thread has still to read: the last added first, series put
// first next (the last of them first), each once, and one taken off not read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "terminal/SeriesQueue.h"

namespace {

using Offsets = std::vector<std::uint64_t>;

Offsets ReadOrder(CSeriesQueue& queue) {
    Offsets order;
    while (const auto next = queue.Next()) {
        order.push_back(*next);
    }
    return order;
}

TEST(SeriesQueue, ReadsTheLastAddedFirstAndWhatIsPutFirstNext) {
    struct Case {
        const char* what;
        Offsets first;
        Offsets added;
        std::vector<Offsets> putFirst;  // one after another
        Offsets order;
    };
    const Case cases[] = {
        {"added later, read earlier", {1, 2, 3}, {4, 5}, {}, {5, 4, 3, 2, 1}},
        {"added again, left where it was", {1, 2, 3}, {1, 4}, {}, {4, 3, 2, 1}},
        {"a clicked tab's series put first, its last first", {1, 2, 3}, {4, 5, 6}, {{1, 2}}, {2, 1, 6, 5, 4, 3}},
        {"one not queued is not added by putting it first", {1, 2, 3}, {}, {{9, 1}}, {1, 3, 2}},
        {"put first twice: the later comes first", {1, 2, 3, 4}, {}, {{2}, {1}}, {1, 2, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSeriesQueue queue(c.first);
        queue.Add(c.added);
        for (const Offsets& clicked : c.putFirst) {
            queue.PutFirst(clicked);
        }
        EXPECT_EQ(ReadOrder(queue), c.order);
    }
}

TEST(SeriesQueue, ASeriesTakenOffIsNotRead) {
    CSeriesQueue queue(Offsets{1, 2, 3});
    EXPECT_TRUE(queue.TakeOff(2));
    EXPECT_FALSE(queue.TakeOff(2)) << "taken off twice";
    EXPECT_FALSE(queue.Holds(2));
    queue.PutFirst(Offsets{2});
    EXPECT_EQ(ReadOrder(queue), (Offsets{3, 1}));
    queue.Add(Offsets{7});
    queue.Clear();
    EXPECT_FALSE(queue.Next().has_value());
}

}  // namespace
