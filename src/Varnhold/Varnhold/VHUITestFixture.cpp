/*
 * Lets an outside test watch and drive the interface through files in one folder. A background
 * thread makes repeated passes: it reads the game, takes the form manager's lock, writes the state
 * file and then either continues a press begun earlier or reads a command. Clicks, drags and keys
 * are spread over several passes, and no new command is read until the current one has ended. Each
 * command carries a sequence number that must be higher than the last one taken, and the state
 * file repeats that number so the test can tell its command was read. Outcomes go to the replay
 * report.
 */
#include "VHUITestFixture.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

#include "ISStartup.h"
#include "PlatTime.h"
#include "TSReadWriteLock.h"
#include "VHEditorHost.h"
#include "VHComplexUnit.h"
#include "VHGameOptions.h"
#include "VHMap.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHTestFixture.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

// While this is null, ReadLocalUnits gives the units no screen point and skips the presentation
// part of the state.
VHUITestForms* gVHUITestForms = nullptr;

namespace {

// The limits cut only the lists. The counts written with them (controls, lines, players) stay
// whole, so a reader can tell that a list was cut.
constexpr unsigned long kStackLimit = 64;
constexpr unsigned long kControlLimit = 2000;
constexpr unsigned long kEntryLimit = 64;
// Counted before escaping, where one byte can become four characters: an entry takes up to 320
// characters in the file.
constexpr std::size_t kEntryCharacters = 80;
constexpr unsigned long kPlayerSlotLimit = 17;
// At most this many selected units and units are listed.
constexpr std::size_t kUnitLimit = 400;
// The sleep between two passes; the time of the pass itself comes on top.
constexpr unsigned long kPassMilliseconds = 250;
// The command's first line holds at most this many characters.
constexpr int kCommandLine = 199;

// Finishes a line that the caller has begun. The entries a and b are written as " a|b", and no
// entries at all still end the line. A bar inside an entry is escaped, so it cannot be mistaken
// for the separator.
void WriteEntries(std::FILE* file, const std::vector<std::string>& entries)
{
    const std::size_t count = entries.size() < kEntryLimit ? entries.size() : kEntryLimit;
    for (std::size_t i = 0; i < count; ++i) {
        std::fputs(i == 0 ? " " : "|", file);
        std::fputs(VHUITestEscapeEntry(entries[i]).c_str(), file);
    }
    std::fputc('\n', file);
}

// The modifier bits of a key command and the DirectInput scan codes of their left keys.
constexpr unsigned long kKeyModifierBits = 7;
// Each pair is a bit and its key. The order is that of pressing, and ContinuePress walks it
// backwards to release. The bits add up to kKeyModifierBits (1 + 2 + 4 = 7), which is used to
// refuse others.
constexpr unsigned long kModifierKeys[][2] = {{1, 42}, {2, 29}, {4, 56}};

// The outcome of a command on a control of the top form.
const char* Carry(VHUITestControl& control, const char* verb, unsigned long value, bool hasValue,
                  const std::string& text)
{
    // The words returned go into the replay report. A verb that does not fit the kind of control
    // ends as "rejected" without touching it.
    const VHUITestControlKind kind = control.GetKind();
    if (std::strcmp(verb, "click") == 0) {
        // A radio button is checked before its click fires, so whatever the click runs finds the
        // new choice in place. One without a trigger is only checked.
        if (control.HasClickTrigger()) {
            if (kind == VHUITestControlKind::kRadioButton)
                control.CheckRadio();
            control.FireClick();
            return "triggered";
        }
        if (kind == VHUITestControlKind::kRadioButton) {
            control.CheckRadio();
            return "radio-checked";
        }
        return "rejected";
    }
    if (std::strcmp(verb, "buttonup") == 0)
        return control.ButtonUp() ? "released" : "rejected";
    // Needs an edit box, a text that is not empty and the control's own consent.
    if (std::strcmp(verb, "type") == 0)
        return kind == VHUITestControlKind::kEditBox && !text.empty() && control.Type(text)
                   ? "typed"
                   : "rejected";
    // The verbs below need a number in the fifth field. "type" has to stand above this test,
    // because with a text such as hello no number is read and `hasValue` is false.
    if (!hasValue)
        return "rejected";
    if (std::strcmp(verb, "slide") == 0)
        return control.Slide(value) ? "slid" : "rejected";
    // The value is an index: with three entries 0 to 2 are taken and 3 is rejected.
    if (std::strcmp(verb, "select") == 0 && kind == VHUITestControlKind::kComboBox &&
        control.GetEntries().size() > value) {
        control.Select(value);
        return "selected";
    }
    if (std::strcmp(verb, "check") == 0 && kind == VHUITestControlKind::kCheckBox) {
        control.SetChecked(value != 0);
        return "checked";
    }
    if (std::strcmp(verb, "lselect") == 0 && kind == VHUITestControlKind::kTextList &&
        control.GetEntries().size() > value) {
        control.Select(value);
        return "list-selected";
    }
    return "rejected";
}

// The local player's selection and units, under the world's read lock.
void ReadLocalUnits(VHUITestGameState& state)
{
    // The lock is reached through the world, so without a world nothing is read and the lists stay
    // empty.
    VHWorld* const world = gWorld;
    TSReadWriteLock* const lock = world != nullptr ? world->mLock : nullptr;
    if (lock == nullptr)
        return;
    lock->ReadLock();
    VHPlayer* const local = world->GetPlayer(static_cast<long>(world->mLocalPlayer));
    // The synced selection is taken when the player has one and the plain selected group
    // otherwise.
    VHSelectedGroup* const selection = local == nullptr ? nullptr
                                       : local->mSyncedSelection != nullptr
                                           ? local->mSyncedSelection
                                           : local->mSelectedGroup;
    const long selected = selection != nullptr ? selection->GetNumUnits() : 0;
    for (long i = 0; i < selected && state.mSelected.size() < kUnitLimit; ++i) {
        if (const VHComplexUnit* const unit = selection->GetUnit(i))
            state.mSelected.push_back(static_cast<unsigned long long>(unit->mUnitID));
    }
    // The world player's units by class, from the player's own list (units the paused editor
    // adds join it at once).
    VHPlayer* const nature = world->GetPlayer(0);
    // Follows the links of player 0's own list, which the read lock must keep unchanged until the
    // end.
    for (RTSUnit* unit = nature != nullptr ? nature->GetFirstUnit() : nullptr; unit != nullptr;
         unit = unit->mNextInPlayer) {
        const VHUnit* const standing = dynamic_cast<VHUnit*>(unit);
        const VHUnitClass* const unitClass =
            standing != nullptr ? standing->GetUnitClass() : nullptr;
        // A class is found only for a unit that passed the cast, so testing `unitClass` also
        // covers `standing`. Units without hit points left are not counted.
        if (unitClass != nullptr && standing->mHitPoints > 0)
            ++state.mNatureUnits[unitClass->mName.GetText() != nullptr ? unitClass->mName.GetText()
                                                                       : ""];
    }
    VHUITestForms* const view = gVHUITestForms;
    // Goes through the sorted list of the whole world, and only when there is a local player. It
    // ends once 400 of that player's units are listed, so editor selections and other players'
    // units further on are then left out.
    for (RTSUnit* unit = local != nullptr ? world->GetFirstSortedUnit() : nullptr;
         unit != nullptr && state.mUnits.size() < kUnitLimit;
         unit = unit->mSortLink != nullptr ? unit->mSortLink->next : nullptr) {
        const VHUnit* const shown = dynamic_cast<VHUnit*>(unit);
        if (shown != nullptr && state.mEditorSelected.size() < kUnitLimit &&
            VHEditor().IsSelectedInEditor(shown)) {
            state.mEditorSelected.push_back(static_cast<unsigned long long>(shown->mUnitID));
            const VHComplexUnit* const complex = shown->mComplexUnit;
            // Turns radians into whole degrees: a yaw of 1.5708 gives 90. One facing is added for
            // each selected ID, 0 for a unit without a complex unit, because WriteState pairs the
            // two lists by index.
            const double yaw =
                complex != nullptr ? complex->mPhysicalModel.mTransformation.GetYaw() : 0.0;
            state.mEditorFacings.push_back(std::lround(yaw * 180.0 / 3.14159265358979));
        }
        const VHUnitClass* const unitClass = shown != nullptr ? shown->GetUnitClass() : nullptr;
        // Player 0 is left out here, as its units have been counted by class above.
        const bool other = shown != nullptr && shown->mPlayer != nullptr &&
                           shown->mPlayer != local && shown->mPlayer->mPlayerNumber > 0;
        if (unitClass == nullptr || (shown->mPlayer != local && !other))
            continue;
        VHUITestGameState::Unit entry;
        entry.mID = static_cast<unsigned long long>(shown->mUnitID);
        entry.mClass = unitClass->mName.GetText() != nullptr ? unitClass->mName.GetText() : "";
        entry.mTileX = static_cast<long>(shown->mTileX);
        entry.mTileY = static_cast<long>(shown->mTileY);
        // A point of -1 -1 means that the view gives none. The local player's units are listed
        // even then, those of the others only with a point.
        if (view == nullptr || !view->GetUnitViewPoint(*shown, entry.mScreenX, entry.mScreenY)) {
            entry.mScreenX = -1;
            entry.mScreenY = -1;
        }
        if (!other)
            state.mUnits.push_back(entry);
        else if (entry.mScreenX >= 0 && state.mOthers.size() < kUnitLimit)
            state.mOthers.push_back(entry);
    }
    // Still under the world's read lock, so what the view reads of the world belongs to the same
    // moment as the units above.
    if (view != nullptr)
        view->ReadPresentation(state);
    lock->ReadUnlock();
}

// The map's size, heights and terrain uses, under the world's read lock.
void ReadMap(VHUITestGameState& state)
{
    // The sums let a test notice a changed terrain without comparing every height.
    VHWorld* const world = gWorld;
    TSReadWriteLock* const lock = world != nullptr ? world->mLock : nullptr;
    if (lock == nullptr)
        return;
    lock->ReadLock();
    if (const VHMap* const map = world->GetMap()) {
        state.mMapWidth = map->mMapWidth;
        state.mMapHeight = map->mMapHeight;
        // There is one more vertex than tiles along a side: a grid size of 4 has vertices 0 to 4.
        const long side = static_cast<long>(map->mGridSize) + 1;
        for (long y = 0; y < side; ++y) {
            for (long x = 0; x < side; ++x) {
                const float* const height = map->GetVertexHeight(x, y);
                // Ground at 0.01 or lower counts as flat, so a flat map gives 0 raised vertices
                // and a sum of 0.
                if (height == nullptr || *height <= 0.01f)
                    continue;
                ++state.mRaisedVertices;
                // Adds whole hundredths, rounded: a height of 1.25 adds 125. With whole numbers
                // the sum does not depend on the order of the vertices.
                state.mHeightSum += static_cast<long long>(*height * 100.0f + 0.5f);
            }
        }
        state.mTerrainUses = map->mTerrainUses;
    }
    lock->ReadUnlock();
}

// The clock and the players, under the world's read lock.
void ReadPlayers(const VHWorld* const shown, VHUITestGameState& state)
{
    // The clock is read even without a world; the rest needs one. The caller holds the world's
    // read lock, since this function takes none.
    const VHPhysics* const physics = gPhysics;
    if (physics != nullptr) {
        state.mGameTime = static_cast<long>(physics->mGameTime);
        state.mTicksExecuted = physics->mTicksExecuted;
        state.mGameEnded = physics->mGameEnded ? 1 : 0;
    }
    if (shown == nullptr)
        return;
    const VHWorld& world = *shown;
    state.mPlayerSlots = static_cast<unsigned long>(world.mNumPlayers);
    state.mHasMap = world.GetMap() != nullptr ? 1 : 0;
    // The set-up's map type, which a running game's options no longer change.
    if (state.mHasMap != 0 && gGameOptions != nullptr &&
        gGameOptions->mMapType.GetText() != nullptr)
        state.mMapType = gGameOptions->mMapType.GetText();
    state.mLocalPlayer = static_cast<long>(world.mLocalPlayer);
    // At most 17 slots are looked at, while `mPlayerSlots` keeps the world's own number.
    const unsigned long slots =
        state.mPlayerSlots < kPlayerSlotLimit ? state.mPlayerSlots : kPlayerSlotLimit;
    for (unsigned long slot = 0; slot < slots; ++slot) {
        const VHPlayer* const player = world.GetPlayer(static_cast<long>(slot));
        if (player == nullptr)
            continue;
        VHUITestGameState::Player entry;
        entry.mSlot = slot;
        entry.mObserver = player->mOutOfGame ? 1 : 0;
        entry.mResult = static_cast<unsigned long>(player->mGameResult);
        entry.mPopulation = static_cast<long>(player->mPopulation);
        entry.mPopulationLimit = player->GetPopulationLimit(0);
        // The player's first two resources are passed over, so entry 0 holds resource 2 and entry
        // 1 holds resource 3.
        for (std::size_t r = 0; r < std::size(entry.mResources); ++r)
            entry.mResources[r] = static_cast<long long>(player->mResources[2 + r]);
        state.mPlayers.push_back(entry);
        // Only the local player's civilization is read, and not when that player is in slot 0.
        if (static_cast<long>(slot) == state.mLocalPlayer && slot != 0) {
            VHUITestGameState::Civilization& shown = state.mCivilization;
            shown.mShown = true;
            shown.mPoints = static_cast<long long>(player->mCivilization.GetAvailablePoints());
            shown.mMaxPoints = static_cast<long long>(player->mCivilization.GetMaxPoints());
            shown.mUpgrades =
                static_cast<unsigned long>(player->mCivilization.GetPurchasedUpgrades().size());
            shown.mName = player->mCivilization.GetName().GetText();
        }
    }
}

} // namespace

