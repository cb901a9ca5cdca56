// The scenario manager's saved chunk, in scenarios and saved games alike: the five record lists
// without their fixed entries, the timed effects, the replay effects, the id counters, the clock,
// the media texts, the camera's start, the dialog queue, the texts and the cinematic's clock
// (behind a mark an earlier chunk lacks). Every count is checked
// against the bytes left before anything is sized by it.
#include "FSFile.h"
#include "FSRemainingBytes.h"
#include "VHGameLayerHost.h"
#include "VHRecordCount.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMRecordFile.h"
#include "VHSMTrigger.h"
#include "VHScenarioManager.h"

namespace {

// The fewest bytes a record of each kind takes in the file: a record starts with a text (its
// count and its NUL); a timed entry is two numbers and a flag; a dialog message three texts and
// three numbers.
constexpr unsigned long kRecordBytes = 5;
constexpr unsigned long kTimedEntryBytes = 9;
constexpr unsigned long kDialogMessageBytes = 26;
// The mark of the cinematic's block behind the texts: "CINE" in the bytes. A chunk of an earlier
// build ends with the texts, and its game is in no cinematic that the manager times.
constexpr uint64_t kCinematicMark = 0x454e4943u;

// Writes the records from index `first`: the count, then each until the first that fails, whose
// result is kept in `result` when it is the first failure.
template <class Record>
void SaveList(const std::vector<Record*>& records, size_t first, unsigned long major,
              unsigned long minor, FSFile& file, ESResult& result)
{
    const size_t count = records.size() > first ? records.size() - first : 0;
    VHSMRecordWriter writer(file);
    writer.U32(count);
    ESResult saved = writer.GetResult();
    for (size_t k = first; saved == keseOK && k < records.size(); ++k)
        saved = records[k]->Save(major, minor, file);
    if (result == keseOK)
        result = saved;
}

// Reads a count and that many records, appending those `keep` accepts; a record that fails to
// load is deleted and its failure returned.
template <class Record, class Keep>
ESResult LoadList(std::vector<Record*>& records, unsigned long major, unsigned long minor,
                  FSFile& file, Keep keep)
{
    VHSMRecordReader reader(file);
    uint64_t count = 0;
    reader.Count(count, kRecordBytes);
    if (reader.GetResult() != keseOK)
        return reader.GetResult();
    for (uint64_t k = 0; k < count; ++k) {
        Record* const record = new Record();
        const ESResult loaded = record->Load(major, minor, file);
        if (loaded != keseOK) {
            delete record;
            return loaded;
        }
        if (keep(*record))
            records.push_back(record);
        else
            delete record;
    }
    return keseOK;
}

template <class Record>
ESResult LoadList(std::vector<Record*>& records, unsigned long major, unsigned long minor,
                  FSFile& file)
{
    return LoadList(records, major, minor, file, [](const Record&) { return true; });
}

} // namespace

ESResult VHScenarioManager::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = keseOK;
    SaveList(mTriggers, 0, major, minor, file, result);
    SaveList(mConditions, 1, major, minor, file, result);
    SaveList(mEffects, 1, major, minor, file, result);
    SaveList(mObjects, 1, major, minor, file, result);
    SaveList(mAreas, 2, major, minor, file, result);

    VHSMRecordWriter writer(file);
    writer.U32(mTimedEffects.size());
    for (const VHSMTimedEffect& timed : mTimedEffects) {
        writer.U32(timed.mEffect);
        writer.U32(timed.mDueTime);
        writer.Flag(timed.mIncludeInCinematic);
    }
    if (result == keseOK)
        result = writer.GetResult();
    if (result != keseOK)
        return result;

    SaveList(mReplayEffects, 0, major, minor, file, result);
    if (result != keseOK)
        return result;
    for (const uint64_t counter :
         {mNextTriggerID, mNextConditionID, mNextEffectID, mNextObjectID, mNextAreaID})
        writer.U32(counter);
    writer.Float(mTime);
    writer.Float(mTimeSinceEvaluation);
    for (const UWideString& text : mMediaStrings)
        writer.Text(text);
    writer.Flag(mMoveCameraToStart);
    writer.Float(mStartCameraX);
    writer.Float(mStartCameraY);
    writer.Flag(mShowIDs);
    writer.U32(mDialogMessages.size());
    if (writer.GetResult() != keseOK)
        return writer.GetResult();
    for (const VHSMDialogMessage& message : mDialogMessages) {
        const ESResult saved = message.Save(major, minor, file);
        if (saved != keseOK)
            return saved;
    }
    writer.Text(mTextFileName);
    writer.Text(mChatText);
    // The cinematic's clock: when it started, and whether its end is under way and when the bars
    // have gone, so that a game saved during a cinematic or its ending gives the game back at
    // the same scenario time.
    writer.U32(kCinematicMark);
    writer.Float(mCinematicStartTime);
    writer.Flag(mCinematicEnding);
    writer.Float(mCinematicEndTime);
    return writer.GetResult();
}

