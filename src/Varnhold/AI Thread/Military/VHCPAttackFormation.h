// The formation of an attack subgroup: where the subgroup sets itself up, its units are sorted by
// combat role into lists, the lists become nodes, and each node is laid out as an engine
// formation around the place, every unit getting a goal to walk to its slot (counted against the
// commander's budget). The default arrangement makes up to three circles around one centre: the
// protected units, the ranged units and the rest. Simulation thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "GEGeometry.h"

class VHCPAttackFormation;
class VHCPAttackSubGroup;
class VHCPAttackSubGroupUnit;
class VHCPILocation;
class VHFormation;

// The units of one role, in key order; equal keys keep their insertion order.
typedef std::multimap<int64_t, VHCPAttackSubGroupUnit*> VHCPAFUnitList;
typedef std::multimap<float, VHCPAttackSubGroupUnit*> VHCPAFRangeList;

class VHCPAttackFormationUnitAnalysis
{
public:
    virtual ~VHCPAttackFormationUnitAnalysis() = default;
    VHCPAFUnitList mSupport;
    VHCPAFUnitList mFast;
    VHCPAFUnitList mMelee;
    VHCPAFRangeList mRanged;
    VHCPAFUnitList mProtected;
};

class VHCPAttackFormationNode
{
public:
    VHCPAttackFormationNode() = default;
    VHCPAttackFormationNode(const VHCPAttackFormationNode&) = delete;
    VHCPAttackFormationNode& operator=(const VHCPAttackFormationNode&) = delete;
    virtual ~VHCPAttackFormationNode();

    // Lays the node out around its centre and gives its units their goals.
    void Create(VHCPAttackFormation* formation);

    std::vector<VHCPAttackSubGroupUnit*> mUnits; // not owned, in placing order
    VHFormation* mEngineFormation = nullptr;     // counted
    float mTop = 0.0f;
    float mLeft = 0.0f;
    float mRight = 0.0f;
    float mBottom = 0.0f;
    GE3DPoint mCenter;
    int64_t mFormationKind = 0;
    VHCPAttackFormationNode* mParent = nullptr;
    int64_t mCode = 0;
    uint64_t mFlags = 0;
    int64_t mIndex = 0;
    float mSpacing = 1.0f;
    float mRadius = 0.0f;
    bool mIsPlaced = false;
};

class VHCPAttackFormation
{
public:
    explicit VHCPAttackFormation(VHCPAttackSubGroup* subGroup);
    VHCPAttackFormation(const VHCPAttackFormation&) = delete;
    VHCPAttackFormation& operator=(const VHCPAttackFormation&) = delete;
    virtual ~VHCPAttackFormation();

    virtual void Analyze(VHCPAttackFormationUnitAnalysis& analysis);
    // DeleteNodes, Analyze into a fresh analysis, Arrange.
    virtual void Build();
    virtual void Place(const VHCPILocation& location, float heading);
    virtual void DeleteNodes();
    virtual void PlaceNode(VHCPAttackFormationNode* node, float heading);
    // 5 for 12 or more units, 4 for 10 or 11, else 3.
    virtual long GetColumnWidth(size_t units) const;
    virtual void Arrange(VHCPAttackFormationUnitAnalysis& analysis);
    virtual void Virtual20(VHCPAttackFormationUnitAnalysis& analysis);
    virtual void Virtual24(VHCPAttackFormationUnitAnalysis& analysis);
    virtual void Virtual28(VHCPAttackFormationUnitAnalysis& analysis);
    virtual void ArrangeDefault(VHCPAttackFormationUnitAnalysis& analysis);
    virtual VHCPAttackFormationNode* MakeNodesByRange(const VHCPAFRangeList& list,
                                                      VHCPAttackFormationNode* parent, uint64_t a,
                                                      int64_t b, int64_t c, long w, float s,
                                                      bool o1, bool o2);
    virtual VHCPAttackFormationNode* MakeNodes(const VHCPAFUnitList& list,
                                               VHCPAttackFormationNode* parent, uint64_t a,
                                               int64_t b, int64_t c, long w, float s, bool o1,
                                               bool o2);
    virtual VHCPAttackFormationNode* MakeNodeByRange(const VHCPAFRangeList& list,
                                                     VHCPAttackFormationNode* parent, uint64_t a,
                                                     int64_t b, int64_t c, long w, float s, bool o1,
                                                     bool o2);
    virtual VHCPAttackFormationNode* MakeNode(const VHCPAFUnitList& list,
                                              VHCPAttackFormationNode* parent, uint64_t a,
                                              int64_t b, int64_t c, long w, float s, bool o1,
                                              bool o2);

    std::vector<VHCPAttackFormationNode*> mNodes; // owned, in creation order
    VHCPAttackSubGroup* mSubGroup;                // counted
    bool mIsSeaPlacement = false;
};