VHUITestControl::~VHUITestControl() = default;

VHUITestForms::~VHUITestForms() = default;

// Collects the state in three parts, each under its own hold of the read lock, so the simulation
// can run between them and the units may be from a later tick than the clock. Without a world only
// the clock values are filled.
VHUITestGameState VHUITestReadGameState()
{
    VHUITestGameState state;
    const VHWorld* const world = gWorld;
    TSReadWriteLock* const lock = world != nullptr ? world->mLock : nullptr;
    // The simulation changes the clock, the players and their counts under the world's write
    // lock; they are read under its read lock, let go before the units and the map take it.
    if (lock != nullptr)
        lock->ReadLock();
    ReadPlayers(world, state);
    if (lock != nullptr)
        lock->ReadUnlock();
    if (world == nullptr)
        return state;
    ReadLocalUnits(state);
    ReadMap(state);
    return state;
}

// Makes a text fit on one line of the state file: "a|b" becomes "a\x7cb". The backslash is escaped
// too, so a reader can undo the change without doubt. Bytes from 128 up are escaped one by one, so
// a character of several bytes can be cut at the limit.
std::string VHUITestEscapeEntry(const std::string& entry)
{
    std::string text;
    const std::size_t count = entry.size() < kEntryCharacters ? entry.size() : kEntryCharacters;
    for (std::size_t i = 0; i < count; ++i) {
        // Unsigned, because a plain char can be negative for bytes from 128 up and would not print
        // as two hex digits.
        const uint8_t c = static_cast<uint8_t>(entry[i]);
        if (c < 32 || c >= 127 || c == '\\' || c == '|') {
            // Four characters and the terminating null.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(c));
            text += escaped;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

// The forms are kept by reference and must outlive the fixture. With a null `gameState` each pass
// writes the default values of an empty game.
VHUITestFixture::VHUITestFixture(std::string folder, VHUITestForms& forms,
                                 GameStateSource gameState)
    : mFolder(std::move(folder)), mForms(forms), mGameState(gameState)
{}

void VHUITestFixture::Pass()
{
    // Without forms there is no state file either, so a test has to wait for the first one to
    // appear.
    if (!mForms.Exists())
        return;
    // The game is read before the form manager's lock is taken: the world's lock is never taken
    // while that one is held.
    const VHUITestGameState game = mGameState != nullptr ? mGameState() : VHUITestGameState{};
    // A refused lock ends the pass with nothing to undo; the next pass tries again.
    if (!mForms.Lock())
        return;
    // A reader never sees half a file; without a state file no command is read either. Without
    // a form on the stack the top form is 0: the game view's commands name it.
    if (WriteState(game)) {
        // An unfinished press goes first. A command read in between could press something else
        // while the button or key is still held.
        if (mPressStep != PressStep::kNone)
            ContinuePress();
        else
            HandleCommand();
    }
    // Let go before the frame is written, so that work on the form stack does not wait for the
    // picture.
    mForms.Unlock();
    if (mFrameFile.empty())
        return;
    unsigned long width = 0;
    unsigned long height = 0;
    const bool written = mForms.WriteFrame(mFrameFile, width, height);
    ReplayReport("TEST UI %s frame %s size %lu %lu\n", written ? "wrote" : "rejected",
                 mFrameFile.c_str(), width, height);
    // Cleared whether or not the frame was written, so one command makes one attempt.
    mFrameFile.clear();
}

// Takes one step per pass and sets the next, so the game has time to handle a press before its
// release. A click has only the release left, a drag the move and the release, a key the key and
// then its modifiers. A double click goes through release, second press, release, and then gets
// the double-press time put back.
void VHUITestFixture::ContinuePress()
{
    if (mPressStep == PressStep::kKeyUp) {
        // The modifiers are still down here, so the release carries their bits. The next step
        // follows even when this one is refused, so they do not stay pressed.
        const bool released = mForms.PushKey(mKeyCode, false, mKeyModifiers);
        ReplayReport("TEST UI %s key %lu\n", released ? "released" : "rejected", mKeyCode);
        mPressStep = PressStep::kModifiersUp;
        return;
    }
    if (mPressStep == PressStep::kModifiersUp) {
        // Released in the reverse order of their presses, each with the bits still held.
        unsigned long held = mKeyModifiers;
        // With modifiers 5 the key of bit 4 goes up first, with 1 still held, and then the key of
        // bit 1 with 0. The index is tested before it is lowered, which lets an unsigned count run
        // down to 0.
        for (std::size_t i = std::size(kModifierKeys); i-- > 0;) {
            if ((held & kModifierKeys[i][0]) == 0)
                continue;
            held &= ~kModifierKeys[i][0];
            mForms.PushKey(kModifierKeys[i][1], false, held);
        }
        ReplayReport("TEST UI released modifiers %lu\n", mKeyModifiers);
        mPressStep = PressStep::kNone;
        return;
    }
    // The button stays down during the move. A refused move is followed by the release at the same
    // end point all the same.
    if (mPressStep == PressStep::kMove) {
        const bool moved = mForms.MovePointer(mPressEndX, mPressEndY);
        ReplayReport("TEST UI %s %s to %ld %ld\n", moved ? "moved" : "rejected", mPressVerb,
                     mPressEndX, mPressEndY);
        mPressStep = PressStep::kRelease;
        return;
    }
    // Runs after the second release, so the longer time covers the whole double click and no later
    // one.
    if (mPressStep == PressStep::kDoublePressTimeBack) {
        ISSetDoublePressTimeDelta(mDoublePressTime);
        mPressStep = PressStep::kNone;
        return;
    }
    // The second press comes two passes after the first, at least 500 ms, which can be too late
    // for the time the game uses. The current time is saved before it is replaced, because a later
    // step puts it back.
    if (mPressStep == PressStep::kSecondPress) {
        mDoublePressTime = gDoublePressTimeDelta;
        ISSetDoublePressTimeDelta(kDoubleClickMilliseconds);
        const bool pressed = mForms.PushButton(mPressRight, true, mPressEndX, mPressEndY);
        ReplayReport("TEST UI %s %s again at %ld %ld\n", pressed ? "pressed" : "rejected",
                     mPressVerb, mPressEndX, mPressEndY);
        mPressStep = PressStep::kRelease;
        return;
    }
    // The release always comes, so that the button is never left held.
    const bool released = mForms.PushButton(mPressRight, false, mPressEndX, mPressEndY);
    ReplayReport("TEST UI %s %s at %ld %ld\n", released ? "released" : "rejected", mPressVerb,
                 mPressEndX, mPressEndY);
    // At the first release of "ldouble" mPressAgain is still set, which leads to the second press.
    // It is cleared below, so the second release takes the other branch and restores the time.
    const bool second = std::strcmp(mPressVerb, "ldouble") == 0 && !mPressAgain;
    mPressStep = mPressAgain ? PressStep::kSecondPress
                 : second    ? PressStep::kDoublePressTimeBack
                             : PressStep::kNone;
    mPressAgain = false;
}

// Writes everything to a temporary file and renames it over the last state, so a reader finds
// either the old file or the new one. Lines begin with a keyword, and lines about a control go on
// with its index. False means the file could not be opened, closed or renamed, and the pass then
// takes no command.
bool VHUITestFixture::WriteState(const VHUITestGameState& game)
{
    const std::string temporary = mFolder + "/ui-state.tmp";
    std::FILE* const file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr)
        return false;
    // Without a form on the stack the form number and the control count are both written as 0, and
    // the view is not asked for controls.
    const std::vector<unsigned long> stack = mForms.GetStack();
    const unsigned long controls = stack.empty() ? 0 : mForms.GetControlCount();
    std::fprintf(file, "form %lu controls %lu\n", stack.empty() ? 0UL : stack.back(), controls);
    // Tells that a command was taken, not that it worked: a rejected one moves the number too. A
    // test that sent 7 waits for "command 7" here.
    std::fprintf(file, "command %lu\n", mLastCommand);
    std::fprintf(file, "pid %lu\n", static_cast<unsigned long>(getpid()));
    std::fputs("stack", file);
    // The top form comes last. With more than 64 forms it is cut from this line, but the first
    // line still names it.
    for (std::size_t i = 0; i < stack.size() && i < kStackLimit; ++i)
        std::fprintf(file, " %lu", stack[i]);
    std::fputc('\n', file);
    const unsigned long shown = controls < kControlLimit ? controls : kControlLimit;
    for (unsigned long index = 0; index < shown; ++index) {
        // The index is the one that commands use, so a missing control leaves a gap and does not
        // renumber those after it.
        VHUITestControl* const control = mForms.GetControl(index);
        if (control == nullptr)
            continue;
        const VHUITestControlKind kind = control->GetKind();
        std::fprintf(file, "kind %lu %lu\n", index, control->GetToolkitKind());
        if (!control->IsShown())
            std::fprintf(file, "hidden %lu\n", index);
        // A button is found by its click trigger; a text list's lines and a check box are
        // clicked too, so a pointer needs their rectangles as well.
        const bool clicked = control->HasClickTrigger();
        if (clicked)
            std::fprintf(file, "control %lu event-rva 0\n", index);
        if (clicked || kind == VHUITestControlKind::kTextList ||
            kind == VHUITestControlKind::kCheckBox) {
            long left = 0;
            long top = 0;
            long right = 0;
            long bottom = 0;
            if (control->GetBounds(left, top, right, bottom))
                std::fprintf(file, "rect %lu %ld %ld %ld %ld\n", index, left, top, right, bottom);
        }
        std::string caption;
        long width = 0;
        long room = 0;
        bool captionShown = false;
        if (control->GetCaption(caption, width, room, captionShown))
            std::fprintf(file, "caption %lu width %ld room %ld shown %d text %s\n", index, width,
                         room, captionShown ? 1 : 0, VHUITestEscapeEntry(caption).c_str());
        if (kind == VHUITestControlKind::kRadioButton) {
            std::fprintf(file, "radio %lu id %lu\n", index, control->GetID());
            std::fprintf(file, "radio-checked %lu %d\n", index, control->IsChecked() ? 1 : 0);
        }
        std::vector<unsigned long long> units;
        // A control that can show units but has none at the moment still gets its line, with the
        // index alone.
        if (control->GetShownUnits(units)) {
            std::fprintf(file, "units %lu", index);
            for (std::size_t i = 0; i < units.size() && i < kUnitLimit; ++i)
                std::fprintf(file, " %llu", units[i]);
            std::fputc('\n', file);
        }
        if (kind == VHUITestControlKind::kComboBox) {
            const std::vector<std::string> entries = control->GetEntries();
            // The line is left open here, and WriteEntries adds the entries and the line end. The
            // number of lines is the full one even when only 64 entries follow.
            std::fprintf(file, "combo %lu sel %ld lines %lu", index, control->GetSelection(),
                         static_cast<unsigned long>(entries.size()));
            WriteEntries(file, entries);
            VHUITestControl::DropList drop;
            if (control->GetDropList(drop))
                std::fprintf(
                    file,
                    "droplist %lu open %d box %ld %ld %ld %ld list %ld %ld %ld %ld line %ld\n",
                    index, drop.mOpen ? 1 : 0, drop.mBox[0], drop.mBox[1], drop.mBox[2],
                    drop.mBox[3], drop.mList[0], drop.mList[1], drop.mList[2], drop.mList[3],
                    drop.mLineHeight);
        } else if (kind == VHUITestControlKind::kCheckBox) {
            std::fprintf(file, "check %lu %d\n", index, control->IsChecked() ? 1 : 0);
        } else if (kind == VHUITestControlKind::kTextList) {
            const std::vector<std::string> lines = control->GetEntries();
            std::fprintf(file, "list %lu sel %ld lines %lu", index, control->GetSelection(),
                         static_cast<unsigned long>(lines.size()));
            WriteEntries(file, lines);
        } else if (kind == VHUITestControlKind::kEditBox) {
            std::fprintf(file, "edit %lu text %s\n", index,
                         VHUITestEscapeEntry(control->GetText()).c_str());
        } else if (kind == VHUITestControlKind::kTextLabel) {
            std::fprintf(file, "label %lu text %s\n", index,
                         VHUITestEscapeEntry(control->GetText()).c_str());
        }
        long value = 0;
        long minimum = 0;
        long maximum = 0;
        // Asked of each control whatever its kind, since the control itself says whether it has a
        // range.
        if (control->GetSliderRange(value, minimum, maximum))
            std::fprintf(file, "slider %lu value %ld range %ld %ld\n", index, value, minimum,
                         maximum);
        // A control's id where it has one (a radio button's is on its line above).
        if (control->GetID() != 0 && kind != VHUITestControlKind::kRadioButton)
            std::fprintf(file, "id %lu %lu\n", index, control->GetID());
    }
    std::fprintf(file, "game ms %ld ticks %lu over %d players %lu map %d local %ld\n",
                 game.mGameTime, game.mTicksExecuted, game.mGameEnded, game.mPlayerSlots,
                 game.mHasMap, game.mLocalPlayer);
    // This line and several below are written only when there is something to tell, so a reader
    // must accept that they can be missing.
    if (!game.mMapType.empty())
        std::fprintf(file, "options map type %s\n", VHUITestEscapeEntry(game.mMapType).c_str());
    if (game.mMapWidth > 0) {
        std::fprintf(file, "map size %ld %ld raised %ld heights %lld terrains", game.mMapWidth,
                     game.mMapHeight, game.mRaisedVertices, game.mHeightSum);
        for (const unsigned long uses : game.mTerrainUses)
            std::fprintf(file, " %lu", uses);
        std::fputc('\n', file);
    }
    for (const auto& [name, count] : game.mNatureUnits)
        std::fprintf(file, "nature %s %ld\n", name.c_str(), count);
    for (const VHUITestGameState::Player& player : game.mPlayers) {
        std::fprintf(file,
                     "player %lu observer %d result %lu population %ld victory %ld limit %ld "
                     "resources %lld %lld %lld %lld %lld\n",
                     player.mSlot, player.mObserver, player.mResult, player.mPopulation,
                     player.mVictory, player.mPopulationLimit, player.mResources[0],
                     player.mResources[1], player.mResources[2], player.mResources[3],
                     player.mResources[4]);
    }
    if (game.mCivilization.mShown) {
        std::fprintf(file, "civilization points %lld of %lld upgrades %lu name %s\n",
                     game.mCivilization.mPoints, game.mCivilization.mMaxPoints,
                     game.mCivilization.mUpgrades,
                     VHUITestEscapeEntry(game.mCivilization.mName).c_str());
    }
    // Written even with nothing selected, so a bare "selected" says that the selection is empty.
    std::fputs("selected", file);
    for (const unsigned long long id : game.mSelected)
        std::fprintf(file, " %llu", id);
    std::fputc('\n', file);
    if (!game.mEditorSelected.empty()) {
        std::fputs("editor selected", file);
        for (const unsigned long long id : game.mEditorSelected)
            std::fprintf(file, " %llu", id);
        std::fputc('\n', file);
        for (std::size_t i = 0; i < game.mEditorFacings.size(); ++i)
            std::fprintf(file, "editor facing %llu %ld\n", game.mEditorSelected[i],
                         game.mEditorFacings[i]);
    }
    // In this group a negative value keeps the line out, while 0 is a value like any other and is
    // written.
    if (game.mPaused >= 0)
        std::fprintf(file, "pause host %d user %d\n", game.mPaused, game.mUserPaused);
    if (game.mPointerState >= 0)
        std::fprintf(file, "pointer state %ld kind %lu ghosts %lu\n", game.mPointerState,
                     game.mPointerKind, game.mGhosts);
    if (game.mWorldGhosts >= 0)
        std::fprintf(file, "world ghosts %ld legal %ld tile %ld %ld\n", game.mWorldGhosts,
                     game.mLegalGhosts, game.mGhostTileX, game.mGhostTileY);
    if (game.mPanelGroup >= 0)
        std::fprintf(file, "panel %ld\n", game.mPanelGroup);
    if (game.mFramesDrawn >= 0)
        std::fprintf(file, "frames %ld\n", game.mFramesDrawn);
    if (game.mSoundsStarted >= 0)
        std::fprintf(file, "sound started %lld\n", game.mSoundsStarted);
    for (const auto& [name, count] : game.mSoundStarts)
        std::fprintf(file, "sound %s started %llu\n", VHUITestEscapeEntry(name).c_str(), count);
    for (const auto& [type, count] : game.mOrderMarkers)
        std::fprintf(file, "marker type %ld made %llu\n", type, count);
    if (game.mHasCamera) {
        std::fprintf(file,
                     "camera focus %.2f %.2f %.2f eye %.2f %.2f %.2f zoom %.3f mode %ld pitch %.3f "
                     "ground %.2f inside %d\n",
                     game.mFocus[0], game.mFocus[1], game.mFocus[2], game.mEye[0], game.mEye[1],
                     game.mEye[2], game.mZoom, game.mMode, game.mPitch, game.mGround,
                     game.mFocusInside);
    }
    if (game.mHasLight) {
        std::fprintf(
            file, "light time %.5f sun %.4f %.4f %.4f x %.4f ambient %.4f %.4f %.4f x %.4f\n",
            game.mLitTimeOfDay, game.mSun[0], game.mSun[1], game.mSun[2], game.mSunIntensity,
            game.mAmbient[0], game.mAmbient[1], game.mAmbient[2], game.mAmbientIntensity);
    }
    for (const VHUITestGameState::Unit& unit : game.mUnits) {
        std::fprintf(file, "unit %llu class %s tile %ld %ld screen %ld %ld\n", unit.mID,
                     VHUITestEscapeEntry(unit.mClass).c_str(), unit.mTileX, unit.mTileY,
                     unit.mScreenX, unit.mScreenY);
    }
    for (const VHUITestGameState::Unit& unit : game.mOthers) {
        std::fprintf(file, "other %llu class %s tile %ld %ld screen %ld %ld\n", unit.mID,
                     VHUITestEscapeEntry(unit.mClass).c_str(), unit.mTileX, unit.mTileY,
                     unit.mScreenX, unit.mScreenY);
    }
    // The close can fail when the buffered text is flushed. The rename is then left out and the
    // last complete state stays in place.
    const bool written = std::fclose(file) == 0;
    const std::string state = mFolder + "/ui-state.txt";
    return written && std::rename(temporary.c_str(), state.c_str()) == 0;
}

// Reads the first line of test.command, in the order sequence, verb, form, index, value, end X and
// end Y; fields a verb does not need can be left out. "7 click 3 12" clicks control 12 of form 3.
// The file is not removed, so the sequence number is what keeps a command from running again in
// each pass, and a test has to raise it every time.
void VHUITestFixture::HandleCommand()
{
    const std::string path = mFolder + "/test.command";
    std::FILE* const file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return;
    // A longer line is cut after 199 characters, which also shortens a long typed text.
    char line[kCommandLine + 1] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (!read)
        return;
    unsigned long sequence = 0;
    char verb[32] = {};
    unsigned long form = 0;
    unsigned long index = 0;
    unsigned long value = 0;
    long endX = 0;
    long endY = 0;
    // The number of fields read matters below, because a field that was left out and one given as
    // 0 both leave 0 in the variable. The limit of 31 keeps the verb and its null inside the
    // array.
    const int fields = std::sscanf(line, "%lu %31s %lu %lu %lu %ld %ld", &sequence, verb, &form,
                                   &index, &value, &endX, &endY);
    const bool open = fields >= 3 && std::strcmp(verb, "open") == 0;
    const bool event = fields >= 3 && std::strcmp(verb, "event") == 0;
    const bool frame = fields >= 2 && std::strcmp(verb, "frame") == 0;
    // "frame" needs two fields, "open" and "event" three and the others four. A number not above
    // the last one taken is a command already handled.
    if ((fields < 4 && !open && !event && !frame) || sequence <= mLastCommand)
        return;
    // Stored before the command is carried out, so that a rejected one is not tried again in every
    // later pass.
    mLastCommand = sequence;
    // "N frame": the next frame drawn, written once the pass lets the stack go.
    if (frame) {
        mFrameFile = mFolder + "/frame-" + std::to_string(sequence) + ".png";
        return;
    }
    const std::vector<unsigned long> stack = mForms.GetStack();
    // Without a form this is 0, and game-view commands that name form 0 then pass the comparison
    // with the top form.
    const unsigned long top = stack.empty() ? 0 : stack.back();
    if (open) {
        const char* const opened = mForms.OpenForm(form) ? "opening" : "rejected";
        ReplayReport("TEST UI %s open form %lu (seq %lu, top form %lu)\n", opened, form, sequence,
                     top);
        return;
    }
    // A click at a point of the game view: "lclick FORM X Y" or "rclick FORM X Y", on the form
    // that is on top, its press now and its release in the next pass.
    const bool twice = std::strcmp(verb, "ldouble") == 0;
    const bool left = twice || std::strcmp(verb, "lclick") == 0;
    if (left || std::strcmp(verb, "rclick") == 0) {
        // The form must still be the top one. A click meant for a form that was closed or covered
        // in the meantime is refused instead of landing on another.
        const bool clicked =
            fields >= 5 && form == top &&
            mForms.PushButton(!left, true, static_cast<long>(index), static_cast<long>(value));
        ReplayReport("TEST UI %s %s at %lu %lu on form %lu (seq %lu, top form %lu)\n",
                     clicked ? "clicked" : "rejected", verb, index, value, form, sequence, top);
        if (clicked) {
            mPressStep = PressStep::kRelease;
            mPressRight = !left;
            // Kept as a literal, because the local buffer holding the verb is gone when
            // ContinuePress reads it in a later pass.
            mPressVerb = twice ? "ldouble" : left ? "lclick" : "rclick";
            mPressAgain = twice;
            mPressEndX = static_cast<long>(index);
            mPressEndY = static_cast<long>(value);
        }
        return;
    }
    // A drag of the left or the right button: "ldrag FORM X1 Y1 X2 Y2" or "rdrag ..." in
    // game-view pixels, its press now, its move and its release in the next two passes.
    const bool leftDrag = std::strcmp(verb, "ldrag") == 0;
    if (leftDrag || std::strcmp(verb, "rdrag") == 0) {
        // All seven fields are needed, as a missing end point would otherwise read as 0 0.
        const bool pressed =
            fields >= 7 && form == top && endX >= 0 && endY >= 0 &&
            mForms.PushButton(!leftDrag, true, static_cast<long>(index), static_cast<long>(value));
        ReplayReport("TEST UI %s %s from %lu %lu to %ld %ld on form %lu (seq %lu, top form "
                     "%lu)\n",
                     pressed ? "pressed" : "rejected", verb, index, value, endX, endY, form,
                     sequence, top);
        if (pressed) {
            // Only a press that was accepted starts the steps; after a refused one there is
            // nothing to release.
            mPressStep = PressStep::kMove;
            mPressRight = !leftDrag;
            mPressVerb = leftDrag ? "ldrag" : "rdrag";
            mPressEndX = endX;
            mPressEndY = endY;
        }
        return;
    }
    // A key with modifier keys held: "key FORM CODE MODIFIERS" (the modifiers 0 when left out),
    // the modifiers and the key pressed now, the key released in the next pass and the modifiers
    // in the one after.
    if (std::strcmp(verb, "key") == 0) {
        const unsigned long modifiers = fields >= 5 ? value : 0;
        // Code 0 or a modifier value above 7 refuses the command before anything is pressed.
        bool pressed =
            fields >= 4 && form == top && index != 0 && (modifiers & ~kKeyModifierBits) == 0;
        unsigned long held = 0;
        for (const auto& [bit, code] : kModifierKeys) {
            if (!pressed || (modifiers & bit) == 0)
                continue;
            // The bit is set before the key is pushed, so modifiers 5 press code 42 with 1 held
            // and then code 56 with 5 held. If a push is refused, its bit is already in `held` and
            // that key is released with the others.
            held |= bit;
            pressed = mForms.PushKey(code, true, held);
        }
        // Pushed last, with all the modifiers down, and not at all when one of them was refused.
        pressed = pressed && mForms.PushKey(index, true, modifiers);
        ReplayReport("TEST UI %s key %lu modifiers %lu on form %lu (seq %lu, top form %lu)\n",
                     pressed ? "pressed" : "rejected", index, modifiers, form, sequence, top);
        if (pressed) {
            mPressStep = PressStep::kKeyUp;
            mKeyCode = index;
            mKeyModifiers = modifiers;
        } else if (held != 0) {
            // A modifier pressed before the refusal is let go again.
            mPressStep = PressStep::kModifiersUp;
            mKeyCode = index;
            mKeyModifiers = held;
        }
        return;
    }
    // "quitat FORM TICK": the game quits at that tick, as at VH_TEST_QUIT_AT_PT, once a test has
    // seen what it waited for; refused for a tick already run or not before the quit set.
    if (std::strcmp(verb, "quitat") == 0) {
        // Without physics no tick has run, so the count passed on is 0.
        const unsigned long long ticks =
            gPhysics != nullptr ? static_cast<unsigned long long>(gPhysics->mTicksExecuted) : 0;
        // The tick stands in the place of the control's index.
        const bool sooner = fields >= 4 && form == top && gTestFixture != nullptr &&
                            gTestFixture->QuitSooner(index, ticks);
        ReplayReport("TEST UI %s quit at PT %lu on form %lu (seq %lu, top form %lu)\n",
                     sooner ? "moved" : "rejected", index, form, sequence, top);
        return;
    }
    // The event's id stands where a form's would.
    if (event) {
        const char* const fired = mForms.FireEvent(form) ? "firing" : "rejected";
        ReplayReport("TEST UI %s event %lu (seq %lu, top form %lu)\n", fired, form, sequence, top);
        return;
    }
    // A command on the local camera: "zoom", "mode", "follow" with one value, "look" and
    // "scroll" with two (signed), on the form that is on top (0 without one).
    const bool twoValues = std::strcmp(verb, "look") == 0 || std::strcmp(verb, "scroll") == 0;
    if (twoValues || std::strcmp(verb, "zoom") == 0 || std::strcmp(verb, "mode") == 0 ||
        std::strcmp(verb, "follow") == 0) {
        // A negative number read as unsigned wraps around, and the conversion back to long
        // restores it: -5 arrives here as -5.
        const long a = static_cast<long>(index);
        const long b = twoValues ? static_cast<long>(value) : 0L;
        // A two-value verb with one value missing is rejected rather than run with 0.
        const bool moved =
            (twoValues ? fields >= 5 : fields >= 4) && form == top && mForms.Camera(verb, a, b);
        ReplayReport("TEST UI %s %s %ld %ld on form %lu (seq %lu, top form %lu)\n",
                     moved ? "moved" : "rejected", verb, a, b, form, sequence, top);
        return;
    }
    // A typed text is the rest of the line after the control's index.
    std::string text;
    if (std::strcmp(verb, "type") == 0) {
        int start = 0;
        // Skips four fields and the blanks after them and notes the position: for "9 type 3 5
        // hello there" it is 11, and the text is "hello there". When a field is missing the
        // position is never stored and stays 0, which leaves the text empty.
        std::sscanf(line, "%*s %*s %*s %*s %n", &start);
        if (start > 0)
            text = line + start;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
    }
    // An empty stack is tested separately, because form 0 would equal a top form of 0 although
    // there are no controls. The index is checked before the control is asked for, and a null
    // control is rejected below.
    VHUITestControl* const control =
        !stack.empty() && form == top && index < mForms.GetControlCount() ? mForms.GetControl(index)
                                                                          : nullptr;
    const char* const outcome =
        control != nullptr ? Carry(*control, verb, value, fields >= 5, text) : "rejected";
    ReplayReport("TEST UI %s %s control %lu value %lu on form %lu (seq %lu, top form %lu)\n",
                 outcome, verb, index, value, form, sequence, top);
}

namespace {

// The fixture's thread, stopped and joined when the program's statics go: a pass left running
// would read the program's form view after it was destroyed.
class FixtureThread
{
public:
    // There is one thread at most: a start while it exists is ignored together with its folder and
    // forms.
    void Start(std::string folder, VHUITestForms& forms)
    {
        if (mThread.joinable())
            return;
        // The folder is moved into the thread, but the forms are only referred to and must live
        // until the thread is joined. The fixture is made on the thread itself, so its press steps
        // and sequence number are used there alone.
        mThread = std::thread([this, folder = std::move(folder), &forms] {
            VHUITestFixture fixture(folder, forms);
            // The flag is looked at only between passes, so a stop waits for the running pass and
            // the sleep after it.
            while (!mStop.load()) {
                fixture.Pass();
                PlatSleep(kPassMilliseconds);
            }
        });
    }
    // Ends the passes and joins the thread; later starts do nothing.
    void Stop()
    {
        // Set before the join, which would otherwise wait for a loop that never ends. After the
        // join the thread is no longer joinable, so a second call only sets the flag again.
        mStop.store(true);
        if (mThread.joinable())
            mThread.join();
    }
    ~FixtureThread() { Stop(); }
    bool Stopped() const { return mStop.load(); }

private:
    // Atomic because one thread sets it while the fixture's thread reads it.
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

} // namespace

namespace {

FixtureThread& TheFixtureThread()
{
    // Made after the form view it reads (a static of the program), so it goes first.
    static FixtureThread thread;
    return thread;
}

} // namespace

void VHUITestFixture::StartThread(std::string folder, VHUITestForms& forms)
{
    // The test for a stop has to be made here: Start looks only at whether a thread can be joined,
    // which is no longer so after the join, and would make a new one whose loop ends at once.
    FixtureThread& thread = TheFixtureThread();
    if (!thread.Stopped())
        thread.Start(std::move(folder), forms);
}

// Works without a thread as well: the object is then made here and marked as stopped, so a
// StartThread that comes later does nothing.
void VHUITestFixture::StopThread()
{
    TheFixtureThread().Stop();
}
