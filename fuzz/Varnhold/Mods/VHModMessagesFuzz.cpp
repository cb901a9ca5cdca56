// The mods' multiplayer bytes as a joiner and a host read them: the input's first byte chooses
// what the rest is. 0: a settings message (253) built as the registered builder builds it; a
// whole one exports again to the very bytes it came from, within a message's 512 bytes, and runs
// as a client takes it. 1: a join refusal's appendix, whose
// kept host list is never longer than its bound. 2: a join request's marker and checksum. 3: a
// civilization tags message (252), whose whole form exports again to the bytes it came from.
#include "VHFuzzSupport.h"
#include "VHModManager.h"

#include "VHModCivilizationTags.h"
#include "VHModJoin.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gModManager.mRoot.clear();
    VHMod mod;
    mod.mFolder = "A";
    mod.mID = "id.a";
    mod.mName = "Mod A";
    mod.mVersion = "1";
    VHModOption option;
    option.mKey = "speed";
    option.mType = kVHModOptionChoice;
    option.mChoices = {"slow", "fast"};
    option.mValue = "slow";
    mod.mOptions.push_back(option);
    gModManager.mRunning.push_back(mod);
    VHRegisterMessageClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<uint8_t> rest(data + 1, data + size);
    switch (data[0] % 4) {
    case 0: {
        NEMessage* const built =
            VHModBuildSettingsMessage(rest.data(), static_cast<unsigned long>(rest.size()));
        if (built == nullptr)
            return 0;
        VHMModSettings* const message = dynamic_cast<VHMModSettings*>(built);
        if (message == nullptr)
            std::abort();
        if (message->mWhole) {
            if (message->mPieces.size() > VHMModSettings::kMostPieces)
                std::abort();
            std::vector<unsigned char> again(message->ExportSize());
            if (message->ExportInto(again.data()) != again.size() ||
                again.size() > VHMModSettings::kMostBytes)
                std::abort();
            // What was read writes again as a message that reads back to the same pieces.
            NEMessage* const copy =
                VHModBuildSettingsMessage(again.data(), static_cast<unsigned long>(again.size()));
            VHMModSettings* const read = dynamic_cast<VHMModSettings*>(copy);
            if (read == nullptr || !read->mWhole || read->mPieces.size() != message->mPieces.size())
                std::abort();
            for (size_t i = 0; i < read->mPieces.size(); ++i)
                if (read->mPieces[i].mModID != message->mPieces[i].mModID ||
                    read->mPieces[i].mKey != message->mPieces[i].mKey ||
                    read->mPieces[i].mValue != message->mPieces[i].mValue ||
                    read->mPieces[i].mContinues != message->mPieces[i].mContinues)
                    std::abort();
            copy->Dereference();
        }
        message->Take(false);
        message->Dereference();
        VHModEndHostSettings();
        break;
    }
    case 1:
        VHModReadJoinRefusal(rest, 0);
        if (VHModJoinRefusalText().size() > 4096)
            std::abort();
        break;
    case 3: {
        NEMessage* const built = VHModBuildCivilizationTagsMessage(
            rest.data(), static_cast<unsigned long>(rest.size()));
        if (built == nullptr)
            return 0;
        VHMCivilizationTags* const message = dynamic_cast<VHMCivilizationTags*>(built);
        if (message == nullptr)
            std::abort();
        if (message->mWhole) {
            std::vector<unsigned char> again(message->ExportSize());
            if (message->ExportInto(again.data()) != again.size() ||
                again.size() > VHMCivilizationTags::kMostBytes || again.size() > rest.size() ||
                !std::equal(again.begin() + 5, again.end(), rest.begin() + 5))
                std::abort();
        }
        message->Execute();
        message->Dereference();
        break;
    }
    default: {
        size_t at = 0;
        const short code = VHModReadJoinRequest(rest, at, "joiner");
        if ((code != 0 && code != kVHModRefusedChecksum) || at > rest.size())
            std::abort();
        break;
    }
    }
    return 0;
}
