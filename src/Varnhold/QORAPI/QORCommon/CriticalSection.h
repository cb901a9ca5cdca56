// The library's locks: CriticalSection, a recursive mutex, and AutoCrit, a scoped holder that may
// leave early (before calling out) and undoes on destruction only what it still holds.
#pragma once

#include <cstdint>

struct PlatMutex;

namespace QORAPI {

class CriticalSection
{
public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    // The same thread may enter again and leaves as often.
    void Enter();
    void Leave();

private:
    PlatMutex* mMutex;
};

class AutoCrit
{
public:
    explicit AutoCrit(CriticalSection& section);
    explicit AutoCrit(CriticalSection* section);
    ~AutoCrit();
    AutoCrit(const AutoCrit&) = delete;
    AutoCrit& operator=(const AutoCrit&) = delete;

    // Leaves once when this holder still holds the section; Enter takes it again.
    void Leave();
    void Enter();

private:
    CriticalSection* mSection;
    int32_t mCount;
};

} // namespace QORAPI
