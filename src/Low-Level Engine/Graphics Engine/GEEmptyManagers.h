// The model manager of a program without a display device: every model is an empty counted model
// of its name, so that the tables and the renderer's objects that hold them count them as with a
// display. It loads no file; it keeps the search path it is given. Textures load through the
// texture manager itself (GETextureManager.h), into the headless rasterizer's memory surfaces.
#pragma once

#include "GEModelManager.h"

class FSPath;

class GEEmptyModelManager : public GEModelManager
{
public:
    explicit GEEmptyModelManager(FSPath* path) : mPath(path) {}

    GEModel* LoadModel(const UString& name, std::map<unsigned long, long>& frameMap) override;
    void SetModelPath(FSPath* path) override { mPath = path; }
    FSPath* GetModelPath() const { return mPath; }

private:
    FSPath* mPath;
};
