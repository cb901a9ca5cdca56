// A model of the graphics engine: a tree of sub-models, each with a name, tag points (named
// attachment points with a position per animation frame), materials, and per frame a
// transformation and a bounding box. Models are reference counted; the manager that loads them
// shares one model per name.
//
// This is the part of the model that the game database reads; the model files themselves are read
// by the graphics engine.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "UReferenceCounter.h"
#include "UString.h"

struct GEModelTagPoint
{
    UString mName;
    std::vector<GE3DPoint> mPositions; // one per frame
};

struct GEModelMaterial
{
    UString mName;
    GEColor mColor;
};

class GEModel : public UReferenceCounter
{
public:
    explicit GEModel(const UString& name) : mName(name) {}
    ~GEModel() override
    {
        for (GEModel* subModel : mSubModels) {
            subModel->mParent = nullptr;
            subModel->Dereference();
        }
    }
    GEModel(const GEModel&) = delete;
    GEModel& operator=(const GEModel&) = delete;

    const UString& GetName() const { return mName; }
    GEModel* GetParent() const { return mParent; }

    // The parent keeps the reference the caller held.
    void AddSubModel(GEModel* subModel)
    {
        subModel->mParent = this;
        mSubModels.push_back(subModel);
    }
    unsigned long GetSubModelCount() const { return static_cast<unsigned long>(mSubModels.size()); }
    GEModel* GetSubModel(unsigned long index) const { return mSubModels[index]; }

    // Frames: transformation and bounding box; a frame beyond the last reads as the last, a model
    // without frames as the identity and an empty box.
    void AddFrame(const GETransformation& transformation, const GEBoundingBox& box)
    {
        mTransformations.push_back(transformation);
        mBoxes.push_back(box);
    }
    unsigned long GetFrameCount() const
    {
        return static_cast<unsigned long>(mTransformations.size());
    }
    const GETransformation& GetTransformation(unsigned long frame) const
    {
        static const GETransformation kIdentity;
        if (mTransformations.empty())
            return kIdentity;
        return mTransformations[frame < mTransformations.size() ? frame
                                                                : mTransformations.size() - 1];
    }
    const GEBoundingBox& GetBoundingBox(unsigned long frame) const
    {
        static const GEBoundingBox kEmpty;
        if (mBoxes.empty())
            return kEmpty;
        return mBoxes[frame < mBoxes.size() ? frame : mBoxes.size() - 1];
    }

    unsigned long AddTagPoint(const UString& name, const std::vector<GE3DPoint>& positions)
    {
        mTagPoints.push_back(GEModelTagPoint{name, positions});
        return static_cast<unsigned long>(mTagPoints.size() - 1);
    }
    unsigned long GetTagPointCount() const { return static_cast<unsigned long>(mTagPoints.size()); }
    const UString& GetTagPointName(unsigned long index) const { return mTagPoints[index].mName; }
    // The position in a frame; a frame beyond the last reads as the last.
    GE3DPoint GetTagPointPosition(unsigned long index, unsigned long frame) const
    {
        const std::vector<GE3DPoint>& positions = mTagPoints[index].mPositions;
        if (positions.empty())
            return GE3DPoint{};
        return positions[frame < positions.size() ? frame : positions.size() - 1];
    }

    unsigned long AddMaterial(const UString& name)
    {
        mMaterials.push_back(GEModelMaterial{name, GEColor{}});
        return static_cast<unsigned long>(mMaterials.size() - 1);
    }
    unsigned long GetMaterialCount() const { return static_cast<unsigned long>(mMaterials.size()); }
    const UString& GetMaterialName(unsigned long index) const { return mMaterials[index].mName; }
    const GEColor& GetMaterialColor(unsigned long index) const { return mMaterials[index].mColor; }
    void SetMaterialColor(unsigned long index, float red, float green, float blue)
    {
        mMaterials[index].mColor = GEColor{red, green, blue};
    }

private:
    UString mName;
    GEModel* mParent = nullptr;
    std::vector<GEModel*> mSubModels;
    std::vector<GETransformation> mTransformations;
    std::vector<GEBoundingBox> mBoxes;
    std::vector<GEModelTagPoint> mTagPoints;
    std::vector<GEModelMaterial> mMaterials;
};
