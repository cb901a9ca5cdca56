// The list of those files of the search path's folders whose names end in one of a few
// extensions (saved games, scenarios), shown without the extension, and the deletion of the
// selected line's file. Every line keeps the file it was listed from, so that deleting removes
// exactly that file, in that folder, with that extension.
#pragma once

#include <cstdint>
#include <vector>

#include "FSFileSpec.h"
#include "UILBString.h"
#include "UString.h"

class FSPath;

// The files of the path's folders (in the path's order, each folder in its listing order) whose
// last four characters equal one of `extensions` exactly; sub-folders are never listed.
void UIListMatchingFiles(FSPath* path, const std::vector<UString>& extensions,
                         std::vector<FSFileSpec>& files);
// The lines of `files` (each file's name, without its last four characters when
// `withoutExtension`): in the files' order for `order` 0, else sorted case-insensitively with
// equal lines kept in the files' order, `files` put in the lines' order.
std::vector<UWideString> UIFileLines(std::vector<FSFileSpec>& files, uint64_t order,
                                     bool withoutExtension);

class UIFileListBox : public UILBString
{
public:
    UIFileListBox(unsigned long id, GEFont* font, bool autoSelect, const GERectangle& rectangle,
                  UIForm* form, unsigned long formIndex, unsigned long borderThickness);
    ~UIFileListBox() override;

    void SetSearchPaths(FSPath* path);
    void AddExtension(const UString& extension) { mExtensions.push_back(extension); }
    const std::vector<UString>& GetExtensions() const { return mExtensions; }
    // Refills the lines: in the folders' order for `order` 0, else case-insensitively sorted.
    void CreateEntries(uint64_t order);
    // Deletes the file of the selected line and then the line: 0; kUINoSelection without a
    // selected line; the file system's code (the line stays) when the file cannot be deleted.
    ESResult DeleteSelectedFile();
    // The file a line was listed from; null for a line not listed from a folder.
    const FSFileSpec* GetFile(uint64_t line) const;

    void AppendLine(const UWideString& line) override;
    void DeleteLine(uint64_t index) override;
    void DeleteAllEntries() override;

private:
    std::vector<UString> mExtensions;
    FSPath* mSearchPaths = nullptr;
    // One per line; a line added from elsewhere has an unnamed file.
    std::vector<FSFileSpec> mFiles;
};
