// Tag points: named attachment points of a model (where a weapon fires from, where smoke rises),
// and their positions in an animation frame, relative to the model tree's top or in the world
// under a unit's transformation. The chain of a tag point is its own model, then that model's
// parent, and so on up to the top; each model applies its frame transformation in turn.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"

class GEModel;

class VHTagPoint
{
public:
    // Takes one reference of the model; the destructor gives it back.
    VHTagPoint(GEModel* model, uint64_t index);
    ~VHTagPoint();
    VHTagPoint(const VHTagPoint&) = delete;
    VHTagPoint& operator=(const VHTagPoint&) = delete;

    // The tag point in the frame of the model tree's top.
    void GetOffset(unsigned long frame, GE3DPoint& offset) const;
    // The same, with the part transformation applied to the raw position first.
    void GetOffset(unsigned long frame, const GETransformation& part, GE3DPoint& offset) const;
    // The world position under the unit transformation.
    void GetPoint(unsigned long frame, const GETransformation& unit, GE3DPoint& point) const;
    void GetPoint(unsigned long frame, const GETransformation& unit, const GETransformation& part,
                  GE3DPoint& point) const;
    // The whole transformation of the tag point's model chain under unit and part.
    void GetTransformation(unsigned long frame, const GETransformation& unit,
                           const GETransformation& part, GETransformation& result) const;

    GEModel* GetModel() const { return mModel; }
    uint64_t GetIndex() const { return mIndex; }

private:
    GE3DPoint ThroughChain(unsigned long frame, GE3DPoint p) const;

    GEModel* mModel;
    uint64_t mIndex;
};

// An ordered list of owned tag points.
class VHTagPointList
{
public:
    VHTagPointList() = default;
    ~VHTagPointList() { Clear(); }
    VHTagPointList(const VHTagPointList&) = delete;
    VHTagPointList& operator=(const VHTagPointList&) = delete;

    // Deletes every tag point (each gives back its model reference) and empties the list.
    void Clear();
    void Append(VHTagPoint* point) { mPoints.push_back(point); }
    unsigned long GetCount() const { return static_cast<unsigned long>(mPoints.size()); }
    VHTagPoint* Get(unsigned long index) const { return mPoints[index]; }
    bool IsEmpty() const { return mPoints.empty(); }
    // Scales the rotation block of a unit's transformation by the unit's model scale (the
    // translation stays), so that tag points land where the scaled model shows them.
    static void Scale(GETransformation& transformation, float scale)
    {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                transformation.m[row][column] *= scale;
    }

private:
    std::vector<VHTagPoint*> mPoints;
};
