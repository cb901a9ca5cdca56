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
        p = m->GetTransformation(frame).Transform(p);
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
    offset = ThroughChain(frame, part.Transform(raw));
}

void VHTagPoint::GetPoint(unsigned long frame, const GETransformation& unit, GE3DPoint& point) const
{
    GE3DPoint offset;
    if (mModel == nullptr)
        return;
    GetOffset(frame, offset);
    point = unit.Transform(offset);
}

void VHTagPoint::GetPoint(unsigned long frame, const GETransformation& unit,
                          const GETransformation& part, GE3DPoint& point) const
{
    GE3DPoint offset;
    if (mModel == nullptr)
        return;
    GetOffset(frame, part, offset);
    point = unit.Transform(offset);
}

void VHTagPoint::GetTransformation(unsigned long frame, const GETransformation& unit,
                                   const GETransformation& part, GETransformation& result) const
{
    GETransformation m = part;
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
