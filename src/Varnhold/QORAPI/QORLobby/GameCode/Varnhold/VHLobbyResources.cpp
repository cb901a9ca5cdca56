/*
 * Holds the game's lobby texts and finds them by position. One list is expanded into the string
 * holders, the binding table and the header's enum, so a position means the same text in all
 * three. VHLobbyResource_Init puts the binding on a table as a glue function, which fills the
 * holders; the lookups then return references to those holders, and VHLobbyResource_Destroy
 * empties them.
 */
#include "VHLobbyResources.h"

#include "LobbyResources.h"
#include "ResourceConfig.h"

using QORAPI::GUIString;
using QORAPI::LobbyResourceEntry;
using QORAPI::LobbyResourceKind;
using QORAPI::ResourceConfigTable;

#define VH_LOBBY_STRING(group, holderGroup, name) GUIString gVHLobby##holderGroup##_##name;
#include "VHLobbyResourceList.h"
#undef VH_LOBBY_STRING

namespace {

// sVHLobbyStrings: slot i holds the holder of position i.
const LobbyResourceEntry sVHLobbyStrings[] = {
#define VH_LOBBY_STRING(group, holderGroup, name)                                                  \
    {LobbyResourceKind::String, #group, #name, &gVHLobby##holderGroup##_##name},
#include "VHLobbyResourceList.h"
#undef VH_LOBBY_STRING
};
// An entry added to only one of the expansions would shift positions; the build stops if the
// counts differ.
static_assert(sizeof(sVHLobbyStrings) / sizeof(sVHLobbyStrings[0]) == kVHLobbyStringCount);

// The epoch texts: Epoch1 ... Epoch16.
constexpr int kEpochTexts = kVHLobbyGameOptionsCtrl_Epoch16 - kVHLobbyGameOptionsCtrl_Epoch1 + 1;

void VHLobbyResource_Load(ResourceConfigTable* const table)
{
    if (table != nullptr)
        QORAPI::LobbyResourceBind(*table, sVHLobbyStrings, kVHLobbyStringCount);
}

} // namespace

QORAPI::SmartPtr<ResourceConfigTable> VHLobbyResource_Init(ResourceConfigTable* const table)
{
    QORAPI::SmartPtr<ResourceConfigTable> result =
        table != nullptr ? table : new ResourceConfigTable();
    result->RegisterGlueResourceFunc(VHLobbyResource_Load);
    return result;
}

const GUIString& VHLobbyResource_GetString(const int position)
{
    if (position < 0 || position >= kVHLobbyStringCount)
        return QORAPI::gEmptyGUIString;
    return *static_cast<const GUIString*>(sVHLobbyStrings[position].mHolder);
}

void VHLobbyResource_Destroy()
{
    QORAPI::LobbyResourceReset(sVHLobbyStrings, kVHLobbyStringCount);
}

// With 20 epoch choices, value 3 gives Epoch4, value 17 is held at offset 14 and gives Epoch15,
// value 20 gives Epoch16 and value 21 the empty string.
const GUIString& VHLobbyEpochText(const uint64_t value, const uint64_t epochCount)
{
    if (value == epochCount)
        return VHLobbyResource_GetString(kVHLobbyGameOptionsCtrl_Epoch16);
    if (value > epochCount)
        return QORAPI::gEmptyGUIString;
    // More epoch choices than texts: the later ones keep the last text before Epoch16.
    const uint64_t last = kEpochTexts - 2;
    const int offset = static_cast<int>(value < last ? value : last);
    return VHLobbyResource_GetString(kVHLobbyGameOptionsCtrl_Epoch1 + offset);
}

const GUIString& VHLobbyOptionText(const VHLobbyStringPosition first, const int count,
                                   const uint64_t value)
{
    // Checked in 64 bits before the cast below, so a huge value cannot wrap into the run. MapSize1
    // with count 6 and value 2 gives MapSize3.
    if (count <= 0 || value >= static_cast<uint64_t>(count))
        return QORAPI::gEmptyGUIString;
    return VHLobbyResource_GetString(first + static_cast<int>(value));
}
