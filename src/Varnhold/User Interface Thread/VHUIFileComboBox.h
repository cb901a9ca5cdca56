// The scenario editor's read-only drop-down list of the files a search path holds for one
// pattern (pictures, movies or map data), with a first entry "<NONE>" for no file. Names are
// listed without their last four characters (the dot and a three-letter extension).
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "UIComboBox.h"
#include "UString.h"

class FSPath;

constexpr long kVHNoFileText = 20009;

class VHUIFileComboBox : public UIComboBox
{
public:
    // The box spans (x, y) to (x + width - 1, y + 19); it holds one reference to the path.
    VHUIFileComboBox(FSPath* path, const UString& pattern, unsigned long id, uint64_t style,
                     const std::vector<UWideString>& lines, GEFont* font, const GE2DPoint& topLeft,
                     unsigned long width, unsigned long listHeight, UIForm* form,
                     unsigned long formSlot, unsigned long maxChars, unsigned long border);
    ~VHUIFileComboBox() override;

    // Lists the path's files again and selects "<NONE>".
    void CreateEntries();
    // Selects the first entry of that text: keseOK; otherwise "<NONE>" and keseNotFound.
    ESResult SelectFile(const UWideString& name);

private:
    FSPath* mPath;
    UString mFileSpec;
};
