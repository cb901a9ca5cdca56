// The list of texts every text list uses: rows one font line (plus a pixel) high, drawn through
// one reusable text request; a row beginning with the marker byte 0x01 is drawn red without it.
// Typing a character selects the next line beginning with it (in either case).
#pragma once

#include "UIListBox.h"
#include "UWideString.h"

class GEFont;
class GEText;

// The first byte of a line drawn in the marked colour.
constexpr char kUIMarkedLine = 0x01;

class UILBString : public UIListBox<UWideString>
{
public:
    UILBString(unsigned long id, const std::vector<UWideString>& lines, GEFont* font,
               bool autoSelect, const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
               unsigned long borderThickness);
    ~UILBString() override;

    // The first line equal to `text`.
    bool FindString(const UWideString& text, uint64_t& index) const;
    // Before the first line from `index` on that is not less than it, without case.
    void InsertSorted(const UWideString& line, uint64_t index);
    // All lines in order without case (the engine's sort, not stable); the selection stays.
    void Sort();
    void SetTextColor(const GEColor& colour);
    const GEText* GetCopyText() const { return mCopyText; }

    void ChangeFont(GEFont* font) override;
    void CopyData() override;
    ESResult DrawTextA() override;
    // 0 when a line was selected, 3 when none begins with the character.
    ESResult UpdateTranslatedKey(const char* text, short length) override;

    // Whether a goes before b: the multibyte order without case.
    static bool NoCaseLess(const UWideString& a, const UWideString& b);

private:
    GEText* mText;
    GEText* mCopyText;
};
