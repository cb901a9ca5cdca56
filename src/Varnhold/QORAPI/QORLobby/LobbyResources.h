// The lobby resource catalogue: one named holder per entry of LobbyResourceList.h (group,
// underscore, name, underscore, kind word: LobbyGlobal_Cancel_String), bound by group and name
// from the lobby's resource table after every successful layout read, and getters by
// LobbyResourceId for callers that compute which entry they need. Before binding and after
// LobbyResource_UnloadResources a string holder is empty and an image or sound holder null.
// Everything runs on the lobby's window thread; the holders share their values with the
// resource groups (the counts change atomically).
#pragma once

#include "Background.h"
#include "Font.h"
#include "GUIString.h"
#include "Image.h"
#include "RefCount.h"
#include "Sound.h"

#include <cstddef>
#include <cstdint>

namespace QORAPI {

class ResourceConfigTable;

// The holder type of each kind.
using LobbyStringHolder = GUIString;
using LobbyImageHolder = SmartPtr<Image>;
using LobbySoundHolder = SmartPtr<Sound>;
using LobbyFontHolder = SmartPtr<Font>;
using LobbyColorHolder = unsigned int;
using LobbyBackgroundHolder = Background;
using LobbyIntHolder = int;

// One value per entry, numbered from 0 in list order.
enum LobbyResourceId : int32_t
{
#define LOBBY_RESOURCE(kind, group, name) group##_##name##_##kind##_Id,
#include "LobbyResourceList.h"
#undef LOBBY_RESOURCE
    LobbyResource_Count
};

#define LOBBY_RESOURCE(kind, group, name) extern Lobby##kind##Holder group##_##name##_##kind;
#include "LobbyResourceList.h"
#undef LOBBY_RESOURCE

// Prepares a table for the lobby layout (a new one for null): the binding as one of its glue
// functions (once per table) and the lobby's control ids. The result holds a reference.
SmartPtr<ResourceConfigTable> LobbyResource_Init(ResourceConfigTable* table);
// The glue function: binds every entry in list order. Throws ConfigObjectException
// "Resource group not found: <group>" or "<Kind> resource not found: <name> (ResourceGroup:
// <group>)" at the first entry it cannot bind; the entries before it keep their new values.
void LobbyResource_SafeGlueResources(ResourceConfigTable* table);
// Resets every holder (strings empty, images and sounds null).
void LobbyResource_UnloadResources();

// The getters: the caller passes an id of the getter's kind.
const GUIString& LobbyResource_GetString(LobbyResourceId id);
Image* LobbyResource_GetImage(LobbyResourceId id);
Sound* LobbyResource_GetSound(LobbyResourceId id);
Font* LobbyResource_GetFont(LobbyResourceId id);
const Background& LobbyResource_GetBackground(LobbyResourceId id);
unsigned int LobbyResource_GetColor(LobbyResourceId id);
int LobbyResource_GetInt(LobbyResourceId id);

// The binding shared by the lobby's catalogue and the game's: entries in list order, each a kind,
// its group, its name and the address of its holder (of the kind's holder type).
enum class LobbyResourceKind : uint8_t
{
    String,
    Image,
    Sound,
    Font,
    Color,
    Background,
    Int,
};
struct LobbyResourceEntry
{
    LobbyResourceKind mKind;
    const char* mGroup;
    const char* mName;
    void* mHolder;
};
// Looks each group up once, where the list reaches it, and each entry in its group; stops with
// the lookup's exception at the first one missing.
void LobbyResourceBind(const ResourceConfigTable& table, const LobbyResourceEntry* entries,
                       size_t count);
// Strings take the shared empty string, images, sounds and fonts become null, colours and
// numbers 0, backgrounds the default.
void LobbyResourceReset(const LobbyResourceEntry* entries, size_t count);
const char* LobbyResourceKindWord(LobbyResourceKind kind);

// The entry of an id as the list names it (null for an id outside the list).
const char* LobbyResource_GetGroupName(LobbyResourceId id);
const char* LobbyResource_GetEntryName(LobbyResourceId id);
const char* LobbyResource_GetKindWord(LobbyResourceId id);

} // namespace QORAPI
