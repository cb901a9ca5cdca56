#pragma once

#include "PIMModule.h"

// The entry tables of the four linked-in plug-ins, each owned by its subsystem: the network
// protocol ("TCP Protocol.dll"), the mixer ("Mixer"), the default random-map generator
// ("Default.dll") and the display back end. Each begins with "PIMGetName", "PIMGetType" and
// "PIMIsValid", followed by the plug-in's own entries in alphabetical order, and ends with a null name.
extern const PIMEntry gPIMNetworkEntries[];
extern const PIMEntry gPIMMixerEntries[];
extern const PIMEntry gPIMRandomMapEntries[];
extern const PIMEntry gPIMRasterizerEntries[];

// One row of an entry table.
#define PIM_ENTRY(name, function)                                                                  \
    {                                                                                              \
        name, reinterpret_cast<PIMFunction>(&function)                                             \
    }
