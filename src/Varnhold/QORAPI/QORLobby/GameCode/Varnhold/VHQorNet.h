// The game-side online link (gQorNet): what the online-service screens ask of the online service
// and what they read back. The link itself is not part of this program yet: no link object
// exists (gQorNet stays null) and this class is the form every link derives from, whose
// operations all answer that they are not connected and change nothing. Completions arrive later
// on the user-interface thread as its messages (1088, 1089), never inside these calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UWideString.h"

class UIControl;
class UITextLabel;
class VHUICQorNetRoomsBox;

// A directory server of the online service.
struct VHQorNetServer
{
    std::string mName;
    UWideString mDisplayName;
    uint32_t mAddress = 0; // IPv4, host order
};

// The room id of no room.
constexpr uint16_t kVHQorNetNoRoom = 0xffff;

class VHQorNet
{
public:
    virtual ~VHQorNet() = default;

    // Each operation starts an asynchronous call: false when it could not (not connected).
    virtual bool ConnectToLobby() { return false; }
    virtual bool SelectServer(const UWideString& /*displayName*/, uint32_t /*address*/)
    {
        return false;
    }
    virtual bool JoinRoom(const UWideString& /*name*/, const UWideString* /*password*/)
    {
        return false;
    }
    virtual void LeaveRoom() {}
    virtual bool RejoinRoom() { return false; }
    virtual bool UpdateRoomList(VHUICQorNetRoomsBox* /*rooms*/, UITextLabel* /*first*/,
                                UITextLabel* /*second*/)
    {
        return false;
    }
    virtual void ClearGameList() {}
    virtual void RefreshGameList(UIControl* /*list*/) {}
    virtual bool UpdateGameList() { return false; }
    virtual bool JoinGame(const UWideString& /*name*/, const UWideString* /*password*/)
    {
        return false;
    }
    virtual bool HostGame(const UWideString& /*name*/, const UWideString* /*password*/)
    {
        return false;
    }
    virtual bool SendChat(const UWideString& /*text*/) { return false; }
    virtual bool OpenUpdateAccount() { return false; }
    virtual bool UpdateAccount(const UWideString& /*password*/, const UWideString& /*email*/,
                               bool /*newsletter*/)
    {
        return false;
    }
    virtual bool RefreshStatistics(UIControl* /*box*/) { return false; }
    // The game this machine hosts as the service advertises it: its counts of players and of
    // slots change by the given amounts (a booted player, a closed slot); at the start it is
    // closed to joiners with the final counts of persons and of persons and open slots.
    virtual void ChangeAdvertisedGame(long /*players*/, long /*slots*/) {}
    virtual void CloseAdvertisedGame(unsigned long /*players*/, unsigned long /*slots*/) {}

    // What the link knows: the logged-in user, the room it is in (empty, kVHQorNetNoRoom when
    // none), the directory servers in their order, and whether the room list changed since the
    // room screen last refreshed it.
    virtual UWideString GetUserName() const { return UWideString(); }
    virtual UWideString GetRoomName() const { return UWideString(); }
    virtual uint16_t GetRoomID() const { return kVHQorNetNoRoom; }
    virtual std::vector<VHQorNetServer> GetDirectoryServers() const { return {}; }
    virtual bool TakeRoomListChanged() { return false; }
};

// The link in use; null while there is none.
inline VHQorNet* gQorNet = nullptr;
