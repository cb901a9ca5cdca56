// The online service's room list (form 31), account form (form 37), server choice (form 38) and
// statistics form. As on the game list, the events gather the user's choice and call the online
// link (gQorNet); the link opens the next form from its completions.
#pragma once

#include <cstdint>

#include "VHUIEQorNetGames.h"

constexpr long kVHQorNetRoomsForm = 31;
constexpr long kVHQorNetAccountForm = 37;
constexpr long kVHQorNetServersForm = 38;
// Controls of form 31.
constexpr unsigned long kVHQNARUserLabel = 2;
constexpr unsigned long kVHQNARRoomList = 6;
constexpr unsigned long kVHQNARJoin = 7;
constexpr unsigned long kVHQNARBack = 8;
constexpr unsigned long kVHQNARAccount = 9;
constexpr unsigned long kVHQNARFirstLabel = 14;
constexpr unsigned long kVHQNARSecondLabel = 16;
// The room list's refresh period when the link does not mark it changed.
constexpr uint32_t kVHQorNetRoomsRefresh = 10000;
// Controls of form 37.
constexpr unsigned long kVHQNMUAPassword = 2;
constexpr unsigned long kVHQNMUAPasswordAgain = 4;
constexpr unsigned long kVHQNMUAEmail = 6;
constexpr unsigned long kVHQNMUANewsletter = 7;
constexpr unsigned long kVHQNMUASubmit = 8;
constexpr unsigned long kVHQNMUACancel = 9;
// Controls of form 38.
constexpr unsigned long kVHQNSSServerList = 1;
constexpr unsigned long kVHQNSSOk = 2;
constexpr unsigned long kVHQNSSCancel = 3;
// The statistics form's two statistics boxes.
constexpr unsigned long kVHQNSStatBoxes[2] = {2, 22};

// Form 31: the user's name, the lobby connection asked for and the refresh time noted.
VH_QORNET_EVENT(VHUIEQNAROpenScreen);
VH_QORNET_EVENT(VHUIEQNARBack);
VH_QORNET_EVENT(VHUIEQNARDoubleClickRoom);
VH_QORNET_EVENT(VHUIEQNARClickUpdateAccount);
VH_QORNET_EVENT(VHUIEQNARActivateForm);
VH_QORNET_EVENT(VHUIEQNARDeactivateForm);

// Joins the selected room, at most once per kVHQorNetClickGuard ms.
class VHUIEQNARJoinRoom : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEQNARJoinRoom"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    static inline uint32_t sLastTime = 0;
};

// Refreshes the room list after kVHQorNetRoomsRefresh ms or when the link marks it changed.
class VHUIEQNARUpdateForm : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEQNARUpdateForm"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    static inline uint32_t sLastUpdateTime = 0;
};

// Form 37.
VH_QORNET_EVENT(VHUIEQNMUAOpenScreen);
VH_QORNET_EVENT(VHUIEQNMUACancel);
VH_QORNET_EVENT(VHUIEQNMUASubmit);

// Form 38: the link's directory servers listed, one of them chosen.
VH_QORNET_EVENT(VHUIEQNSSOpenScreen);
VH_QORNET_EVENT(VHUIEQNSSCancel);
VH_QORNET_EVENT(VHUIEQNSSOk);

// The statistics form: its boxes refreshed on opening; closed again (event 106).
VH_QORNET_EVENT(VHUIEQNSOpen);
VH_QORNET_EVENT(VHUIEQNSCancel);
