/*
 * Keeps an owned array of parameters and moves it to and from a file. A parameter's discrete flag
 * decides which accessors answer for it and which of its fields are saved. The accessors test the
 * index first and leave their out argument alone when they refuse. Load mirrors the field order of
 * Save, so the two must change together; it compares the counts it reads with the bytes left
 * before it allocates, and raises its own counts only as entries arrive.
 */
#include "NEProtocolConfiguration.h"

namespace {

// The smallest saved parameter: an empty name (u32 and its NUL) and the discrete flag.
constexpr unsigned long kSmallestParameter = 6;

// Overwrites the target pointer without freeing it, so the caller must have released any old
// array. With a count of zero the source is not read and may be null.
void CopyNames(UString*& to, const UString* from, unsigned long count)
{
    to = count != 0 ? new UString[count] : nullptr;
    for (unsigned long k = 0; k < count; ++k) {
        to[k] = from[k];
    }
}

} // namespace

NEProtocolConfiguration::NEProtocolConfiguration() : mParameters(nullptr), mCount(0), mType(0) {}

// A count of zero gives no array at all; Has then rejects every index, so the null pointer is not
// followed.
NEProtocolConfiguration::NEProtocolConfiguration(unsigned long inCount, unsigned long inType)
    : mParameters(inCount != 0 ? new Parameter[inCount] : nullptr), mCount(inCount), mType(inType)
{}

// The delegated constructor makes fresh parameters whose name arrays are null, so CopyNames has
// nothing to lose here. Names are copied one by one and the two objects share no array.
NEProtocolConfiguration::NEProtocolConfiguration(const NEProtocolConfiguration& inOther)
    : NEProtocolConfiguration(inOther.mCount, inOther.mType)
{
    for (unsigned long i = 0; i < mCount; ++i) {
        const Parameter& from = inOther.mParameters[i];
        Parameter& to = mParameters[i];
        to.mName = from.mName;
        to.mDiscrete = from.mDiscrete;
        to.mValue = from.mValue;
        // A text parameter keeps the defaults for the discrete fields: no names, count 0 and
        // choice 0, the same state that SetParameterToArbitrary leaves.
        if (from.mDiscrete) {
            CopyNames(to.mValueNames, from.mValueNames, from.mValueCount);
            to.mValueCount = from.mValueCount;
            to.mChoice = from.mChoice;
        }
    }
}

NEProtocolConfiguration::~NEProtocolConfiguration()
{
    Drop();
}

// Deleting the array runs each parameter's destructor, which frees its names. Resetting the
// pointer and the count lets Load drop the old list and the destructor call this again later. The
// type number stays.
void NEProtocolConfiguration::Drop()
{
    delete[] mParameters;
    mParameters = nullptr;
    mCount = 0;
}

ESResult NEProtocolConfiguration::GetParameterName(unsigned long i, UString& out) const
{
    if (!Has(i)) {
        return keseOutOfRange;
    }
    out = mParameters[i].mName;
    return keseOK;
}

ESResult NEProtocolConfiguration::SetParameterName(unsigned long i, const UString& in)
{
    if (!Has(i)) {
        return keseOutOfRange;
    }
    mParameters[i].mName = in;
    return keseOK;
}

ESResult NEProtocolConfiguration::IsParameterDiscrete(unsigned long i, bool& out) const
{
    if (!Has(i)) {
        return keseOutOfRange;
    }
    out = mParameters[i].mDiscrete;
    return keseOK;
}

ESResult NEProtocolConfiguration::GetParameterValue(unsigned long i, UString& out) const
{
    if (!Has(i)) {
        return keseOutOfRange;
    }
    // A discrete parameter may still hold an old text, which is hidden here. It shows again after
    // SetParameterToArbitrary, but does not survive a save, which writes the choice in its place.
    if (mParameters[i].mDiscrete) {
        return keseBadData;
    }
    out = mParameters[i].mValue;
    return keseOK;
}

ESResult NEProtocolConfiguration::SetParameterValue(unsigned long i, const UString& in)
{
    if (!Has(i)) {
        return keseOutOfRange;
    }
    if (mParameters[i].mDiscrete) {
        return keseBadData;
    }
    mParameters[i].mValue = in;
    return keseOK;
}

ESResult NEProtocolConfiguration::GetParameterDiscreteValue(unsigned long i,
                                                            unsigned long& outChoice) const
{
    if (!Has(i)) {
        return keseOutOfRange;
    }
    if (!mParameters[i].mDiscrete) {
        return keseBadData;
    }
    outChoice = mParameters[i].mChoice;
    return keseOK;
}

ESResult NEProtocolConfiguration::GetParameterDiscreteValueCount(unsigned long i,
                                                                 unsigned long& outCount) const
{
    if (!Has(i)) {
        return keseOutOfRange;
    }
    if (!mParameters[i].mDiscrete) {
        return keseBadData;
    }
    outCount = mParameters[i].mValueCount;
    return keseOK;
}

ESResult NEProtocolConfiguration::GetParameterDiscreteValueName(unsigned long i, unsigned long k,
                                                                UString& out) const
{
    if (!Has(i)) {
        return keseOutOfRange;
    }
    // A name index past the end answers keseBadData here, while SetParameterDiscreteValue answers
    // keseOutOfRange for the same index.
    if (!mParameters[i].mDiscrete || k >= mParameters[i].mValueCount) {
        return keseBadData;
    }
    out = mParameters[i].mValueNames[k];
    return keseOK;
}

