// A recursive lock that knows its owner and its depth.
#pragma once

#include <atomic>
#include <cstdint>

struct PlatMutex;

class TSCriticalSection
{
public:
    TSCriticalSection();
    ~TSCriticalSection();
    TSCriticalSection(const TSCriticalSection&) = delete;
    TSCriticalSection& operator=(const TSCriticalSection&) = delete;

    void Enter();
    void Leave();
    // Takes the lock only when it is free or already held by the caller; false at once otherwise.
    bool TryEnter();

    // The owning thread's id, 0 when free.
    uint32_t GetOwner() const { return mOwner.load(); }
    long GetRecursionCount() const { return mRecursionCount; }

private:
    PlatMutex* mSection;
    std::atomic<uint32_t> mOwner;
    long mRecursionCount;
};

// Holds a critical section for the life of a scope.
class TSCriticalSectionLock
{
public:
    explicit TSCriticalSectionLock(TSCriticalSection& section) : mSection(section)
    {
        mSection.Enter();
    }
    ~TSCriticalSectionLock() { mSection.Leave(); }
    TSCriticalSectionLock(const TSCriticalSectionLock&) = delete;
    TSCriticalSectionLock& operator=(const TSCriticalSectionLock&) = delete;

private:
    TSCriticalSection& mSection;
};
