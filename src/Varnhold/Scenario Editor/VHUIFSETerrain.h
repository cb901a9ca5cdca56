// The Terrain tab: two paint types, Terrain (a terrain from the terrain list with a colour group
// from the colour list) and Bulldozer (every unit on the painted tiles removed), painted with the
// form's brush over the game view. The page keeps the selected terrain's media loaded through the
// load thread while it is current.
#pragma once

#include <cstdint>
#include <vector>

#include "UIRadioButton.h"
#include "VHUIFSEMainGroup.h"
#include "VHUIFSEPaint.h"
#include "VHSEUITerrainLists.h"

class GEBitmap;
class GETexture;
class UIBitmap;
class UIControl;
class UITextLabel;
class VHTerrainTable;
class VHTerrainTypeTable;
class VHUIFSETerrain;
class VHUIFScenarioEditor;

constexpr unsigned long kVHSETerrainModeID = 200;
constexpr unsigned long kVHSEBulldozerModeID = 202;
constexpr unsigned long kVHSETerrainListID = 204;
constexpr unsigned long kVHSEColorListID = 207;
constexpr unsigned long kVHSETerrainPaintID = 205;
constexpr unsigned long kVHSETerrainPreviewID = 201;
constexpr float kVHSEPreviewSize = 64.0f;

// A paint type: Terrain shows the lists and their labels, Bulldozer hides them.
class VHUIFSETRBPaintType : public UIRadioButton
{
public:
    VHUIFSETRBPaintType(VHUIFSETerrain* page, unsigned long id, const UWideString& text,
                        const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
                        bool checked);
    void Check() override;

private:
    VHUIFSETerrain* const mPage;
};

// The terrain page's paint surface: its right button does nothing.
class VHUIFSETerrainPaint : public VHUIFSEPaint
{
public:
    VHUIFSETerrainPaint(VHUIFSETerrain* page, VHUIFSEBrushGroup* group,
                        const GERectangle& rectangle, UIForm* form, unsigned long order);
    // The bulldozer, or the selected terrain with its colour group (null without a terrain).
    VHSEAPaint* CreatePaintAction() override;

private:
    VHUIFSETerrain* const mPage;
};

class VHUIFSETerrain : public VHUIFSEMainGroup
{
public:
    VHUIFSETerrain(VHUIFSEBrushGroup* brush, unsigned long& order, VHUIFScenarioEditor* editor);
    ~VHUIFSETerrain() override;
    VHUIFSETerrain(const VHUIFSETerrain&) = delete;
    VHUIFSETerrain& operator=(const VHUIFSETerrain&) = delete;

    // The lines take their pictures (a terrain of ambients alone shows its first ambient class's
    // button), the preview shows the selected terrain tinted by the chosen colour group, and the
    // selected terrain's media is loaded.
    void Enter() override;
    // Its media released, the lines' pictures let go.
    void Leave() override;
    void Update() override;
    // The brush follows the ground under the point inside the game view.
    void MouseMove(const GE2DPoint& point) override;

    // Releases the media of the terrain selected before and loads that of the index (none past
    // the list).
    void SelectTerrain(uint64_t index);
    // The terrain list's selection changed: its colour group selected, the preview shown, its
    // media swapped.
    void TerrainChosen();
    // The colour list's selection changed: the preview takes the group's four corner colours.
    void TintPreview();
    void ShowTerrainControls(bool show);
    bool IsBulldozing() const;

    // The action a stroke feeds (see VHUIFSETerrainPaint).
    VHSEAPaint* CreatePaintAction();

    const std::vector<VHTerrainTable*>& GetTerrains() const { return mTerrains; }
    const std::vector<VHTerrainTypeTable*>& GetColorGroups() const { return mColorGroups; }
    VHSEUITerrainTypeLB* GetTerrainList() const { return mTerrainList; }
    VHSEUITerrainColorLB* GetColorList() const { return mColorList; }
    UIBitmap* GetPreview() const { return mPreview; }
    GEBitmap* GetPreviewBitmap() const { return mPreviewBitmap; }
    UIRadioButton* GetPaintType(unsigned long index) const { return mPaintTypes[index]; }
    VHUIFSETerrainPaint* GetPaint() const { return mPaint; }
    uint64_t GetSelectedTerrain() const { return mSelected; }

private:
    void PostTerrain(uint64_t index, bool load);
    // The colour group position of a terrain (0 when its colour type is not a listed group).
    uint64_t ColorGroupOf(const VHTerrainTable& terrain) const;
    // The picture a line shows: the terrain's preview texture, or for a terrain of ambients
    // alone its first ambient class's button (the current picture when that class is missing).
    GETexture* PictureOf(uint64_t line) const;
    // The texture stretched over the preview square.
    void ShowPreview(GETexture* texture);

    VHUIFScenarioEditor* const mEditor;
    VHUIFSEBrushGroup* const mBrush;
    std::vector<VHTerrainTable*> mTerrains;
    std::vector<VHTerrainTypeTable*> mColorGroups;
    std::vector<UIControl*> mControls;
    std::vector<UIControl*> mTerrainControls;
    UIRadioButton* mPaintTypes[2] = {};
    VHSEUITerrainTypeLB* mTerrainList = nullptr;
    VHSEUITerrainColorLB* mColorList = nullptr;
    UIBitmap* mPreview = nullptr;
    // The preview's picture; the page holds one reference and the control another.
    GEBitmap* mPreviewBitmap = nullptr;
    VHUIFSETerrainPaint* mPaint = nullptr;
    uint64_t mSelected = static_cast<uint64_t>(-1);
};

// A terrain's name: the built-in text of its name id, else the name of its row.
UWideString VHSETerrainName(const VHTerrainTable& terrain);
// The palette colours of a terrain type, its first to its last (those the palette holds).
std::vector<GEColor> VHSETerrainColors(const VHTerrainTypeTable& type);
// Whether terrain a's name comes before b's, by letters without case.
bool VHSETerrainNameLess(const VHTerrainTable* a, const VHTerrainTable* b);
