/*
 * Turns the text of the lobby settings file into a settings record and pulls a user name out of
 * the lobby's binary persistent file. Settings flow one way: the root-file reader fills a string,
 * the installed host may patch it, and the parser walks it line by line, handing each value to the
 * small converters in the unnamed namespace. That path reports no errors: a missing file, an
 * unknown key or a bad number ends in a default, a zero or a clamped value. The only shared state
 * is the atomic host pointer, looked up at each use, so a host must be installed before the
 * settings are read for its patch to count.
 */
#include "NEHolePunchSettings.h"

#include <atomic>
#include <cstdio>

#include "PlatFile.h"
#include "PlatPath.h"
#include "PlatText.h"

namespace {

NEHolePunchHost sNullHost;
std::atomic<NEHolePunchHost*> sHost{nullptr};

bool IsTrimmed(char inCharacter)
{
    return inCharacter == ' ' || inCharacter == '\t' || inCharacter == '\r' || inCharacter == '\n';
}

// A decimal integer: an optional sign and the digits up to the first other character, held
// within the 32-bit range; text that does not start as a number reads as 0.
int64_t Number(const std::string& inValue)
{
    size_t at = 0;
    bool negative = false;
    if (at < inValue.size() && (inValue[at] == '-' || inValue[at] == '+')) {
        negative = inValue[at] == '-';
        ++at;
    }
    int64_t number = 0;
    for (; at < inValue.size() && inValue[at] >= '0' && inValue[at] <= '9'; ++at) {
        number = number * 10 + (inValue[at] - '0');
        // Pinning again at every further digit keeps the 64-bit value from overflowing, however
        // long the run: 99999999999 stays at 2147483648.
        if (number > 0x7FFFFFFF) {
            number = 0x80000000ll;
        }
    }
    number = negative ? -number : number;
    // The pin is one above the largest positive value so that a minus sign can reach -2147483648;
    // without one it comes down to 2147483647 here.
    return number > 0x7FFFFFFF ? 0x7FFFFFFF : number;
}

int32_t Integer(const std::string& inValue)
{
    return static_cast<int32_t>(Number(inValue));
}

// A port number; anything outside 0 to 65535 is no port and reads as 0.
uint16_t Port(const std::string& inValue)
{
    const int64_t number = Number(inValue);
    // The range is tested on the 64-bit number, before narrowing: 65537 would otherwise wrap to
    // port 1.
    return number >= 0 && number <= 0xFFFF ? static_cast<uint16_t>(number) : 0;
}

bool SameKey(const std::string& inKey, const char* inName)
{
    return PlatStrICmp(inKey.c_str(), inName) == 0;
}

} // namespace

std::string NEHolePunchTrim(const std::string& inText)
{
    size_t first = 0;
    size_t end = inText.size();
    // A text of nothing but blanks moves `first` up to `end`, which leaves the second loop nothing
    // to do and gives an empty result.
    while (first < end && IsTrimmed(inText[first])) {
        ++first;
    }
    while (end > first && IsTrimmed(inText[end - 1])) {
        --end;
    }
    return inText.substr(first, end - first);
}

bool NEHolePunchLine(const std::string& inLine, std::string& outKey, std::string& outValue)
{
    // Without a "//" find gives npos and substr keeps the whole line. The cut comes before the
    // split, so a value cannot hold "//" itself: "Key: a//b" gives "a".
    const std::string line = inLine.substr(0, inLine.find("//"));
    // Only the first colon splits, so "DirServer: host:80" keeps "host:80" as its value.
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    outKey = NEHolePunchTrim(line.substr(0, colon));
    outValue = NEHolePunchTrim(line.substr(colon + 1));
    // Both outputs are already overwritten when this answers false, so they count only after true.
    return !outKey.empty() && outKey.find_first_of(" \t{}") == std::string::npos;
}

bool NEHolePunchFlag(const std::string& inValue)
{
    return PlatStrICmp(inValue.c_str(), "true") == 0 || inValue == "1" ||
           PlatStrICmp(inValue.c_str(), "yes") == 0;
}

