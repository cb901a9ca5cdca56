// The Map tab: the choices of a new map and the "Create Map" button that hands them to a new-map
// action. Three modes: Blank (a width, a height and a default terrain, optionally shaped by an
// elevation pair with its four numbers), Random (a size and a map type, from a fresh seed shown in
// the seed label) and Seed (the same from the typed seed).
#pragma once

#include <vector>

#include "UIButton.h"
#include "UIRadioButton.h"
#include "VHUIFSEMainGroup.h"

class UIComboBox;
class UIControl;
class UIEditBox;
class UITextLabel;
class VHTerrainTable;
class VHUIFileComboBox;
class VHUIFSEMap;
class VHUIFScenarioEditor;

constexpr unsigned char kVHSEMapGroup = 1;
constexpr unsigned long kVHSECreateMapID = 101;
constexpr unsigned long kVHSEBlankModeID = 110;
constexpr unsigned long kVHSERandomModeID = 111;
constexpr unsigned long kVHSESeedModeID = 109;
constexpr unsigned long kVHSEDefaultTerrainID = 105;
constexpr unsigned long kVHSEMapTypeID = 106;
constexpr unsigned long kVHSEMapWidthID = 107;
constexpr unsigned long kVHSEMapHeightID = 108;
constexpr unsigned long kVHSESeedBoxID = 112;
constexpr unsigned long kVHSESeedLabelID = 113;
constexpr unsigned long kVHSERandomSizeID = 114;
constexpr unsigned long kVHSEElevationFileID = 117;

// A mode button: checking it shows the controls of its mode only.
class UIRBMap : public UIRadioButton
{
public:
    UIRBMap(VHUIFSEMap* page, unsigned long id, const UWideString& text,
            const GERectangle& rectangle, UIForm* form, unsigned long formIndex, bool checked);
    void Check() override;
    // Hides every control of the page but the mode buttons and "Create Map".
    virtual void HideControls();

private:
    VHUIFSEMap* const mPage;
};

// "Create Map": its release makes the map.
class UIBMap : public UIButton
{
public:
    UIBMap(VHUIFSEMap* page, const GERectangle& rectangle, UIForm* form, unsigned long formIndex);
    void ButtonUp() override;

private:
    VHUIFSEMap* const mPage;
};

class VHUIFSEMap : public VHUIFSEMainGroup
{
public:
    VHUIFSEMap(unsigned long& order, VHUIFScenarioEditor* editor);
    ~VHUIFSEMap() override;
    VHUIFSEMap(const VHUIFSEMap&) = delete;
    VHUIFSEMap& operator=(const VHUIFSEMap&) = delete;

    // The elevation files listed again ("<NONE>" selected).
    void Enter() override;
    // Posts the new-map action of the checked mode.
    void CreateMap();
    // The elevation rows shown (and the height hidden) in Blank mode with a file chosen.
    void ShowElevationControls(bool show);
    // The controls of a mode shown (the others hidden before).
    void ShowMode(unsigned long id);
    void HideControls();

    UIRadioButton* GetMode(unsigned long index) const { return mModes[index]; }
    UIComboBox* GetWidthBox() const { return mWidth; }
    UIComboBox* GetHeightBox() const { return mHeight; }
    UIComboBox* GetTerrainBox() const { return mDefaultTerrain; }
    UIComboBox* GetMapTypeBox() const { return mMapStyle; }
    UIComboBox* GetRandomSizeBox() const { return mRandomMapSize; }
    UIComboBox* GetElevationBox() const;
    UIEditBox* GetSeedBox() const { return mSeedBox; }
    UITextLabel* GetSeedLabel() const { return mSeedLabel; }
    // The terrains the terrain box lists, in its order.
    const std::vector<VHTerrainTable*>& GetTerrains() const { return mTerrains; }
    // The seed the last Create Map made or read.
    unsigned long GetSeed() const { return mSeed; }

private:
    UIControl* Find(unsigned long id) const;

    VHUIFScenarioEditor* const mEditor;
    std::vector<VHTerrainTable*> mTerrains;
    std::vector<UIControl*> mControls;
    UIRadioButton* mModes[3] = {};
    UIComboBox* mDefaultTerrain = nullptr;
    UIComboBox* mMapStyle = nullptr;
    UIComboBox* mWidth = nullptr;
    UIComboBox* mHeight = nullptr;
    UIComboBox* mRandomMapSize = nullptr;
    UIEditBox* mSeedBox = nullptr;
    UITextLabel* mSeedLabel = nullptr;
    VHUIFileComboBox* mElevationFile = nullptr;
    // Water depth, water cutoff, land height, land cutoff.
    UIEditBox* mElevationBoxes[4] = {};
    unsigned long mSeed = 0;
};
