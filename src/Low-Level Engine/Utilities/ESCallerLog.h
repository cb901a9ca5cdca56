#pragma once

#include <cstdint>
#include <map>

#include "UString.h"

// Counts calls per caller name, for finding the hot callers of a function.
class ESCallerLog
{
public:
    // An interval below 2 is taken as 1 (a report on every call).
    ESCallerLog(const UString& name, bool automaticReport, unsigned long interval);
    virtual ~ESCallerLog() = default;

    void RecordCaller(const UString& caller);
    // Produces no output; the counts stay.
    void Report();

    const UString& GetName() const { return mName; }
    std::uint64_t GetCount(const UString& caller) const;
    std::uint64_t GetReportInterval() const { return mReportInterval; }
    std::uint64_t GetCallsSinceReport() const { return mCallsSinceReport; }
    std::uint64_t GetReportCount() const { return mReportCount; }

private:
    std::map<UString, std::uint64_t> mCallers; // by name, byte order
    UString mName;
    std::uint64_t mReportInterval;
    std::uint64_t mCallsSinceReport = 0;
    bool mAutomaticReport;
    std::uint64_t mReportCount = 0;
};

// The engine's own caller logs of the cosine and sine helpers ("UMCos Low-Level", "UMSin
// Low-Level"), made on first use; nothing records into them at present.
ESCallerLog& ESCosineCallerLog();
ESCallerLog& ESSineCallerLog();
