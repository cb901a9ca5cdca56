// The settings a protocol plug-in describes: a numbered list of named parameters, each free text or
// a choice among named values, and the protocol's type number. It saves itself to a file and loads
// itself back.
#pragma once

#include "ESResult.h"
#include "FSFileSpec.h"
#include "UString.h"

class NEProtocolConfiguration
{
public:
    NEProtocolConfiguration();
    NEProtocolConfiguration(unsigned long inCount, unsigned long inType);
    NEProtocolConfiguration(const NEProtocolConfiguration& inOther);
    NEProtocolConfiguration& operator=(const NEProtocolConfiguration&) = delete;
    ~NEProtocolConfiguration();

    unsigned long GetParameterCount() const { return mCount; }
    unsigned long GetProtocolType() const { return mType; }

    // keseOutOfRange for an index outside the list; keseBadData for the wrong kind of parameter.
    ESResult GetParameterName(unsigned long i, UString& out) const;
    ESResult SetParameterName(unsigned long i, const UString& in);
    ESResult IsParameterDiscrete(unsigned long i, bool& out) const;
    ESResult GetParameterValue(unsigned long i, UString& out) const;
    ESResult SetParameterValue(unsigned long i, const UString& in);
    ESResult GetParameterDiscreteValue(unsigned long i, unsigned long& outChoice) const;
    ESResult GetParameterDiscreteValueCount(unsigned long i, unsigned long& outCount) const;
    ESResult GetParameterDiscreteValueName(unsigned long i, unsigned long k, UString& out) const;
    ESResult SetParameterDiscreteValue(unsigned long i, unsigned long k);
    ESResult SetParameterToDiscrete(unsigned long i, unsigned long inCount, const UString* inNames);
    ESResult SetParameterToArbitrary(unsigned long i);

    // File form: u32 type, u32 count, then each parameter. A failure moves the file back to where
    // it was and answers keseBadData.
    ESResult Save(FSFileSpec& file) const;
    // A count that the bytes left in the file cannot hold is refused before anything is made.
    ESResult Load(FSFileSpec& file);

private:
    struct Parameter
    {
        Parameter() : mName(64), mValue(64) {}
        ~Parameter() { delete[] mValueNames; }
        UString* mValueNames = nullptr;
        UString mName;
        UString mValue;
        unsigned long mValueCount = 0;
        unsigned long mChoice = 0;
        bool mDiscrete = false;
    };

    void Drop();
    bool Has(unsigned long i) const { return i < mCount; }

    Parameter* mParameters;
    unsigned long mCount;
    unsigned long mType;
};
