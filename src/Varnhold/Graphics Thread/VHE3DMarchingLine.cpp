/*
 * Draws a thin white line between two points on the map, where either end can follow a unit
 * instead. A held unit's position replaces the stored point when Queue copies both ends for the
 * draw pass. The effect also enters itself in cells of the map's effects table along its way, so
 * each move, ReleaseResources and the destructor take it out of those lists first. After loading,
 * units are known only by id until RepairPointers looks them up.
 */
#include "VHE3DMarchingLine.h"

#include <cmath>

#include "GELine.h"
#include "GERasterizer.h"
#include "GEVertexArray.h"
#include "VHEffectManager.h"
#include "VHEffectRecord.h"
#include "VHEffectSupport.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHLighting.h"
#include "VHMap.h"
#include "VHRecordStream.h"
#include "VHROUnits.h"
#include "VHRenderObjects.h"
#include "VHUnit.h"
#include "VHWorld.h"

namespace {

VHEffect* MakeLine(GE3DPoint& from, GE3DPoint& to, VHGraphicEffect* effect)
{
    return new VHE3DMarchingLine(from, to, effect);
}
VHEffect* MakeSavedLine()
{
    return new VHE3DMarchingLine();
}

VHEffectsTable* Table()
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr ? map->mEffectsTable : nullptr;
}

// The list of a region cell, null outside the table.
std::vector<VHEffect*>* Cell(const U2DPoint<long>& cell)
{
    VHEffectsTable* const table = Table();
    if (table == nullptr || cell.mX < 0 || cell.mY < 0 ||
        static_cast<uint64_t>(cell.mX) >= table->mColumns ||
        static_cast<uint64_t>(cell.mY) >= table->mRows)
        return nullptr;
    // Cells are stored column by column: with 8 rows, cell (2, 3) is at 2 * 8 + 3 = 19.
    return &table->mCells[static_cast<uint64_t>(cell.mX) * table->mRows +
                          static_cast<uint64_t>(cell.mY)];
}

// AddRegions passes size 0 when there is no table; cell (0, 0) then avoids a division by zero.
// With size 10, x = 37.8 gives 37 / 10 = 3.
U2DPoint<long> CellOf(const GE3DPoint& point, const long size)
{
    if (size == 0)
        return U2DPoint<long>(0, 0);
    return U2DPoint<long>(static_cast<long>(std::floor(point.x)) / size,
                          static_cast<long>(std::floor(point.y)) / size);
}

// The new unit is referenced before the old one is released, so passing the unit already held
// cannot drop its last reference. Null just releases.
void Hold(VHUnit*& held, VHUnit* const unit)
{
    if (unit != nullptr)
        unit->Reference();
    if (held != nullptr)
        held->Dereference();
    held = unit;
}

GE3DPoint PositionOf(const VHUnit* unit, const GE3DPoint& otherwise)
{
    if (unit == nullptr)
        return otherwise;
    GE3DPoint point;
    unit->GetPosition(point);
    return point;
}

VHUnit* FindUnit(const uint32_t id)
{
    return id != 0 && gWorld != nullptr ? static_cast<VHUnit*>(gWorld->GetUnit(id)) : nullptr;
}

} // namespace

void VHRegisterMarchingLineClasses()
{
    gPointsEffectClasses.RegisterOwn(VHE3DMarchingLine::kEffectType, &MakeLine);
    gSavedEffectClasses.RegisterOwn(VHE3DMarchingLine::kEffectType, &MakeSavedLine);
}

VHE3DMarchingLine::VHE3DMarchingLine(GE3DPoint& from, GE3DPoint& to,
                                     VHGraphicEffect* const graphicEffect)
    : VHEffect3D(nullptr, graphicEffect, kEffectType, false), mFrom(from), mTo(to)
{}

VHE3DMarchingLine::VHE3DMarchingLine() : VHEffect3D(kEffectType) {}

// The table's lists hold plain pointers to this object, so it must leave them before it goes.
VHE3DMarchingLine::~VHE3DMarchingLine()
{
    RemoveRegions();
    Hold(mFromUnit, nullptr);
    Hold(mToUnit, nullptr);
    VHDropGraphicObject(mGraphicObject);
}

