/*
 * Sorts the tech-tree nodes into four categories and shows the chosen category as two lists, split
 * by each node's obsoleted flag in the current player's tree. BuildTechTypeLists makes the
 * categories from the master tree, FillTechLists hands their ids to the lists, and Rebuild sorts
 * the ids and makes the lines. A move changes flags in the player's tree and then fills both lists
 * again from it, so the tree stays the one source of what is enabled. The marks of related lines
 * are worked out in CopyData and drawn in DrawPolygons.
 */
#include "VHSEUITechListBox.h"

#include <cstdio>

#include "UICheckBox.h"
#include "USort.h"
#include "VHPlayer.h"
#include "VHSEPlayerControls.h"
#include "VHSEPlayerScreen.h"
#include "VHSEServices.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

namespace {

constexpr long kHeroKind = 27;
// The lists' selection bar: dark green.
const GEColor kSelectionColor{0.0f, 0.38f, 0.0f};

const VHUnitClass* UnitClassOf(const VHTechTreeNode* node)
{
    // A negative or too large class index counts as no unit class, which puts the node in the
    // fourth category and makes its line show the node's own name.
    if (node == nullptr || node->mData == nullptr || node->mData->mUnitClass < 0 ||
        static_cast<unsigned long>(node->mData->mUnitClass) >= gUnitClassTableSize ||
        gUnitClassTable == nullptr)
        return nullptr;
    return gUnitClassTable[node->mData->mUnitClass];
}

VHTechTree* TreeOf(VHPlayer* player)
{
    return player != nullptr ? player->GetTechTree() : nullptr;
}

} // namespace

UWideString VHSETechName(const long id, const bool technologies)
{
    const VHTechTreeNode* const node = gTechTree.Get(id);
    if (node == nullptr || node->mData == nullptr)
        return {};
    if (technologies)
        return VHSEText(static_cast<long>(node->mData->mNameID));
    const VHUnitClass* const unitClass = UnitClassOf(node);
    return unitClass != nullptr ? VHSEText(static_cast<long>(unitClass->mNameStringID))
                                : VHSEText(static_cast<long>(node->mData->mNameID));
}

bool VHSETechLess(const VHSETechSortKey& a, const VHSETechSortKey& b, const bool byEpoch)
{
    // Epochs decide only when they differ; within one epoch the names do. With byEpoch false the
    // epoch is ignored altogether.
    if (byEpoch && a.mEpoch != b.mEpoch)
        return a.mEpoch < b.mEpoch;
    return a.mName < b.mName;
}

VHSEUITechListBox::VHSEUITechListBox(VHSEPlayerScreen& page, const unsigned long id,
                                     const GERectangle& rectangle, UIForm* const form,
                                     const unsigned long slot)
    : UILBString(id, std::vector<UWideString>(), nullptr, false, rectangle, form, slot, 3),
      mPage(page)
{
    SetTextColor(kVHSEYellow);
    SetScrollBarBgOpacity(kVHSEOpacity);
    for (unsigned long corner = 0; corner < 4; ++corner)
        GetSelectedBackground().GetVertices()->SetColor(kSelectionColor, corner);
}

void VHSEUITechListBox::Clear()
{
    // AddTech does not raise the version, so ids added after a Clear need a Rebuild before the
    // marks are asked for again.
    ++mVersion;
    mIDs.clear();
    DeleteAllEntries();
}

