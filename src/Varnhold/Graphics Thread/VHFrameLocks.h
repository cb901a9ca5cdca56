// The locks a frame takes before it reads the world, in the order every thread takes them: the
// form manager's lock, the interface's draw lock, then the world's read lock; let go in the
// reverse order. The interface thread runs its actions holding the form manager's lock while it
// waits to write the world, so a frame that read the world before it took the form manager's
// lock would wait on the interface while the interface waited on it.
#pragma once

class TSCriticalSection;
class TSReadWriteLock;
class UIManager;

class VHFrameLocks
{
public:
    explicit VHFrameLocks(UIManager* forms);
    ~VHFrameLocks();
    VHFrameLocks(const VHFrameLocks&) = delete;
    VHFrameLocks& operator=(const VHFrameLocks&) = delete;

private:
    TSCriticalSection* mForms;
    TSCriticalSection* mDraw;
    TSReadWriteLock* mWorld;
};
