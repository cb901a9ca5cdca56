/*
 * Finds where a model's tag point lies in a frame by taking its raw position from the model and
 * passing it through the transformation of that model and then of each ancestor. An optional part
 * transformation acts before this chain and the unit's after it, so the full order is part, model,
 * parents, unit. Without a model the position getters return and leave their output as it was.
 */
#include "VHTagPoint.h"

#include "GEModel.h"

VHTagPoint::VHTagPoint(GEModel* model, uint64_t index) : mModel(model), mIndex(index)
{
    if (mModel != nullptr)
        mModel->Reference();
}

VHTagPoint::~VHTagPoint()
{
    if (mModel != nullptr)
        mModel->Dereference();
}

GE3DPoint VHTagPoint::ThroughChain(unsigned long frame, GE3DPoint p) const
{
    for (const GEModel* m = mModel; m != nullptr; m = m->GetParent())
        m->GetTransformation(frame).Apply(p, p);
    return p;
}

void VHTagPoint::GetOffset(unsigned long frame, GE3DPoint& offset) const
{
    if (mModel == nullptr)
        return;
    offset =
        ThroughChain(frame, mModel->GetTagPointPosition(static_cast<unsigned long>(mIndex), frame));
}

void VHTagPoint::GetOffset(unsigned long frame, const GETransformation& part,
                           GE3DPoint& offset) const
{
    if (mModel == nullptr)
        return;
    const GE3DPoint raw = mModel->GetTagPointPosition(static_cast<unsigned long>(mIndex), frame);
    GE3DPoint moved;
    part.Apply(raw, moved);
    offset = ThroughChain(frame, moved);
}

void VHTagPoint::GetPoint(unsigned long frame, const GETransformation& unit, GE3DPoint& point) const
{
    GE3DPoint offset;
    // Tested before GetOffset, which would return without filling offset, so that unit is not
    // applied to a point nobody set.
    if (mModel == nullptr)
        return;
    GetOffset(frame, offset);
    unit.Apply(offset, point);
}

void VHTagPoint::GetPoint(unsigned long frame, const GETransformation& unit,
                          const GETransformation& part, GE3DPoint& point) const
{
    GE3DPoint offset;
    if (mModel == nullptr)
        return;
    GetOffset(frame, part, offset);
    unit.Apply(offset, point);
}

void VHTagPoint::GetTransformation(unsigned long frame, const GETransformation& unit,
                                   const GETransformation& part, GETransformation& result) const
{
    GETransformation m = part;
    // Without a model the loop does not run, and the result is unit applied to part alone.
    for (const GEModel* model = mModel; model != nullptr; model = model->GetParent())
        model->GetTransformation(frame).Apply(m, m);
    unit.Apply(m, result);
}

void VHTagPointList::Clear()
{
    for (VHTagPoint* point : mPoints)
        delete point;
    mPoints.clear();
}
