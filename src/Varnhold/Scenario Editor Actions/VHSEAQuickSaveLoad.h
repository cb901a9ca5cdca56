// Quick save and quick load: one scenario image kept in memory and on disk as "VHQuickSave" with
// the action's extension in the start-up folder. A quick save writes the running game into a
// memory file that grows by doubling and, when asked, writes it with the mod block to disk through
// a temporary file that replaces the old one only once it is whole. A quick load reads the disk
// file as a saved game. Every failure shows the load/save error text. The editor's form keeps one
// action for both toolbar buttons and opens the current page again after each run.
#pragma once

#include <memory>

#include "ESResult.h"
#include "UString.h"
#include "VHAction.h"

class FSMemoryFile;
class VHUIFScenarioEditor;

extern const char* const gVHQuickSaveName;

class VHAQuickSaveLoad : public VHAction
{
public:
    explicit VHAQuickSaveLoad(const UString& extension);
    ~VHAQuickSaveLoad() override;

    void Virtual4() override;
    // Its own body, which the member reaches through its overridable slot.
    void Virtual4Base();
    void Virtual8() override {}
    // A relayed quick load whose pause could not be had still runs, only to show the error.
    bool PauseRefused() override;
    // Writes the memory image and the mod block to the named file of the start-up folder;
    // keseOK, or the failure with the load/save error text set (an existing file is kept).
    virtual ESResult SaveToFile(const UString& name);
    // Its own body, which the member reaches through its overridable slot.
    ESResult SaveToFileBase(const UString& name);

    // "VHQuickSave" and the extension.
    UString GetFileName() const;
    const FSMemoryFile* GetImage() const { return mImage.get(); }
    // Takes the image (tests build their own).
    void SetImage(std::unique_ptr<FSMemoryFile> image);

    bool mLoad = false;
    bool mWriteToDisk = false;
    // The user interface's relay paused the graphics thread for this load: it resumes after it.
    bool mResumeGraphics = false;

private:
    ESResult Save(const UString& name);
    ESResult Load(const UString& name);

    // The next run reports that the load could not pause the graphics and loads nothing.
    bool mPauseRefused = false;
    const UString mExtension;
    std::unique_ptr<FSMemoryFile> mImage;
};

class VHSEAQuickSaveLoad : public VHAQuickSaveLoad
{
public:
    explicit VHSEAQuickSaveLoad(VHUIFScenarioEditor* editor);

    // The quick save or load, then the editor's current page opened again.
    void Virtual4() override;

private:
    VHUIFScenarioEditor* const mEditor;
};
