/*
 * Keeps a map from key to counted model in which each entry owns one reference. LoadModel answers
 * from the map, or finds the file of the name, reads it and stores the result; CreateModel stores
 * a new model under a numbered key, while CreateSubModel hands its model to the parent instead of
 * the map. A reference count of 1 therefore means that just the map holds a model, and the removal
 * methods test for that. Loading, creating, searching and removing run under the critical section
 * that the constructor creates.
 */
#include "GEModelManager.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEOpenFormatsFile.h"
#include "PlatMessage.h"
#include "TSCriticalSection.h"
#include "TSScheduler.h"

namespace {

// The key of a model file: the name with ".cem" added, unless the name ends in it already (in any
// letter case): a name given with its extension is not looked for as "knight.cem.cem".
UString ModelFileKey(const UString& name)
{
    const char* const text = name.GetText();
    const long length = name.GetLength();
    // The length test comes first, so a name shorter than four characters is not indexed before
    // its start. "Knight.CEM" comes back unchanged and "knight" becomes "knight.cem"; the letter
    // case of the name is kept in the key.
    if (length >= 4 && text[length - 4] == '.' &&
        std::tolower(static_cast<unsigned char>(text[length - 3])) == 'c' &&
        std::tolower(static_cast<unsigned char>(text[length - 2])) == 'e' &&
        std::tolower(static_cast<unsigned char>(text[length - 1])) == 'm')
        return name;
    return name + ".cem";
}

// A model file that is found but cannot be read: one line naming the file and the reason, on the
// debug output and in the error log. The game goes on without the model.
void ReportRefusedModel(const UString& key, const std::string& reason)
{
    // snprintf cuts a text that does not fit, so a very long name or reason shortens the line and
    // does not overrun it.
    char line[600];
    std::snprintf(line, sizeof line, "Model file %s was refused: %s\n", key.GetText(),
                  reason.empty() ? "it could not be read" : reason.c_str());
    PlatDebugOutput(line);
    // The line goes in as an argument, so a percent sign in a file name is not taken for a format.
    ESReportMessage("%s", line);
}

// The model and its children no longer belong to a manager (it is going away).
void ForgetManager(GEModel* const model)
{
    // Children carry the manager pointer too (CreateSubModel gives it to them), so the whole tree
    // is cleared; an empty child slot is null and is skipped.
    model->mManager = nullptr;
    for (GEModel* child : model->mChildren)
        if (child != nullptr)
            ForgetManager(child);
}

} // namespace

GEModelManager::GEModelManager(FSPath* const modelPath) : mModelPath(modelPath)
{
    if (mModelPath != nullptr)
        mModelPath->Reference();
    const ESResult theResult = TSScheduler::CreateCriticalSection(this->mCriticalSection);
    if (theResult != keseOK)
        ESVerify("src/Low-Level Engine/Graphics Engine/GEModelManager", 39,
                 "TSScheduler::CreateCriticalSection(this->mCriticalSection) == keseOK");
}

GEModelManager::~GEModelManager()
{
    // Drops the models that nobody else uses; what is left in the map after this call is still in
    // use elsewhere.
    RemoveAllModels();
    // Models still in use outlive the manager as plain counted models of their users.
    for (auto& entry : mModels) {
        // The back pointer goes first, so a user's later GEModel::Dereference does not turn to a
        // manager that is gone. The qualified call then gives back the map's reference without
        // passing through GEModel::Dereference.
        ForgetManager(entry.second);
        entry.second->UReferenceCounter::Dereference();
    }
    mModels.clear();
    if (mModelPath != nullptr)
        mModelPath->Dereference();
    // Destroyed last, because RemoveAllModels above still locks it.
    TSScheduler::DestroyCriticalSection(mCriticalSection);
}

void GEModelManager::SetModelPath(FSPath* const path)
{
    TSCriticalSectionLock lock(*mCriticalSection);
    // The new path is referenced before the old one is released, so setting the same path again
    // cannot drop its last reference in between.
    if (path != nullptr)
        path->Reference();
    if (mModelPath != nullptr)
        mModelPath->Dereference();
    mModelPath = path;
}

GEModel* GEModelManager::LoadModel(const UString& name, std::map<unsigned long, long>& sharedFrames)
{
    const UString key = ModelFileKey(name);
    TSCriticalSectionLock lock(*mCriticalSection);
    const auto found = mModels.find(key);
    if (found != mModels.end())
        return found->second;
    FSFileSpec* file = nullptr;
    std::string replacement;
    // Copied before the first read, which gets the map by non-const reference and may change it; a
    // second attempt has to start from what the caller asked for.
    const std::map<unsigned long, long> requested = sharedFrames;
    if (GEFindModelFile(mModelPath, key, file, &replacement) != keseOK)
        return nullptr;
    GEModel* answer = ReadModel(key, file, sharedFrames);
    if (answer == nullptr && !replacement.empty()) {
        // A converted replacement the reader refuses changes nothing either.
        GEReportRefusedReplacement(replacement + ": the converted model cannot be read");
        sharedFrames = requested;
        if (GEFindEngineFile(mModelPath, key, file) == keseOK)
            answer = ReadModel(key, file, sharedFrames);
    }
    // A failure is not stored, so the next request for the name searches the path again.
    if (answer != nullptr)
        mModels[key] = answer;
    return answer;
}

