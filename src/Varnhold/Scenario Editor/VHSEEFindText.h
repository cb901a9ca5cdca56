// The text fetch of the editor's edit boxes: a box whose text begins with "///" followed by
// numbers separated by commas ("///12,34") gets the built-in texts of those numbers, one after the
// other, as its whole text. A designer types the numbers of texts the game already has instead of
// typing the texts again.
#pragma once

#include <string>
#include <vector>

#include "UIEvent.h"
#include "UWideString.h"

// The fetched texts of the box's lines: empty when the first line does not begin with "///" or
// no number follows. The digits after the slashes are read on across line ends; a comma ends a
// number, any other character ends the reading; a number still open at the end counts.
UWideString VHSEFetchTexts(const std::vector<std::string>& lines);

// Bound to an edit box: the box (the event's entity) gets the fetched texts, or stays as it is.
class VHSEEFindText : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
