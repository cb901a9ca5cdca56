// Recursive mutexes.
#pragma once

struct PlatMutex;

// Null on failure (last error 8, or the mapped system error).
PlatMutex* PlatMutexCreate();
void PlatMutexDestroy(PlatMutex* mutex);
// The system's result, 0 on success; the owner may lock again.
int PlatMutexLock(PlatMutex* mutex);
int PlatMutexUnlock(PlatMutex* mutex);
// 1 when locked now (also by the owner again), 0 when another thread holds it.
int PlatMutexTryLock(PlatMutex* mutex);
