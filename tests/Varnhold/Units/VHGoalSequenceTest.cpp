// The goal sequence against std::vector as the model: the same operations in the same order leave
// the same entries, across the move from the entries kept in place to a block of their own and
// back through copies and moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "VHGoalSequence.h"

namespace {

// Makes a distinct address from n: a multiple of 16, and not null for n above 0. The tests compare
// these pointers and never follow them, so no goal has to exist.
VHUnitGoal* Goal(uintptr_t n)
{
    return reinterpret_cast<VHUnitGoal*>(n * 16);
}

void ExpectSame(const VHGoalSequence& sequence, const std::vector<VHUnitGoal*>& model)
{
    // A size mismatch leaves this helper at once, before the indexing below could run past the end
    // of the sequence.
    ASSERT_EQ(sequence.size(), model.size());
    EXPECT_EQ(sequence.empty(), model.empty());
    for (size_t i = 0; i < model.size(); ++i)
        EXPECT_EQ(sequence[i], model[i]) << "entry " << i;
    if (!model.empty()) {
        EXPECT_EQ(sequence.front(), model.front());
        EXPECT_EQ(sequence.back(), model.back());
    }
    // Iteration is checked apart from indexing; the count at the end shows that begin to end
    // covers as many entries as the model has.
    size_t walked = 0;
    for (VHUnitGoal* const goal : sequence)
        EXPECT_EQ(goal, model[walked++]);
    EXPECT_EQ(walked, model.size());
}

TEST(VHGoalSequence, RandomOperationsMatchAVector)
{
    // A fixed linear congruential walk: the same operations every run.
    uint32_t state = 12345;
    auto next = [&state](uint32_t bound) {
        // The result comes from the upper 16 bits, because the lowest bits of such a generator
        // repeat after a few steps. A bound of 0 would divide by zero, so the erase case asks for
        // a position only when the model has entries.
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    VHGoalSequence sequence;
    std::vector<VHUnitGoal*> model;
    uintptr_t made = 1;
    for (int step = 0; step < 4000; ++step) {
        // Three of the eight cases add an entry and two take one away, so the sequence tends to
        // grow until the clear, about once in 80 steps, sends it back to empty.
        switch (next(8)) {
        case 0:
        case 1:
            sequence.push_back(Goal(made));
            model.push_back(Goal(made++));
            break;
        case 2: {
            // The extra 1 lets the position equal size(), which is an insertion at the end.
            const size_t at = next(static_cast<uint32_t>(model.size() + 1));
            const auto it = sequence.insert(sequence.begin() + at, Goal(made));
            EXPECT_EQ(*it, Goal(made));
            model.insert(model.begin() + static_cast<long>(at), Goal(made++));
            break;
        }
        case 3:
            if (!model.empty()) {
                const size_t at = next(static_cast<uint32_t>(model.size()));
                sequence.erase(sequence.begin() + at);
                model.erase(model.begin() + static_cast<long>(at));
            }
            break;
        case 4:
            if (!model.empty()) {
                sequence.pop_back();
                model.pop_back();
            }
            break;
        case 5: {
            const VHGoalSequence copy = sequence;
            ExpectSame(copy, model);
            VHGoalSequence assigned;
            // The assignment has to replace an entry already held, not add to it.
            assigned.push_back(Goal(999));
            assigned = copy;
            ExpectSame(assigned, model);
            break;
        }
        case 6: {
            VHGoalSequence moved = std::move(sequence);
            ExpectSame(moved, model);
            EXPECT_TRUE(sequence.empty());
            // The entries go back so that the next step starts level with the model again.
            sequence = std::move(moved);
            break;
        }
        default:
            if (next(10) == 0) {
                sequence.clear();
                model.clear();
            }
            break;
        }
        ExpectSame(sequence, model);
        if (HasFailure())
            return;
    }
}

TEST(VHGoalSequence, AssignFillsAndEntriesStayWritable)
{
    for (const size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{9}}) {
        VHGoalSequence sequence;
        sequence.push_back(Goal(7));
        sequence.assign(count, nullptr);
        ASSERT_EQ(sequence.size(), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(sequence[i], nullptr);
            sequence[i] = Goal(i + 1);
        }
        // A second pass, after all the writes, would show a write to one entry that had changed
        // another.
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(sequence[i], Goal(i + 1));
    }
}

} // namespace
