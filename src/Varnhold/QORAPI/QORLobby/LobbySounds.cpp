/*
 * Stores one sound per kind and plays it when the player's options and the lobby's state allow.
 * Setting, loading and playing reach the sound through Holder, which sends the logon kind to its
 * own variable and the other kinds to gSounds.
 */
#include "LobbySounds.h"

#include "QORLobby.h"
#include "WindowManager.h"

namespace QORAPI {

namespace {

SmartPtr<Sound> gSounds[LobbySound_Count];

bool ValidKind(const LobbySoundKind kind)
{
    return kind >= LobbySound_Click && kind < LobbySound_Count;
}

// Indexes without a check, so callers test ValidKind first. It returns the holder by reference so
// that they can also assign to it.
SmartPtr<Sound>& Holder(const LobbySoundKind kind)
{
    return kind == LobbySound_Logon ? LobbyGlobal_LogonSound_Sound : gSounds[kind];
}

} // namespace

void LobbySetSound(const LobbySoundKind kind, Sound* const sound)
{
    if (ValidKind(kind))
        Holder(kind) = sound;
}

Sound* LobbyGetSound(const LobbySoundKind kind)
{
    return ValidKind(kind) ? Holder(kind).get() : nullptr;
}

bool LobbyLoadSound(const LobbySoundKind kind, const SoundDescriptor& descriptor)
{
    // The lobby's own window manager is preferred; the default one serves while there is no lobby
    // window.
    WindowManager* const manager =
        GetLobbyWindow() != nullptr ? GetLobbyWindow() : WindowManager::mDefaultWindowManager;
    if (!ValidKind(kind) || manager == nullptr)
        return false;
    Holder(kind) = manager->DecodeSound(descriptor);
    return true;
}

bool LobbySoundAllowed(const LobbySoundKind kind)
{
    switch (kind) {
    case LobbySound_Click:
    case LobbySound_Logon: return LobbyGetLobbySoundEffects();
    case LobbySound_Chat:
    case LobbySound_Whisper:
    case LobbySound_Alert: return LobbyGetChatSoundEffects();
    case LobbySound_Staging: return LobbyGetStagingSoundEffects();
    default: return false;
    }
}

bool LobbyPlaySound(const LobbySoundKind kind)
{
    Sound* const sound = LobbyGetSound(kind);
    // An empty holder, an option switched off and a suspended lobby all give the same false.
    if (sound == nullptr || !LobbySoundAllowed(kind) || LobbyIsSuspended())
        return false;
    sound->Play();
    return true;
}

void LobbyApplySoundOptions()
{
    if (Sound* const click = LobbyGetSound(LobbySound_Click))
        click->SetMuted(!LobbyGetLobbySoundEffects());
    // While the lobby is suspended this stops the music even with the option on.
    if (LobbyGlobal_LobbyMusic_Sound) {
        if (LobbyGetLobbyMusic() && !LobbyIsSuspended())
            LobbyGlobal_LobbyMusic_Sound->Play();
        else
            LobbyGlobal_LobbyMusic_Sound->Stop();
    }
}

void LobbyReleaseSounds()
{
    for (SmartPtr<Sound>& sound : gSounds)
        sound = nullptr;
}

} // namespace QORAPI
