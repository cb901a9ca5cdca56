// The toolkit's static text: a wrapped text block inside margins, aligned horizontally and
// vertically, over an optional background, optionally keeping the label's height equal to the
// text's. It takes no input and fires no events.
#pragma once

#include "Background.h"
#include "Component.h"
#include "TextSegment.h"
#include "WrappedText.h"

#include <cstdint>
#include <string>

namespace QORAPI {

enum VertAlign : int32_t
{
    kVertAlignTop = 0,
    kVertAlignCenter = 1,
    kVertAlignBottom = 2,
};

// The words of the layout key "VERTALIGN" ("Top", "Center", "Bottom"); false for an unknown word.
bool VertAlignFromName(const std::string& name, VertAlign& align);

class Label : public Component
{
public:
    Label();
    ~Label() override;

    void Virtual08() override;
    void GetDesiredSize(int& width, int& height) override;
    void Paint(Graphics& g) override;
    // Takes the named font "Label" when the label had none yet.
    void AddedToParent() override;

    // The layout key "TEXT".
    void SetText(const GUIString& text, bool invalidate);
    const GUIString& GetText() const { return mWrappedText->mText; }
    // The layout key "FONT".
    void SetFont(Font* font);
    // The layout key "TEXTCOLOR".
    void SetTextColor(const uint32_t color) { mTextColor = color; }
    // The layout key "HORZALIGN"; centred text centres each line.
    void SetHorzAlign(HorzAlign align);
    // The layout key "VERTALIGN".
    void SetVertAlign(const VertAlign align) { mVertAlign = align; }
    // The layout key "WRAP".
    void SetWrap(bool wrap);
    // The layout key "ADJUSTHEIGHTTOFITTEXT".
    void SetAdjustHeightToFitText(bool adjust);
    void AdjustHeightToFitText();
    // Wraps at the width inside the margins (5 when the margins leave less), then fits the height.
    void SetMaxWidth();
    // The layout key "BACKGROUND".
    void SetBackground(const Background& background) { mBackground = background; }
    void SetMargins(int left, int top, int right, int bottom);
    // The text's size; before the first calculation the height is the font's.
    int TextWidth() const { return mWrappedText->mWidth; }
    int TextHeight() const;

    SmartPtr<WrappedText> mWrappedText;
    uint32_t mTextColor = kSystemColorBase + kColorButtonText;
    HorzAlign mHorzAlign = kAlignLeft;
    VertAlign mVertAlign = kVertAlignTop;
    int32_t mLeftMargin = 0;
    int32_t mRightMargin = 0;
    int32_t mTopMargin = 0;
    int32_t mBottomMargin = 0;
    bool mAdjustHeightToFitText = false;
    Background mBackground;

private:
    void FitHeight();
};

} // namespace QORAPI
