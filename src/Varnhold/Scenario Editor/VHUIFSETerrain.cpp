#include "VHUIFSETerrain.h"

#include <algorithm>

#include "UILBString.h"
#include "UIManager.h"
#include "UITextLabel.h"
#include "VHMapView.h"
#include "VHSEAPaint.h"
#include "VHSELoadThread.h"
#include "VHSEPlayerControls.h"
#include "VHTerrainTable.h"
#include "VHUIFSEBrushGroup.h"
#include "VHUIFScenarioEditor.h"
#include "VHWorld.h"

namespace {

VHMap* CurrentMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

uint64_t Selection(const UILBString* list)
{
    uint64_t index = 0;
    return list != nullptr && list->GetCurrentSelection(index) == keseOK
               ? index
               : static_cast<uint64_t>(-1);
}

} // namespace

UWideString VHSETerrainName(const VHTerrainTable& terrain)
{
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
    mTerrainList =
        make.Add(new UILBString(kVHSETerrainListID, names, nullptr, true,
                                VHSEBox(250.0f, 474.0f, 200.0f, 85.0f), editor, make.NextSlot(), 1),
                 group);
    std::vector<UWideString> colours;
    for (const VHTerrainTypeTable* const type : mColorGroups) {
        const UWideString name = VHSEText(static_cast<long>(type->mNameID));
        colours.push_back(name.GetText() != nullptr && name.GetText()[0] != '\0'
                              ? name
                              : VHSENumber(static_cast<long>(type->mID)));
    }
    mColorList =
        make.Add(new UILBString(kVHSEColorListID, colours, nullptr, true,
                                VHSEBox(455.0f, 474.0f, 120.0f, 85.0f), editor, make.NextSlot(), 1),
                 group);
    mTerrainControls.push_back(mTerrainList);
    mTerrainControls.push_back(mColorList);
    if (!mTerrains.empty() && !mColorGroups.empty())
        mColorList->ChangeSelectionIndex(ColorGroupOf(*mTerrains[0]), false, true);
    VHSEBindClick(mTerrainList, [this] { TerrainChosen(); });
    auto* const chosen = new VHSEEClick([this] { TerrainChosen(); });
    mTerrainList->SetTriggerEvent(kUITriggerSelectionChanged, chosen);
    chosen->Dereference();
    mPaint = make.Add(new VHUIFSETerrainPaint(this, brush,
                                              VHSEBox(0.0f, 0.0f, kVHSEDesignWidth, kVHSEPanelTop),
                                              editor, make.NextSlot()),
                      group);
    mPaint->SetBgOpacity(0.0f);
    mSelected = mTerrains.empty() ? static_cast<uint64_t>(-1) : 0;
}

VHUIFSETerrain::~VHUIFSETerrain()
{
    VHSEDetachControls(mEditor, mControls);
    for (UIControl* const control : mControls)
        delete control;
}

uint64_t VHUIFSETerrain::ColorGroupOf(const VHTerrainTable& terrain) const
{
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
    const uint64_t selected = Selection(mTerrainList);
    if (selected < mTerrains.size()) {
        PostTerrain(selected, true);
        mSelected = selected;
    } else {
        mSelected = static_cast<uint64_t>(-1);
    }
}

void VHUIFSETerrain::Leave()
{
    const uint64_t selected = Selection(mTerrainList);
    if (selected < mTerrains.size())
        PostTerrain(selected, false);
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
    if (selected >= mTerrains.size() || selected == mSelected)
        return;
    if (!mColorGroups.empty())
        mColorList->ChangeSelectionIndex(ColorGroupOf(*mTerrains[static_cast<size_t>(selected)]),
                                         false, true);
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
    const long colorGroup =
        position < mColorGroups.size()
            ? static_cast<long>(mColorGroups[static_cast<size_t>(position)]->mID)
            : 0;
    return new VHSEAPaintTerrain(CurrentMap(), static_cast<long>(terrain.mID), colorGroup);
}

void VHUIFSETerrain::Update()
{
    if (VHSEIsTopForm(mEditor))
        MouseMove(VHMapViewServices().GetPointer());
}

void VHUIFSETerrain::MouseMove(const GE2DPoint& point)
{
    const bool inside = VHSEInGameView(point);
    GE3DPoint ground;
    if (!inside || CurrentMap() == nullptr) {
        mBrush->SetActive(false);
        return;
    }
    VHMapViewServices().PointUnitOrTile(point, false, ground);
    mBrush->SetActive(true);
    mBrush->SetHighlight(ground.x, ground.y, !IsBulldozing());
}
