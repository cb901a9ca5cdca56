// The scenario editor's way to the game around it: the world's units and the unit picker, the user
// interface's queues (actions, events, thread messages), the built-in texts and the media work of
// the load thread. The installed services are the game's own (over gWorld, gUnitPicker,
// gUserInterface and the pre-loading thread's host); tests install recording ones.
#pragma once

#include <cstdint>
#include <vector>

#include "GE2DPoint.h"
#include "GERectangle.h"
#include "UWideString.h"

class UIEvent;
class UIForm;
class UReferenceCounter;
class VHAction;
class VHCivilization;
class VHUnit;
class VHUnitClass;

class VHSEServices
{
public:
    virtual ~VHSEServices();

    // The world's unit of an id with one reference for the caller, or null.
    virtual VHUnit* GetUnit(uint32_t id);
    // The unit drawn under a window point with one reference for the caller, or null.
    virtual VHUnit* PickUnit(const GE2DPoint& point);
    // The ids of every player's units of a unit class (0: any) inside a screen rectangle.
    virtual void PickUnitsInRectangle(const GERectangle& rectangle, long unitClass,
                                      std::vector<unsigned long>& ids);
    // Whether a unit carries cargo: an acting unit with units aboard.
    virtual bool CarriesCargo(const VHUnit* unit);

    // The user interface's queues; each takes its own reference on what it queues.
    virtual void PostAction(VHAction* action);
    virtual void PostEvent(UIEvent* event, UIForm* form);
    virtual void PostInterfaceMessage(unsigned long id);
    virtual void ShowLoadedObject(UReferenceCounter* object);
    // The civilization builder opened over the editor on the editor's civilization.
    virtual void OpenCivilizationBuilder(VHCivilization* civilization);

    // The graphics thread around a new map: a pause asked (false without a graphics thread),
    // whether it is paused, the pause asked back, and the scene released, made again for the new
    // map and the thread resumed.
    virtual bool RequestGraphicsPause();
    virtual bool IsGraphicsPaused();
    virtual void ResumeGraphics();
    virtual void RenewGraphicsScene();

    // The map readied for a save (VHMap::PrepareSave).
    virtual void PrepareMapForSave();
    // The world's active units rebuilt before a test.
    virtual void RebuildActiveUnits();
    // The exit question: yes, no or cancel (which runs neither).
    virtual void AskYesNoCancel(const UWideString& text, UIForm* form, void (*yes)(UIForm*),
                                void (*no)(UIForm*));
    // A message box with one OK button.
    virtual void DisplayMessage(const UWideString& text);
    // A text of the built-in text table (empty when it has none).
    virtual UWideString GetText(long id);
    // The form manager's scenario-editing flag: the editor edits a scenario (else a saved game).
    virtual bool IsEditingScenario();

    // The load thread's media work for a player slot or a terrain index; false when the player,
    // class or terrain does not exist (nothing was done). The names are written for the texts.
    virtual bool PlayerExists(long player);
    virtual bool FindUnitClass(long unitClass, long player, UWideString& className);
    // The class's media loaded and its placement ghost made at the window point, turned by the
    // angle (the world's ghosts replaced).
    virtual void PreviewUnitClass(long unitClass, long player, const GE2DPoint& point, float angle);
    virtual void ReloadTechTree(long player, bool reload);
    virtual bool LoadPlayerMedia(long player, bool load);
    virtual void LoadEpochMedia(long player, long epoch, bool load);
    virtual UWideString GetEpochName(long player, long epoch);
    virtual bool LoadTerrain(long terrain, bool load, UWideString& terrainName);
};

// The installed services (the game's while none is installed); null puts the game's back.
VHSEServices& VHSEGame();

// A class's name as the editor lists it: the text of its name id, or the class's own name when it
// names no text (text 0 is the font list, never a unit's name) or the table lacks it.
UWideString VHSEUnitClassName(const VHUnitClass& unitClass);
void VHSESetServices(VHSEServices* services);
