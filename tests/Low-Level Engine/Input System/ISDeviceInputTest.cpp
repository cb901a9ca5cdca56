// The input buffer: scripted changes against what is queued, what the states say and what GetData
// reports.
#include "ISDeviceInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Empties the queue with one GetData call. The count goes in as the room in the buffer and comes
// back as the number of records delivered, so the vector is built from that count and is empty
// when nothing was read. The optional result receives GetData's return value, 1 after an overflow.
std::vector<ISInputRecord> Drain(ISDeviceInput& input, long* result = nullptr)
{
    ISInputRecord records[kISMaxRecords];
    unsigned long count = kISMaxRecords;
    const long got = input.GetData(records, count);
    if (result != nullptr)
        *result = got;
    return std::vector<ISInputRecord>(records, records + count);
}

// For k and b, a is the key code or button number and b is nonzero for a press. For m they are the
// x and y motion; w uses a alone.
struct Change
{
    char kind; // k key, b button, m motion, w wheel
    long a;
    long b;
};

struct QueueCase
{
    const char* name;
    std::vector<Change> changes;
    // Pairs of code and value. Codes 0, 4 and 8 are x, y and the wheel, and button 1 has code 13;
    // a press has the value 128 and a release 0.
    std::vector<std::pair<uint64_t, int64_t>> queued;
};

class ISDeviceInputQueueTest : public testing::TestWithParam<QueueCase>
{};

TEST_P(ISDeviceInputQueueTest, QueuesTheChangesInOrder)
{
    ISDeviceInput input;
    input.Acquire();
    for (const Change& change : GetParam().changes) {
        switch (change.kind) {
        case 'k': input.Key(static_cast<unsigned long>(change.a), change.b != 0); break;
        case 'b': input.MouseButton(static_cast<unsigned long>(change.a), change.b != 0); break;
        case 'm': input.MouseMove(change.a, change.b); break;
        default: input.MouseWheel(change.a); break;
        }
    }
    std::vector<std::pair<uint64_t, int64_t>> queued;
    for (const ISInputRecord& record : Drain(input))
        queued.emplace_back(record.mCode, record.mValue);
    EXPECT_EQ(queued, GetParam().queued);
}

// Changes that alter nothing leave no record: a repeated press, a zero motion, a zero wheel step.
// One move can give two records, x before y: (-2, 3) becomes {0, -2} and {4, 3}, while (5, 0)
// gives {0, 5} alone. Key codes 0 and 256 and button 4 are out of range and ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ISDeviceInputQueueTest,
    testing::Values(
        QueueCase{"PressAndRelease", {{'k', 30, 1}, {'k', 30, 0}}, {{30, 128}, {30, 0}}},
        QueueCase{"SecondPressQueuesNothing", {{'k', 30, 1}, {'k', 30, 1}}, {{30, 128}}},
        QueueCase{"CodesOutsideTheKeys", {{'k', 0, 1}, {'k', 256, 1}}, {}},
        QueueCase{"MotionOfBothAxes",
                  {{'m', 5, 0}, {'m', 0, 0}, {'m', -2, 3}},
                  {{0, 5}, {0, -2}, {4, 3}}},
        QueueCase{"WheelAndButtons",
                  {{'w', 120, 0}, {'w', 0, 0}, {'b', 1, 1}, {'b', 4, 1}},
                  {{8, 120}, {13, 128}}}),
    [](const testing::TestParamInfo<QueueCase>& info) { return info.param.name; });

TEST(ISDeviceInputTest, AFullQueueKeepsTheStateAndReportsTheLossOnce)
{
    ISDeviceInput input;
    input.Acquire();
    // Each pass presses and releases the same key, so every call is a real change and 128 × 2 =
    // 256 records fill the queue exactly.
    for (unsigned long i = 0; i < 128; ++i) {
        input.Key(1 + i % 100, true);
        input.Key(1 + i % 100, false);
    }
    input.Key(57, true); // the 257th change
    uint8_t state[kISKeyCount] = {};
    ASSERT_EQ(input.GetKeyState(state), 0);
    // The record of this press is lost, but the key state is updated all the same.
    EXPECT_EQ(state[57], kISHeld);
    long result = 0;
    EXPECT_EQ(Drain(input, &result).size(), kISMaxRecords);
    EXPECT_EQ(result, 1);
    // The first read has cleared the overflow mark.
    Drain(input, &result);
    EXPECT_EQ(result, 0);
}

TEST(ISDeviceInputTest, ANullDestinationDiscardsAndReportsTheOverflow)
{
    ISDeviceInput input;
    input.Acquire();
    // Each move touches one axis and makes one record, so 300 moves overflow the 256 places.
    for (long i = 0; i < 300; ++i)
        input.MouseMove(1, 0);
    unsigned long count = 100000;
    EXPECT_EQ(input.GetData(nullptr, count), 1);
    // The oversized request is cut down to the number of records actually discarded.
    EXPECT_EQ(count, kISMaxRecords);
    EXPECT_TRUE(Drain(input).empty());
}

TEST(ISDeviceInputTest, AcquireKeepsAnAcquiredQueueAndEmptiesAReleasedOne)
{
    ISDeviceInput input;
    input.Acquire();
    input.Key(30, true);
    // A second Acquire must not throw away what is waiting; only one that follows Unacquire starts
    // empty.
    input.Acquire();
    EXPECT_EQ(Drain(input).size(), 1u);
    input.Key(30, false);
    input.Unacquire();
    input.Acquire();
    EXPECT_TRUE(Drain(input).empty());
}

TEST(ISDeviceInputTest, WithoutADeviceMotionIsLostButButtonsFollow)
{
    ISDeviceInput input;
    input.MouseMove(7, 9);
    input.MouseWheel(120);
    input.MouseButton(0, true);
    unsigned long count = kISMaxRecords;
    EXPECT_EQ(input.GetData(nullptr, count), kISNotAcquired);
    EXPECT_EQ(count, 0u);
    ISMouseState state;
    EXPECT_EQ(input.GetMouseState(state), kISNotAcquired);
    uint8_t keys[kISKeyCount];
    EXPECT_EQ(input.GetKeyState(keys), kISNotAcquired);
    input.Acquire();
    ASSERT_EQ(input.GetMouseState(state), 0);
    EXPECT_EQ(state.mDeltaX, 0);
    EXPECT_EQ(state.mDeltaY, 0);
    EXPECT_EQ(state.mDeltaZ, 0);
    // The button was pressed before Acquire, so it shows in the state although no record was
    // queued for it.
    EXPECT_EQ(state.mButtons[0], kISHeld);
    EXPECT_TRUE(Drain(input).empty());
}

TEST(ISDeviceInputTest, TheMouseSnapshotResetsTheMotion)
{
    ISDeviceInput input;
    input.Acquire();
    input.MouseMove(3, -4);
    input.MouseMove(2, 1);
    input.MouseWheel(-240);
    ISMouseState state;
    ASSERT_EQ(input.GetMouseState(state), 0);
    // The moves add up: 3 + 2 = 5 and -4 + 1 = -3. Reading them sets the sums back to zero, so
    // each motion is delivered once.
    EXPECT_EQ(state.mDeltaX, 5);
    EXPECT_EQ(state.mDeltaY, -3);
    EXPECT_EQ(state.mDeltaZ, -240);
    ASSERT_EQ(input.GetMouseState(state), 0);
    EXPECT_EQ(state.mDeltaX, 0);
    EXPECT_EQ(state.mDeltaZ, 0);
}

} // namespace
