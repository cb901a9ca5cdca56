// The online service's game list of a room (form 32): join or host a game, whisper to a user,
// chat in the room and the game list refreshed every 3000 ms while the form is active. The events
// only gather what the user chose and call the online link (gQorNet); without a link they do
// nothing, and what follows a call is the link's completion.
#pragma once

#include <cstdint>

#include "TMPoll.h"
#include "UIForm.h"
#include "VHUIEventFactories.h"
#include "VHUIManager.h"

constexpr long kVHQorNetGamesForm = 32;
// Controls of form 32.
constexpr unsigned long kVHQNAGUserLabel = 2;
constexpr unsigned long kVHQNAGRoomLabel = 4;
constexpr unsigned long kVHQNAGJoinRadio = 5;
constexpr unsigned long kVHQNAGHostRadio = 6;
constexpr unsigned long kVHQNAGUserList = 8;
constexpr unsigned long kVHQNAGGameList = 13;
constexpr unsigned long kVHQNAGChatEdit = 16;
constexpr unsigned long kVHQNAGHostOrJoin = 17;
constexpr unsigned long kVHQNAGBack = 18;
constexpr unsigned long kVHQNAGGameName = 24;
constexpr unsigned long kVHQNAGPassword = 27;
constexpr unsigned long kVHQNAGPasswordBox = 28;
constexpr unsigned long kVHQNAGPasswordAgain = 29;
constexpr unsigned long kVHQNAGPasswordLabel = 30;
constexpr unsigned long kVHQNAGPasswordAgainLabel = 31;
constexpr unsigned long kVHQNAGFilters[3] = {32, 33, 34};
// The join page's and the host page's control groups.
constexpr unsigned long kVHQNAGJoinGroup = 1;
constexpr unsigned long kVHQNAGHostGroup = 2;
// The clicks a host-or-join or room-join guard lets through: one per this many milliseconds.
constexpr uint32_t kVHQorNetClickGuard = 5000;
// The game list's refresh period.
constexpr unsigned long kVHQorNetGamesPoll = 3000;
// Texts.
constexpr long kVHQNHostText = 30226;
constexpr long kVHQNJoinText = 30227;
constexpr long kVHQNPasswordText = 30205;
constexpr long kVHQNPasswordsDifferText = 30420;
constexpr long kVHQNInvalidGameNameText = 10005;
constexpr long kVHQNGameStartedText = 32803;

// The form manager of form 32 with the poll that paces the game list's refresh.
class VHQorNetAvailableGameFormManager : public VHUIManager
{
public:
    using VHUIManager::VHUIManager;
    TMPoll mPoll{kVHQorNetGamesPoll, false, false};
};

// The control of a form's slot when it is of that class, else null (also without a form).
template <class T>
T* VHQorNetControl(const UIForm* form, unsigned long id)
{
    return form != nullptr ? dynamic_cast<T*>(form->GetControl(id)) : nullptr;
}

// The poll of form 32: its manager's when the form has that manager, else one of the program's.
TMPoll& VHQorNetGamesPoll(const UIForm* form);

#define VH_QORNET_EVENT(name)                                                                      \
    class name : public VHUINamedEvent                                                             \
    {                                                                                              \
    public:                                                                                        \
        const char* GetClassName() const override { return #name; }                                \
        ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;                            \
    }

// Binds the form's events, shows the join page, the user's and the room's names and the
// remembered game name.
VH_QORNET_EVENT(VHUIEQNAGOpenScreen);
// The link leaves its room and the form goes.
VH_QORNET_EVENT(VHUIEQNAGBack);
VH_QORNET_EVENT(VHUIEQNAGToggleJoinScreen);
VH_QORNET_EVENT(VHUIEQNAGToggleHostScreen);
VH_QORNET_EVENT(VHUIEQNAGDoubleclickUser);
VH_QORNET_EVENT(VHUIEQNAGCheckPassword);
VH_QORNET_EVENT(VHUIEQNAGClickGameFilter);
VH_QORNET_EVENT(VHUIEQNAGSendChat);
VH_QORNET_EVENT(VHUIEQNAGActivateForm);
VH_QORNET_EVENT(VHUIEQNAGUpdateForm);
VH_QORNET_EVENT(VHUIEQNAGDeactivateForm);
VH_QORNET_EVENT(VHUIEQNAGCloseForm);

// Joins the selected game or hosts the typed one, at most once per kVHQorNetClickGuard ms.
class VHUIEQNAGHostOrJoinGame : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHUIEQNAGHostOrJoinGame"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    // The time of the last click let through (0: none yet), shared by every copy.
    static inline uint32_t sLastTime = 0;
};