void VHSEUITechListBox::Rebuild(const bool byEpoch, const bool technologies)
{
    // Each id with its key, sorted by the key and then by the id, so that equal names keep one
    // order on every machine.
    std::vector<std::pair<VHSETechSortKey, long>> keyed;
    keyed.reserve(mIDs.size());
    for (const long id : mIDs)
        keyed.push_back({{gTechTree.GetEpochOf(id), VHSETechName(id, technologies)}, id});
    // Sorting can move ids to other rows even when the set of ids is the same, so marks kept by
    // row have to be made again.
    ++mVersion;
    USort(keyed.begin(), keyed.end(), [byEpoch](const auto& a, const auto& b) {
        if (VHSETechLess(a.first, b.first, byEpoch))
            return true;
        if (VHSETechLess(b.first, a.first, byEpoch))
            return false;
        return a.second < b.second;
    });
    DeleteAllEntries();
    std::vector<UWideString> lines;
    lines.reserve(keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i) {
        // Writing the sorted ids back keeps mIDs[i] the node shown on line i, which selecting,
        // moving and marking all rely on.
        mIDs[i] = keyed[i].second;
        if (byEpoch) {
            char number[32];
            // Epochs count from 0 in the tree and from 1 on screen: a node of epoch 2 gets the
            // prefix "3: ".
            std::snprintf(number, sizeof number, "%ld: ", keyed[i].first.mEpoch + 1);
            lines.emplace_back((number + VHSETextOf(keyed[i].first.mName)).c_str());
        } else {
            lines.push_back(keyed[i].first.mName);
        }
    }
    AppendStringArray(lines);
    if (!lines.empty() && ScrollBarExists())
        SetScrollBarCurrentRange(0);
}

bool VHSEUITechListBox::FindID(const long id, unsigned long& line) const
{
    for (size_t i = 0; i < mIDs.size(); ++i)
        if (mIDs[i] == id) {
            line = static_cast<unsigned long>(i);
            return true;
        }
    return false;
}

// Switches the flags of a run of lines, refills both lists, then puts a selection back in each.
// The selections are remembered as node ids, since line numbers change with the refill.
void VHSEUITechListBox::Fill(const unsigned long first, const unsigned long last)
{
    VHPlayer* const player = mPage.GetCurrentPlayer();
    VHTechTree* const tree = TreeOf(player);
    if (tree == nullptr || mIDs.empty() || first > last || first >= mIDs.size())
        return;
    // The list a move starts from gives its direction: nodes leaving the enabled list become
    // obsoleted, nodes leaving the disabled list become available.
    const bool fromEnabled = this == mPage.GetEnabledList();
    VHSEUITechListBox* const other = fromEnabled ? mPage.GetDisabledList() : mPage.GetEnabledList();
    uint64_t otherLine = 0;
    const bool otherSelected = other->GetCurrentSelection(otherLine) == keseOK;
    const long otherID = otherSelected && otherLine < other->mIDs.size()
                             ? other->mIDs[static_cast<size_t>(otherLine)]
                             : -1;
    // FillTechLists rewrites mIDs, and the old order is still needed to find the neighbours of the
    // moved run, so a copy is kept.
    const std::vector<long> before = mIDs;
    // A last line past the end is cut to the final one: with 5 lines, a last of 9 becomes 4. The
    // list is known to hold at least one id here.
    const unsigned long end =
        last < before.size() ? last : static_cast<unsigned long>(before.size()) - 1;
    bool changed = false;
    for (unsigned long i = first; i <= end; ++i) {
        VHTechTreeNode* const node = tree->Get(before[i]);
        if (node == nullptr)
            continue;
        node->SetScenEditorObsoleted(fromEnabled, true);
        // Only a node whose epoch the player has already reached counts as a change: with current
        // epoch 2, moving nothing but epoch 3 nodes does not mark the player.
        if (tree->GetEpochOf(before[i]) <= tree->GetCurrentEpoch())
            changed = true;
    }
    if (changed)
        mPage.MarkPlayerChanged(mPage.GetCurrentSlot(), false);
    // The line to select afterwards: the next one after the moved run that stayed in this list,
    // else the nearest one above it.
    const auto stayed = [&](const long id) {
        // The flag is read again from the tree because switching one node can switch others, so a
        // line outside the run may have left this list as well.
        const VHTechTreeNode* const node = tree->Get(id);
        return node != nullptr && (node->mScenEditorObsoleted != 0) == !fromEnabled;
    };
    long chosen = -1;
    for (size_t i = end + 1; i < before.size() && chosen < 0; ++i)
        if (stayed(before[i]))
            chosen = before[i];
    for (long i = static_cast<long>(first) - 1; i >= 0 && chosen < 0; --i)
        if (stayed(before[static_cast<size_t>(i)]))
            chosen = before[static_cast<size_t>(i)];
    mPage.FillTechLists();
    unsigned long line = 0;
    // The chosen node may still be missing after the refill, for instance when the category does
    // not show it; the last line is taken then.
    if (chosen >= 0 && !FindID(chosen, line))
        line = mIDs.empty() ? 0 : static_cast<unsigned long>(mIDs.size()) - 1;
    if (!mIDs.empty())
        ChangeSelectionIndex(line, false, true);
    unsigned long otherAt = 0;
    // If the id has gone from the other list, or nothing was selected there, its first line is
    // selected.
    if (otherID >= 0)
        other->FindID(otherID, otherAt);
    if (!other->mIDs.empty())
        other->ChangeSelectionIndex(otherAt, false, true);
}

