// The model manager owns every model of the game. It loads a model file once (name + ".cem" on
// its search path) and hands the same model to every user asking for that name; the shared-frame
// map of a request applies only to the first read. It also makes empty models and child models
// for users that build geometry themselves.
//
// The cache holds one reference of every model in it; LoadModel and CreateModel add none for the
// caller, so a caller that keeps a model takes a reference and gives it back with
// GEModel::Dereference, which returns the model to the manager once only the cache's reference is
// left. Every operation, loads included, runs under the manager's recursive lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ESResult.h"
#include "GEModel.h"
#include "UString.h"

class FSFileSpec;
class FSPath;
class TSCriticalSection;

// Finds the file of a model key ("name.cem") on the path: keseOK with a new file object (the
// caller's) positioned at the start of a model record, or another code when there is none. A glTF
// replacement (".glb" before ".gltf") of the same base name wins and is converted in memory, and
// replacement, when given, names it (empty for the engine's file); one that cannot be converted
// is reported once and the engine's own file is looked up in its place (GEOpenFormatsFile.cpp).
ESResult GEFindModelFile(FSPath* path, const UString& key, FSFileSpec*& file,
                         std::string* replacement = nullptr);

class GEModelManager
{
public:
    explicit GEModelManager(FSPath* modelPath = nullptr);
    virtual ~GEModelManager();
    GEModelManager(const GEModelManager&) = delete;
    GEModelManager& operator=(const GEModelManager&) = delete;

    virtual void SetModelPath(FSPath* path);
    FSPath* GetModelPath() const { return mModelPath; }

    // The cached model of that name, or the model read from its file (then cached), or null.
    virtual GEModel* LoadModel(const UString& name, std::map<unsigned long, long>& sharedFrames);
    // A new empty model held by the manager, named and keyed
    // "GEModelManager::CreateModel(<name>_<n>)" with n counting up from 1.
    GEModel* CreateModel(unsigned long polygons, unsigned long vertices, unsigned long materials,
                         unsigned long tagPoints, unsigned long frames, unsigned long children,
                         const UString& name, unsigned long vertexKind);
    // A new empty model with the parent's name in the parent's child slot; the parent holds the
    // only reference.
    GEModel* CreateSubModel(unsigned long polygons, unsigned long vertices, unsigned long materials,
                            unsigned long tagPoints, unsigned long frames, unsigned long children,
                            unsigned long vertexKind, unsigned long index, GEModel* parent);

    // keseOK: removed and destroyed; keseNotFound: not held here; keseBusy: others hold it.
    ESResult RemoveModel(GEModel* model);
    // keseOK when every model went, keseBusy when at least one stays because others hold it.
    virtual ESResult RemoveAllModels();
    // The list of cached models, written to the file's open stream.
    void DumpAllLoadedMedia(FSFileSpec& file);
    // GEModel::Verify on every cached model; reports nothing.
    void VerifyModels();

    bool Holds(const GEModel* model) const;
    unsigned long GetModelCount() const { return static_cast<unsigned long>(mModels.size()); }
    TSCriticalSection& GetCriticalSection() const { return *mCriticalSection; }

    // The number of the next created model.
    static inline std::int64_t sModelNumber = 1;

private:
    // The model read from the file (the file is destroyed), or null when the reader refuses it.
    GEModel* ReadModel(const UString& key, FSFileSpec* file,
                       std::map<unsigned long, long>& sharedFrames);

    std::map<UString, GEModel*> mModels;
    FSPath* mModelPath = nullptr;
    TSCriticalSection* mCriticalSection = nullptr;
};

// The running model manager; null while the graphics engine is not started (nothing loads then).
inline GEModelManager* gModelManager = nullptr;
