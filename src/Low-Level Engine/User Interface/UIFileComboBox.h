// A read-only combo box of whole file names: the files of the search path's folders whose names
// end in one of a few extensions, and the deletion of the shown line's file. Every line keeps the
// file it was listed from.
#pragma once

#include <cstdint>
#include <vector>

#include "FSFileSpec.h"
#include "UIComboBox.h"
#include "UString.h"

class FSPath;

class UIFileComboBox : public UIComboBox
{
public:
    // Its rectangle has its top-left at `location`, the width given and the form's scroll-bar
    // width as height; `lines` is not used: it starts empty.
    UIFileComboBox(unsigned long id, uint64_t style, const std::vector<UWideString>& lines,
                   GEFont* font, const GE2DPoint& location, float width,
                   unsigned long listBoxHeight, UIForm* form, unsigned long formIndex,
                   unsigned long maxChars, unsigned long borderThickness);
    ~UIFileComboBox() override;

    void SetSearchPaths(FSPath* path);
    void AddExtension(const UString& extension) { mExtensions.push_back(extension); }
    void CreateEntries(uint64_t order);
    // Deletes the shown line's file and then the line: 0; kUINotHandled with no shown line; the
    // file system's code (the line stays) when the file cannot be deleted.
    ESResult DeleteSelectedFile();

private:
    std::vector<UString> mExtensions;
    FSPath* mSearchPaths = nullptr;
    std::vector<FSFileSpec> mFiles;
};
