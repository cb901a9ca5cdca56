/*
 * Checks the links, the count and the node pool of UList. Values walks a list from its head and
 * verifies the back links and count on the way, so the tests that use it check the structure along
 * with the contents. Nodes come from a static pool shared by the lists of one element type, so the
 * pool tests mostly compare counters with values taken at their start.
 */
#include "UList.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<int> Values(const UList<int>& list)
{
    std::vector<int> values;
    const UListNode<int>* previous = nullptr;
    for (const UListNode<int>* node = list.GetHead(); node != nullptr; node = node->mNext) {
        // The head must have a null back link, and every later node must point to the one just
        // visited.
        EXPECT_EQ(node->mPrevious, previous);
        values.push_back(node->mValue);
        previous = node;
    }
    EXPECT_EQ(static_cast<std::int64_t>(values.size()), list.GetCount());
    return values;
}

} // namespace

TEST(UListTest, InsertAfterNullPutsTheNodeAtTheHead)
{
    UList<int> list;
    UListNode<int>* const one = list.InsertAfter(nullptr, 1);
    list.InsertAfter(one, 3);
    // Inserting after the same node again puts 2 before 3, since the new node goes directly behind
    // its anchor.
    list.InsertAfter(one, 2);
    list.InsertAfter(nullptr, 0);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3}));
}

TEST(UListTest, RemoveRelinksAndReturnsNodesToThePool)
{
    const std::uint64_t before = UList<int>::sNodePool.GetObjectsOut();
    {
        UList<int> list;
        UListNode<int>* last = nullptr;
        std::vector<UListNode<int>*> nodes;
        for (int i = 0; i < 5; ++i) {
            last = list.InsertAfter(last, i);
            nodes.push_back(last);
        }
        EXPECT_EQ(UList<int>::sNodePool.GetObjectsOut(), before + 5);
        // Head, middle and tail each need different links mended, and 5 - 3 = 2 nodes stay out of
        // the pool.
        list.Remove(nodes[0]); // head
        list.Remove(nodes[2]); // middle
        list.Remove(nodes[4]); // tail
        EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
        EXPECT_EQ(UList<int>::sNodePool.GetObjectsOut(), before + 2);
        list.Clear();
        EXPECT_EQ(list.GetHead(), nullptr);
        EXPECT_EQ(list.GetCount(), 0);
        list.InsertAfter(nullptr, 9);
    }
    EXPECT_EQ(UList<int>::sNodePool.GetObjectsOut(), before); // the destructor cleared the list
}

TEST(UListTest, CopiesAreDeep)
{
    UList<int> list;
    list.InsertAfter(list.InsertAfter(nullptr, 1), 2);
    UList<int> copy(list);
    copy.Remove(copy.GetHead());
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2}));
    EXPECT_EQ(Values(copy), (std::vector<int>{2}));
    // The copy still holds a node of its own, which the assignment must replace, not extend.
    copy = list;
    EXPECT_EQ(Values(copy), (std::vector<int>{1, 2}));
}

TEST(UListTest, ListsBeyondOneChunkUseHeapNodes)
{
    // The shared pool keeps its counters for the whole run, so only this test's share is checked.
    const auto newsBefore = UList<long>::sNodePool.GetNormalNews();
    const auto deletesBefore = UList<long>::sNodePool.GetNormalDeletes();
    UList<long> list;
    UListNode<long>* last = nullptr;
    for (long i = 0; i < 300; ++i) {
        last = list.InsertAfter(last, i);
    }
    EXPECT_EQ(list.GetCount(), 300);
    // Of 300 nodes, 250 come from the pool's chunk and 50 from the heap. This holds only if no
    // other list of long has nodes out.
    EXPECT_EQ(UList<long>::sNodePool.GetNormalNews() - newsBefore, 50);
    list.Clear();
    EXPECT_EQ(UList<long>::sNodePool.GetNormalDeletes() - deletesBefore, 50);
    EXPECT_EQ(UList<long>::sNodePool.GetObjectsOut(), 0u);
}
