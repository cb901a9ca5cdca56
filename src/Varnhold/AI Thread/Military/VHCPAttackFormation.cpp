/*
 * Sorts a subgroup's members by role, groups them into nodes and turns each node into movement
 * goals for its units. Build comes first: it drops the old nodes, and what Analyze finds goes to
 * Arrange, which makes new ones. Place then sets each node's centre and calls its Create, which
 * gets slots from an engine formation and hands out one goal for each slot. The formation owns its
 * nodes and holds a reference on the subgroup for as long as it lives.
 */
#include "VHCPAttackFormation.h"

#include <algorithm>

#include "USort.h"
#include "VHCPASGDomain.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPILocation.h"
#include "VHComplexUnit.h"
#include "VHFormation.h"
#include "VHSimulationHost.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitSetManager.h"

namespace {

constexpr long kPrepareToMove = 8000;
constexpr int64_t kHeroAIKind = 27;
constexpr int64_t kSupportAIKind = 6;
constexpr int64_t kFastExcludedAIKind = 24;
constexpr unsigned long kFastUnitSet = 110;
constexpr long kWaterPassageKind = 2;

// A member without a unit or class gets type 0, so it can still be used as a key.
int64_t TypeOf(const VHCPAttackSubGroupUnit* member)
{
    return member->mUnit != nullptr && member->mUnit->mUnitClass != nullptr
               ? member->mUnit->mUnitClass->mUnitType
               : 0;
}

// Longer range first; equal ranges: fewer hit points first.
bool RangeGreater(const VHCPAttackSubGroupUnit* a, const VHCPAttackSubGroupUnit* b)
{
    const float ra = VHCPASGRangeOf(a->mUnit);
    const float rb = VHCPASGRangeOf(b->mUnit);
    if (ra != rb)
        return ra > rb;
    const int64_t ha = a->mUnit != nullptr ? a->mUnit->GetHitPoints() : 0;
    const int64_t hb = b->mUnit != nullptr ? b->mUnit->GetHitPoints() : 0;
    // Full ties give false both ways, which leaves their order to the order-keeping sort in
    // MakeNode.
    return ha < hb;
}

float SphereOf(const VHCPAttackSubGroupUnit* member)
{
    return member->mUnit != nullptr && member->mUnit->mUnitClass != nullptr
               ? member->mUnit->mUnitClass->mInnerCollisionSphere
               : 0.0f;
}

bool IsCollidable(const VHCPAttackSubGroupUnit* member)
{
    return member->mUnit != nullptr && member->mUnit->mUnitClass != nullptr &&
           member->mUnit->mUnitClass->mIsCollidable;
}

bool DrawnIsZero()
{
    return VHSimulation().GetRandom(0L, 1L) == 0;
}

// The range stops being the key, so the result is ordered by type; entries of one type stay in the
// order in which the range list held them.
VHCPAFUnitList ByType(const VHCPAFRangeList& list)
{
    VHCPAFUnitList keyed;
    for (const auto& entry : list)
        keyed.emplace(TypeOf(entry.second), entry.second);
    return keyed;
}

} // namespace

VHCPAttackFormationNode::~VHCPAttackFormationNode()
{
    if (mEngineFormation != nullptr)
        mEngineFormation->Dereference();
}

