// A model file that the reader accepts, used as the game and the tools use a loaded model: placed,
// its view sphere taken, its frames and levels walked by the collision tests (a line against the
// spheres, boxes and triangles, and the model against itself), and its levels of detail rebuilt
// by the reducer, after which every level's polygons must still lie inside their materials'
// vertices and the walks run again over the new levels. The first byte chooses the number of
// levels (2 to 5); the rest is the model file. Nothing is read outside its array and nothing
// leaks.
#include <cstdlib>
#include <cstring>

#include "FSMemoryFile.h"
#include "GE3DLine.h"
#include "GEModel.h"
#include "GEPhysicalModel.h"
#include "GETransformation.h"

namespace {

// Every level's polygons of every material name vertices of that material, in the whole tree.
bool LevelsHold(const GEModel& model)
{
    for (unsigned long level = 0; level < model.GetLevelCount(); ++level) {
        const GEModelPolygonList* const polygons = model.GetPolygonList(level);
        if (polygons == nullptr)
            return false;
        for (unsigned long m = 0; m < model.GetMaterialCount(); ++m) {
            const GEMaterial& material = *model.GetMaterial(m);
            const unsigned long first = material.mFirstPolygons[level];
            const unsigned long count = material.mPolygonCounts[level];
            if (first > polygons->GetSize() || count > polygons->GetSize() - first)
                return false;
            for (unsigned long p = first; p < first + count; ++p)
                for (const auto index : (*polygons)[p].mIndices)
                    if (index >= material.mVertexCount)
                        return false;
        }
    }
    for (unsigned long c = 0; c < model.GetSubModelCount(); ++c)
        if (model.GetSubModel(c) == nullptr || !LevelsHold(*model.GetSubModel(c)))
            return false;
    return true;
}

// The line and the model-against-model tests at every collision level, over the first frames.
void WalkCollisions(const GEPhysicalModel& placed, GEModel* const model)
{
    GETransformation placement;
    placement.MakeIdentity();
    const GE3DLine line(GE3DPoint(-100.0f, 0.5f, 0.25f), GE3DPoint(100.0f, -0.5f, 0.125f));
    for (unsigned long frame = 0; frame < model->GetFrameCount() && frame < 4; ++frame)
        for (unsigned long level = 0; level < 3; ++level) {
            float t = 0.0f;
            (void)placed.Intersects(placement, model, frame, line, level, t, level == 1);
            (void)placed.Intersects(placement, model, frame, line, level == 2, level, 1.0f, 1.0f,
                                    1.0f);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned long levels = 2 + data[0] % 4;
    const size_t length = size - 1;
    unsigned char* const buffer = new unsigned char[length + 1];
    if (length > 0)
        std::memcpy(buffer, data + 1, length);
    FSMemoryFile file(buffer, static_cast<unsigned long>(length), 1000, false);
    GEModel* const model = new GEModel(static_cast<GEModelManager*>(nullptr));
    GEModel::SharedFrameMap shared;
    if (model->Load(file, shared, false) != keseOK) {
        model->Dereference();
        return 0;
    }
    GETransformation placement;
    placement.MakeIdentity();
    {
        GEPhysicalModel placed(model, placement, 1.0f);
        GE3DPoint centre;
        float radius = 0.0f;
        placed.GetViewSphere(centre, radius);
        WalkCollisions(placed, model);
        (void)GEPhysicalModel::CollisionLevel(*model);

        model->ComputeLODReduction(levels);
        if (model->GetLevelCount() != levels || !LevelsHold(*model))
            std::abort();
        (void)GEPhysicalModel::CollisionLevel(*model);
        WalkCollisions(placed, model);
        (void)model->Verify();
    }
    model->Dereference();
    return 0;
}
