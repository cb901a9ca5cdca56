/*
 * Turns settings text into the fields of a LobbyConfig. ParseText cuts the text into lines,
 * NEHolePunchLine splits each into key and value, and ReadKey stores the value or passes the pair
 * on to the virtual ReadGameKey. A number or port that does not read leaves its field as it was,
 * so the default or an earlier line stands.
 */
#include "LobbyConfig.h"

#include "NEHolePunchSettings.h"
#include "StringUtil.h"

#include <cstdlib>

namespace QORAPI {

LobbyConfig::Allocator LobbyConfig::mAllocator = nullptr;

namespace {

bool SameKey(const std::string& a, const char* b)
{
    return StringCompareNoCase(a, b) == 0;
}

// A whole decimal number in 0..limit, else the fallback.
long Bounded(const std::string& value, const long limit, const long fallback)
{
    // At most nine characters fit a 32-bit long, so strtol cannot overflow.
    if (value.empty() || value.size() > 9)
        return fallback;
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (end == nullptr || *end != '\0' || n < 0 || n > limit)
        return fallback;
    return n;
}

} // namespace

uint16_t LobbyConfigPort(const std::string& value, const uint16_t fallback)
{
    // Zero doubles as the failure mark: "0", "abc" and "70000" all give the caller's fallback,
    // while "8585" is kept.
    const long n = Bounded(value, 65535, 0);
    return n == 0 ? fallback : static_cast<uint16_t>(n);
}

LobbyConfig* LobbyConfig::Create()
{
    // A factory that returns null also leads to the plain class.
    LobbyConfig* const config = mAllocator != nullptr ? mAllocator() : nullptr;
    return config != nullptr ? config : new LobbyConfig();
}

void LobbyConfig::ParseText(const std::string& text)
{
    size_t start = 0;
    // At start == size, substr still gives an empty last line. Two one-letter lines (size 3) move
    // start through 0, 2 and 4, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string key;
        std::string value;
        if (NEHolePunchLine(text.substr(start, end - start), key, value))
            ReadKey(key, value);
        start = end + 1;
    }
}

bool LobbyConfig::ReadKey(const std::string& key, const std::string& value)
{
    if (SameKey(key, "Public"))
        mPublic = NEHolePunchFlag(value);
    else if (SameKey(key, "PingCeiling"))
        mPingCeiling = static_cast<uint16_t>(Bounded(value, 65535, mPingCeiling));
    else if (SameKey(key, "NoPingInProgress"))
        mNoPingInProgress = NEHolePunchFlag(value);
    else if (SameKey(key, "LobbyPort"))
        mLobbyPort = LobbyConfigPort(value, mLobbyPort);
    else if (SameKey(key, "LanBroadcastPort"))
        mLanBroadcastPort = LobbyConfigPort(value, mLanBroadcastPort);
    else if (SameKey(key, "DirServer"))
        mDirServer = value;
    else
        return ReadGameKey(key, value);
    return true;
}

bool LobbyConfig::ReadGameKey(const std::string&, const std::string&)
{
    return false;
}

} // namespace QORAPI