void VHCPAttackFormationNode::Create(VHCPAttackFormation* formation)
{
    // An empty node gets no engine formation and stays unplaced.
    if (mUnits.empty() || formation == nullptr)
        return;
    // Create may run again on the same node, so the engine formation of the earlier run is let go
    // before its pointer is overwritten.
    if (mEngineFormation != nullptr)
        mEngineFormation->Dereference();
    mEngineFormation = VHFormation::Create(static_cast<long>(mFormationKind));
    if (mEngineFormation == nullptr)
        return;
    // The box starts as a point at the centre and grows with each slot, so it always contains the
    // centre: with the centre at y 10.5 and slots at 9 and 13, bottom becomes 9 and top 13.
    mTop = mBottom = mCenter.y;
    mLeft = mRight = mCenter.x;
    std::vector<VHComplexUnit*> units;
    units.reserve(mUnits.size());
    for (const VHCPAttackSubGroupUnit* const member : mUnits)
        units.push_back(member->mUnit);
    mEngineFormation->mCenter = mCenter;
    std::vector<VHFormationSlot> slots;
    mEngineFormation->Place(units, slots);
    VHCPAttackSubGroup* const subGroup = formation->mSubGroup;
    // Counts the slots handed to GiveGoal, whether or not the goals are accepted.
    if (subGroup->mAttackGroup != nullptr && subGroup->mAttackGroup->mCommander != nullptr)
        subGroup->mAttackGroup->mCommander->mGoalsThisUpdate += static_cast<long>(slots.size());
    const size_t n = slots.size();
    for (size_t i = 0; i < n; ++i) {
        const VHFormationSlot& slot = slots[i];
        // Splits the slots into four quarters by their order. With 8 slots, slots 0 and 1 get
        // quarter 0, 2 and 3 get 1, and 6 and 7 get 3; i stays below n, so 4 is never reached.
        if (subGroup->mMoveMask.MayEnter(kWaterPassageKind) && slot.mUnit != nullptr)
            slot.mUnit->mFormationQuarter =
                static_cast<int64_t>(static_cast<double>(i) / static_cast<double>(n) * 4.0);
        VHUnitGoal* const goal =
            new VHUGLocation(slot.mPosition.x, slot.mPosition.y, slot.mPosition.z, true,
                             !formation->mIsSeaPlacement, true, slot.mHeading, false, 0);
        // A refused goal still belongs to this loop and is deleted here; an accepted one must not
        // be touched again.
        if (!subGroup->GiveGoal(slot.mUnit, goal, false, kPrepareToMove))
            delete goal;
        mTop = std::max(mTop, slot.mPosition.y);
        mBottom = std::min(mBottom, slot.mPosition.y);
        mLeft = std::min(mLeft, slot.mPosition.x);
        mRight = std::max(mRight, slot.mPosition.x);
    }
    mIsPlaced = true;
}

VHCPAttackFormation::VHCPAttackFormation(VHCPAttackSubGroup* subGroup) : mSubGroup(subGroup)
{
    // Keeps the subgroup alive while mSubGroup points to it; the destructor gives the reference
    // back.
    mSubGroup->Reference();
}

VHCPAttackFormation::~VHCPAttackFormation()
{
    DeleteNodes();
    mSubGroup->Dereference();
}

void VHCPAttackFormation::Analyze(VHCPAttackFormationUnitAnalysis& analysis)
{
    for (VHCPAttackSubGroupUnit* const member : mSubGroup->mUnits) {
        const VHComplexUnit* const unit = member->mUnit;
        const VHUnitClass* const unitClass = unit != nullptr ? unit->mUnitClass : nullptr;
        // Such a member enters no list and therefore no node.
        if (unitClass == nullptr)
            continue;
        const int64_t type = unitClass->mUnitType;
        const float range = VHCPASGRangeOf(unit);
        // Below full hit points: the comparison stands for the quotient's being 0, and is safe
        // for a class whose maximum is 0.
        const bool hurt = unit->GetHitPoints() < unit->GetMaxHitPoints();
        // The first matching test decides, so the order matters. An important member of range 5
        // that fits none of the other special cases is ranged while unhurt, but protected as soon
        // as it loses a hit point. A priest is protected at any health. The fast test comes before
        // the melee one, so a fast unit of range 1 is fast. The ranged list is keyed by range, the
        // others by unit type.
        if (unitClass->IsPriest() || unitClass->mAIKind == kHeroAIKind ||
            (member->mIsImportant && hurt))
            analysis.mProtected.emplace(type, member);
        else if (gUnitSetManager.Contains(static_cast<long>(type), kFastUnitSet) &&
                 VHCPASGSpeedOf(unit) > 1.0f && unitClass->mAIKind != kFastExcludedAIKind)
            analysis.mFast.emplace(type, member);
        else if (range <= 1.0f)
            analysis.mMelee.emplace(type, member);
        else if (unitClass->mAIKind == kSupportAIKind)
            analysis.mSupport.emplace(type, member);
        else
            analysis.mRanged.emplace(range, member);
    }
    // A fast group needs at least two units; a single one joins the melee. Both lists are keyed by
    // type, so the entry moves over unchanged.
    if (analysis.mFast.size() == 1) {
        analysis.mMelee.insert(*analysis.mFast.begin());
        analysis.mFast.clear();
    }
    // A single support unit joins the ranged ones. It needs a new key here, because its old one is
    // a type and that list is keyed by range.
    if (analysis.mSupport.size() == 1) {
        VHCPAttackSubGroupUnit* const member = analysis.mSupport.begin()->second;
        analysis.mRanged.emplace(VHCPASGRangeOf(member->mUnit), member);
        analysis.mSupport.clear();
    }
}

