// The texture and model managers of a program without a display device: every texture is an
// empty counted texture of its name and every model an empty counted model of its name, so that
// the tables and the renderer's objects that hold them count them as with a display. They load no
// file; they keep the search path they are given.
#pragma once

#include "GEModelManager.h"
#include "GETextureManager.h"

class GEEmptyTextureManager : public GETextureManager
{
public:
    explicit GEEmptyTextureManager(FSPath* path) : mPath(path) {}

    GETexture* LoadTexture(const UString& name, const GETextureDescription& description) override;
    ESResult ReloadTexture(const UString& name, const GETextureDescription& description) override;
    void SetTexturePath(FSPath* path) override { mPath = path; }
    FSPath* GetTexturePath() const { return mPath; }

private:
    FSPath* mPath;
};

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