// Takes over the file object: it is deleted whether the opening fails, the reading fails or both
// succeed. The caller stores the model in the map.
GEModel* GEModelManager::ReadModel(const UString& key, FSFileSpec* const file,
                                   std::map<unsigned long, long>& sharedFrames)
{
    GEModel* answer = nullptr;
    if (file->Open(kfsaRead) == keseOK) {
        GEModel* const model = new GEModel(this);
        if (model->Load(*file, sharedFrames, true) == keseOK)
            answer = model;
        else {
            ReportRefusedModel(key, model->GetLoadFailure());
            // Drops the reference the model was created with, through the base class, so the
            // refused model is not handed back to the manager.
            model->UReferenceCounter::Dereference();
        }
        file->Close();
    }
    delete file;
    return answer;
}

GEModel* GEModelManager::CreateModel(const unsigned long polygons, const unsigned long vertices,
                                     const unsigned long materials, const unsigned long tagPoints,
                                     const unsigned long frames, const unsigned long children,
                                     const UString& name, const unsigned long vertexKind)
{
    TSCriticalSectionLock lock(*mCriticalSection);
    char text[64];
    // The number keeps models of one name apart: "hut" as the first created model gets the key
    // "GEModelManager::CreateModel(hut_1)".
    std::snprintf(text, sizeof text, "_%lld)", static_cast<long long>(sModelNumber++));
    const UString key = UString("GEModelManager::CreateModel(") + name + text;
    GEModel* const model = new GEModel(polygons, vertices, materials, tagPoints, frames, children,
                                       key, vertexKind, this);
    const auto old = mModels.find(key);
    if (old != mModels.end()) {
        // A key made twice (the counter was reset): the older model stays its users'.
        ForgetManager(old->second);
        old->second->UReferenceCounter::Dereference();
    }
    mModels[key] = model;
    return model;
}

GEModel* GEModelManager::CreateSubModel(const unsigned long polygons, const unsigned long vertices,
                                        const unsigned long materials,
                                        const unsigned long tagPoints, const unsigned long frames,
                                        const unsigned long children,
                                        const unsigned long vertexKind, const unsigned long index,
                                        GEModel* const parent)
{
    TSCriticalSectionLock lock(*mCriticalSection);
    // Tested before anything is created, so a missing parent or an index past its child slots
    // leaves nothing to clean up.
    if (parent == nullptr || index >= parent->GetSubModelCount())
        return nullptr;
    GEModel* const model = new GEModel(polygons, vertices, materials, tagPoints, frames, children,
                                       parent->GetName(), vertexKind, this);
    parent->SetSubModel(model, index);
    // The parent has its own reference from SetSubModel; giving up the one from creation leaves
    // the parent as owner, so the returned pointer is good while the parent keeps the child.
    model->UReferenceCounter::Dereference();
    return model;
}

bool GEModelManager::Holds(const GEModel* const model) const
{
    // Compares the map's entries alone: a child inside a held model is not found.
    TSCriticalSectionLock lock(*mCriticalSection);
    for (const auto& entry : mModels)
        if (entry.second == model)
            return true;
    return false;
}

ESResult GEModelManager::RemoveModel(GEModel* const model)
{
    TSCriticalSectionLock lock(*mCriticalSection);
    for (auto entry = mModels.begin(); entry != mModels.end(); ++entry) {
        if (entry->second != model)
            continue;
        // The one reference is the map's own; a higher count means that a user still holds the
        // model.
        if (model->GetReferenceCount() != 1)
            return keseBusy;
        // Erased before the release, so the map does not keep a pointer to a destroyed model.
        mModels.erase(entry);
        model->UReferenceCounter::Dereference();
        return keseOK;
    }
    return keseNotFound;
}

ESResult GEModelManager::RemoveAllModels()
{
    TSCriticalSectionLock lock(*mCriticalSection);
    ESResult result = keseOK;
    for (auto entry = mModels.begin(); entry != mModels.end();) {
        // Erasing an entry invalidates its iterator, so the next one is taken first.
        const auto next = std::next(entry);
        if (entry->second->GetReferenceCount() == 1) {
            GEModel* const model = entry->second;
            mModels.erase(entry);
            model->UReferenceCounter::Dereference();
        } else {
            // A busy model stays in the map and the loop goes on, so the others are still removed.
            result = keseBusy;
        }
        entry = next;
    }
    return result;
}

void GEModelManager::DumpAllLoadedMedia(FSFileSpec& file)
{
    TSCriticalSectionLock lock(*mCriticalSection);
    if (file.mStream == nullptr)
        return;
    std::fprintf(file.mStream,
                 "\n\n*********Model Manager - Current Loaded Files In Memory*********\n\n");
    for (const auto& entry : mModels)
        std::fprintf(file.mStream,
                     "The %s model file is loaded in memory with a reference count of %ld.\n",
                     entry.first.GetText(), static_cast<long>(entry.second->GetReferenceCount()));
}

void GEModelManager::VerifyModels()
{
    TSCriticalSectionLock lock(*mCriticalSection);
    for (const auto& entry : mModels)
        (void)entry.second->Verify();
}
