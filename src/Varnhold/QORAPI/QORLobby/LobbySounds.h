// The lobby's sounds as its logics play them: each kind has one holder, filled by the resource
// catalogue or decoded by name through the lobby window manager's sound decoder, and follows one
// option of the player: the button click and the logon sound the lobby sounds, chat, whisper and
// alert the chat sounds, the staged game's sounds the staging sounds. The click is a sound the
// buttons play themselves, so it is muted while the lobby sounds are off; the others are played
// only when their option is on. The lobby music follows the music option.
#pragma once

#include "Sound.h"

#include <string>

namespace QORAPI {

enum LobbySoundKind : int32_t
{
    LobbySound_Click = 0,
    // The holder is LobbyGlobal_LogonSound_Sound, which the lobby stops at suspend.
    LobbySound_Logon,
    LobbySound_Chat,
    LobbySound_Whisper,
    LobbySound_Alert,
    LobbySound_Staging,
    LobbySound_Count,
};

void LobbySetSound(LobbySoundKind kind, Sound* sound);
Sound* LobbyGetSound(LobbySoundKind kind);
// Decodes the descriptor through the lobby's window manager into the kind's holder; false when
// there is no window manager.
bool LobbyLoadSound(LobbySoundKind kind, const SoundDescriptor& descriptor);
// Whether the player's options let the kind play now.
bool LobbySoundAllowed(LobbySoundKind kind);
// Plays the kind's sound when its option is on; true when it was played.
bool LobbyPlaySound(LobbySoundKind kind);
// Mutes the click exactly while the lobby sounds are off and plays or stops the lobby music as
// its option says (at the start and after the options changed).
void LobbyApplySoundOptions();
// Empties every holder (the lobby's shutdown).
void LobbyReleaseSounds();

} // namespace QORAPI
