// The civilization builder: the screen on which a player spends civilization points on upgrades,
// names the civilization and saves, loads or deletes civilization files. It works on the editable
// civilization gEditableCivilization through the builder view (VHCBView.h) and runs on the
// user-interface thread.
#pragma once

#include <vector>

#include "ESResult.h"
#include "UString.h"
#include "UWideString.h"

class VHCBEditableCivilization;
class VHCBUIListBox;
class VHCivilization;

// The civilization being edited; null while the builder is closed.
extern VHCBEditableCivilization* gEditableCivilization;

// The builder paused the game and unpauses it on closing.
extern bool gB565564;
// Players using a file are given it again after it is written.
extern bool gB565565;
// The civilization is only shown: the lists refuse selection, buying and returning do nothing.
extern bool gB565566;
// A civilization file was loaded: accepting keeps its name.
extern bool gB565567;
// The move sound ("sounds\button1.wav") and the refusal sound ("sounds\button2.wav"); 0 unloaded.
extern long gU5654E4;
extern long gU5654E0;
// The last file name saved from the builder.
extern UString gLastCivilizationFile;

// The display modes the builder form's open event gives the controls at positions 17, 16, 2 and
// 15 of its control list, and whether it hides the points.
struct VHCBFormFlags
{
    bool mShown[4];
    bool mHidePoints;
};

// Opening and closing. Opening pauses the game: a pause result other than 0, 2 and 9 is returned
// and nothing opens.
ESResult CivBuilderEditCivilization();
ESResult CivBuilderCreateCivilization(VHCivilization* civilization, bool reloadPlayers);
void CivBuilderEditCurrentCivilization();
ESResult CivBuilderOpenForm();
void CivBuilderClose(bool apply);
void CivBuilderAcceptChanges();
void CivBuilderAskAccept();

// Upgrades. Buying: 13 when the civilization cannot change, 3 without a selected line; a refused
// purchase plays the refusal sound and gives 0. Returning: 3 when the civilization cannot change,
// nothing is selected or the upgrade was bought on an earlier visit.
ESResult CivBuilderBuyUpgrade(unsigned short id);
ESResult CivBuilderReturnUpgrade();
bool CivBuilderMoveUpgrade(bool toBought, unsigned short id);
bool CivBuilderMoveToBought(unsigned short id);
bool CivBuilderMoveToAvailable(unsigned short id);
bool CivBuilderReturnAllUpgrades();
void CivBuilderFillUpgradeLists(const std::vector<unsigned short>& purchased);
bool CivBuilderGetSelectedUpgrade(bool available, unsigned short* id, unsigned long* bonus,
                                  unsigned long* extra);

// Names and files.
ESResult CivBuilderShowNameDialog();
ESResult CivBuilderAcceptName();
void CivBuilderSetName(const UWideString& name);
bool CivBuilderGetName(UWideString& name);
bool CivBuilderGetTypedName(UWideString& name);
bool CivBuilderGetTypedFileName(UWideString& name);
void CivBuilderSetCivilizationName(const UWideString& name);
ESResult CivBuilderShowLoad();
ESResult CivBuilderShowSave();
ESResult CivBuilderShowLoadDialog();
ESResult CivBuilderShowSaveDialog();
ESResult CivBuilderShowFileDialog(long form, long list);
ESResult CivBuilderFillFileList(long form, long list);
ESResult CivBuilderSaveAs();
// Saves the edited civilization as "<user folder><name>.civ"; an existing file is overwritten
// only after the question (or with `overwrite`). The save dialog closes after a write without
// `overwrite`.
ESResult CivBuilderSaveCivilization(const UString& name, bool overwrite);
// Loads a file (premade folder first, then the user folder) into the builder: the picks start
// again under the file's name and its ids are bought in order as far as the points go.
ESResult CivBuilderLoadCivilization(const UString& name);
ESResult CivBuilderSaveNameSelected();
void CivBuilderAskDelete(long form, long list);
ESResult CivBuilderDeleteSelected(long form, long list);

// Points and the builder button.
void VHShowCivBuilderPoints(long left, long maximum);
void CivBuilderHidePoints();
void VHSetCivBuilderButtonBlinking(bool blinking);

// The civilization timer, in milliseconds of game time, and its expiry.
long VHGetCivTimerLimit();
long VHGetCivTimerFirstWarning();
long VHGetCivTimerSecondWarning();
void VHProcessTimerExpired();

// Small helpers.
bool CivBuilderCanChange();
bool CivBuilderHasChoices();
ESResult CivBuilderLoadSounds();
void CivBuilderUnloadSounds();
void CivBuilderCloseForm();
bool CivBuilderPushForm(long form);
ESResult CivBuilderPushBuilderForm(const VHCBFormFlags& flags);
// 425 for the load dialog, 420 for the save dialog, -1 for any other form.
long CivBuilderGetFileList(long form);
long CivBuilderGetLoadFileList();
VHCBUIListBox* CivBuilderGetUpgradeList(long control);
void CivBuilderResetUpgradeSelection(long control);
void CivBuilderResetAvailableSelection();
void CivBuilderResetBoughtSelection();
void CivBuilderShowOrHideButtons(const VHCBFormFlags& flags);
void CivBuilderCleanUp();
long VHCBTrace(bool on);
// Set by accepting a save under a new name: the next accepted name saves instead of closing.
bool VHCBFirstChange();
void VHCBSetFirstChange(bool first);
// A file list's entry without its ".civ" (in any letter case).
UString VHCBFileNameWithoutExtension(const UWideString& file);
