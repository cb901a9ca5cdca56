/*
 * Turns the choices made in the terrain page's controls into paint actions, a tinted preview and
 * load requests. Line numbers in both lists are positions in two vectors filled once by the
 * constructor, so a selected line leads straight to its table row. Choosing a terrain switches the
 * colour list to its group, redraws the preview and swaps the requested media, while choosing a
 * colour changes the tint. The paint surface asks for an action, which is built from the
 * selections of that moment.
 */
#include "VHUIFSETerrain.h"

#include <algorithm>

#include "GEBitmap.h"
#include "GETexture.h"
#include "UIBitmap.h"
#include "UIManager.h"
#include "UITextLabel.h"
#include "VHMapView.h"
#include "VHSEAPaint.h"
#include "VHSELoadThread.h"
#include "VHSEPlayerControls.h"
#include "VHButtonObject.h"
#include "VHTerrainTable.h"
#include "VHUIFSEBrushGroup.h"
#include "VHUIFScenarioEditor.h"
#include "VHWorld.h"

namespace {

VHMap* CurrentMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// Serves both list types. A null list or a failed query gives the largest uint64_t, so one
// comparison with the list's size also rejects "nothing selected".
template <class List>
uint64_t Selection(const List* list)
{
    uint64_t index = 0;
    return list != nullptr && list->GetCurrentSelection(index) == keseOK
               ? index
               : static_cast<uint64_t>(-1);
}

} // namespace

UWideString VHSETerrainName(const VHTerrainTable& terrain)
{
    // An id whose text comes back empty falls through to the row's own name, and a row without a
    // name gives an empty string.
    const UWideString text =
        terrain.mNameID > 0 ? VHSEText(static_cast<long>(terrain.mNameID)) : UWideString();
    return text.GetText() != nullptr && text.GetText()[0] != '\0'
               ? text
               : UWideString(terrain.mName.GetText() != nullptr ? terrain.mName.GetText() : "");
}

bool VHSETerrainNameLess(const VHTerrainTable* a, const VHTerrainTable* b)
{
    return UILBString::NoCaseLess(VHSETerrainName(*a), VHSETerrainName(*b));
}

VHUIFSETRBPaintType::VHUIFSETRBPaintType(VHUIFSETerrain* page, const unsigned long id,
                                         const UWideString& text, const GERectangle& rectangle,
                                         UIForm* form, const unsigned long formIndex,
                                         const bool checked)
    : UIRadioButton(id, text, nullptr, rectangle, form, formIndex, 1, false, checked, false),
      mPage(page)
{}

void VHUIFSETRBPaintType::Check()
{
    UIRadioButton::Check();
    mPage->ShowTerrainControls(GetID() == kVHSETerrainModeID);
}

VHUIFSETerrainPaint::VHUIFSETerrainPaint(VHUIFSETerrain* page, VHUIFSEBrushGroup* group,
                                         const GERectangle& rectangle, UIForm* form,
                                         const unsigned long order)
    : VHUIFSEPaint(group, kVHSETerrainPaintID, rectangle, form, order), mPage(page)
{
    mTileMode = true;
}

VHSEAPaint* VHUIFSETerrainPaint::CreatePaintAction()
{
    // The tile mode is set along with the kind of action: false for the bulldozer, true for a
    // terrain. With no terrain selected it stays as it was.
    if (mPage->IsBulldozing()) {
        mTileMode = false;
        return new VHSEAPaintMoutains(CurrentMap());
    }
    VHSEAPaint* const action = mPage->CreatePaintAction();
    if (action != nullptr)
        mTileMode = true;
    return action;
}