ESResult NEProtocolConfiguration::SetParameterDiscreteValue(unsigned long i, unsigned long k)
{
    // The kind is tested before the range. A text parameter has no value names, so the range test
    // below would otherwise refuse it first with the wrong code.
    if (Has(i) && !mParameters[i].mDiscrete) {
        return keseBadData;
    }
    if (!Has(i) || k >= mParameters[i].mValueCount) {
        return keseOutOfRange;
    }
    mParameters[i].mChoice = k;
    return keseOK;
}

// Also replaces the list of a parameter that is already discrete. Null names make an empty list
// whatever inCount says, and then no choice can be set.
ESResult NEProtocolConfiguration::SetParameterToDiscrete(unsigned long i, unsigned long inCount,
                                                         const UString* inNames)
{
    if (!Has(i)) {
        return keseOutOfRange;
    }
    Parameter& parameter = mParameters[i];
    // Must come before CopyNames, which overwrites the pointer.
    delete[] parameter.mValueNames;
    CopyNames(parameter.mValueNames, inNames, inNames != nullptr ? inCount : 0);
    parameter.mValueCount = inNames != nullptr ? inCount : 0;
    // An old choice could lie beyond the new list, so the selection goes back to the first name.
    parameter.mChoice = 0;
    parameter.mDiscrete = true;
    return keseOK;
}

ESResult NEProtocolConfiguration::SetParameterToArbitrary(unsigned long i)
{
    if (!Has(i)) {
        return keseOutOfRange;
    }
    Parameter& parameter = mParameters[i];
    if (parameter.mDiscrete) {
        delete[] parameter.mValueNames;
        parameter.mValueNames = nullptr;
        parameter.mValueCount = 0;
        parameter.mChoice = 0;
        parameter.mDiscrete = false;
    }
    return keseOK;
}

ESResult NEProtocolConfiguration::Save(FSFileSpec& file) const
{
    unsigned long start = 0;
    if (file.GetPosition(start) != keseOK) {
        return keseBadData;
    }
    // Numbers are written as unsigned int because Load reads that type, whatever the width of
    // unsigned long. Once one write fails, good stops all the later ones.
    bool good = file.Write(static_cast<unsigned int>(mType)) == keseOK &&
                file.Write(static_cast<unsigned int>(mCount)) == keseOK;
    for (unsigned long i = 0; good && i < mCount; ++i) {
        const Parameter& parameter = mParameters[i];
        good = parameter.mName.Save(file) == keseOK && file.Write(parameter.mDiscrete) == keseOK;
        if (good && parameter.mDiscrete) {
            // The order is choice, number of names, then the names; Load depends on it.
            good = file.Write(static_cast<unsigned int>(parameter.mChoice)) == keseOK &&
                   file.Write(static_cast<unsigned int>(parameter.mValueCount)) == keseOK;
            for (unsigned long k = 0; good && k < parameter.mValueCount; ++k) {
                good = parameter.mValueNames[k].Save(file) == keseOK;
            }
        } else if (good) {
            good = parameter.mValue.Save(file) == keseOK;
        }
    }
    if (!good) {
        // Only the position goes back, so that a later write starts over the partial record.
        file.SetPosition(static_cast<long>(start), kfsoStart, false);
        return keseBadData;
    }
    return keseOK;
}

ESResult NEProtocolConfiguration::Load(FSFileSpec& file)
{
    // The old settings go first, so they are lost even when the load fails.
    Drop();
    unsigned long start = 0;
    unsigned long length = 0;
    if (file.GetPosition(start) != keseOK || file.GetLength(length) != keseOK) {
        return keseBadData;
    }
    const auto fail = [&] {
        file.SetPosition(static_cast<long>(start), kfsoStart, false);
        return keseBadData;
    };
    unsigned int type = 0;
    unsigned int count = 0;
    if (file.Read(type) != keseOK || file.Read(count) != keseOK) {
        return fail();
    }
    // Each parameter takes at least a few bytes: a count beyond what is left is damage, not a
    // reason to allocate.
    const unsigned long left = length >= start + 8 ? length - start - 8 : 0;
    if (count > left / kSmallestParameter) {
        return fail();
    }
    mType = type;
    mParameters = count != 0 ? new Parameter[count] : nullptr;
    for (unsigned long i = 0; i < count; ++i) {
        Parameter& parameter = mParameters[i];
        if (parameter.mName.Load(file) != keseOK || file.Read(parameter.mDiscrete) != keseOK) {
            return fail();
        }
        // Raised once the name and the kind are known. After a failure further on, the parameters
        // up to this one stay readable.
        mCount = i + 1;
        if (!parameter.mDiscrete) {
            if (parameter.mValue.Load(file) != keseOK) {
                return fail();
            }
            continue;
        }
        unsigned int choice = 0;
        unsigned int names = 0;
        unsigned long at = 0;
        // A name takes at least 5 bytes, its u32 and NUL, so 23 bytes left allow at most 4 names.
        if (file.Read(choice) != keseOK || file.Read(names) != keseOK ||
            file.GetPosition(at) != keseOK || names > (length - at) / 5) {
            return fail();
        }
        parameter.mChoice = choice;
        parameter.mValueNames = names != 0 ? new UString[names] : nullptr;
        for (unsigned long k = 0; k < names; ++k) {
            if (parameter.mValueNames[k].Load(file) != keseOK) {
                return fail();
            }
            // Follows the names really loaded: when the third of five fails, the count stays at 2.
            parameter.mValueCount = k + 1;
        }
    }
    return keseOK;
}
