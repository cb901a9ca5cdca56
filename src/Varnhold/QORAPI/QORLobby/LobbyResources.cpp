/*
 * Expands one resource list into holder variables and a table that points at them, then fills and
 * clears the holders through that table. LobbyResource_Init registers the glue function with a
 * resource table; when it runs, LobbyResourceBind copies the looked-up values into the holders,
 * and the getters read them by id. LobbyResource_UnloadResources puts the holders back to their
 * empty values. The bind and reset helpers take the entries as an argument, so another list can
 * use them too.
 */
#include "LobbyResources.h"

#include "LobbyLogic.h"
#include "ResourceConfig.h"

#include <string>

namespace QORAPI {

// An entry (String, LobbyGlobal, Cancel) becomes "LobbyStringHolder LobbyGlobal_Cancel_String;",
// the definition behind the header's extern line.
#define LOBBY_RESOURCE(kind, group, name) Lobby##kind##Holder group##_##name##_##kind;
// LobbyGlobal_LobbyMusic_Sound is also the core's music handle (QORLobby.h).
#include "LobbyResourceList.h"
#undef LOBBY_RESOURCE

namespace {

// gResources: slot i holds the holder of entry i.
const LobbyResourceEntry gResources[] = {
#define LOBBY_RESOURCE(kind, group, name)                                                          \
    {LobbyResourceKind::kind, #group, #name, &group##_##name##_##kind},
#include "LobbyResourceList.h"
#undef LOBBY_RESOURCE
};
// The ids and this table are expanded from the same list, so an id is the index of its entry; the
// build stops if the two counts differ.
static_assert(sizeof(gResources) / sizeof(gResources[0]) == LobbyResource_Count);

// Neither the id's range nor the entry's kind is checked: T must be the holder type of that kind,
// because the void pointer is cast straight back to it.
template <class T>
T& Holder(const LobbyResourceId id)
{
    return *static_cast<T*>(gResources[id].mHolder);
}

} // namespace

// A value outside the enumeration passes the switch and gives an empty text, never null.
const char* LobbyResourceKindWord(const LobbyResourceKind kind)
{
    switch (kind) {
    case LobbyResourceKind::String: return "String";
    case LobbyResourceKind::Image: return "Image";
    case LobbyResourceKind::Sound: return "Sound";
    case LobbyResourceKind::Font: return "Font";
    case LobbyResourceKind::Color: return "Color";
    case LobbyResourceKind::Background: return "Background";
    case LobbyResourceKind::Int: return "Int";
    }
    return "";
}

void LobbyResourceBind(const ResourceConfigTable& table, const LobbyResourceEntry* const entries,
                       const size_t count)
{
    // Entries in groups A, A, B cost two group lookups; A, B, A would cost three and bind the same
    // values.
    const ResourceConfig* group = nullptr;
    const char* groupName = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const LobbyResourceEntry& entry = entries[i];
        // The list keeps a group's entries together: a new name is the next group.
        if (groupName == nullptr || std::string(groupName) != entry.mGroup) {
            // A missing group throws here, so the lookups below have a group to work on.
            group = table.SafeGetConfig(entry.mGroup);
            groupName = entry.mGroup;
        }
        const std::string name = entry.mName;
        switch (entry.mKind) {
        case LobbyResourceKind::String:
            *static_cast<LobbyStringHolder*>(entry.mHolder) = group->SafeGetString(name);
            break;
        case LobbyResourceKind::Image:
            *static_cast<LobbyImageHolder*>(entry.mHolder) = group->SafeGetImage(name);
            break;
        case LobbyResourceKind::Sound:
            *static_cast<LobbySoundHolder*>(entry.mHolder) = group->SafeGetSound(name);
            break;
        case LobbyResourceKind::Font:
            *static_cast<LobbyFontHolder*>(entry.mHolder) = group->SafeGetFont(name);
            break;
        case LobbyResourceKind::Color:
            *static_cast<LobbyColorHolder*>(entry.mHolder) = group->SafeGetColor(name);
            break;
        case LobbyResourceKind::Background:
            *static_cast<LobbyBackgroundHolder*>(entry.mHolder) = group->SafeGetBackground(name);
            break;
        case LobbyResourceKind::Int:
            *static_cast<LobbyIntHolder*>(entry.mHolder) = group->SafeGetInt(name);
            break;
        }
    }
}

// Assigning the empty value gives up the holder's reference, so a resource goes away once nothing
// else holds it.
void LobbyResourceReset(const LobbyResourceEntry* const entries, const size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        void* const holder = entries[i].mHolder;
        switch (entries[i].mKind) {
        case LobbyResourceKind::String:
            *static_cast<LobbyStringHolder*>(holder) = gEmptyGUIString;
            break;
        case LobbyResourceKind::Image: *static_cast<LobbyImageHolder*>(holder) = nullptr; break;
        case LobbyResourceKind::Sound: *static_cast<LobbySoundHolder*>(holder) = nullptr; break;
        case LobbyResourceKind::Font: *static_cast<LobbyFontHolder*>(holder) = nullptr; break;
        case LobbyResourceKind::Color: *static_cast<LobbyColorHolder*>(holder) = 0; break;
        case LobbyResourceKind::Background:
            *static_cast<LobbyBackgroundHolder*>(holder) = Background();
            break;
        case LobbyResourceKind::Int: *static_cast<LobbyIntHolder*>(holder) = 0; break;
        }
    }
}

