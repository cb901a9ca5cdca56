/*
 * Sorts lists of small items and checks the outcome in two ways: that the keys are in order with
 * no element lost, and where elements with equal keys ended up. Each generated item carries its
 * starting index as a tag, so the tags of a sorted list show how it was rearranged. Some tests
 * accept any order of equal elements, while others pin one exact order, by listing it or by a
 * checksum over the tags. The lists come from a fixed seed, so a changed checksum means that the
 * sorting or the random series changed.
 */
#include "USort.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "URandom.h"

namespace {

// An element whose key decides the order; the tag shows where elements that compare equal went.
struct Item
{
    int mKey;
    int mTag;
};

// Looks at the key alone, so two items with one key compare equal whatever their tags are.
struct ByKey
{
    bool operator()(const Item& a, const Item& b) const { return a.mKey < b.mKey; }
};

std::vector<Item> RandomItems(int count, int keyRange, std::uint32_t seed)
{
    // A local copy of the generator with its state set here: the list depends on the arguments
    // alone, not on numbers drawn elsewhere.
    URandom random = kURandomStandard;
    random.mState = seed;
    std::vector<Item> items;
    for (int i = 0; i < count; ++i) {
        // A keyRange of 1 makes each key 0; keyRange must not be 0, as it is the divisor.
        items.push_back({static_cast<int>(random.NextInSeries() % keyRange), i});
    }
    return items;
}

std::uint32_t TagChecksum(const std::vector<Item>& items)
{
    // Multiplying after each tag makes the result depend on the order of the tags and not only on
    // which tags are there.
    std::uint32_t checksum = 0x811C9DC5u;
    for (const Item& item : items) {
        checksum = (checksum ^ static_cast<std::uint32_t>(item.mTag)) * 0x01000193u;
    }
    return checksum;
}

// Relies on the tags of original rising with the index, as RandomItems makes them. A failed ASSERT
// leaves this helper only; the calling test goes on.
void ExpectSortedPermutation(const std::vector<Item>& sorted, std::vector<Item> original)
{
    ASSERT_EQ(sorted.size(), original.size());
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        ASSERT_LE(sorted[i - 1].mKey, sorted[i].mKey) << i;
    }
    std::vector<int> tags;
    for (const Item& item : sorted) {
        tags.push_back(item.mTag);
    }
    // With the tags back in rising order, a lost or doubled element shows as a mismatch at its
    // index.
    std::sort(tags.begin(), tags.end());
    for (std::size_t i = 0; i < tags.size(); ++i) {
        ASSERT_EQ(tags[i], original[i].mTag);
    }
}

} // namespace

TEST(USortTest, SortsEverySizeWithManyEqualKeys)
{
    // 16 and 17 lie on both sides of the length up to which insertion sort does all the work.
    for (int count : {0, 1, 2, 3, 15, 16, 17, 18, 33, 100, 1000, 5000}) {
        for (int keyRange : {1, 3, 1000000}) {
            // The seed changes with the count but not with keyRange, so the three ranges reduce
            // the same random series.
            std::vector<Item> items = RandomItems(count, keyRange, 12345u + count);
            const std::vector<Item> original = items;
            USort(items.begin(), items.end(), ByKey());
            ExpectSortedPermutation(items, original);
        }
    }
}

TEST(USortTest, SixteenOrFewerElementsAreInsertionSortedSoEqualKeysKeepTheirOrder)
{
    std::vector<Item> items;
    for (int i = 0; i < 16; ++i) {
        // Keys 0 to 3, four of each and already in order, so a single swap of equal elements would
        // show in the tags.
        items.push_back({i / 4, i});
    }
    USort(items.data(), items.data() + items.size(), ByKey());
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(items[i].mTag, i);
    }
}

TEST(USortTest, SeventeenEqualElementsArePartitionedFirst)
{
    std::vector<Item> items;
    // One element more than insertion sort takes alone. Tag 8 is the middle one and keeps its
    // place.
    for (int i = 0; i < 17; ++i) {
        items.push_back({0, i});
    }
    USort(items.begin(), items.end(), ByKey());
    // The partition swaps equal elements pairwise from both ends towards the middle.
    const int expected[] = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    std::vector<int> tags;
    for (const Item& item : items) {
        tags.push_back(item.mTag);
    }
    EXPECT_EQ(tags, std::vector<int>(std::begin(expected), std::end(expected)));
}

