/*
 * Tallies calls per name, and in automatic mode RecordCaller also runs Report whenever the calls
 * of all names together reach the interval.
 */
#include "ESCallerLog.h"

ESCallerLog::ESCallerLog(const UString& name, bool automaticReport, unsigned long interval)
    : mName(name), mReportInterval(interval < 2 ? 1 : interval), mAutomaticReport(automaticReport)
{}

void ESCallerLog::RecordCaller(const UString& caller)
{
    ++mCallers[caller];
    if (!mAutomaticReport) {
        return;
    }
    if (++mCallsSinceReport == mReportInterval) {
        Report();
        // Restarting at 0 keeps the spacing: an interval of 3 reports on calls 3, 6 and 9.
        mCallsSinceReport = 0;
    }
}

void ESCallerLog::Report()
{
    ++mReportCount;
}

std::uint64_t ESCallerLog::GetCount(const UString& caller) const
{
    // Looking up with find keeps a query from adding an entry.
    const std::map<UString, std::uint64_t>::const_iterator found = mCallers.find(caller);
    return found != mCallers.end() ? found->second : 0;
}

ESCallerLog& ESCosineCallerLog()
{
    static ESCallerLog sLog(UString("UMCos Low-Level"), true, 500000);
    return sLog;
}

ESCallerLog& ESSineCallerLog()
{
    static ESCallerLog sLog(UString("UMSin Low-Level"), true, 500000);
    return sLog;
}
