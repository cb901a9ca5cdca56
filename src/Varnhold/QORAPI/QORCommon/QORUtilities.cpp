#include "QORUtilities.h"

#include <array>
#include <string>

#include "PlatMessage.h"
#include "PlatNativeWindow.h"
#include "PlatText.h"
#include "PlatTime.h"

namespace QORAPI {
namespace {

// Entry i is the remainder of i shifted into the top byte, polynomial 0x8005.
constexpr std::array<uint16_t, 256> MakeCRC16Table()
{
    std::array<uint16_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x8000) != 0 ? (value << 1) ^ 0x8005 : value << 1;
        table[i] = static_cast<uint16_t>(value);
    }
    return table;
}

// The process-wide state of the performance timer.
struct PerfState
{
    int64_t mTotal = 0;
    double mElapsed = 0;
    bool mStarted = false;
    int32_t mNesting = 0;
    int64_t mResetTick = 0;
    int64_t mStartTick = 0;
};

PerfState gPerf;

double Frequency()
{
    static const double frequency = static_cast<double>(PlatCounterFrequency());
    return frequency;
}

int64_t Now()
{
    return static_cast<int64_t>(PlatCounterTicks());
}

PreBrowseCallback gPreBrowseCallback = nullptr;
void* gPreBrowseUser = nullptr;
BrowseOpener gBrowseOpener = nullptr;

} // namespace

const std::array<uint16_t, 256> gCRC16Table = MakeCRC16Table();

void CRC16::Put(const void* data, uint64_t length)
{
    const uint8_t* const bytes = static_cast<const uint8_t*>(data);
    for (uint64_t i = 0; i < length; ++i)
        mValue =
            static_cast<uint16_t>((mValue << 8) ^ gCRC16Table[((mValue >> 8) ^ bytes[i]) & 0xFF]);
}

PerfTimer::PerfTimer(const char* name) : mName(name)
{
    if (mName == nullptr)
        Start();
}

PerfTimer::~PerfTimer()
{
    Stop();
}

void PerfTimer::Start()
{
    if (mName != nullptr || mRunning)
        return;
    mRunning = true;
    if (gPerf.mNesting == 0)
        gPerf.mStartTick = Now();
    ++gPerf.mNesting;
}

void PerfTimer::Stop()
{
    if (mName != nullptr || !mRunning)
        return;
    const int32_t before = gPerf.mNesting--;
    if (before <= 1) {
        if (gPerf.mStarted)
            gPerf.mTotal += Now() - gPerf.mStartTick;
        gPerf.mNesting = 0;
    }
    mRunning = false;
}

void PerfTimer::GlobalStart(const char*)
{
    gPerf.mStarted = true;
    gPerf.mTotal = 0;
    gPerf.mNesting = 0;
    gPerf.mElapsed = 0;
    gPerf.mResetTick = Now();
}

void PerfTimer::GlobalStop(const char*)
{
    gPerf.mElapsed = static_cast<double>(Now() - gPerf.mResetTick) / Frequency() * 1000.0;
    gPerf.mStarted = false;
}

double PerfTimer::GetCountedTime(const char*)
{
    if (Frequency() == 0)
        return static_cast<double>(gPerf.mTotal);
    return static_cast<double>(gPerf.mTotal) / Frequency() * 1000.0;
}

double PerfTimer::GetElapsedTime(const char*)
{
    return gPerf.mElapsed;
}

double PerfTimer::GetPercentTime(const char* name)
{
    if (gPerf.mElapsed == 0)
        return 0;
    return GetCountedTime(name) / gPerf.mElapsed;
}

void PerfTimer::DumpTimesToStr(std::string&) {}

void PerfTimer::DumpTimesToFile(const char*) {}

void SetPreBrowseCallback(PreBrowseCallback callback, void* user)
{
    gPreBrowseCallback = callback;
    gPreBrowseUser = user;
}

void SetBrowseOpener(BrowseOpener opener)
{
    gBrowseOpener = opener;
}

bool IsBrowsableAddress(const char* address)
{
    if (address == nullptr)
        return false;
    for (const char* scheme : {"http:", "https:", "mailto:"}) {
        const size_t length = std::char_traits<char>::length(scheme);
        if (PlatStrNICmp(address, scheme, length) == 0)
            return true;
    }
    return false;
}

bool Browse(const char* address)
{
    if (gPreBrowseCallback != nullptr)
        gPreBrowseCallback(address, gPreBrowseUser);
    if (!IsBrowsableAddress(address)) {
        const std::string message = std::string("QORAPI: refused to open the address \"") +
                                    (address != nullptr ? address : "") +
                                    "\" (only http:, https: and mailto: are opened)\n";
        PlatDebugOutput(message.c_str());
        return false;
    }
    const BrowseOpener opener = gBrowseOpener != nullptr ? gBrowseOpener : &PlatOpenURL;
    return opener(address) != 0;
}

bool Browse(const std::string& address)
{
    return Browse(address.c_str());
}

const std::string& QORDebug::GetStackFileName()
{
    static const std::string name;
    return name;
}

bool QORDebug::DumpStackToFile(void*)
{
    return false;
}

} // namespace QORAPI
