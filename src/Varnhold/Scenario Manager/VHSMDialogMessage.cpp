/*
 * Reads and writes one dialog message as a fixed run of fields. Load and Save mirror each other
 * step for step, so a field added to one needs the same place in the other, behind a version test
 * if older files lack it.
 */
#include "VHSMDialogMessage.h"

#include "FSFile.h"
#include "VHSMRecordFile.h"

namespace {

// The first minor version of major 0 whose messages carry the cinematic flag.
constexpr unsigned long kCinematicFlagMinor = 200;

} // namespace

ESResult VHSMDialogMessage::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    VHSMRecordReader reader(file);
    reader.Text(mText);
    // The portrait is stored unsigned; "none" (-1) reads back as -1.
    reader.I32(mUnitClass);
    // The sound name is read straight from the file, not through the reader, so an earlier failure
    // has to end the load here.
    if (reader.GetResult() != keseOK)
        return reader.GetResult();
    const ESResult sound = mSoundFile.Load(file);
    if (sound != keseOK)
        return sound;
    reader.U32(mDuration);
    reader.U32(mUnit);
    reader.I32(mCamera);
    mCinematic = false;
    // Major 0 with minor 199 keeps the false set above; 0 with 200, or 1 with 0, reads the flag.
    if (major != 0 || minor >= kCinematicFlagMinor)
        reader.Flag(mCinematic);
    return reader.GetResult();
}

ESResult VHSMDialogMessage::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    VHSMRecordWriter writer(file);
    writer.Text(mText);
    writer.I32(mUnitClass);
    if (writer.GetResult() != keseOK)
        return writer.GetResult();
    const ESResult sound = mSoundFile.Save(file);
    if (sound != keseOK)
        return sound;
    writer.U32(mDuration);
    writer.U32(mUnit);
    writer.I32(mCamera);
    if (major != 0 || minor >= kCinematicFlagMinor)
        writer.Flag(mCinematic);
    return writer.GetResult();
}