void VHCPAttackFormation::Build()
{
    // Arrange appends to mNodes, so nodes of an earlier build would otherwise be placed along with
    // the new ones. The new nodes hold the members as they are at this call.
    DeleteNodes();
    VHCPAttackFormationUnitAnalysis analysis;
    Analyze(analysis);
    Arrange(analysis);
}

void VHCPAttackFormation::Place(const VHCPILocation& location, float heading)
{
    for (VHCPAttackFormationNode* const node : mNodes) {
        // The half moves the point from the tile's corner to its middle: tile (12, 7) gives (12.5,
        // 7.5). Each node starts from this same centre, and PlaceNode runs before Create because
        // Create reads it.
        node->mCenter = GE3DPoint{static_cast<float>(location.mPoint.mX) + 0.5f,
                                  static_cast<float>(location.mPoint.mY) + 0.5f, 0.0f};
        PlaceNode(node, heading);
        node->Create(this);
    }
}

void VHCPAttackFormation::DeleteNodes()
{
    while (!mNodes.empty()) {
        delete mNodes.back();
        mNodes.pop_back();
    }
}

// Leaves the centre as Place set it and ignores the heading.
void VHCPAttackFormation::PlaceNode(VHCPAttackFormationNode*, float) {}

long VHCPAttackFormation::GetColumnWidth(size_t units) const
{
    // Nine units give 3 places, ten or eleven give 4, and twelve or more give 5. MakeNodes asks
    // for this when its width argument is 0.
    return units >= 12 ? 5 : (units >= 10 ? 4 : 3);
}

void VHCPAttackFormation::Arrange(VHCPAttackFormationUnitAnalysis& analysis)
{
    ArrangeDefault(analysis);
}

// The column arrangements; Arrange does not choose them. Each call is made for a non-empty list;
// a call's parent is the node of the latest earlier call, except the fast units' node.
void VHCPAttackFormation::Virtual20(VHCPAttackFormationUnitAnalysis& analysis)
{
    VHCPAttackFormationNode* last = nullptr;
    if (!analysis.mSupport.empty())
        last = MakeNodes(analysis.mSupport, last, 2, 2, 0, 6, 1.0f, analysis.mSupport.size() > 5,
                         false);
    if (!analysis.mMelee.empty())
        last = MakeNodes(analysis.mMelee, last, 0, 2, 0, 8, 1.0f, true, true);
    if (!analysis.mFast.empty()) {
        const int64_t kind = DrawnIsZero() ? 5 : 4;
        MakeNodes(analysis.mFast, last, 1, 3, kind, 7, 1.25f, false, false);
    }
    if (!analysis.mRanged.empty()) {
        // Six ranged units still count as few; with seven the code changes from 3 to 2 and the
        // kind from 5 to 0.
        const bool few = analysis.mRanged.size() <= 6;
        MakeNodesByRange(analysis.mRanged, last, 0, few ? 3 : 2, few ? 5 : 0, 6, 1.5f, true, true);
    }
}

void VHCPAttackFormation::Virtual24(VHCPAttackFormationUnitAnalysis& analysis)
{
    // Support units need their range as the new key, while the fast units further down can be
    // inserted as they are, since both of those lists are keyed by type.
    for (const auto& entry : analysis.mSupport)
        analysis.mRanged.emplace(VHCPASGRangeOf(entry.second->mUnit), entry.second);
    analysis.mSupport.clear();
    analysis.mMelee.insert(analysis.mFast.begin(), analysis.mFast.end());
    analysis.mFast.clear();
    VHCPAttackFormationNode* last = nullptr;
    if (!analysis.mMelee.empty())
        last = MakeNodes(analysis.mMelee, last, 0, 2, 0, 0, 1.0f, false, true);
    if (!analysis.mRanged.empty()) {
        const int64_t kind = DrawnIsZero() ? 5 : 4;
        MakeNodesByRange(analysis.mRanged, last, 0, 3, kind, 0, 2.0f, false, false);
    }
}