void VHE3DMarchingLine::Reset()
{
    mSpareTime = 0.0f;
    mAge = 0.0f;
}

// Refused while a unit holds this end, since Queue would use the unit's position and not the
// point.
bool VHE3DMarchingLine::SetFrom(const GE3DPoint& point)
{
    if (mFromUnit != nullptr)
        return false;
    mFrom = point;
    return true;
}

bool VHE3DMarchingLine::SetTo(const GE3DPoint& point)
{
    if (mToUnit != nullptr)
        return false;
    mTo = point;
    return true;
}

// Erasing one entry per remembered cell is enough because AddRegions enters each cell once. A cell
// without a list, for instance when the table is gone, is skipped.
void VHE3DMarchingLine::RemoveRegions()
{
    for (auto cell = mRegionCells.rbegin(); cell != mRegionCells.rend(); ++cell) {
        std::vector<VHEffect*>* const list = Cell(*cell);
        if (list == nullptr)
            continue;
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (*it == this) {
                list->erase(it);
                break;
            }
        }
    }
    mRegionCells.clear();
}

// Leaves out both end cells, the cell in mRegionX and mRegionY, and cells already entered. With
// size 10, a line from (5, 5) to (35, 5) has the end cells (0, 0) and (3, 0).
void VHE3DMarchingLine::AddRegions(const GE3DPoint& a, const GE3DPoint& b)
{
    const VHEffectsTable* const table = Table();
    const long size = table != nullptr ? static_cast<long>(table->mCellSize) : 0;
    const U2DPoint<long> first = CellOf(a, size);
    const U2DPoint<long> last = CellOf(b, size);
    const U2DPoint<long> own(static_cast<long>(mRegionX), static_cast<long>(mRegionY));
    std::vector<U2DPoint<long>> cells;
    first.GetLineTiles(last, 1.0f, cells);
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        if (*cell == first || *cell == last || *cell == own)
            continue;
        bool known = false;
        for (const U2DPoint<long>& held : mRegionCells)
            known = known || held == *cell;
        if (known)
            continue;
        mRegionCells.push_back(*cell);
        if (std::vector<VHEffect*>* const list = Cell(*cell))
            list->push_back(this);
    }
}

// The old cells are left before the base class moves the effect and new ones entered after it, so
// AddRegions compares with mRegionX and mRegionY as they stand after the move.
ESResult VHE3DMarchingLine::MoveToPoint(const GE3DPoint& point)
{
    RemoveRegions();
    const ESResult result = VHEffect3D::MoveToPoint(point);
    AddRegions(point, mTo);
    return result;
}

ESResult VHE3DMarchingLine::MoveToTransformation(const GETransformation& transformation)
{
    RemoveRegions();
    const ESResult result = VHEffect3D::MoveToTransformation(transformation);
    AddRegions(transformation.GetPosition(), mTo);
    return result;
}

ESResult VHE3DMarchingLine::ReleaseResources()
{
    RemoveRegions();
    return VHEffect3D::ReleaseResources();
}

ESResult VHE3DMarchingLine::SetUp()
{
    Reset();
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this);
    return keseOK;
}

// With a duration of 0, or no graphic effect, Step never ends the line. With 500 and ticks of 40
// ms it finishes at the 13th step, at age 520.
ESResult VHE3DMarchingLine::Step()
{
    mAge += VHEffectTickMs();
    const int64_t duration = mGraphicEffect != nullptr ? mGraphicEffect->mDuration : 0;
    return duration != 0 && mAge >= static_cast<float>(duration) ? kVHEffectFinished : keseOK;
}

ESResult VHE3DMarchingLine::Queue(VHEffectQueue* const queues)
{
    const ESResult base = VHEffect::Queue(queues);
    if (base != keseOK)
        return base;
    // Units are asked for their positions here, so drawing needs only the two copied points.
    mDrawnFrom = PositionOf(mFromUnit, mFrom);
    mDrawnTo = PositionOf(mToUnit, mTo);
    queues[2][VHEffectTexture(mGraphicObject)].push_back(this);
    return keseOK;
}