VHUIFSETerrain::VHUIFSETerrain(VHUIFSEBrushGroup* brush, unsigned long& order,
                               VHUIFScenarioEditor* editor)
    : mEditor(editor), mBrush(brush)
{
    for (VHTerrainTypeTable* const type : VHTerrainTypeTable::sTable)
        if (type != nullptr && type->mIsInEditor != 0)
            mColorGroups.push_back(type);
    for (VHTerrainTable* const terrain : VHTerrainTable::sTable)
        if (terrain != nullptr && terrain->mIsInEditor != 0)
            mTerrains.push_back(terrain);
    // Sorted before the list is made, because line i must stay mTerrains[i]. Names differing only
    // in case compare equal and keep their table order.
    std::stable_sort(mTerrains.begin(), mTerrains.end(), VHSETerrainNameLess);
    VHSEControlMaker make(editor, order, mControls);
    constexpr unsigned long group = kVHSETerrainGroup;
    for (unsigned long i = 0; i < 2; ++i) {
        const unsigned long id = i == 0 ? kVHSETerrainModeID : kVHSEBulldozerModeID;
        mPaintTypes[i] =
            make.Add(new VHUIFSETRBPaintType(this, id, VHSEText(i == 0 ? 20508 : 20510),
                                             VHSEBox(115.0f, 453.0f + 25.0f * i, 125.0f, 20.0f),
                                             editor, make.NextSlot(), i == 0),
                     group);
    }
    mTerrainControls.push_back(
        make.Label(203, VHSEText(20511), VHSEBox(250.0f, 453.0f, 200.0f, 16.0f), group));
    mTerrainControls.push_back(
        make.Label(206, VHSEText(20542), VHSEBox(455.0f, 453.0f, 120.0f, 16.0f), group));
    std::vector<UWideString> names;
    for (const VHTerrainTable* const terrain : mTerrains)
        names.push_back(VHSETerrainName(*terrain));
    mTerrainList = make.Add(new VHSEUITerrainTypeLB(kVHSETerrainListID, names, nullptr,
                                                    VHSEBox(250.0f, 474.0f, 200.0f, 85.0f), editor,
                                                    make.NextSlot()),
                            group);
    // The stored value is a position in mColorGroups, not a type id: TerrainChosen passes it on as
    // a line of the colour list.
    for (size_t i = 0; i < mTerrains.size(); ++i)
        mTerrainList->SetColorGroup(i, static_cast<int64_t>(ColorGroupOf(*mTerrains[i])));
    std::vector<std::vector<GEColor>> strips;
    for (const VHTerrainTypeTable* const type : mColorGroups)
        strips.push_back(VHSETerrainColors(*type));
    const GERectangle colourBox = VHSEBox(455.0f, 474.0f, 120.0f, 85.0f);
    mColorList = make.Add(
        new VHSEUITerrainColorLB(kVHSEColorListID, strips, colourBox, editor, make.NextSlot()),
        group);
    mTerrainControls.push_back(mTerrainList);
    mTerrainControls.push_back(mColorList);
    // The preview square: 10 right of the colour list, level with its middle.
    mPreviewBitmap = new GEBitmap();
    // The added 1 counts the bottom edge as part of the box. For edges 474 and 558 the middle is
    // 516.5, and the 64 high preview starts at 484.5.
    const float middle = (colourBox.top + colourBox.bottom + 1.0f) * 0.5f;
    mPreview = make.Add(new UIBitmap(kVHSETerrainPreviewID, mPreviewBitmap,
                                     VHSEBox(colourBox.right + 11.0f,
                                             middle - kVHSEPreviewSize * 0.5f, kVHSEPreviewSize,
                                             kVHSEPreviewSize),
                                     editor, make.NextSlot()),
                        group);
    mPreview->SetBgOpacity(0.0f);
    mTerrainControls.push_back(mPreview);
    auto* const tint = new VHSEEClick([this] { TintPreview(); });
    mColorList->SetTriggerEvent(kUITriggerSelectionChanged, tint);
    tint->Dereference();
    if (!mTerrains.empty() && !mColorGroups.empty())
        mColorList->ChangeSelectionIndex(ColorGroupOf(*mTerrains[0]), false, true);
    // Both bindings run the same handler. If one user choice fires both, the second call finds the
    // selection equal to mSelected and returns.
    VHSEBindClick(mTerrainList, [this] { TerrainChosen(); });
    auto* const chosen = new VHSEEClick([this] { TerrainChosen(); });
    mTerrainList->SetTriggerEvent(kUITriggerSelectionChanged, chosen);
    chosen->Dereference();
    mPaint = make.Add(new VHUIFSETerrainPaint(this, brush,
                                              VHSEBox(0.0f, 0.0f, kVHSEDesignWidth, kVHSEPanelTop),
                                              editor, make.NextSlot()),
                      group);
    mPaint->SetBgOpacity(0.0f);
    // No load is posted yet: Enter reads the list's actual selection and requests the media when
    // the page becomes current.
    mSelected = mTerrains.empty() ? static_cast<uint64_t>(-1) : 0;
    VHLoadTerrainPreviews();
}

