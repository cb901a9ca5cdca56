// The goals of one goal queue, front first. A queue holds few goals, so the first two are kept in
// place inside the sequence and only a longer one moves to a block of its own: walking a unit's
// goals (every tick, and for the out-of-synch checksum) then reads no separate block for most
// units. The interface is the part of std::vector's that queues use; pointers serve as iterators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class VHUnitGoal;

class VHGoalSequence
{
public:
    typedef VHUnitGoal* value_type;
    typedef VHUnitGoal** iterator;
    typedef VHUnitGoal* const* const_iterator;

    VHGoalSequence() = default;
    VHGoalSequence(const VHGoalSequence& other) { Append(other.data(), other.mSize); }
    VHGoalSequence(VHGoalSequence&& other) noexcept { Take(other); }
    VHGoalSequence& operator=(const VHGoalSequence& other)
    {
        if (this != &other) {
            mSize = 0;
            Append(other.data(), other.mSize);
        }
        return *this;
    }
    VHGoalSequence& operator=(VHGoalSequence&& other) noexcept
    {
        if (this != &other) {
            FreeBlock();
            Take(other);
        }
        return *this;
    }
    ~VHGoalSequence() { FreeBlock(); }

    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    VHUnitGoal** data() { return mCapacity == 0 ? mInline : mBlock.mGoals; }
    VHUnitGoal* const* data() const { return mCapacity == 0 ? mInline : mBlock.mGoals; }
    iterator begin() { return data(); }
    iterator end() { return data() + mSize; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + mSize; }
    VHUnitGoal*& operator[](size_t i) { return data()[i]; }
    VHUnitGoal* operator[](size_t i) const { return data()[i]; }
    VHUnitGoal* front() const { return data()[0]; }
    VHUnitGoal* back() const { return data()[mSize - 1]; }

    void push_back(VHUnitGoal* goal)
    {
        Reserve(mSize + 1);
        data()[mSize++] = goal;
    }
    void pop_back() { --mSize; }
    // Inserts before pos (begin() to end()); the returned iterator names the new entry.
    iterator insert(const_iterator pos, VHUnitGoal* goal)
    {
        const size_t index = static_cast<size_t>(pos - data());
        Reserve(mSize + 1);
        VHUnitGoal** const goals = data();
        std::memmove(goals + index + 1, goals + index, (mSize - index) * sizeof(VHUnitGoal*));
        goals[index] = goal;
        ++mSize;
        return goals + index;
    }
    // Removes the entry at pos; the returned iterator names the one that followed it.
    iterator erase(const_iterator pos)
    {
        const size_t index = static_cast<size_t>(pos - data());
        VHUnitGoal** const goals = data();
        std::memmove(goals + index, goals + index + 1, (mSize - index - 1) * sizeof(VHUnitGoal*));
        --mSize;
        return goals + index;
    }
    // Keeps the block, as a vector keeps its capacity.
    void clear() { mSize = 0; }
    void assign(size_t count, VHUnitGoal* goal)
    {
        mSize = 0;
        Reserve(count);
        VHUnitGoal** const goals = data();
        for (size_t i = 0; i < count; ++i)
            goals[i] = goal;
        mSize = static_cast<uint32_t>(count);
    }

private:
    static constexpr size_t kInPlace = 2;

    void Reserve(size_t count)
    {
        const size_t capacity = mCapacity == 0 ? kInPlace : mCapacity;
        if (count <= capacity)
            return;
        size_t grown = capacity * 2;
        while (grown < count)
            grown *= 2;
        VHUnitGoal** const block = new VHUnitGoal*[grown];
        std::memcpy(block, data(), mSize * sizeof(VHUnitGoal*));
        FreeBlock();
        mBlock.mGoals = block;
        mCapacity = static_cast<uint32_t>(grown);
    }
    void Append(VHUnitGoal* const* goals, size_t count)
    {
        Reserve(mSize + count);
        std::memcpy(data() + mSize, goals, count * sizeof(VHUnitGoal*));
        mSize += static_cast<uint32_t>(count);
    }
    // Takes the other's goals and leaves it empty and in place.
    void Take(VHGoalSequence& other)
    {
        mSize = other.mSize;
        mCapacity = other.mCapacity;
        if (other.mCapacity == 0)
            std::memcpy(mInline, other.mInline, sizeof mInline);
        else
            mBlock.mGoals = other.mBlock.mGoals;
        other.mSize = 0;
        other.mCapacity = 0;
    }
    void FreeBlock()
    {
        if (mCapacity != 0)
            delete[] mBlock.mGoals;
        mCapacity = 0;
    }

    struct Block
    {
        VHUnitGoal** mGoals;
    };
    // In place while the capacity is 0, else the block of mCapacity entries.
    union
    {
        VHUnitGoal* mInline[kInPlace] = {};
        Block mBlock;
    };
    uint32_t mSize = 0;
    uint32_t mCapacity = 0;
};
