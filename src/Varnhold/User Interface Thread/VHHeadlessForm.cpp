/*
 * Guards the form stack with one shared recursive lock, which scoped holds take and release.
 */
#include "VHHeadlessForm.h"

#include "TSCriticalSection.h"
#include "VHUIManager.h"

std::recursive_mutex& VHFormStackLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// The pointer is kept so that the destructor leaves the lock entered here, even if gUIManager
// changes meanwhile.
VHFormStackHold::VHFormStackHold()
    : mManagerLock(gUIManager != nullptr ? &gUIManager->GetLock() : nullptr)
{
    if (mManagerLock != nullptr)
        mManagerLock->Enter();
    VHFormStackLock().lock();
}

VHFormStackHold::~VHFormStackHold()
{
    VHFormStackLock().unlock();
    if (mManagerLock != nullptr)
        mManagerLock->Leave();
}