ESResult VHE3DMarchingLine::DrawPass4()
{
    GERasterizer* const rasterizer = gRasterizer;
    if (rasterizer == nullptr)
        return keseOK;
    const unsigned long screen = gScreenIndex;
    GE2DPoint from;
    GE2DPoint to;
    GetScreenPoint(mDrawnFrom, from);
    GetScreenPoint(mDrawnTo, to);
    const GEColor white{1.0f, 1.0f, 1.0f};
    GELine line(from, to, white, white, 1.0f);
    if (GEVertexArray* const vertices = line.GetVertices())
        vertices->SetOpacity(0.3f, 1);
    rasterizer->SetAlphaTestingRefValue(VHEffectAlphaReference(mGraphicObject), screen);
    // Read before the changes below, because these three are put back after the draw.
    const GERScreenState* const state = rasterizer->GetScreenState(screen);
    const unsigned long fog = state != nullptr ? static_cast<unsigned long>(state->mFog) : 0;
    const unsigned long depth = state != nullptr ? static_cast<unsigned long>(state->mZBuffer) : 0;
    const unsigned long compare =
        state != nullptr ? static_cast<unsigned long>(state->mZCompare) : 0;
    rasterizer->SetFog(0, screen);
    rasterizer->SetZBuffer(2, screen);
    rasterizer->SetZCompare(1, screen);
    rasterizer->SetBlending(4, 5, screen);
    rasterizer->SetShadingColorSource(1, screen);
    SetWhiteLighting();
    const ESResult result = rasterizer->Draw(&line, 1, screen);
    rasterizer->SetFog(fog, screen);
    rasterizer->SetZBuffer(depth, screen);
    rasterizer->SetZCompare(compare, screen);
    return result;
}

// The null test matters: a free end equals a null oldUnit too and would otherwise be tied to
// newUnit. If newUnit is null, the end goes back to its stored point.
ESResult VHE3DMarchingLine::ReplaceUnit(VHUnit* const oldUnit, VHUnit* const newUnit)
{
    const ESResult result = VHEffect3D::ReplaceUnit(oldUnit, newUnit);
    if (mFromUnit == oldUnit && oldUnit != nullptr)
        Hold(mFromUnit, newUnit);
    if (mToUnit == oldUnit && oldUnit != nullptr)
        Hold(mToUnit, newUnit);
    return result;
}

ESResult VHE3DMarchingLine::Save(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHSaveEffectRecord(VHEffect3D::Save(major, minor, file), file, [&](VHRecordWriter& out) {
        out.Float(mAge);
        out.Float(mSpareTime);
        out.Bool(mFromUnit != nullptr);
        if (mFromUnit != nullptr)
            out.U32(static_cast<uint32_t>(mFromUnit->mUnitID));
        out.Bool(mToUnit != nullptr);
        if (mToUnit != nullptr)
            out.U32(static_cast<uint32_t>(mToUnit->mUnitID));
    });
}

// An id is in the record only when its flag is true, as Save wrote it. Ids are just noted here,
// with 0 for no unit, until RepairPointers turns them into held units.
ESResult VHE3DMarchingLine::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    return VHLoadEffectRecord(VHEffect3D::Load(major, minor, file), file, [&](VHRecordReader& in) {
        mAge = in.Float();
        mSpareTime = in.Float();
        mSavedFromUnit = in.Bool() ? in.U32() : 0;
        mSavedToUnit = in.Bool() ? in.U32() : 0;
    });
}

// An id of 0 releases whatever the end held. The ids are cleared once used, so this counts on a
// Load before each call.
ESResult VHE3DMarchingLine::RepairPointers()
{
    const ESResult result = VHEffect3D::RepairPointers();
    Hold(mFromUnit, FindUnit(mSavedFromUnit));
    Hold(mToUnit, FindUnit(mSavedToUnit));
    mSavedFromUnit = 0;
    mSavedToUnit = 0;
    VHDropGraphicObject(mGraphicObject);
    mGraphicObject = VHTakeGraphicObject(*this);
    return result;
}