void VHCPAttackFormation::Virtual28(VHCPAttackFormationUnitAnalysis& analysis)
{
    VHCPAttackFormationNode* last = nullptr;
    if (!analysis.mMelee.empty())
        last = MakeNodes(analysis.mMelee, last, 0, 2, 0, 0, 1.0f, true, true);
    // The fast units hang on the first melee node, or on none when there is no melee. The width
    // equals their number, so they all fit into one node, and last stays unchanged, so later
    // groups do not follow them.
    if (!analysis.mFast.empty())
        MakeNodes(analysis.mFast, mNodes.empty() ? nullptr : mNodes.front(), 1, 1, 2,
                  static_cast<long>(analysis.mFast.size()), 1.0f, false, false);
    if (!analysis.mSupport.empty()) {
        const int64_t kind = DrawnIsZero() ? 2 : 0;
        last = MakeNodes(analysis.mSupport, last, 2, 2, kind, 0, 1.0f, true, false);
    }
    if (!analysis.mRanged.empty()) {
        const int64_t kind = DrawnIsZero() ? 2 : 0;
        MakeNodesByRange(analysis.mRanged, last, 0, 2, kind, 0, 1.0f, true, true);
    }
}

void VHCPAttackFormation::ArrangeDefault(VHCPAttackFormationUnitAnalysis& analysis)
{
    // Drawn once, before any list is looked at, so all nodes of one build share the same choice.
    const bool o2 = VHSimulation().GetRandom(0L, 1L) != 0;
    VHCPAttackFormationNode* last = nullptr;
    float spacing = 0.0f;
    if (!analysis.mProtected.empty()) {
        last = MakeNode(analysis.mProtected, nullptr, 0, 4, 7, 0, 0.0f, false, o2);
        // MakeNode sets the radius to 1, so the next node's spacing is 1 + 1.5 = 2.5. After a
        // ranged node it is 1 + 1 = 2, and the first node made gets 0.
        spacing = last != nullptr ? last->mRadius + 1.5f : 2.5f;
    }
    if (!analysis.mRanged.empty()) {
        last = MakeNodeByRange(analysis.mRanged, last, 0, 4, 7, 0, spacing, false, o2);
        spacing = last != nullptr ? last->mRadius + 1.0f : 2.0f;
    }
    // The three remaining groups form one node. Within one type, support units come first, then
    // melee, then fast, because equal keys keep the order of insertion.
    VHCPAFUnitList rest;
    for (const VHCPAFUnitList* const list : {&analysis.mSupport, &analysis.mMelee, &analysis.mFast})
        for (const auto& entry : *list)
            rest.insert(entry);
    if (!rest.empty())
        MakeNode(rest, last, 0, 4, 7, 0, spacing, false, o2);
}

VHCPAttackFormationNode* VHCPAttackFormation::MakeNodesByRange(const VHCPAFRangeList& list,
                                                               VHCPAttackFormationNode* parent,
                                                               uint64_t a, int64_t b, int64_t c,
                                                               long w, float s, bool o1, bool o2)
{
    return MakeNodes(ByType(list), parent, a, b, c, w, s, o1, o2);
}

