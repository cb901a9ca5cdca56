// The lock of one media class (graphic objects, sounds, music, buttons) or one shared table (terrain,
// unit-class upgrades): a critical section that guards the use counts and loading flags of that
// class's objects. Each class holds one static instance, made at program start.
#pragma once

class TSCriticalSection;

class VHDatabaseLock
{
public:
    // A failure to make the critical section is a failed verification.
    VHDatabaseLock();
    ~VHDatabaseLock();
    VHDatabaseLock(const VHDatabaseLock&) = delete;
    VHDatabaseLock& operator=(const VHDatabaseLock&) = delete;

    void Lock();
    void Unlock();

    TSCriticalSection* mLock;
};

// Holds a database lock for the life of a scope.
class VHDatabaseLockHold
{
public:
    explicit VHDatabaseLockHold(VHDatabaseLock& lock) : mLock(lock) { mLock.Lock(); }
    ~VHDatabaseLockHold() { mLock.Unlock(); }
    VHDatabaseLockHold(const VHDatabaseLockHold&) = delete;
    VHDatabaseLockHold& operator=(const VHDatabaseLockHold&) = delete;

private:
    VHDatabaseLock& mLock;
};