VHUIFSETerrain::~VHUIFSETerrain()
{
    // Controls come off the form before they are deleted, so it is not left pointing at them. The
    // page's own bitmap reference goes after the preview control.
    VHSEDetachControls(mEditor, mControls);
    for (UIControl* const control : mControls)
        delete control;
    mPreviewBitmap->Dereference();
    VHReleaseTerrainPreviews();
}

std::vector<GEColor> VHSETerrainColors(const VHTerrainTypeTable& type)
{
    std::vector<GEColor> colours;
    const auto& palette = VHTerrainColorTable::sTable;
    // A negative first index starts at 0 and the palette's size cuts off the end. With first -1
    // and last 3 the loop visits 0 to 3, and null entries make the strip shorter.
    for (int64_t k = std::max<int64_t>(type.mFirstColor, 0);
         k <= type.mLastColor && k < static_cast<int64_t>(palette.size()); ++k)
        if (palette[static_cast<size_t>(k)] != nullptr)
            colours.push_back(palette[static_cast<size_t>(k)]->mColor);
    return colours;
}

GETexture* VHUIFSETerrain::PictureOf(const uint64_t line) const
{
    // The line must be below mTerrains.size(); it is not checked here. A terrain marked as
    // ambients only but with no classes listed still uses its preview texture.
    const VHTerrainTable& terrain = *mTerrains[static_cast<size_t>(line)];
    if (terrain.mIsAmbientsOnly == 0 || terrain.mAmbientUnitClasses.empty())
        return terrain.mPreviewTexture;
    return terrain.mPreviewButton != nullptr ? terrain.mPreviewButton->GetTexture()
                                             : mTerrainList->GetTexture(line);
}

void VHUIFSETerrain::ShowPreview(GETexture* const texture)
{
    const unsigned long screen = mPreview->GetScreenIndex();
    mPreviewBitmap->SetTexture(texture, screen);
    const GERectangle& square = mPreview->GetRectangle();
    mPreviewBitmap->mLocation = GE2DPoint(square.left, square.top);
    mPreviewBitmap->ComputeStretchedCoordsAndScale(square, square, VHSEFullTexture(texture),
                                                   screen);
    mPreview->SetDirty(true);
}

void VHUIFSETerrain::TintPreview()
{
    const uint64_t chosen = Selection(mColorList);
    GEColor corners[4];
    // Without a chosen line, or when no tint can be had for its data, the bitmap keeps the corner
    // colours it had.
    if (chosen >= mColorList->GetNumLines() ||
        !VHSEPreviewTint(mColorList->GetData(chosen), corners))
        return;
    mPreviewBitmap->SetColorPerVertex(corners[0], corners[1], corners[2], corners[3]);
    mPreview->SetDirty(true);
}

uint64_t VHUIFSETerrain::ColorGroupOf(const VHTerrainTable& terrain) const
{
    // Matches by id and returns the position: for groups with ids 3 and 5, colour type 5 gives 1.
    // The fallback 0 also comes back when there are no groups, so check for that before indexing.
    for (size_t i = 0; i < mColorGroups.size(); ++i)
        if (mColorGroups[i]->mID == terrain.mColorType)
            return i;
    return 0;
}

bool VHUIFSETerrain::IsBulldozing() const
{
    return !mPaintTypes[0]->GetChecked();
}

void VHUIFSETerrain::ShowTerrainControls(const bool show)
{
    for (UIControl* const control : mTerrainControls)
        VHSEShow(control, show);
}

void VHUIFSETerrain::PostTerrain(const uint64_t index, const bool load)
{
    // The editor gives up its thread when it exits, and requests are then dropped silently, as is
    // an index past the list. The thread is sent the terrain's id, not its line.
    VHSELoadThread* const thread = mEditor != nullptr ? mEditor->GetLoadThread() : nullptr;
    if (thread == nullptr || index >= mTerrains.size())
        return;
    const long id = static_cast<long>(mTerrains[static_cast<size_t>(index)]->mID);
    if (load)
        thread->Post408(id);
    else
        thread->Post409(id);
}