TEST(USortTest, EqualElementsLandInAFixedOrder)
{
    // The lock-step contract: the same input gives the same order of equal elements everywhere.
    std::vector<Item> items = RandomItems(2000, 10, 777u);
    USort(items.begin(), items.end(), ByKey());
    // 2000 items share 10 keys, so nearly all of them have equals and the checksum reacts to how
    // ties fall.
    EXPECT_EQ(TagChecksum(items), 0x353EC309u);
}

TEST(USortTest, HeapSortSortsAndIsWhatAnExhaustedBudgetUses)
{
    std::vector<Item> heap = RandomItems(500, 20, 99u);
    std::vector<Item> parts = heap;
    const std::vector<Item> original = heap;
    USortHeap(heap.begin(), heap.end(), ByKey());
    ExpectSortedPermutation(heap, original);
    EXPECT_EQ(TagChecksum(heap), 0x4978A3DDu);

    // With a budget of 0 the heap sort takes over at once, so the tags must match those USortHeap
    // left.
    USortParts(parts.begin(), parts.end(), 0, ByKey());
    EXPECT_EQ(TagChecksum(parts), TagChecksum(heap));
}

TEST(USortTest, AdversarialInputStaysCorrect)
{
    // Organ-pipe and sawtooth shapes push median-of-three towards its worst case.
    std::vector<Item> items;
    for (int i = 0; i < 4096; ++i) {
        // Keys rise from 0 to 2047 and fall back to 0, so each key occurs twice: index 2048 gives
        // 4095 - 2048 = 2047 again.
        items.push_back({i < 2048 ? i : 4095 - i, i});
    }
    std::vector<Item> saw;
    for (int i = 0; i < 4096; ++i) {
        saw.push_back({i % 17, i});
    }
    for (std::vector<Item>* input : {&items, &saw}) {
        const std::vector<Item> original = *input;
        USort(input->begin(), input->end(), ByKey());
        ExpectSortedPermutation(*input, original);
    }
}

TEST(USortTest, WorksOnPlainArrays)
{
    // 19 values, enough to go past plain insertion sort.
    double values[] = {5, -1, 3, 3, 0.5, 9, 2, 8, 7, 6, 4, 1, 0, -3, 11, 10, 12, -2, 13};
    USort(values, values + sizeof values / sizeof values[0],
          [](double a, double b) { return a < b; });
    EXPECT_TRUE(std::is_sorted(std::begin(values), std::end(values)));
}

TEST(USortTest, KeepingOrderPutsEqualElementsInTheirFirstOrderAtEverySize)
{
    // The order a stable sort gives, for short lists (insertion), long ones (partitions) and the
    // heap's fallback alike; with one key value the list stays as it was.
    for (int count : {0, 1, 2, 16, 17, 33, 100, 1000, 5000}) {
        for (int keyRange : {1, 3, 50, 1000000}) {
            std::vector<Item> items = RandomItems(count, keyRange, 4242u + count);
            std::vector<Item> expected = items;
            std::stable_sort(expected.begin(), expected.end(), ByKey());
            USortKeepingOrder(items, ByKey());
            std::vector<int> tags;
            std::vector<int> expectedTags;
            for (std::size_t i = 0; i < items.size(); ++i) {
                tags.push_back(items[i].mTag);
                expectedTags.push_back(expected[i].mTag);
            }
            EXPECT_EQ(tags, expectedTags) << count << " " << keyRange;
        }
    }
}

TEST(USortTest, KeepingOrderMovesElementsThatCannotBeCopied)
{
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 40; ++i) {
        // Tags 0, 4, 8 up to 36 get key 0, ten in all; the other thirty get key 1.
        items.push_back(std::make_unique<Item>(Item{i % 4 == 0 ? 0 : 1, i}));
    }
    USortKeepingOrder(items, [](const std::unique_ptr<Item>& a, const std::unique_ptr<Item>& b) {
        return a->mKey < b->mKey;
    });
    ASSERT_EQ(items.size(), 40u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(items[i]->mTag, static_cast<int>(4 * i));
    }
    for (std::size_t i = 10; i < 40; ++i) {
        EXPECT_EQ(items[i]->mKey, 1);
        // Index 10 is the first with key 1. Its neighbour before it is tag 36 of the other key, so
        // their tags must not be compared.
        if (i > 10) {
            EXPECT_LT(items[i - 1]->mTag, items[i]->mTag) << i;
        }
    }
}
