// Threads with handles, exit codes, a suspended start and priorities, shaped like the Windows ones.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlatThread;

// A thread function takes its argument and returns the thread's exit code.
typedef uint32_t (*PlatThreadFunction)(void* argument);

// Exit code read while a thread runs.
constexpr uint32_t kPlatThreadStillActive = 259;
// Priority answer for a null thread.
constexpr int32_t kPlatThreadPriorityError = 0x7FFFFFFF;
constexpr int32_t kPlatThreadPriorityLowest = -15;
constexpr int32_t kPlatThreadPriorityHighest = 15;
// Failure answer of suspend and resume.
constexpr uint32_t kPlatThreadSuspendError = 0xFFFFFFFF;

// Time limits are milliseconds; waits answer 0 (or an index), -1 on time-out, -2 on bad arguments.
constexpr uint32_t kPlatWaitForever = 0xFFFFFFFF;
constexpr int kPlatWaitTimeout = -1;
constexpr int kPlatWaitInvalid = -2;

// The calling thread's system-wide numeric id, low 32 bits.
uint32_t PlatCurrentThreadId();

// Starts a detached thread. A non-zero stack size is rounded up to a multiple of 64 KiB (at least
// 64 KiB); 0 keeps the system default. The id is known on return. Null on failure.
PlatThread* PlatThreadCreate(PlatThreadFunction function, void* argument, size_t stackSize,
                             int startSuspended, uint32_t* threadId);
// The calling thread's record with one more reference (made on first use for foreign threads).
PlatThread* PlatThreadOpenCurrent();
// Drops one reference (null allowed); does not stop the thread.
void PlatThreadClose(PlatThread* thread);
// 1 with 259 while running or the function's result afterwards; 0 (last error 6) for null.
int PlatThreadGetExitCode(PlatThread* thread, uint32_t* exitCode);
// 0 finished; -1 time-out; -2 invalid.
int PlatThreadWait(PlatThread* thread, uint32_t milliseconds);
int32_t PlatThreadGetPriority(PlatThread* thread);
// Priority -15 to 15; applied at once only to the calling thread's own record.
int PlatThreadSetPriority(PlatThread* thread, int32_t priority);
// Only a thread created suspended and not yet started can be suspended further.
uint32_t PlatThreadSuspend(PlatThread* thread);
uint32_t PlatThreadResume(PlatThread* thread);
// Not supported: 0 with last error 50.
int PlatThreadTerminate(PlatThread* thread);

// The names of the process's threads, sorted and separated by ", ", into `text` (cut to fit its
// `capacity`, which counts the terminator). The number of threads; 0 where the system lists
// none (the text is then empty).
size_t PlatThreadNamesOfProcess(char* text, size_t capacity);
