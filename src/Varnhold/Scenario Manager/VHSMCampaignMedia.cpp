#include "VHSMCampaignMedia.h"

#include <memory>
#include <string>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "PlatText.h"
#include "VHGameStateLoader.h"
#include "VHPSaveGameHeader.h"
#include "VHPersistentRegistry.h"
#include "VHSMEffect.h"
#include "VHSMMediaStrings.h"
#include "VHScenarioManager.h"

namespace {

constexpr uint64_t kPlaySound = 0;
constexpr const char* kSoundFolder = "Sounds\\";

std::string Lower(std::string text)
{
    PlatMbsLwr(text.data());
    return text;
}

// Lists the file once: names are compared without letter case, since the archive lower-cases its
// member names.
void Add(std::vector<VHScenarioMediaFile>& files, const std::string& file,
         const std::string& member)
{
    const std::string key = Lower(member);
    for (const VHScenarioMediaFile& listed : files) {
        if (Lower(listed.mMember.GetText()) == key)
            return;
    }
    files.push_back({UString(file.c_str()), UString(member.c_str())});
}

bool Found(const std::string& path)
{
    return gDataPath != nullptr && gDataPath->FindFile(UString(path.c_str())) == keseOK;
}

bool HasSoundExtension(const std::string& name)
{
    if (name.size() < 4)
        return false;
    const std::string end = Lower(name.substr(name.size() - 4));
    return end == ".wav" || end == ".mp3";
}

// The sound file of a "Play Sound" or "Send Dialogue" effect: the name as given when it ends in a
// sound extension, else with ".wav", else with ".mp3". False with the missing path and a line
// break in `missing`.
bool AddEffectSound(const std::string& name, const std::string& campaign,
                    std::vector<VHScenarioMediaFile>& files, UWideString& missing)
{
    const std::string base = std::string(kSoundFolder) + name;
    if (!VHSMIsPlainName(name.c_str())) {
        missing += UWideString((base + "\n").c_str());
        return false;
    }
    std::string found;
    if (HasSoundExtension(name)) {
        if (Found(base))
            found = name;
    } else if (Found(base + ".wav")) {
        found = name + ".wav";
    } else if (Found(base + ".mp3")) {
        found = name + ".mp3";
    }
    if (found.empty()) {
        missing += UWideString((base + "\n").c_str());
        return false;
    }
    Add(files, kSoundFolder + found, kSoundFolder + campaign + "\\" + found);
    return true;
}

} // namespace

ESResult VHSMListCampaignMedia(const UString& scenario, const UWideString& campaign,
                               std::vector<VHScenarioMediaFile>& files, UWideString& missing)
{
    const std::string campaignName = campaign.GetText() != nullptr ? campaign.GetText() : "";
    if (gDataPath == nullptr || !VHSMIsPlainName(campaignName.c_str()) || campaignName.empty())
        return keseNotFound;
    FSFileSpec* found = nullptr;
    if (gDataPath->FindFile(scenario, found) != keseOK || found == nullptr)
        return keseNotFound;
    VHPSaveGameHeader header;
    ESResult result = header.LoadFromFile(*found);
    found->Close();
    delete found;
    if (result != keseOK)
        return keseNotFound;
    FSPersistent* loaded = nullptr;
    if (VHLoadPersistent(scenario, kVHPScenarioManagerTag, loaded) != keseOK)
        return keseNotFound;
    const std::unique_ptr<FSPersistent> holder(loaded);
    const auto* const record = dynamic_cast<const VHPScenarioManagerHolder*>(loaded);
    const auto* const manager =
        record != nullptr ? dynamic_cast<const VHScenarioManager*>(record->mObject) : nullptr;
    if (manager == nullptr)
        return keseNotFound;

    bool complete = true;
    // The scenario's own sound and picture, under their prefixed names.
    std::vector<UString> media;
    if (!VHSMMediaStrings(header.mScenarioTexts).ListMediaFiles(media, missing, false))
        complete = false;
    for (const UString& file : media) {
        const std::string path(file.GetText());
        const size_t folder = path.find('\\') + 1;
        Add(files, path, path.substr(0, folder) + kVHSMMediaPrefix + path.substr(folder));
    }
    for (const VHSMEffect* const effect : manager->mEffects) {
        if (effect == nullptr || effect->mType != kVHSMEffectMedia || effect->mFileName.IsEmpty() ||
            (effect->mMediaAction != kPlaySound && effect->mMediaAction != kVHSMMediaSendDialogue))
            continue;
        if (!AddEffectSound(effect->mFileName.GetText(), campaignName, files, missing))
            complete = false;
    }
    return complete ? keseOK : keseBadData;
}
