// Small facilities of the online-service library: a table-driven CRC-16 (polynomial 0x8005, most
// significant bit first), a process-wide performance timer, opening a web address in the user's
// browser with an optional hook that runs first, and a debug facility whose stack dump does
// nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace QORAPI {

// The table of the polynomial 0x8005, built at compile time.
extern const std::array<uint16_t, 256> gCRC16Table;

class CRC16
{
public:
    CRC16(uint16_t initial = 0, uint16_t finalXor = 0)
        : mValue(initial), mInitial(initial), mFinalXor(finalXor)
    {}
    void Put(const void* data, uint64_t length);
    uint16_t Get() const { return static_cast<uint16_t>(mValue ^ mFinalXor); }
    void Reset() { mValue = mInitial; }

private:
    uint16_t mValue;
    uint16_t mInitial;
    uint16_t mFinalXor;
};

// Unnamed timers add the outermost span of nested timers to the process-wide total between
// GlobalStart and GlobalStop; named timers are inert. Used from one thread at a time.
class PerfTimer
{
public:
    explicit PerfTimer(const char* name = nullptr);
    ~PerfTimer();
    PerfTimer(const PerfTimer&) = delete;
    PerfTimer& operator=(const PerfTimer&) = delete;

    void Start();
    void Stop();

    static void GlobalStart(const char* name = nullptr);
    static void GlobalStop(const char* name = nullptr);
    // Milliseconds counted by the unnamed timers.
    static double GetCountedTime(const char* name = nullptr);
    // Milliseconds between the last GlobalStart and GlobalStop.
    static double GetElapsedTime(const char* name = nullptr);
    // Counted over elapsed, a fraction (0 when nothing elapsed).
    static double GetPercentTime(const char* name = nullptr);
    static void DumpTimesToStr(std::string& text);
    static void DumpTimesToFile(const char* path);

private:
    bool mRunning = false;
    const char* mName;
};

typedef void (*PreBrowseCallback)(const char* address, void* user);
void SetPreBrowseCallback(PreBrowseCallback callback, void* user);
// Calls the hook, then asks the system to open the address. Addresses come from downloaded
// pages, so only http:, https: and mailto: addresses are opened; any other is refused (false)
// and logged.
bool Browse(const char* address);
bool Browse(const std::string& address);
// Whether Browse would hand the address to the system.
bool IsBrowsableAddress(const char* address);
// The system opener Browse calls (tests replace it); null restores the platform's.
typedef int (*BrowseOpener)(const char* address);
void SetBrowseOpener(BrowseOpener opener);

class QORDebug
{
public:
    static const std::string& GetStackFileName();
    static bool DumpStackToFile(void* context);
};

} // namespace QORAPI
