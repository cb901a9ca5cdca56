// The model manager: finds models by name (file name + ".cem" on the model path), shares one model
// per name, and applies a frame map (frame number to offset: a marked frame takes the data of
// frame + offset) only when it reads a model for the first time.
#pragma once

#include <map>

#include "GEModel.h"
#include "UString.h"

class FSPath;

class GEModelManager
{
public:
    virtual ~GEModelManager() = default;
    // The model with one reference for the caller, or null when it cannot be found or read.
    virtual GEModel* LoadModel(const UString& name, std::map<unsigned long, long>& frameMap) = 0;
    // Forgets every shared model; the folder list models are looked up in.
    virtual void RemoveAllModels() {}
    virtual void SetModelPath(FSPath* path) { (void)path; }
};

// The running model manager; null while the graphics engine is not started (nothing loads then).
inline GEModelManager* gModelManager = nullptr;
