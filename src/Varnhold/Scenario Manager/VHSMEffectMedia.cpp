// The Media effects: a sound every player hears, a change of the scenario's hints, instructions
// or history, a dialogue and a chat message to their recipients. Recipients are chosen and the
// speaker's object refreshed on every machine alike (both may draw); only the local player's
// screen shows what is meant for it.
#include <string>
#include <vector>

#include "GEColor.h"
#include "VHGameOptions.h"
#include "VHUnit.h"
#include "VHPresentationHost.h"
#include "VHSMDialogMessage.h"
#include "VHSMEffect.h"
#include "VHSMMediaStrings.h"
#include "VHSMObject.h"
#include "VHSMPresentation.h"
#include "VHScenarioManager.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// A message shows this long per unit of the effect's duration (ms).
constexpr uint64_t kDurationUnit = 1000;
constexpr uint64_t kPlaySound = 0;

// The media strings each Change Text target names: hints, instructions, history.
constexpr unsigned long kTextTargets[3] = {kVHSMHints, kVHSMInstructions, kVHSMHistory};

bool IsLocal(long slot)
{
    return gWorld != nullptr && slot >= 0 && static_cast<uint64_t>(slot) == gWorld->mLocalPlayer;
}

std::vector<long> Recipients(VHScenarioManager& manager, uint64_t selector)
{
    std::vector<long> recipients;
    manager.ChoosePlayer(selector, &recipients, true);
    return recipients;
}

void ChangeText(const VHSMEffect& effect, VHScenarioManager& manager)
{
    if (effect.mTextTarget < std::size(kTextTargets)) {
        UWideString& text = manager.mMediaStrings[kTextTargets[effect.mTextTarget]];
        if (effect.mClearText)
            text = UWideString();
        else
            text = UWideString((std::string(text.GetText()) + "\n" + effect.mTextLine.GetText()).c_str());
    }
    VHSMPresentation().PlayNoticeSound();
    VHSMPresentation().SetScenarioInfoBlinking();
}

void SendDialogue(const VHSMEffect& effect, VHScenarioManager& manager, bool cinematic)
{
    // The speaker: the first unit of the refreshed object.
    const VHUnit* speaker = nullptr;
    if (VHSMObject* const object = VHSMResolveObject(effect.mObject);
        object != nullptr && effect.mObject != 0) {
        object->Evaluate(false);
        if (!object->mUnits.empty())
            speaker = VHSMFindUnit(object->mUnits.front());
    }
    UWideString text;
    VHSMEffect::ExpandTokens(effect.mMessageText, text);
    const std::vector<long> recipients = Recipients(manager, effect.mRecipients);
    for (const long slot : recipients) {
        if (!IsLocal(slot))
            continue;
        VHSMDialogMessage message;
        message.mText = text;
        message.mDuration = effect.mDuration * kDurationUnit;
        message.mCinematic = cinematic;
        UString sound;
        if (!effect.mFileName.IsEmpty() && VHSMScenarioSoundPath(effect.mFileName, false, sound))
            message.mSoundFile = sound;
        message.mUnitClass = 0;
        if (speaker != nullptr) {
            message.mUnitClass =
                speaker->mUnitClass != nullptr ? speaker->mUnitClass->mUnitType : 0;
            message.mUnit = speaker->mUnitID;
            message.mCamera = effect.mValue1;
        }
        manager.AddMessage(message);
    }
}

void SendChat(const VHSMEffect& effect, VHScenarioManager& manager)
{
    // The tokens are read on every machine alike (they may draw); the screen gets the copy.
    UWideString text;
    VHSMEffect::ExpandTokens(effect.mMessageText, text);
    for (const long slot : Recipients(manager, effect.mRecipients)) {
        if (!IsLocal(slot))
            continue;
        if (effect.mDuration != 0)
            VHPresentation().AddChatLogEntry(
                GEColor{1.0f, 1.0f, 1.0f}, UWideString(), text,
                static_cast<unsigned long>(effect.mDuration * kDurationUnit));
        else
            VHPresentation().DisplayMessage(text, true);
    }
}

} // namespace

bool VHSMScenarioSoundPath(const UWideString& name, bool inSoundsFolder, UString& path)
{
    if (!VHSMIsPlainName(name.GetText()) || name.IsEmpty())
        return false;
    std::string folder;
    // A campaign's scenario finds its sounds in the campaign's sub-folder.
    if (gGameOptions != nullptr && gGameOptions->mGameType == kVHGameCampaignScenario &&
        !gGameOptions->mCampaignName.IsEmpty()) {
        if (!VHSMIsPlainName(gGameOptions->mCampaignName.GetText()))
            return false;
        folder = std::string(gGameOptions->mCampaignName.GetText()) + "\\";
    }
    path = UString(((inSoundsFolder ? "Sounds\\" : "") + folder + name.GetText()).c_str());
    return true;
}

void VHSMEffect::ExecuteMediaAction(bool cinematic)
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr || gWorld == nullptr)
        return;
    switch (mMediaAction) {
    case kPlaySound: {
        UString path;
        if (VHSMScenarioSoundPath(mFileName, true, path))
            VHSMPresentation().PlayScenarioSound(path);
        break;
    }
    case kVHSMMediaChangeText: ChangeText(*this, *manager); break;
    case kVHSMMediaSendDialogue: SendDialogue(*this, *manager, cinematic); break;
    case kVHSMMediaSendChat: SendChat(*this, *manager); break;
    default: break;
    }
}