SmartPtr<ResourceConfigTable> LobbyResource_Init(ResourceConfigTable* const table)
{
    // The smart pointer takes the table first, so a new one already has an owner while the glue
    // function is registered.
    SmartPtr<ResourceConfigTable> result = table != nullptr ? table : new ResourceConfigTable();
    result->RegisterGlueResourceFunc(LobbyResource_SafeGlueResources);
    LobbyRegisterControlIds();
    return result;
}

void LobbyResource_SafeGlueResources(ResourceConfigTable* const table)
{
    if (table != nullptr)
        LobbyResourceBind(*table, gResources, LobbyResource_Count);
}

void LobbyResource_UnloadResources()
{
    LobbyResourceReset(gResources, LobbyResource_Count);
}

// The reference is to the holder itself: its text changes with the next bind and is empty after an
// unload, so a caller that needs the text longer must copy it.
const GUIString& LobbyResource_GetString(const LobbyResourceId id)
{
    return Holder<LobbyStringHolder>(id);
}

// The holder keeps the reference and the caller gets a plain pointer, which a later bind or unload
// may leave dangling unless the caller takes a reference of its own. The sound and font getters
// work alike.
Image* LobbyResource_GetImage(const LobbyResourceId id)
{
    return Holder<LobbyImageHolder>(id).get();
}

Sound* LobbyResource_GetSound(const LobbyResourceId id)
{
    return Holder<LobbySoundHolder>(id).get();
}

Font* LobbyResource_GetFont(const LobbyResourceId id)
{
    return Holder<LobbyFontHolder>(id).get();
}

const Background& LobbyResource_GetBackground(const LobbyResourceId id)
{
    return Holder<LobbyBackgroundHolder>(id);
}

unsigned int LobbyResource_GetColor(const LobbyResourceId id)
{
    return Holder<LobbyColorHolder>(id);
}

int LobbyResource_GetInt(const LobbyResourceId id)
{
    return Holder<LobbyIntHolder>(id);
}

// Unlike the value getters, the three naming getters check the id: a negative id and
// LobbyResource_Count itself give null.
const char* LobbyResource_GetGroupName(const LobbyResourceId id)
{
    return id >= 0 && id < LobbyResource_Count ? gResources[id].mGroup : nullptr;
}

const char* LobbyResource_GetEntryName(const LobbyResourceId id)
{
    return id >= 0 && id < LobbyResource_Count ? gResources[id].mName : nullptr;
}

const char* LobbyResource_GetKindWord(const LobbyResourceId id)
{
    return id >= 0 && id < LobbyResource_Count ? LobbyResourceKindWord(gResources[id].mKind)
                                               : nullptr;
}

} // namespace QORAPI
