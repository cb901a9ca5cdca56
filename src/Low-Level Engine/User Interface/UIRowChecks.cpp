/*
 * Tests form, control and font rows against UIRowLimits and puts the first fault found into words.
 * Each UIRowFault returns an empty string both for a row that passes and for one marked unused, so
 * a caller cannot tell the two apart by it. A fault's text begins with "its", ready to follow a
 * name for the row. UIMarkRowUnused writes a value that the matching UIRowFault takes as unused,
 * so the two must change together.
 */
#include "UIRowChecks.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

// NaN is spelt out because printf's form of it differs between platforms. Other values keep six
// significant digits: 1234567 gives 1.23457e+06, well within the 40 characters.
std::string Number(const double value)
{
    if (std::isnan(value))
        return "nan";
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// An anchor offset: finite and within the limit either way.
std::string OffsetFault(const char* const name, const float offset)
{
    if (std::isfinite(offset) && std::fabs(offset) <= UIRowLimits::kOffset)
        return std::string();
    return std::string("its ") + name + " offset " + Number(offset) + " is not a number within " +
           Number(UIRowLimits::kOffset) + " either way";
}

std::string OffsetsFault(const float left, const float right, const float bottom, const float top)
{
    const struct
    {
        const char* mName;
        float mValue;
    } offsets[] = {{"left", left}, {"right", right}, {"bottom", bottom}, {"top", top}};
    for (const auto& offset : offsets) {
        const std::string fault = OffsetFault(offset.mName, offset.mValue);
        if (!fault.empty())
            return fault;
    }
    return std::string();
}

// Words the fault without testing for it; the caller has already compared the value with the
// limit.
std::string AboveFault(const char* const name, const uint64_t value, const uint64_t limit)
{
    return std::string("its ") + name + " " + std::to_string(value) + " is more than " +
           std::to_string(limit);
}

std::string RangeFault(const char* const name, const int64_t value, const int64_t low,
                       const int64_t high)
{
    // Both ends are allowed: with a low of 0, 0 passes and -1 is a fault.
    if (value >= low && value <= high)
        return std::string();
    return std::string("its ") + name + " " + std::to_string(value) + " is outside " +
           std::to_string(low) + " to " + std::to_string(high);
}

std::string OpacityFault(const char* const name, const float opacity)
{
    // NaN fails both comparisons and so is reported too; a test for below 0 or above 1 would let
    // it through.
    if (opacity >= 0.0f && opacity <= 1.0f)
        return std::string();
    return std::string("its ") + name + " opacity " + Number(opacity) + " is outside 0 to 1";
}

std::string ColorFault(const char* const name, const uint32_t red, const uint32_t green,
                       const uint32_t blue)
{
    // The components are unsigned, so no lower bound is needed.
    if (red <= UIRowLimits::kColorComponent && green <= UIRowLimits::kColorComponent &&
        blue <= UIRowLimits::kColorComponent)
        return std::string();
    return std::string("its ") + name + " colour (" + std::to_string(red) + ", " +
           std::to_string(green) + ", " + std::to_string(blue) + ") has a component above " +
           std::to_string(UIRowLimits::kColorComponent);
}

std::string SourceFault(const char* const name, const int32_t left, const int32_t right,
                        const int32_t top, const int32_t bottom)
{
    // Each edge is compared with both signs of the limit, since taking its absolute value would
    // overflow for the lowest int32_t. The message gives left, top, right, bottom, which is not
    // the order of the parameters.
    for (const int32_t edge : {left, right, top, bottom})
        if (edge < -UIRowLimits::kSourceCoordinate || edge > UIRowLimits::kSourceCoordinate)
            return std::string("its ") + name + " source rectangle (" + std::to_string(left) +
                   ", " + std::to_string(top) + ", " + std::to_string(right) + ", " +
                   std::to_string(bottom) + ") reaches beyond " +
                   std::to_string(UIRowLimits::kSourceCoordinate) + " pixels";
    return std::string();
}

// The first fault of a list of checks, or "".
std::string First(std::initializer_list<std::string> faults)
{
    // The checks have all run by the time the list arrives here; its order decides which fault is
    // reported.
    for (const std::string& fault : faults)
        if (!fault.empty())
            return fault;
    return std::string();
}

} // namespace

