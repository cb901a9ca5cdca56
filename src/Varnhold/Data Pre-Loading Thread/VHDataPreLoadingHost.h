// The pre-loading thread's seam to the game: the world's player slots and lock, the unit-class
// table, the players' media and buttons, their tech trees, and the steps of a game load (loading
// screen, game state, renderer, simulation, communications). The game implements it over gWorld,
// gUnitClassTable, gGameState, gCommunications and the user interface; the null implementation here
// has no players, no unit classes and fails every game load.
#pragma once

#include "UWideString.h"

class TSReadWriteLock;
class UIForm;
class VHPlayer;
class VHTechTreeNode;
class VHUnitClass;

constexpr long kVHPlayerSlotCount = 16;
constexpr long kVHAllUnitClassMedia = 127;

class VHDataPreLoadingHost
{
public:
    virtual ~VHDataPreLoadingHost();

    // World: the player in a slot 0..15 (null for an empty slot), the world's lock.
    virtual VHPlayer* GetPlayer(long slot);
    virtual TSReadWriteLock* GetWorldLock();

    // Unit classes: the table size and an entry (may be null).
    virtual unsigned long GetUnitClassCount();
    virtual VHUnitClass* GetUnitClass(unsigned long index);
    // The unit type of a class (its index in the table).
    virtual long GetUnitClassType(VHUnitClass* unitClass);

    // The player's unit-class upgrade entries (VHPlayer::SetUnitClassMedia and its companions).
    virtual void SetUnitClassMedia(VHPlayer* player, long index, long mask);
    virtual void LoadUnitClassButtons(VHPlayer* player, long index);
    virtual void UnloadUnitClassMedia(VHPlayer* player, long index);
    virtual void UnloadUnitClassButtons(VHPlayer* player, long index);

    // The player's tech tree: an epoch's node for an id (VHTechTreeEpoch::Get on the tree's epoch at
    // that game-order index), the id map (empty or a lookup), and the technology id of a node's
    // record. The number of epochs is the database services' one.
    virtual VHTechTreeNode* GetEpochNode(VHPlayer* player, long epoch, long id);
    virtual bool IsTechnologyMapEmpty(VHPlayer* player);
    virtual VHTechTreeNode* FindTechnology(VHPlayer* player, long id);
    virtual long GetTechnologyID(VHTechTreeNode* node);
    // A technology's media loaded or released for the player (VHTechTreeNode::LoadMedia and
    // UnloadMedia).
    virtual void LoadTechnologyMedia(VHPlayer* player, VHTechTreeNode* node, bool load);

    // A game load, step by step.
    virtual void SetLoadProgress(float progress);
    virtual void SetLoadingText(long textId);
    virtual void LoadGameMedia();
    virtual long GetGameKind(); // gGameOptions: 0 random map, 1 scenario, 2 saved game, 4 campaign
    virtual void SetLoadingSavedGame(bool loading);
    // Copies gGameOptions and creates the game state from the copy: true on success, else the text.
    virtual bool CreateGameState(UWideString& error);
    virtual void ReleaseSceneAndWait(); // VHGraphics::PostReleaseScene, PostMessage50AAndWait
    virtual void ClearWorld();          // VHWorld::Clear, with the world's write lock held
    virtual void ClearServerMessages(); // VHPhysics::ClearServerMessages, with the lock held
    virtual void StartGame();           // VHWorld::StartGame(gGameState, false)
    // Whether the mods keep state of a saved game (saved properties, civilization records), which
    // ModKeepLoadedUnits takes up once a restored game started.
    virtual bool ModHasProperties();
    virtual bool IsRestoredFromSavedGame();
    virtual void ModKeepLoadedUnits();
    virtual void ResumeGraphics();
    virtual void ResetGameState();
    virtual bool HasMoreThanOnePlayer();
    // Makes the start-loading response and hands it to gCommunications (routing 255).
    virtual void SendStartLoadingResponse();
    virtual bool IsClient();
    virtual void SetClientFinishedLoading();
    virtual void ExitGame();
    // VHUIManager::DisplayMessage(text, 1, no parent, closed, true).
    virtual void DisplayLoadFailure(const UWideString& text, void (*closed)(UIForm*));
    virtual void PostLoadGameFailed(bool value);
};

// The installed host (the null implementation while none is installed).
VHDataPreLoadingHost& VHDataPreLoadingGetHost();
// Installs the game's host; null goes back to the null implementation. The caller keeps ownership.
void VHDataPreLoadingSetHost(VHDataPreLoadingHost* host);
