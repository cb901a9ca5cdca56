/*
 * Moves technologies between the players page's two lists from four arrow buttons. A press of a
 * single-step arrow moves at once and marks the button held, after which CopyData drives the
 * repeat; the move-all arrows act in ButtonUp. Select turns the arrow's ID into a range of entries
 * and posts it as an action, which looks the lists up again when it runs. The repeat state is
 * shared by the arrows and cleared at release.
 */
#include "VHSEBSelect.h"

#include "GEColor.h"
#include "TMPoll.h"
#include "VHSEPlayerControls.h"
#include "VHSEServices.h"
#include "VHSETab.h"
#include "UIForm.h"
#include "VHUIFSEMainGroup.h"
#include "VHUIFScenarioEditor.h"

namespace {

// The repeat's two timers, shared by the four arrows (one is held at a time).
TMPoll sRepeatDelay(kVHSERepeatDelay, false, false);
TMPoll sRepeatRate(kVHSERepeatRate, false, false);
// At most one of the two is set: neither before the first move, sDelayRunning during the first
// wait, and sRateRunning from then until release.
bool sDelayRunning = false;
bool sRateRunning = false;

const char* TextOf(const unsigned long id)
{
    switch (id) {
    case kVHSEMoveOneID: return ">";
    case kVHSEMoveOneBackID: return "<";
    case kVHSEMoveAllID: return ">>";
    case kVHSEMoveAllBackID: return "<<";
    default: return "";
    }
}

bool Repeats(const unsigned long id)
{
    return id == kVHSEMoveOneID || id == kVHSEMoveOneBackID;
}

void Restart(TMPoll& poll, const unsigned long interval)
{
    poll = TMPoll(interval, false, true);
}

} // namespace

void VHSEATechTree::Virtual4()
{
    // The player is the one the page shows when the move runs.
    if (VHSETechLists* const lists = VHSEBSelect::GetLists(mEditor))
        lists->MoveTechnologies(mFirst, mLast, mToObsolete);
}

VHSEBSelect::VHSEBSelect(const unsigned long id, const GE2DPoint& position, UIForm* form,
                         GEFont* font, const unsigned long formIndex)
    : UIButton(id, nullptr, nullptr, nullptr, VHSEBox(position.x, position.y, 40.0f, 25.0f), form,
               formIndex, 1)
{
    SetText(UWideString(TextOf(id)), font);
    SetTextColor(GEColor{1.0f, 1.0f, 1.0f});
}

VHSETechLists* VHSEBSelect::GetLists(UIForm* form)
{
    auto* const editor = dynamic_cast<VHUIFScenarioEditor*>(form);
    return editor != nullptr ? dynamic_cast<VHSETechLists*>(editor->GetPage(kVHSEPlayersRow))
                             : nullptr;
}

void VHSEBSelect::ButtonDown()
{
    if (Repeats(static_cast<unsigned long>(GetID()))) {
        mHeld = true;
        Repeat();
    }
    UIButton::ButtonDown();
}

// Called at the press and then from CopyData, so a held arrow moves at about 0, 500, 700 and 900
// ms. The first branch covers the press and the steady rate, the second the end of the first wait.
void VHSEBSelect::Repeat()
{
    if (!sDelayRunning) {
        if (!sRateRunning) {
            Select();
            Restart(sRepeatDelay, kVHSERepeatDelay);
            sDelayRunning = true;
        } else if (sRepeatRate.Poll() != 0) {
            Select();
        }
        return;
    }
    if (sRepeatDelay.Poll() != 0) {
        Select();
        Restart(sRepeatRate, kVHSERepeatRate);
        sDelayRunning = false;
        sRateRunning = true;
    }
}

void VHSEBSelect::CopyData()
{
    if (mHeld)
        Repeat();
    UIButton::CopyData();
}

void VHSEBSelect::ButtonUp()
{
    const unsigned long id = static_cast<unsigned long>(GetID());
    if (id == kVHSEMoveAllID || id == kVHSEMoveAllBackID)
        Select();
    // Both timers stop, so that the next press moves at once however soon it comes.
    sRateRunning = false;
    sDelayRunning = false;
    mHeld = false;
    UIButton::ButtonUp();
}

void VHSEBSelect::Select()
{
    VHSETechLists* const lists = GetLists(GetForm());
    if (lists == nullptr)
        return;
    const unsigned long id = static_cast<unsigned long>(GetID());
    const bool toObsolete = id == kVHSEMoveOneID || id == kVHSEMoveAllID;
    const bool fromObsoleted = !toObsolete;
    int64_t first = 0;
    int64_t last = 0;
    // The range includes both ends: a selected entry 3 gives 3 to 3, and a list of five gives 0 to
    // 4. An empty list posts nothing, as its last index would be -1.
    if (Repeats(id)) {
        if (!lists->GetSelectedEntry(fromObsoleted, first))
            return;
        last = first;
    } else if (id == kVHSEMoveAllID || id == kVHSEMoveAllBackID) {
        const int64_t count = lists->GetEntryCount(fromObsoleted);
        if (count <= 0)
            return;
        last = count - 1;
    } else {
        return;
    }
    auto* const action =
        new VHSEATechTree(GetForm(), first, last, lists->GetChosenPlayer(), toObsolete);
    VHSEGame().PostAction(action);
    // This reference is given up only after posting, since the action must still be alive when it
    // is handed over.
    action->Dereference();
}