bool UIRowShowsNumber(const uint32_t controlType)
{
    // For these types UIRowFault does not take the string range as a count of texts, so a wide
    // range is no fault.
    switch (controlType) {
    case 5:
    case 6:
    case 20:
    case 21:
    case 24:
    case 25: return true;
    default: return false;
    }
}

std::string UIRowFault(const UIDbDataForms& row)
{
    // An ID of zero or below marks the row unused, and its other fields are then not looked at.
    if (row.mFormID <= 0)
        return std::string();
    if (row.mControlCount > UIRowLimits::kFormControls)
        return AboveFault("control count", row.mControlCount, UIRowLimits::kFormControls);
    if (row.mControlGroupCount > UIRowLimits::kFormGroups)
        return AboveFault("group count", row.mControlGroupCount, UIRowLimits::kFormGroups);
    if (row.mDesignedWidth > UIRowLimits::kDesignedSide)
        return AboveFault("designed width", row.mDesignedWidth, UIRowLimits::kDesignedSide);
    if (row.mDesignedHeight > UIRowLimits::kDesignedSide)
        return AboveFault("designed height", row.mDesignedHeight, UIRowLimits::kDesignedSide);
    return OffsetsFault(row.mLeftOffset, row.mRightOffset, row.mBottomOffset, row.mTopOffset);
}

std::string UIRowFault(const UIDbControl& row)
{
    // Unlike in a form row, ID 0 is in use here.
    if (row.mID < 0)
        return std::string();
    const int64_t begin = row.mStringTableBegin;
    const int64_t end = row.mStringTableEnd;
    // Both ends count: 10 to 14 names 5 texts. A begin below 1 or an end before the begin names no
    // range and passes. With begin at least 1 the count is at most end, so the sum cannot
    // overflow.
    if (!UIRowShowsNumber(row.mControlType) && begin >= 1 && end >= begin &&
        end - begin + 1 > UIRowLimits::kTexts)
        return "its string range " + std::to_string(begin) + " to " + std::to_string(end) +
               " names more than " + std::to_string(UIRowLimits::kTexts) + " texts";
    return First({
        OffsetsFault(row.mLeftOffset, row.mRightOffset, row.mBottomOffset, row.mTopOffset),
        RangeFault("border", row.mBorderThickness, 0, UIRowLimits::kBorder),
        RangeFault("longest text", row.mMaxChars, 0, UIRowLimits::kChars),
        OpacityFault("background", row.mBackgroundOpacity),
        OpacityFault("text box", row.mTextBoxOpacity),
        OpacityFault("scroll bar", row.mScrollBarBgOpacity),
        ColorFault("background", row.mBackgroundRed, row.mBackgroundGreen, row.mBackgroundBlue),
        ColorFault("text", row.mTextForegroundRed, row.mTextForegroundGreen,
                   row.mTextForegroundBlue),
        ColorFault("selection", row.mSelectedListBoxRed, row.mSelectedListBoxGreen,
                   row.mSelectedListBoxBlue),
        ColorFault("focus line", row.mFocusedLineRed, row.mFocusedLineGreen, row.mFocusedLineBlue),
        SourceFault("normal", row.mNormalLeft, row.mNormalRight, row.mNormalTop, row.mNormalBottom),
        SourceFault("pressed", row.mPressedLeft, row.mPressedRight, row.mPressedTop,
                    row.mPressedBottom),
        SourceFault("focused", row.mFocusedLeft, row.mFocusedRight, row.mFocusedTop,
                    row.mFocusedBottom),
    });
}

std::string UIRowFault(const UIDbDataFonts& row)
{
    if (row.mFontName[0] == 0)
        return std::string();
    if (row.mSize > UIRowLimits::kFontSize)
        return AboveFault("size", row.mSize, UIRowLimits::kFontSize);
    return std::string();
}

void UIMarkRowUnused(UIDbDataForms& row)
{
    row.mFormID = 0;
}

void UIMarkRowUnused(UIDbControl& row)
{
    // Writing 0 would leave the row in use, since control IDs count from 0.
    row.mID = -1;
}

void UIMarkRowUnused(UIDbDataFonts& row)
{
    // The first character is all that UIRowFault looks at to see whether the row is used; the rest
    // of the name stays in place.
    row.mFontName[0] = 0;
}
