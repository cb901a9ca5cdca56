/*
 * Wraps recursive pthread mutexes in heap objects that the caller creates and destroys. Null
 * arguments set the last error in the lock calls and are ignored by PlatMutexDestroy.
 */
#include "PlatMutex.h"

#include "PlatError.h"

#include <cerrno>
#include <new>
#include <pthread.h>

struct PlatMutex
{
    pthread_mutex_t mutex;
};

PlatMutex* PlatMutexCreate()
{
    PlatMutex* const mutex = new (std::nothrow) PlatMutex;
    if (mutex == nullptr) {
        PlatPosix::SetLastError(kPlatErrorNotEnoughMemory);
        return nullptr;
    }
    pthread_mutexattr_t attributes;
    int result = pthread_mutexattr_init(&attributes);
    if (result == 0) {
        // Recursive type lets the owner lock again; each lock then needs its own unlock.
        result = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        if (result == 0)
            result = pthread_mutex_init(&mutex->mutex, &attributes);
        // The attributes are needed only during initialisation; destroying them does not affect
        // the mutex.
        pthread_mutexattr_destroy(&attributes);
    }
    if (result != 0) {
        delete mutex;
        // pthread calls return their error code instead of setting errno.
        PlatPosix::SetLastError(PlatPosix::ErrorFromErrno(result));
        return nullptr;
    }
    return mutex;
}

void PlatMutexDestroy(PlatMutex* const mutex)
{
    if (mutex == nullptr)
        return;
    pthread_mutex_destroy(&mutex->mutex);
    delete mutex;
}

int PlatMutexLock(PlatMutex* const mutex)
{
    // The comma records the last error and then returns EINVAL.
    if (mutex == nullptr)
        return PlatPosix::Fail(kPlatErrorInvalidHandle), EINVAL;
    return pthread_mutex_lock(&mutex->mutex);
}

int PlatMutexUnlock(PlatMutex* const mutex)
{
    if (mutex == nullptr)
        return PlatPosix::Fail(kPlatErrorInvalidHandle), EINVAL;
    return pthread_mutex_unlock(&mutex->mutex);
}

int PlatMutexTryLock(PlatMutex* const mutex)
{
    if (mutex == nullptr)
        return PlatPosix::Fail(kPlatErrorInvalidHandle);
    return pthread_mutex_trylock(&mutex->mutex) == 0 ? 1 : 0;
}
