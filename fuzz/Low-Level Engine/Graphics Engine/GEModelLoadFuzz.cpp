// Model files of any bytes, current and legacy layouts (the version bytes choose), with and
// without a shared-frame map: a load either succeeds with a model whose ranges hold, or answers a
// failure; nothing is read or written outside the buffers and nothing leaks. A model that loads
// is saved again and must load again.
#include <cstdlib>
#include <cstring>

#include "FSMemoryFile.h"
#include "GEModel.h"

namespace {

bool RangesHold(const GEModel& model)
{
    for (unsigned long m = 0; m < model.GetMaterialCount(); ++m) {
        const GEMaterial& material = *model.GetMaterial(m);
        if (material.mFirstVertex + material.mVertexCount > model.GetVertexCount())
            return false;
    }
    for (unsigned long f = 0; f < model.GetFrameCount(); ++f)
        if (model.GetVertexList(f) == nullptr ||
            model.GetVertexList(f)->GetSize() != model.GetVertexCount())
            return false;
    for (unsigned long c = 0; c < model.GetSubModelCount(); ++c)
        if (model.GetSubModel(c) == nullptr || !RangesHold(*model.GetSubModel(c)))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int pass = 0; pass < 2; ++pass) {
        unsigned char* const buffer = new unsigned char[size + 1];
        if (size > 0)
            std::memcpy(buffer, data, size);
        FSMemoryFile file(buffer, static_cast<unsigned long>(size), 1000, false);
        GEModel* const model = new GEModel(static_cast<GEModelManager*>(nullptr));
        GEModel::SharedFrameMap shared;
        if (pass == 1)
            shared = {{1, -1}, {2, 5}, {3, -3}};
        if (model->Load(file, shared, false) == keseOK) {
            if (!RangesHold(*model))
                std::abort();
            (void)model->Verify();
            FSMemoryFile saved(1000, true, 1);
            if (model->Save(saved) != keseOK)
                std::abort();
            saved.SetPosition(0, 0, false);
            GEModel* const again = new GEModel(static_cast<GEModelManager*>(nullptr));
            GEModel::SharedFrameMap none;
            if (again->Load(saved, none, false) != keseOK)
                std::abort();
            again->Dereference();
        }
        model->Dereference();
    }
    return 0;
}