NEHolePunchSettings NEHolePunchParseSettings(const std::string& inText)
{
    NEHolePunchSettings settings;
    std::string directoryServer;
    size_t start = 0;
    // A start equal to the size is still a valid, empty last line; the step to end + 1 then passes
    // the size and ends the loop, also for an empty text.
    while (start <= inText.size()) {
        size_t end = inText.find('\n', start);
        if (end == std::string::npos) {
            end = inText.size();
        }
        std::string key;
        std::string value;
        if (NEHolePunchLine(inText.substr(start, end - start), key, value)) {
            if (SameKey(key, "HolePunching")) {
                settings.mHolePunching = NEHolePunchFlag(value);
            } else if (SameKey(key, "HolePunchServer")) {
                settings.mServer = value;
            } else if (SameKey(key, "HolePunchPort")) {
                settings.mPort = Port(value);
            } else if (SameKey(key, "HolePunchPortCheckPort")) {
                settings.mCheckPort = Port(value);
            } else if (SameKey(key, "HolePunchGamePort")) {
                settings.mGamePort = Port(value);
            } else if (SameKey(key, "HolePunchMemberPorts")) {
                settings.mMemberPorts = Port(value);
            } else if (SameKey(key, "HolePunchPortRange")) {
                const int32_t range = Integer(value);
                // Clamped, not refused: 0 or text that is no number becomes 1, and 1000 becomes
                // 256.
                settings.mPortRange = range < 1 ? 1 : (range > 256 ? 256 : range);
            } else if (SameKey(key, "HolePunchTTL")) {
                settings.mTTL = Integer(value);
            } else if (SameKey(key, "HolePunchPortCheckTimeout")) {
                settings.mCheckTimeout = Integer(value);
            } else if (SameKey(key, "HolePunchConfirmationTimeout")) {
                settings.mConfirmationTimeout = Integer(value);
            } else if (SameKey(key, "HolePunchDataTimeout")) {
                settings.mDataTimeout = Integer(value);
            } else if (SameKey(key, "HolePunchPortCheck")) {
                settings.mPortCheck = NEHolePunchFlag(value);
            } else if (SameKey(key, "HolePunchLog")) {
                settings.mLog = NEHolePunchFlag(value);
            } else if (SameKey(key, "DirServer")) {
                // Held back until every line is read, so that HolePunchServer wins wherever it
                // stands in the text.
                directoryServer = value;
            }
        }
        start = end + 1;
    }
    if (settings.mServer.empty()) {
        // Keeps the first host of a list and drops its port: "one:80, two:80" gives "one".
        settings.mServer =
            NEHolePunchTrim(directoryServer.substr(0, directoryServer.find_first_of(":, ")));
    }
    if (settings.mServer.empty()) {
        settings.mHolePunching = false;
    }
    // Must follow the server check above, which may have just switched hole punching off.
    settings.mLog = settings.mLog && settings.mHolePunching;
    return settings;
}

bool NEHolePunchReadRootFile(const char* inName, std::string& outBytes)
{
    outBytes.clear();
    char root[kPlatMaxPath + 1] = {};
    if (PlatPathGetDataRoot(root, sizeof root) == 0) {
        return false;
    }
    // The name is joined to the root as it is, so the root is relied on to end with a separator.
    FILE* const file = PlatFOpen((std::string(root) + inName).c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        outBytes.append(buffer, read);
    }
    std::fclose(file);
    return true;
}

NEHolePunchSettings NEHolePunchReadSettings()
{
    std::string text;
    // The result is not looked at: on failure the text is empty and still goes to the host.
    NEHolePunchReadRootFile(kNEHolePunchSettingsFile, text);
    NEHolePunchGetHost().PatchConfigText(kNEHolePunchSettingsFile, text);
    return NEHolePunchParseSettings(text);
}

bool NEHolePunchParseLobbyName(const unsigned char* inBytes, size_t inSize, std::u16string& outName)
{
    outName.clear();
    if (inSize < 12) {
        return false;
    }
    // Reads two bytes, low byte first, without a bounds check; each use below comes after a test
    // that covers its bytes.
    const auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(inBytes[at] | (inBytes[at + 1] << 8));
    };
    const unsigned long count = u16(10);
    size_t at = 12;
    uint32_t bestStamp = 0;
    for (unsigned long entry = 0; entry < count; ++entry) {
        // The subtraction cannot wrap: `at` starts at 12 and moves on only past a tail that was
        // found to fit, so it never exceeds the size.
        if (inSize - at < 2) {
            return false;
        }
        const size_t units = u16(at);
        const size_t nameAt = at + 2;
        // The name, the stamp, 10 further bytes and the length of the tail.
        if (inSize - nameAt < units * 2 + 16) {
            return false;
        }
        // For a first entry with a 3-unit name, the name is at 14, the stamp at 20, the tail
        // length at 34 and the next entry at 36 plus the tail.
        const size_t stampAt = nameAt + units * 2;
        const uint32_t stamp =
            static_cast<uint32_t>(u16(stampAt)) | (static_cast<uint32_t>(u16(stampAt + 2)) << 16);
        const size_t tail = u16(stampAt + 14);
        if (inSize - (stampAt + 16) < tail) {
            return false;
        }
        // The strict comparison means that a stamp of 0 never wins and that the first of two equal
        // stamps is kept.
        if (stamp > bestStamp) {
            bestStamp = stamp;
            outName.clear();
            for (size_t unit = 0; unit < units; ++unit) {
                outName.push_back(static_cast<char16_t>(u16(nameAt + unit * 2)));
            }
        }
        at = stampAt + 16 + tail;
    }
    return true;
}

bool NEHolePunchHost::PatchConfigText(const char* /*inName*/, std::string& /*ioText*/)
{
    return false;
}

std::string NEHolePunchHost::FindConfigFile(const char* /*inName*/)
{
    return std::string();
}

NEHolePunchHost& NEHolePunchGetHost()
{
    // Loaded once, so that the null test and the dereference see the same pointer even if another
    // thread swaps the host in between.
    NEHolePunchHost* const host = sHost.load();
    return host != nullptr ? *host : sNullHost;
}

void NEHolePunchSetHost(NEHolePunchHost* inHost)
{
    // Does not wait for callers that still hold a reference to the previous host, so that host has
    // to outlive them.
    sHost.store(inHost);
}