void VHSEUITechListBox::MarkRelated(const VHTechTree* tree)
{
    // A null tree, no selection, or a selection past the last id all count as nothing selected,
    // and that leaves the list without marks.
    uint64_t selected = 0;
    const bool hasSelection = tree != nullptr && GetCurrentSelection(selected) == keseOK &&
                              selected < mIDs.size();
    const uint64_t first = ScrollBarExists() ? GetDisplayLine() : 0;
    const uint64_t shown = ScrollBarExists() ? GetNumberLinesDisplayed() : mIDs.size();
    const MarkKey key{tree, hasSelection ? mIDs[static_cast<size_t>(selected)] : -1, first, shown,
                      mVersion};
    if (mMarksKept && key == mMarkedFor)
        return;
    mMarkedFor = key;
    // The key is stored before the early return below, so an empty result is kept as well and not
    // worked out every frame.
    mMarksKept = true;
    mMarkedRows.clear();
    if (!hasSelection)
        return;
    const long selectedID = mIDs[static_cast<size_t>(selected)];
    const bool enabled = this == mPage.GetEnabledList();
    const VHTechTreeNode* const selectedNode = tree->Get(selectedID);
    for (uint64_t i = first; i < first + shown && i < mIDs.size(); ++i) {
        if (i == selected)
            continue;
        const long id = mIDs[static_cast<size_t>(i)];
        const VHTechTreeNode* const node = tree->Get(id);
        // The question is turned round between the lists: in the enabled list each shown node is
        // asked whether it depends on the selected one, in the disabled list the selected node is
        // asked whether it depends on the shown one.
        const bool related = enabled ? node != nullptr && node->DependsOn(selectedID)
                                     : selectedNode != nullptr && selectedNode->DependsOn(id);
        if (related)
            mMarkedRows.push_back(static_cast<unsigned long>(i - first));
    }
}

void VHSEUITechListBox::CopyData()
{
    UILBString::CopyData();
    MarkRelated(TreeOf(mPage.GetCurrentPlayer()));
    // The shapes are only ever added to and are used again in later frames, so there can be more
    // of them than marked rows.
    while (mMarks.size() < mMarkedRows.size())
        mMarks.push_back(std::make_unique<GERhombus>());
    const GERectangle& area = GetCopyTextRectangle();
    const float height = static_cast<float>(GetLineHeight());
    for (size_t i = 0; i < mMarkedRows.size(); ++i) {
        const float top = area.top + height * static_cast<float>(mMarkedRows[i]);
        GERhombus& mark = *mMarks[i];
        // The bottom edge stops one short of the next line, so marks on neighbouring rows do not
        // touch.
        mark.mBounds = GERectangle::FromEdges(area.left, top, area.right, top + height - 1.0f);
        mark.ComputeRotation();
        for (unsigned long corner = 0; corner < 4; ++corner) {
            mark.GetVertices()->SetColor(GEColor{0.0f, 0.0f, 1.0f}, corner);
            mark.GetVertices()->SetOpacity(1.0f, corner);
        }
    }
}

