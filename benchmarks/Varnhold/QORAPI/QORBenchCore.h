// The online library's core of a benchmark program, made once and started with its socket and
// timer threads off, so that a figure's operations run on the benchmark's own thread.
#pragma once

#include "QORAPICore.h"

namespace QORBench {

inline QORAPI::QORAPICoreEx& Core()
{
    static QORAPI::QORAPICoreEx* const core = [] {
        auto* made = new QORAPI::QORAPICoreEx;
        made->SetDoSocketAndTimerThreads(false);
        made->Startup();
        return made;
    }();
    return *core;
}

} // namespace QORBench
