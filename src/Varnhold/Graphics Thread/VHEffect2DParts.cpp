// The parts of a sprite effect on a unit, one sprite per tag point of the unit's model.
#include <algorithm>
#include <cmath>

#include "GETerrainMesh.h"
#include "VHComplexUnit.h"
#include "VHEffect.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHMap.h"
#include "VHTagPoint.h"
#include "VHUnit.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

// The part index of a sprite that stands for the whole unit.
constexpr int64_t kWholeUnitPart = kVHEffectNoTagPoint;

// The dynamic_cast gives null both for no media and for media that is not a VHGraphicObject, so
// both start at frame 0.
int64_t FirstFrame(VHMedia* const media)
{
    const VHGraphicObject* const graphic = dynamic_cast<const VHGraphicObject*>(media);
    return graphic != nullptr ? graphic->mFirstFrame[0] : 0;
}

} // namespace

// Appends the parts to mParts without clearing it, and hands back the place the radius is measured
// from. A missing unit yields no part and a fixed radius of 1.
void VHEffect2D::CreateParts(GE3DPoint& position, float& radius, const float lift)
{
    GE3DPoint p = GetUnitLocation();
    if (mUnit == nullptr) {
        position = p;
        radius = 1.0f;
        return;
    }
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // Floor, not a plain cast, picks the tile: x = -0.5 gives tile -1, where a cast would give
    // tile 0.
    const long tileX = static_cast<long>(std::floor(p.x));
    const long tileY = static_cast<long>(std::floor(p.y));
    if (map != nullptr && map->HasMeshTile(tileX, tileY)) {
        const float ground = map->mTerrainMesh.GetMeshZ(p.x, p.y);
        // Only a point under the terrain is moved. With ground 5 and lift 0.5, a z of 4.8 becomes
        // 5.5, while 5.2 stays as it is.
        if (p.z < ground)
            p.z = ground + lift;
    }
    VHComplexUnit* const complex = mUnit->GetComplexUnit();
    const VHGraphicObject* const unitGraphic =
        complex != nullptr
            ? complex->GetGraphicObject()
            : (mUnit->mPlayerUnitClass != nullptr ? mUnit->mPlayerUnitClass->mGraphic : nullptr);
    // An animation that is negative or past the last slot falls back to slot 0; the cast alone
    // would turn -1 into a huge index.
    const unsigned long slot =
        complex != nullptr && complex->mAnimation >= 0 &&
                complex->mAnimation < static_cast<int64_t>(kVHGraphicSlotCount)
            ? static_cast<unsigned long>(complex->mAnimation)
            : 0;
    const long kind =
        mGraphicEffect != nullptr ? static_cast<long>(mGraphicEffect->mTagPointKind) : 0;
    const VHTagPointList* const points =
        unitGraphic != nullptr ? unitGraphic->GetTagPoints(slot, kind) : nullptr;
    const float height = mGraphicEffect != nullptr ? mGraphicEffect->mHeight : 0.0f;
    if (points != nullptr && !points->IsEmpty()) {
        GETransformation t;
        float scale = 1.0f;
        unsigned long frame = 0;
        if (complex != nullptr) {
            // A copy, so the scaling below leaves the unit's own model alone. Its position comes
            // from the model, not from the lifted p.
            t = complex->mPhysicalModel.mTransformation;
            scale = complex->mPhysicalModel.mScale;
            frame = complex->mPhysicalModel.mFrame;
        } else {
            t.MakeIdentity();
            t.SetPosition(p);
            scale = mUnit->mPlayerUnitClass != nullptr ? mUnit->mPlayerUnitClass->mScale : 1.0f;
        }
        // The tag points' offsets grow with the unit's scale; the unit's place stays.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                t.m[row][column] *= scale;
        // Holds squared distances, so one root after the loop is enough. A farthest offset of (3,
        // 4, 0) gives 25, and with a height of 2 the radius is 7.
        float farthest = 0.0f;
        for (unsigned long i = 0; i < points->GetCount(); ++i) {
            VHMedia* const graphic = GetGraphicObject();
            if (graphic != nullptr)
                graphic->LoadMedia();
            GE3DPoint q;
            points->Get(i)->GetPoint(frame, t, q);
            VHEffect2DPart part;
            part.mPosition = q;
            part.mGraphicObject = graphic;
            part.mTagPoint = static_cast<int64_t>(i);
            part.mFrame = FirstFrame(graphic);
            mParts.push_back(part);
            const float dx = q.x - p.x;
            const float dy = q.y - p.y;
            const float dz = q.z - p.z;
            farthest = std::max(farthest, dx * dx + dy * dy + dz * dz);
        }
        radius = std::sqrt(farthest) + height;
    } else {
        // Without tag points the one part sits at p itself, so the radius is the height alone, and
        // 0 when there is no graphic effect.
        VHMedia* const graphic = GetGraphicObject();
        if (graphic != nullptr)
            graphic->LoadMedia();
        VHEffect2DPart part;
        part.mPosition = p;
        part.mGraphicObject = graphic;
        part.mTagPoint = kWholeUnitPart;
        part.mFrame = FirstFrame(graphic);
        mParts.push_back(part);
        radius = height;
    }
    position = p;
}
