// A model placed in the world: its transformation, the counted model it shows, its scale and the
// animation frame shown now.
#pragma once

#include "GEModel.h"
#include "GETransformation.h"

class GEPhysicalModel
{
public:
    GEPhysicalModel() = default;
    ~GEPhysicalModel() { SetModel(nullptr); }
    GEPhysicalModel(const GEPhysicalModel&) = delete;
    GEPhysicalModel& operator=(const GEPhysicalModel&) = delete;

    // Replaces the model: the new one is referenced, then the old one released.
    void SetModel(GEModel* model)
    {
        if (model == mModel)
            return;
        if (model != nullptr)
            model->Reference();
        GEModel* const old = mModel;
        mModel = model;
        if (old != nullptr)
            old->Dereference();
    }
    GEModel* GetModel() const { return mModel; }

    GETransformation mTransformation;
    GEModel* mModel = nullptr;
    float mScale = 1.0f;
    unsigned long mFrame = 0;
};