ESResult VHScenarioManager::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    Reset();
    // A chunk written before scenarios were saved holds nothing: a fresh manager.
    uint64_t remaining = 0;
    if (VHDbRemainingBytes(&file, remaining) && remaining == 0)
        return keseOK;

    ESResult result = LoadList(mTriggers, major, minor, file);
    if (result == keseOK)
        result = LoadList(mConditions, major, minor, file, [](const VHSMCondition& condition) {
            // Object 0 is the fixed "none": it has no object condition.
            return condition.mKind != kVHSMConditionObject || condition.mObject != 0;
        });
    if (result == keseOK)
        result = LoadList(mEffects, major, minor, file);
    if (result == keseOK)
        result = LoadList(mObjects, major, minor, file);
    if (result == keseOK)
        result = LoadList(mAreas, major, minor, file);
    if (result != keseOK)
        return result;

    VHSMRecordReader reader(file);
    uint64_t count = 0;
    reader.Count(count, kTimedEntryBytes);
    for (uint64_t k = 0; k < count && reader.GetResult() == keseOK; ++k) {
        VHSMTimedEffect timed;
        reader.U32(timed.mEffect);
        reader.U32(timed.mDueTime);
        reader.Flag(timed.mIncludeInCinematic);
        if (reader.GetResult() == keseOK)
            mTimedEffects.push_back(timed);
    }
    if (reader.GetResult() != keseOK)
        return reader.GetResult();

    // A scenario starts without the changes a saved game's effects made.
    const bool scenario = VHGameLayer().IsLoadingScenario();
    result = LoadList(mReplayEffects, major, minor, file,
                      [scenario](const VHSMEffect&) { return !scenario; });
    if (result != keseOK)
        return result;

    for (uint64_t* const counter :
         {&mNextTriggerID, &mNextConditionID, &mNextEffectID, &mNextObjectID, &mNextAreaID})
        reader.U32(*counter);
    reader.Float(mTime);
    reader.Float(mTimeSinceEvaluation);
    // The clock counts milliseconds that the saved delay starts and due times (32 bits) hold: a
    // clock beyond them, or not a number, is damage.
    if (reader.GetResult() == keseOK &&
        (!(mTime >= 0.0f && mTime <= kVHSMMostClock) ||
         !(mTimeSinceEvaluation >= -kVHSMMostClock && mTimeSinceEvaluation <= kVHSMMostClock)))
        return keseBadData;
    for (UWideString& text : mMediaStrings)
        reader.Text(text);
    reader.Flag(mMoveCameraToStart);
    reader.Float(mStartCameraX);
    reader.Float(mStartCameraY);
    reader.Flag(mShowIDs);
    reader.Count(count, kDialogMessageBytes);
    if (reader.GetResult() != keseOK)
        return reader.GetResult();
    mDialogMessages.resize(static_cast<size_t>(count));
    for (VHSMDialogMessage& message : mDialogMessages) {
        const ESResult loaded = message.Load(major, minor, file);
        if (loaded != keseOK)
            return loaded;
    }
    reader.Text(mTextFileName);
    reader.Text(mChatText);
    if (reader.GetResult() != keseOK)
        return reader.GetResult();
    unsigned int mark = 0;
    bool cinematicSaved = false;
    const ESResult markResult = FSReadTrailingWord(file, mark, cinematicSaved);
    if (markResult != keseOK || !cinematicSaved)
        return markResult;
    if (mark != kCinematicMark)
        return keseBadData;
    float start = 0.0f;
    float end = 0.0f;
    bool ending = false;
    reader.Float(start);
    reader.Flag(ending);
    reader.Float(end);
    // A scenario starts outside any cinematic, whatever its file's editor game was in.
    if (reader.GetResult() == keseOK && !scenario) {
        mCinematicStartTime = start;
        mCinematicEnding = ending;
        mCinematicEndTime = end;
    }
    return reader.GetResult();
}
