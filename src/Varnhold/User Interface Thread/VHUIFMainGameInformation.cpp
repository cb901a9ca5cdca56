// The main game form's scenario information: a dialog message scrolls in control 211 with the
// speaker's portrait (control 223) and voice, pushing the chat lines down below it; the
// scenario button (control 109) shows while the scenario has a text.
#include <cmath>

#include "GEBitmap.h"
#include "GERasterizer.h"
#include "SESoundManager.h"
#include "UIBitmap.h"
#include "UITLScrolling.h"
#include "VHALocalInput.h"
#include "VHButtonObject.h"
#include "VHGameUtilities.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHSMDialogMessage.h"
#include "VHScenarioManagerBase.h"
#include "VHUIFMainGame.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kInformationControl = 211;
constexpr unsigned long kPortraitControl = 223;
constexpr unsigned long kScenarioButton = 109;
constexpr unsigned long kNoScenarioControl = 235;
// The voices are loaded as one-shot sounds of the dialog category.
constexpr unsigned long kDialogSoundCategory = 49;
// A voiced line scrolls for the voice's length and this much more.
constexpr int64_t kVoiceTail = 300;
// The chat lines start this far below the information text.
constexpr float kChatGap = 5.0f;

// The local player's picture of a unit class, null when it has none.
VHButtonObject* SpeakerPicture(int64_t unitClass)
{
    if (unitClass < 0 || static_cast<uint64_t>(unitClass) >= gUnitClassTableSize ||
        gUnitClassTable == nullptr || gUnitClassTable[unitClass] == nullptr)
        return nullptr;
    const VHPlayer* const local = VHLocalPlayer();
    const VHUnitClassUpgrade* const upgrade =
        local != nullptr ? local->GetUnitClassUpgrade(static_cast<long>(unitClass)) : nullptr;
    return upgrade != nullptr ? upgrade->mButton : nullptr;
}

} // namespace

UITLScrolling* VHUIFMainGame::InformationText() const
{
    return dynamic_cast<UITLScrolling*>(GetControl(kInformationControl));
}

void VHUIFMainGame::ShowInformation(const VHSMDialogMessage& message)
{
    UITLScrolling* const text = InformationText();
    if (text == nullptr) {
        HideMessages();
        return;
    }
    text->SetText(message.mText, true);
    text->SetDisplayMode(1);
    if (auto* const portrait = dynamic_cast<UIBitmap*>(GetControl(kPortraitControl))) {
        VHButtonObject* const picture = SpeakerPicture(message.mUnitClass);
        if (picture != nullptr) {
            GEBitmap* const face = new GEBitmap();
            picture->SetFaceBitmap(face, portrait->GetRectangle(), portrait->GetScreenIndex());
            portrait->SetBitmap(face);
            face->Dereference();
            portrait->SetDirty(true);
            portrait->SetDisplayMode(1);
            portrait->SetBgOpacity(portrait->GetBgOpacity(0));
        } else {
            portrait->SetDisplayMode(0);
        }
    }
    long sample = -1;
    long instance = -1;
    if (!message.mSoundFile.IsEmpty())
        VHLoadSound(UString("Sounds\\") + message.mSoundFile, kDialogSoundCategory, sample,
                    instance, 1);
    // The play time of the instance just started: its number is no sound number.
    int64_t voice = -1;
    if (instance >= 0 && gSoundManager != nullptr) {
        SESMInstanceNode* const node = gSoundManager->GetAndReferenceSoundInstance(instance);
        if (node != nullptr) {
            voice = gSoundManager->GetTotalPlayTimeInMilli(node);
            node->Dereference();
        }
    }
    if (voice < 0)
        text->ScrollText(static_cast<unsigned long>(message.mDuration), 0);
    else
        text->ScrollText(static_cast<unsigned long>(voice + kVoiceTail),
                         static_cast<unsigned long>(message.mDuration));
    const GERectangle& area = text->GetRectangle();
    SetChatTop(std::lround(area.bottom - area.top + kChatGap));
}

void VHUIFMainGame::HideMessages()
{
    if (UITLScrolling* const text = InformationText()) {
        text->StopScrolling();
        text->SetDisplayMode(0);
    } else if (gPhysics != nullptr) {
        // Without the text the scenario goes on with its next dialog message at once.
        gPhysics->PostShowDialogMessage();
    }
    if (UIControl* const portrait = GetControl(kPortraitControl))
        portrait->SetDisplayMode(0);
    SetChatTop(0);
}

void VHUIFMainGame::PauseInformation()
{
    UITLScrolling* const text = InformationText();
    if (text != nullptr && text->GetDisplayMode() == 1)
        text->PauseScrolling();
}

void VHUIFMainGame::ResumeInformation()
{
    UITLScrolling* const text = InformationText();
    if (text != nullptr && text->GetDisplayMode() == 1)
        text->ResumeScrolling();
}

void VHUIFMainGame::ShowScenarioControls()
{
    const auto* const scenario =
        gWorld != nullptr ? dynamic_cast<const VHScenarioManagerBase*>(gWorld->GetScenarioManager())
                          : nullptr;
    UIControl* const button = GetControl(kScenarioButton);
    if (scenario == nullptr || scenario->mScenarioText.IsEmpty()) {
        if (button != nullptr)
            button->SetDisplayMode(0);
        if (UIControl* const other = GetControl(kNoScenarioControl))
            other->SetDisplayMode(1);
        return;
    }
    if (button != nullptr)
        button->SetDisplayMode(1);
}