// Cuts the list into a chain of nodes with w places each and returns the last one, or null for an
// empty list, so that the caller can attach the next group to it. The value a gives the low flag
// bits, o1 adds 4 and o2 adds 8.
VHCPAttackFormationNode* VHCPAttackFormation::MakeNodes(const VHCPAFUnitList& list,
                                                        VHCPAttackFormationNode* parent, uint64_t a,
                                                        int64_t b, int64_t c, long w, float s,
                                                        bool o1, bool o2)
{
    std::vector<VHCPAttackSubGroupUnit*> sequence;
    if (!o1 && !o2) {
        for (const auto& entry : list)
            sequence.push_back(entry.second);
    } else {
        // Small and large units alternate: the last small one, with o1 the next last small one
        // too, then the last large one, until both are used up.
        std::vector<VHCPAttackSubGroupUnit*> small;
        std::vector<VHCPAttackSubGroupUnit*> large;
        // A sphere of exactly 0.6 counts as large.
        for (const auto& entry : list)
            (SphereOf(entry.second) < 0.6f ? small : large).push_back(entry.second);
        // With small units A B C D and large units X Y, o1 gives D C Y B A X; o2 alone gives D Y C
        // X B A. Whichever kind is left over follows without alternation.
        while (!small.empty() || !large.empty()) {
            for (int k = 0; k < (o1 ? 2 : 1) && !small.empty(); ++k) {
                sequence.push_back(small.back());
                small.pop_back();
            }
            if (!large.empty()) {
                sequence.push_back(large.back());
                large.pop_back();
            }
        }
    }
    // Must not be 0: the inner loop would then take no member and the outer loop would never end.
    // Seven units with w 0 and without o1 get width 3, so the nodes hold 3, 3 and 1.
    const size_t width = static_cast<size_t>(w == 0 ? GetColumnWidth(list.size()) : w);
    VHCPAttackFormationNode* last = nullptr;
    size_t next = 0;
    int64_t index = 0;
    while (next < sequence.size()) {
        auto* const node = new VHCPAttackFormationNode();
        node->mFormationKind = c;
        node->mParent = parent;
        node->mCode = b;
        node->mFlags = a | (o1 ? 4u : 0u) | (o2 ? 8u : 0u);
        node->mIndex = index++;
        node->mSpacing = s;
        // Counts places, not members. With o1 and a width of 3, a node of collidable units can
        // hold six.
        for (size_t place = 0; place < width && next < sequence.size(); ++place) {
            VHCPAttackSubGroupUnit* const member = sequence[next++];
            node->mUnits.push_back(member);
            // Two collidable units in a row share one place of the column.
            if (o1 && IsCollidable(member) && next < sequence.size() &&
                IsCollidable(sequence[next]))
                node->mUnits.push_back(sequence[next++]);
        }
        mNodes.push_back(node);
        last = node;
        // With bit 1 clear, each node becomes the parent of the next, which forms a column; with
        // it set, all nodes of this call share the parent passed in.
        if ((node->mFlags & 1u) == 0)
            parent = node;
    }
    return last;
}

VHCPAttackFormationNode* VHCPAttackFormation::MakeNodeByRange(const VHCPAFRangeList& list,
                                                              VHCPAttackFormationNode* parent,
                                                              uint64_t a, int64_t b, int64_t c,
                                                              long w, float s, bool o1, bool o2)
{
    return MakeNode(ByType(list), parent, a, b, c, w, s, o1, o2);
}

// Puts the whole list into a single node, so the width argument is ignored. The caller must expect
// null for an empty list.
VHCPAttackFormationNode* VHCPAttackFormation::MakeNode(const VHCPAFUnitList& list,
                                                       VHCPAttackFormationNode* parent, uint64_t a,
                                                       int64_t b, int64_t c, long, float s, bool o1,
                                                       bool o2)
{
    if (list.empty())
        return nullptr;
    std::vector<VHCPAttackSubGroupUnit*> sorted;
    for (const auto& entry : list)
        sorted.push_back(entry.second);
    // The list holds equal keys in the order they were added; the sort keeps that order for equal
    // range and hit points, so every machine makes the same node.
    USortKeepingOrder(sorted, RangeGreater);
    auto* const node = new VHCPAttackFormationNode();
    node->mFormationKind = c;
    node->mParent = parent;
    node->mCode = b;
    node->mFlags = a | (o1 ? 4u : 0u) | (o2 ? 8u : 0u);
    node->mSpacing = s;
    // ArrangeDefault reads this fixed radius back to work out the spacing of the following node.
    node->mRadius = 1.0f;
    // Filled from the back, so the node lists the shortest range first: sorted ranges 9, 5, 1 are
    // stored as 1, 5, 9. Among equal ranges the unit with more hit points comes first.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        node->mUnits.push_back(*it);
    mNodes.push_back(node);
    return node;
}
