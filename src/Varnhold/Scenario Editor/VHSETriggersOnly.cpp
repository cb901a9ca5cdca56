/*
 * Writes the scenario manager's records to a saved form and a readable report, and reads the form
 * back. Saving builds the form in memory, copies it to disk and then builds the report, which
 * combines the trigger lines with warnings drawn from one table of used records. Loading reads the
 * file into memory and runs the same image through two managers, first a scratch one and then the
 * edited one. The two form events wrap these functions for the start-up folder and keep the
 * Triggers page in step: its pending entry is stored before a save, and its lists are shown again
 * after a successful load.
 */
#include "VHSETriggersOnly.h"

#include <cstdio>
#include <vector>

#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "VHSEServices.h"
#include "VHSETriggerScreen.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTrigger.h"
#include "VHScenarioManager.h"
#include "VHUIFScenarioEditor.h"

namespace {

// Save and Load both receive this pair, and the code here does not write it into the file itself.
// Changing either number therefore also changes how files saved earlier are read.
constexpr unsigned long kVersion = 0;
constexpr unsigned long kSubversion = 231;
// Object kinds and the player kind that a looping trigger should not run again and again.
constexpr uint64_t kClassNameKind = 10;
constexpr uint64_t kClassAttributeKind = 12;
// Compared with mPlayerAction, while the two kinds above are compared with mObjectAction; the
// numbers mean nothing without the effect's family.
constexpr uint64_t kTechTreeKind = 5;

// For record names and descriptions. The null check matters because a std::string must not be
// built from a null pointer.
std::string Text(const UWideString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// Returns a bare pointer obtained from the argument, so callers copy it into a std::string within
// the same expression instead of keeping it.
const char* Text(const UString& text)
{
    return text.GetText() != nullptr ? text.GetText() : "";
}

// The operator follows its own entry and so joins it to the next one: entry A with operator 1,
// then B with 0, prints as (A) AND (B). Other values print nothing.
std::string Operator(int64_t op)
{
    return op == 2 ? " OR" : op == 1 ? " AND" : "";
}

// Which records the scenario refers to, each list by its index, found in one pass over the
// triggers, effects, conditions and objects.
struct Uses
{
    // Each vector has the length of the manager's list of the same name, so an index into one is
    // valid in the other.
    std::vector<bool> mConditions;
    std::vector<bool> mEffects;
    std::vector<bool> mObjects;
    std::vector<bool> mAreas;
};

// Takes indices straight from the records, so one past the end is dropped: with 5 entries, index 5
// marks nothing. Such a reference shows up in the trigger lines only, and only for conditions and
// effects.
void Mark(std::vector<bool>& used, uint64_t index)
{
    if (index < used.size())
        used[static_cast<size_t>(index)] = true;
}

// A trigger names a condition or an effect; an effect, a named existence condition or another
// object refers to an object; an effect or an object to an area. The effect's text selector
// (which scenario text a text effect changes) is no object and is left out.
Uses FindUses(const VHScenarioManager& manager)
{
    Uses uses;
    uses.mConditions.assign(manager.mConditions.size(), false);
    uses.mEffects.assign(manager.mEffects.size(), false);
    uses.mObjects.assign(manager.mObjects.size(), false);
    uses.mAreas.assign(manager.mAreas.size(), false);
    for (const VHSMTrigger* const trigger : manager.mTriggers) {
        if (trigger == nullptr)
            continue;
        for (const VHSMTConditionWrapper& entry : trigger->mConditions)
            Mark(uses.mConditions, entry.mCondition);
        for (const VHSMTEffectWrapper& entry : trigger->mEffects)
            Mark(uses.mEffects, entry.mEffect);
    }
    // Effects mark their objects and areas even when no trigger calls them. Starting at 1 leaves
    // out entry 0; marks that land on index 0 are harmless, since the report starts its lists at 1
    // or later.
    for (size_t i = 1; i < manager.mEffects.size(); ++i) {
        const VHSMEffect* const e = manager.mEffects[i];
        if (e == nullptr)
            continue;
        for (const uint64_t object : e->mGroupObjects)
            Mark(uses.mObjects, object);
        for (const uint64_t object :
             {e->mObject, e->mSpotObject, e->mTaskTarget, e->mGameObject, e->mAIObject})
            Mark(uses.mObjects, object);
        for (const uint64_t area : {e->mTaskArea, e->mAIArea, e->mGameArea, e->mSpotArea})
            Mark(uses.mAreas, area);
    }
    // Must run after the trigger loop, because it reads the condition marks made there: an
    // existence condition that no trigger names does not keep its object in use.
    for (size_t i = 1; i < manager.mConditions.size(); ++i) {
        const VHSMCondition* const c = manager.mConditions[i];
        if (c != nullptr && c->mKind == kVHSMConditionObject && uses.mConditions[i])
            Mark(uses.mObjects, c->mObject);
    }
    // Links are not followed further. If unused object A has B as its parent, B counts as used and
    // only A is reported; B appears in a later report once A is gone. An object that names itself
    // also counts as used.
    for (size_t i = 1; i < manager.mObjects.size(); ++i) {
        const VHSMObject* const o = manager.mObjects[i];
        if (o == nullptr)
            continue;
        Mark(uses.mObjects, o->mNearObject);
        Mark(uses.mObjects, o->mParent);
        Mark(uses.mAreas, o->mArea);
    }
    return uses;
}

// Appends one trigger's block to the text, ending in a blank line. It only reads the records, so
// broken references are printed as such and do not stop the report.
void WriteTrigger(const VHScenarioManager& manager, const VHSMTrigger& trigger, std::string& out)
{
    out += Text(trigger.mName) + "\n";
    if (!Text(trigger.mDescription).empty())
        out += "Description:\n\"" + Text(trigger.mDescription) + "\"\n";
    if (!trigger.mIsOn)
        out += "\tTrigger starts OFF\n";
    if (trigger.mDelay != 0)
        out += "\tConditions True for " + std::to_string(trigger.mDelay) + "\n";
    if (trigger.mIsLooping)
        out += "\tLooping\n";
    out += "\tIf ";
    for (const VHSMTConditionWrapper& entry : trigger.mConditions) {
        if (entry.mNot)
            out += " NOT";
        // The range check comes before the access. An index past the end and an empty slot both
        // give null and print as BAD CONDITION: with 4 conditions, entry number 4 does so.
        const VHSMCondition* const condition = entry.mCondition < manager.mConditions.size()
                                                   ? manager.mConditions[entry.mCondition]
                                                   : nullptr;
        out += condition != nullptr ? " (" + Text(condition->mName) + ") " : " (BAD CONDITION) ";
        out += Operator(entry.mOperator);
    }
    out += "\n\tThen ";
    for (const VHSMTEffectWrapper& entry : trigger.mEffects) {
        if (entry.mDelay != 0)
            out += " (Delay " + std::to_string(entry.mDelay) + " sec) ";
        const VHSMEffect* const effect =
            entry.mEffect < manager.mEffects.size() ? manager.mEffects[entry.mEffect] : nullptr;
        out += effect != nullptr ? " (" + Text(effect->mName) + ") " : " (BAD EFFECT) ";
        out += Operator(entry.mOperator);
    }
    out += "\n\n";
}

// No separator is added, so the folder must already end in a backslash: C:\Game would give
// C:\GameScenarioTriggers.scn.
UString Path(const UString& folder, const char* name)
{
    return UString((std::string(Text(folder)) + name).c_str());
}

UString StartupFolder()
{
    return UString((std::string(Text(gStartupVolume)) + Text(gStartupDirectory)).c_str());
}

// The image read into the manager from its start, to its end: bytes after the saved form are
// damage as well.
ESResult LoadImage(VHScenarioManager& manager, FSMemoryFile& image, unsigned long length)
{
    // The rewind lets one image be loaded twice, as the scratch manager's load leaves the position
    // at the end.
    image.SetPosition(0, kfsoStart, false);
    const ESResult result = manager.Load(kVersion, kSubversion, image);
    if (result != keseOK)
        return result;
    unsigned long position = 0;
    image.GetPosition(position);
    // An image of 5000 bytes whose load stops at 4990 is refused, although the manager itself
    // reported success.
    return position == length ? keseOK : keseBadData;
}

} // namespace

ESResult VHSEReadWholeFile(const UString& folder, const char* name, FSMemoryFile& image,
                           unsigned long& length)
{
    FSFileSpec file;
    file.SetVolume(UString(""));
    file.SetDirectory(folder);
    file.SetFile(UString(name));
    // Cleared before the open, so a file that cannot be opened reports length 0 and not the
    // caller's old value.
    length = 0;
    ESResult result = file.Open(kfsaRead);
    if (result != keseOK)
        return result;
    result = file.GetLength(length);
    if (result == keseOK && length > 0)
        result = image.Load(file, length);
    // Reached after a failed length query or read as well, so an opened file is closed on each
    // path.
    file.Close();
    return result;
}

std::string VHSETriggerLines(const VHScenarioManager& manager)
{
    std::string out;
    for (const VHSMTrigger* const trigger : manager.mTriggers)
        if (trigger != nullptr)
            WriteTrigger(manager, *trigger, out);
    return out;
}

std::string VHSETriggerReport(const VHScenarioManager& manager)
{
    std::string out = VHSETriggerLines(manager);
    const Uses uses = FindUses(manager);
    for (size_t i = 1; i < manager.mEffects.size(); ++i) {
        const VHSMEffect* const effect = manager.mEffects[i];
        if (effect != nullptr && effect->mType != kVHSMEffectNone && !uses.mEffects[i])
            out += "Effect: (" + Text(effect->mName) + ") is not used in any trigger\n";
    }
    for (size_t i = 1; i < manager.mConditions.size(); ++i) {
        const VHSMCondition* const condition = manager.mConditions[i];
        // Existence conditions and lower kinds are not listed. An unused existence condition can
        // still show indirectly, when its object is reported as unused because nothing else refers
        // to it.
        if (condition != nullptr && condition->mKind > kVHSMConditionObject && !uses.mConditions[i])
            out += "Condition: (" + Text(condition->mName) + ") is not used in any trigger\n";
    }
    for (size_t i = 1; i < manager.mObjects.size(); ++i)
        if (manager.mObjects[i] != nullptr && !uses.mObjects[i])
            out += "Object: (" + Text(manager.mObjects[i]->mName) +
                   ") is not used in any condition, effect or other object\n";
    // Starts at 2, unlike the other lists, so areas 0 and 1 are never reported.
    for (size_t i = 2; i < manager.mAreas.size(); ++i)
        if (manager.mAreas[i] != nullptr && !uses.mAreas[i])
            out += "Area: (" + Text(manager.mAreas[i]->mName) +
                   ") is not used in any condition, effect or Object\n";
    for (const VHSMTrigger* const trigger : manager.mTriggers) {
        if (trigger == nullptr || !trigger->mIsLooping)
            continue;
        for (const VHSMTEffectWrapper& entry : trigger->mEffects) {
            const VHSMEffect* const effect =
                entry.mEffect < manager.mEffects.size() ? manager.mEffects[entry.mEffect] : nullptr;
            if (effect == nullptr)
                continue;
            // The family is tested together with the kind, since the numbers overlap between
            // families: 5 counts only for a player effect, 10 and 12 only for an object effect.
            // The warning is given per entry, so a trigger that calls the same costly effect twice
            // gets two lines.
            const bool costly =
                (effect->mType == kVHSMEffectPlayer && effect->mPlayerAction == kTechTreeKind) ||
                (effect->mType == kVHSMEffectObject &&
                 (effect->mObjectAction == kClassNameKind ||
                  effect->mObjectAction == kClassAttributeKind));
            if (costly)
                out += "WARNING: Potential performance issue with looping Trigger (" +
                       Text(trigger->mName) + ") calling effect (" + Text(effect->mName) +
                       ") which repeatedly sets the objects name, class attribute or player tech\n";
        }
    }
    return out;
}

ESResult VHSESaveTriggersOnly(VHScenarioManager& manager, const UString& folder)
{
    FSMemoryFile form(4096, true, 1);
    // The form is completed in memory first; if the manager fails here, neither file on disk has
    // been touched.
    ESResult result = manager.Save(kVersion, kSubversion, form);
    if (result != keseOK)
        return result;
    result = form.Copy(Path(folder, kVHSETriggersFile), false, false);
    if (result != keseOK)
        return result;
    const std::string report = VHSETriggerReport(manager);
    FSMemoryFile text(4096, true, 1);
    unsigned long count = 0;
    // An empty report skips the write but not the copy below.
    if (!report.empty())
        text.Write(reinterpret_cast<const unsigned char*>(report.data()),
                   static_cast<unsigned long>(report.size()), count);
    // The report is for reading only: a report that cannot be written costs the save nothing.
    text.Copy(Path(folder, kVHSETriggersReport), false, false);
    return keseOK;
}

ESResult VHSELoadTriggersOnly(VHScenarioManager& manager, const UString& folder)
{
    FSMemoryFile image(4096, true, 1);
    unsigned long length = 0;
    const ESResult read = VHSEReadWholeFile(folder, kVHSETriggersFile, image, length);
    if (read != keseOK)
        return read;
    // The manager reads an empty chunk as a fresh scenario; an empty triggers file is damage (a
    // saved one always holds its record counts) and would wipe the edited triggers.
    if (length == 0)
        return keseBadData;
    // A scratch manager reads the file first: a damaged file leaves the edited scenario alone.
    {
        // Lives only in this block, so the trial records are destroyed before the edited manager
        // is loaded.
        VHScenarioManager scratch;
        const ESResult tried = LoadImage(scratch, image, length);
        if (tried != keseOK)
            return tried;
    }
    return LoadImage(manager, image, length);
}

ESResult VHUIESaveScenarioTriggersOnly::ProcessEvent(UIForm* form, UIEntity*)
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr)
        return keseOK;
    // Values still in the page's controls are not yet in the manager; without this step the entry
    // being edited would be saved in its old state.
    if (VHSETriggerScreen* const screen =
            VHSEGetTriggerScreen(dynamic_cast<VHUIFScenarioEditor*>(form)))
        screen->StoreEntry();
    const ESResult result = VHSESaveTriggersOnly(*manager, StartupFolder());
    if (result != keseOK)
        VHSEGame().DisplayMessage(UWideString((std::string("The triggers could not be saved to ") +
                                               Text(Path(StartupFolder(), kVHSETriggersFile)) + ".")
                                                  .c_str()));
    return result;
}

ESResult VHUIELoadScenarioTriggersOnly::ProcessEvent(UIForm* form, UIEntity*)
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (manager == nullptr)
        return keseOK;
    const ESResult result = VHSELoadTriggersOnly(*manager, StartupFolder());
    if (result != keseOK) {
        VHSEGame().DisplayMessage(UWideString(
            (std::string("The triggers could not be loaded from ") +
             Text(Path(StartupFolder(), kVHSETriggersFile)) + "; the scenario is unchanged.")
                .c_str()));
        // The message box ends the handling of a failed load, and the page keeps its entry. The
        // caller gets success here, whereas the save event passes its error on.
        return keseOK;
    }
    // Runs only after a successful load. The page is not stored beforehand, because its controls
    // belong to records that have just been replaced.
    if (VHSETriggerScreen* const screen =
            VHSEGetTriggerScreen(dynamic_cast<VHUIFScenarioEditor*>(form)))
        screen->ListsReplaced();
    return keseOK;
}