void VHUIFSETerrain::Enter()
{
    for (uint64_t line = 0; line < mTerrains.size(); ++line)
        mTerrainList->SetTexture(PictureOf(line), line);
    // The list's selection counts here, not mSelected, which is brought back in step below. The
    // pictures were set first because the preview takes its texture from the selected line.
    const uint64_t selected = Selection(mTerrainList);
    if (GETexture* const picture = mTerrainList->GetTexture(selected)) {
        ShowPreview(picture);
        TintPreview();
    }
    if (selected < mTerrains.size()) {
        PostTerrain(selected, true);
        mSelected = selected;
    } else {
        mSelected = static_cast<uint64_t>(-1);
    }
}

void VHUIFSETerrain::Leave()
{
    // Balances the load posted by Enter or SelectTerrain. mSelected keeps its value, and the next
    // Enter overwrites it.
    const uint64_t selected = Selection(mTerrainList);
    if (selected < mTerrains.size())
        PostTerrain(selected, false);
    for (uint64_t line = 0; line < mTerrains.size(); ++line)
        mTerrainList->SetTexture(nullptr, line);
    mBrush->SetActive(false);
}

void VHUIFSETerrain::SelectTerrain(const uint64_t index)
{
    if (mSelected < mTerrains.size())
        PostTerrain(mSelected, false);
    if (index < mTerrains.size()) {
        mSelected = index;
        PostTerrain(index, true);
    } else {
        mSelected = static_cast<uint64_t>(-1);
    }
}

void VHUIFSETerrain::TerrainChosen()
{
    const uint64_t selected = Selection(mTerrainList);
    // Choosing the same terrain again stops here, which avoids a needless release and load and
    // keeps a colour group the user has since picked by hand.
    if (selected >= mTerrains.size() || selected == mSelected)
        return;
    // The group changes before the preview is tinted, since TintPreview reads the colour list's
    // selection.
    if (!mColorGroups.empty())
        mColorList->ChangeSelectionIndex(
            static_cast<uint64_t>(mTerrainList->GetColorGroup(selected)), false, true);
    if (GETexture* const picture = mTerrainList->GetTexture(selected)) {
        ShowPreview(picture);
        TintPreview();
    }
    SelectTerrain(selected);
}

VHSEAPaint* VHUIFSETerrain::CreatePaintAction()
{
    const uint64_t selected = Selection(mTerrainList);
    if (selected >= mTerrains.size())
        return nullptr;
    const VHTerrainTable& terrain = *mTerrains[static_cast<size_t>(selected)];
    const uint64_t chosen = Selection(mColorList);
    const uint64_t position =
        chosen < mColorGroups.size() ? chosen : static_cast<uint64_t>(terrain.mColorType);
    // The action takes the group's id rather than its position: position 1 among ids 3 and 5 gives
    // 5. A position outside the groups gives 0.
    const long colorGroup =
        position < mColorGroups.size()
            ? static_cast<long>(mColorGroups[static_cast<size_t>(position)]->mID)
            : 0;
    return new VHSEAPaintTerrain(CurrentMap(), static_cast<long>(terrain.mID), colorGroup);
}

void VHUIFSETerrain::Update()
{
    // Runs on each editor pass, so the brush also follows the ground when the view scrolls under a
    // resting pointer. It does nothing while another form is on top.
    if (VHSEIsTopForm(mEditor))
        MouseMove(VHMapViewServices().GetPointer());
}

void VHUIFSETerrain::MouseMove(const GE2DPoint& point)
{
    const bool inside = VHSEInGameView(point);
    GE3DPoint ground;
    // The editor sends (-1, -1) while the pointer is over the panel, which lies outside the view
    // and so switches the brush off.
    if (!inside || CurrentMap() == nullptr) {
        mBrush->SetActive(false);
        return;
    }
    VHMapViewServices().PointUnitOrTile(point, false, ground);
    mBrush->SetActive(true);
    mBrush->SetHighlight(ground.x, ground.y, !IsBulldozing());
}
