/*
 * Lays out the loading form when it opens, from the player entries of gGameOptions, read under the
 * options' lock. People are packed into consecutive rows regardless of their slots, and the row of
 * the local player is stored in gUserInterface so that later progress can find its bar. Without a
 * form or game options nothing happens.
 */
#include "VHUIELoadingScreen.h"

#include "NESynchronousCommunications.h"
#include "UIBackground.h"
#include "UIForm.h"
#include "UIStatusBar.h"
#include "UITextLabel.h"
#include "VHGameOptions.h"
#include "VHGameState.h"
#include "VHLockHolds.h"
#include "VHUIELobby.h"
#include "VHUIELobbyControls.h"
#include "VHUserInterface.h"

namespace {

constexpr unsigned long kFirstTextLabel = 0;
constexpr unsigned long kSecondTextLabel = 1;
constexpr unsigned long kLastNameGap = 3;

} // namespace

ESResult VHUIESSEOpen::ProcessEvent(UIForm* form, UIEntity*)
{
    if (form == nullptr || gGameOptions == nullptr)
        return keseOK;
    const VHReadHold hold(gGameOptions->mLock);
    if (auto* const first = dynamic_cast<UITextLabel*>(form->GetControl(kFirstTextLabel)))
        first->SetText(UWideString("Loading"), true);
    if (auto* const second = dynamic_cast<UITextLabel*>(form->GetControl(kSecondTextLabel)))
        second->SetText(UWideString("Please wait"), true);
    // Without a communications object the count is 0, which is handled like a game for one: no row
    // is filled and the backdrop is hidden.
    const unsigned long players =
        gCommunications != nullptr ? gCommunications->mNumberOfMachines.load() : 0;
    unsigned long rows = 0;
    if (players >= 2) {
        for (const VHGameOptionsPlayer& entry : gGameOptions->mPlayers) {
            if (entry.mType != kVHSlotHuman && entry.mType != kVHSlotObserver)
                continue;
            // Rows have no gaps even where slots do: people in slots 0, 3 and 5 get rows 0, 1 and
            // 2. The number advances even if the form lacks a control for that row.
            const unsigned long row = rows++;
            if (auto* const name =
                    dynamic_cast<UITextLabel*>(form->GetControl(kVHLoadingNameLabel + row))) {
                name->SetText(entry.mName, true);
                name->SetDisplayMode(1);
            }
            if (auto* const bar =
                    dynamic_cast<UIStatusBar*>(form->GetControl(kVHLoadingBar + row))) {
                bar->SetCurrentRangeValue(0);
                bar->SetFillColor(entry.mType == kVHSlotObserver
                                      ? GEColor{1.0f, 1.0f, 1.0f}
                                      : VHGetPlayerColor(static_cast<unsigned long>(entry.mColor)));
                bar->SetDisplayMode(1);
            }
            // The row is stored and not the slot: in the example above, a local player in slot 3
            // gets 1.
            if (entry.mIsLocal && gUserInterface != nullptr)
                gUserInterface->mLocalPlayerSlot = static_cast<long>(row);
        }
    }
    UIBackground* const backdrop = form->GetBackgroundByID(kVHLoadingBackground);
    if (backdrop == nullptr)
        return keseOK;
    if (rows > 0) {
        // The backdrop reaches 3 units below the last name shown.
        if (const UIControl* const last = form->GetControl(kVHLoadingNameLabel + rows - 1)) {
            GERectangle area = backdrop->GetRectangle();
            area.bottom = last->GetRectangle().bottom + kLastNameGap;
            backdrop->SetRectangle(area);
        }
    }
    backdrop->SetVisibility(players >= 2);
    return keseOK;
}