void VHSEUITechListBox::DrawPolygons()
{
    UILBString::DrawPolygons();
    GERasterizer* const rasterizer = GetRasterizer();
    if (rasterizer == nullptr)
        return;
    // The count of marked rows limits the loop, so shapes left from a frame with more marks are
    // not drawn.
    for (size_t i = 0; i < mMarkedRows.size() && i < mMarks.size(); ++i)
        rasterizer->Draw(mMarks[i].get(), GetScreenIndex());
}

void VHSEPlayerScreen::BuildTechTypeLists()
{
    std::vector<long> ids;
    gTechTree.GetNodeIDs(ids);
    for (std::vector<long>& list : mCategoryLists)
        list.clear();
    for (const long id : ids) {
        const VHTechTreeNode* const node = gTechTree.Get(id);
        if (node == nullptr)
            continue;
        // The order of the tests matters: a node without a unit class has to be caught before the
        // class is used, and a land building goes to the second category even if its kind is
        // kHeroKind.
        VHUnitClass* const unitClass = const_cast<VHUnitClass*>(UnitClassOf(node));
        if (unitClass == nullptr)
            mCategoryLists[3].push_back(id);
        else if (unitClass->IsLandBuilding())
            mCategoryLists[1].push_back(id);
        else if (unitClass->mAIKind == kHeroKind)
            mCategoryLists[2].push_back(id);
        else
            mCategoryLists[0].push_back(id);
    }
    FillTechLists();
}

void VHSEPlayerScreen::FillTechLists()
{
    // The fourth category is the fallback when none of the first three boxes is checked.
    unsigned long category = 3;
    for (unsigned long k = 0; k < 3; ++k)
        if (mCategories[k]->GetChecked()) {
            category = k;
            break;
        }
    mEnabled->Clear();
    mDisabled->Clear();
    VHTechTree* const tree = TreeOf(GetCurrentPlayer());
    if (tree != nullptr)
        for (const long id : mCategoryLists[category]) {
            // The categories come from the master tree, but the flag and the node's data are read
            // from the player's tree; ids that tree lacks are left out.
            const VHTechTreeNode* const node = tree->Get(id);
            if (node == nullptr || node->mData == nullptr || !node->mData->mShowInEditor)
                continue;
            (node->mScenEditorObsoleted != 0 ? mDisabled : mEnabled)->AddTech(id);
        }
    RebuildTechLists();
}

void VHSEPlayerScreen::RebuildTechLists()
{
    // Changing the order or the kind of name needs only this step, since the ids already in the
    // lists are sorted and named again.
    const bool byEpoch = mDisplayEpochs->GetChecked();
    const bool technologies = mCategories[3]->GetChecked();
    mEnabled->Rebuild(byEpoch, technologies);
    mDisabled->Rebuild(byEpoch, technologies);
}

bool VHSEPlayerScreen::GetSelectedEntry(const bool obsoletedList, int64_t& index)
{
    uint64_t selected = 0;
    const VHSEUITechListBox* const list = obsoletedList ? mDisabled : mEnabled;
    // The selection is checked against the ids as well, so a returned index can be used on GetIDs
    // directly.
    if (list->GetCurrentSelection(selected) != keseOK || selected >= list->GetIDs().size())
        return false;
    index = static_cast<int64_t>(selected);
    return true;
}

int64_t VHSEPlayerScreen::GetEntryCount(const bool obsoletedList)
{
    return static_cast<int64_t>((obsoletedList ? mDisabled : mEnabled)->GetIDs().size());
}

void VHSEPlayerScreen::MoveTechnologies(const int64_t first, const int64_t last,
                                        const bool toObsolete)
{
    // Negative values are refused before the casts, which would turn them into huge unsigned line
    // numbers; Fill itself deals with lines past the end.
    if (first < 0 || last < first)
        return;
    (toObsolete ? mEnabled : mDisabled)
        ->Fill(static_cast<unsigned long>(first), static_cast<unsigned long>(last));
}
