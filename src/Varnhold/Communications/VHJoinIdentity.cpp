/*
 * Keeps the list of version text and checksum pairs that this machine can present when it joins,
 * and judges a joiner's pair against the same list. VHJoinIdentityStart builds the list from the
 * mods' text or the built-in checksums, and Present then copies one entry into the two globals
 * that VHJoinRequest reads. VHJoinIdentityPresentNext walks forward through the list and
 * VHJoinIdentityPresentFirst rewinds it. Until the start has run the list is empty, and the
 * globals' initial values serve for joining and matching alike.
 */
#include "VHJoinIdentity.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "NEEngineMessages.h"
#include "VHModHost.h"

namespace {

// This build's own version text, and the checksums of the game's builds that play together.
constexpr const char* kOwnVersion = "2002.09.12.v2.00";
constexpr uint32_t kOwnChecksums[] = {0x56480100u, 0x564800FFu, 0x564800FEu};

struct Identity
{
    uint32_t mChecksum = 0;
    std::string mVersion;
};

std::vector<Identity> sIdentities;
size_t sPresented = 0;
bool sIdentityReady = false;

void Present(const size_t index)
{
    sPresented = index;
    gJoinChecksum = sIdentities[index].mChecksum;
    // The global points into the string held by the list, so it stays valid only while the list is
    // unchanged; whatever rebuilds the list has to call Present afterwards.
    gGameVersion = sIdentities[index].mVersion.c_str();
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The checksums of a JoinChecksums text; false with the first item that is no checksum.
bool ParseChecksums(const std::string& text, std::vector<uint32_t>& checksums, std::string& bad)
{
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // For the last item comma is npos, and the count is then still at least the remaining
        // length, so substr takes the rest. A trailing comma gives an empty item, which is
        // refused.
        const std::string item = Trimmed(text.substr(start, comma - start));
        // Ten characters are enough for 4294967295 and keep an accepted value far from overflowing
        // 64 bits; the 32-bit limit is tested after the loop.
        bool good = !item.empty() && item.size() <= 10;
        uint64_t value = 0;
        for (const char c : item) {
            good = good && c >= '0' && c <= '9';
            value = value * 10 + static_cast<uint64_t>(c - '0');
        }
        if (!good || value > 0xFFFFFFFFull) {
            bad = item;
            return false;
        }
        checksums.push_back(static_cast<uint32_t>(value));
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

} // namespace

const char* gGameVersion = kOwnVersion;
uint32_t gJoinChecksum = kOwnChecksums[0];

bool VHJoinIdentityStart()
{
    std::vector<uint32_t> checksums;
    std::string stated;
    if (VHMod().GetJoinChecksums(stated)) {
        std::string bad;
        if (!ParseChecksums(stated, checksums, bad)) {
            const std::string line = "JoinChecksums = " + stated + ": \"" + bad +
                                     "\" is not a checksum (a number up to 4294967295): the "
                                     "game's own are presented";
            VHMod().Log(line.c_str());
            // Items before the bad one have already been added, so they are dropped too: the
            // stated list counts as a whole or not at all.
            checksums.clear();
        }
    }
    if (checksums.empty())
        checksums.assign(std::begin(kOwnChecksums), std::end(kOwnChecksums));
    const char* const v = std::strchr(kOwnVersion, 'v');
    const std::string base = v != nullptr ? v : kOwnVersion;
    sIdentities.clear();
    for (const uint32_t checksum : checksums) {
        char suffix[16];
        // The mask leaves at most 8191, so four digits always do: 0x56480100 gives 256 and the
        // text "v2.00.0256".
        std::snprintf(suffix, sizeof suffix, ".%04lu",
                      static_cast<unsigned long>(checksum & 8191u));
        sIdentities.push_back(Identity{checksum, base + suffix});
    }
    Present(0);
    sIdentityReady = true;
    return sIdentityReady;
}

bool VHJoinIdentityReady()
{
    return sIdentityReady;
}

void VHJoinIdentityPresentFirst()
{
    if (!sIdentities.empty())
        Present(0);
}

bool VHJoinIdentityPresentNext()
{
    // Adding one before comparing also covers the empty list, where 1 >= 0 ends the walk.
    if (sPresented + 1 >= sIdentities.size())
        return false;
    Present(sPresented + 1);
    return true;
}

std::string VHJoinIdentityVersions()
{
    if (sIdentities.empty())
        return gGameVersion;
    std::string versions;
    for (const Identity& identity : sIdentities) {
        if (!versions.empty())
            versions += ", ";
        versions += identity.mVersion;
    }
    return versions;
}

long VHJoinIdentityMatch(const char* const version, const unsigned long checksum)
{
    if (version == nullptr)
        return 1;
    if (sIdentities.empty())
        return std::strcmp(version, gGameVersion) != 0 ? 1 : checksum == gJoinChecksum ? 0 : 2;
    long answer = 1;
    for (const Identity& identity : sIdentities) {
        if (identity.mVersion != version)
            continue;
        if (identity.mChecksum == static_cast<uint32_t>(checksum & 0xFFFFFFFFu))
            return 0;
        // The search goes on, since checksums that differ by a multiple of 8192 share a version
        // text and a later entry may still match fully.
        answer = 2;
    }
    return answer;
}

NEMClientConnectionRequest* VHJoinRequest(const UWideString& playerName, const bool behindFirewall)
{
    // The globals are read at this call, so the wanted identity must be presented beforehand. The
    // new request passes to the caller.
    NEMClientConnectionRequest* const request = new NEMClientConnectionRequest(
        playerName, UWideString(gGameVersion), gJoinChecksum, behindFirewall);
    VHMod().WriteJoinRequest(request->mAppendix);
    return request;
}
