/*
 * Fits layouts designed for one screen size to a window of another size and shape. The Anchor
 * functions first rewrite a layout's fractional edges into area types; CalculateRectangle then
 * works the layout out inside the part of the screen that GetShare leaves to the form, and
 * GetPoint and GetVerticalPoint turn single fractions into pixels by the same share. A separate
 * path, GetMapping and its callers, scales and shifts a form as one picture. Everything depends on
 * static rules and scales, which have to be set before layouts are anchored or calculated.
 */
#include "UIAnchor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "UIFontTable.h"
#include "UILayoutUtility.h"
#include "UIManager.h"

unsigned long UIAnchor::sFormID = 0;
unsigned long UIAnchor::sDesignedHeight = 0;
unsigned long UIAnchor::sPixelHeight = 0;
const UIAnchorRule* UIAnchor::sControlRules = nullptr;
unsigned long UIAnchor::sControlRuleCount = 0;
const UIAnchorRule* UIAnchor::sBackgroundRules = nullptr;
unsigned long UIAnchor::sBackgroundRuleCount = 0;
const UIFormAnchorRule* UIAnchor::sFormControlRules = nullptr;
unsigned long UIAnchor::sFormControlRuleCount = 0;
const UIFormAnchorRule* UIAnchor::sFormBackgroundRules = nullptr;
unsigned long UIAnchor::sFormBackgroundRuleCount = 0;
// A scale of 0 means not set: GetShare and GetRulesShare then answer 1, and GetMapping fits the
// form to the window instead.
float UIAnchor::sScale = 0.0f;
float UIAnchor::sRulesScale = 0.0f;
// Scale 1 with offset 0 is the identity, the state EndMapping returns to.
float UIAnchor::sDrawScale = 1.0f;
float UIAnchor::sDrawX = 0.0f;
float UIAnchor::sDrawY = 0.0f;

namespace {

// The edge types the anchors give a fraction's left and right edges.
constexpr uint64_t kAnchorTypes[4][2] = {
    {kUIOffsetLeftArea, kUIOffsetLeftArea},
    {kUIOffsetCentredArea, kUIOffsetCentredArea},
    {kUIOffsetRightArea, kUIOffsetRightArea},
    {kUIOffsetLeftArea, kUIOffsetRightArea},
};

// A main-form row wider than this stretches across the screen.
constexpr float kStretchWidth = 0.9f;

// Searches in table order and returns the first rule for the form whose id range, both ends
// included, holds the id. Where ranges overlap, the earlier entry therefore wins.
const UIFormAnchorRule* FindFormRule(const UIFormAnchorRule* rules, const unsigned long count,
                                     const unsigned long formID, const unsigned long id)
{
    if (rules == nullptr)
        return nullptr;
    for (unsigned long i = 0; i < count; ++i)
        if (rules[i].mFormID == formID && rules[i].mFirstID <= id && id <= rules[i].mLastID)
            return &rules[i];
    return nullptr;
}

bool IsMainForm(const UIForm* form)
{
    return form != nullptr && static_cast<unsigned long>(form->GetID()) == UIAnchor::sFormID;
}

float ScreenWidth(const UIForm* form)
{
    return static_cast<float>(form->GetScreenWidth());
}

float ScreenHeight(const UIForm* form)
{
    return static_cast<float>(form->GetScreenHeight());
}

// Tells whether the top edge belongs to the lower of the two passes in CalculateRectangle: it does
// when measured from the end or when its fraction lies beyond the middle. Exactly 0.5 stays with
// the upper pass, as in GetVerticalPoint.
bool TakesSecondTop(const UILayoutUtility& layout)
{
    return layout.mTopOffsetType == kUIOffsetFromEnd ||
           (layout.mTopOffsetType == kUIOffsetFraction && layout.mTopOffset > 0.5f);
}

bool TakesSecondBottom(const UILayoutUtility& layout, const bool topTaken)
{
    // A bottom given as a size has to come from the same pass as its top, otherwise the height
    // would change by the distance between the two passes.
    return layout.mBottomOffsetType == kUIOffsetFromEnd ||
           (layout.mBottomOffsetType == kUIOffsetFraction && layout.mBottomOffset > 0.5f) ||
           (layout.mBottomOffsetType == kUIOffsetSize && topTaken);
}

std::map<std::pair<UIFont*, long>, UIFont*>& ScaledFonts()
{
    // Keyed by source font and rounded size, so factors that round to the same size share one
    // font. Being local to the function, the map is built on first use, whatever the order of
    // static initialization.
    static std::map<std::pair<UIFont*, long>, UIFont*> fonts;
    return fonts;
}

} // namespace

long UIFloor32(const double value)
{
    const double below = std::floor(value);
    // The test is written as a negated "in range" so that NaN, which fails every comparison, also
    // ends up as INT32_MIN rather than in an undefined conversion. Rounding is downwards for
    // negative values too: -2.3 gives -3. Callers add 0.5 to round to the nearest whole number.
    if (!(below >= static_cast<double>(INT32_MIN) && below <= static_cast<double>(INT32_MAX)))
        return INT32_MIN;
    return static_cast<long>(below);
}

void UIAnchor::SetRules(const unsigned long formID, const unsigned long designedHeight,
                        const unsigned long pixelHeight, const UIAnchorRule* const controlRules,
                        const unsigned long controlRuleCount,
                        const UIAnchorRule* const backgroundRules,
                        const unsigned long backgroundRuleCount)
{
    sFormID = formID;
    sDesignedHeight = designedHeight;
    sPixelHeight = pixelHeight;
    // Only the pointers are kept, here and in the two setters below, so the tables must outlive
    // their use.
    sControlRules = controlRules;
    sControlRuleCount = controlRuleCount;
    sBackgroundRules = backgroundRules;
    sBackgroundRuleCount = backgroundRuleCount;
}

void UIAnchor::SetFormControlRules(const UIFormAnchorRule* const rules, const unsigned long count)
{
    sFormControlRules = rules;
    sFormControlRuleCount = count;
}

void UIAnchor::SetFormBackgroundRules(const UIFormAnchorRule* const rules,
                                      const unsigned long count)
{
    sFormBackgroundRules = rules;
    sFormBackgroundRuleCount = count;
}

void UIAnchor::SetScale(const float scale, const float rulesScale)
{
    sScale = scale;
    sRulesScale = rulesScale;
}

// Replaces fractional edge types by those of an anchor and returns the factor by which the width
// grew, which is 1 except for a stretch to the end. On the main form the anchor comes from the
// position, then from the rules; on other forms the caller's anchor is used as given.
float UIAnchor::Anchor(UILayoutUtility& layout, const unsigned long formID, const unsigned long id,
                       const UIAnchorRule* const rules, const unsigned long count,
                       unsigned long anchor)
{
    if (layout.mLeftOffsetType != kUIOffsetFraction && layout.mRightOffsetType != kUIOffsetFraction)
        return 1.0f;
    const float left = layout.mLeftOffset;
    const float right = layout.mRightOffset;
    if (formID == sFormID) {
        if (right - left >= kStretchWidth) {
            anchor = kUIAnchorStretch;
        } else {
            // Each outer third of the screen pulls its elements to its side. Edges 0.05 and 0.25
            // have their centre at 0.15, so they go left; a centre in the middle third keeps the
            // caller's anchor.
            const float centre = (left + right) / 2.0f;
            if (centre < 1.0f / 3.0f)
                anchor = kUIAnchorLeft;
            else if (centre > 2.0f / 3.0f)
                anchor = kUIAnchorRight;
        }
        // Checked after the position so that an explicit rule overrides it; the first matching
        // range decides.
        if (rules != nullptr)
            for (unsigned long i = 0; i < count; ++i)
                if (rules[i].mFirstID <= id && id <= rules[i].mLastID) {
                    anchor = static_cast<unsigned long>(rules[i].mAnchor);
                    break;
                }
    }
    if (anchor == kUIAnchorStretchToEnd) {
        // Both edges must be fractions in rising order, since the growth below divides by their
        // distance.
        if (layout.mLeftOffsetType != kUIOffsetFraction ||
            layout.mRightOffsetType != kUIOffsetFraction || !(left < right))
            return 1.0f;
        // With edges 0.2 and 0.6 the width grows from 0.4 to 0.8, so the result is 2 and the right
        // edge moves to 1.0.
        const float grown = (1.0f - left) / (right - left);
        layout.mRightOffset = 1.0f;
        layout.mLeftOffsetType = kUIOffsetLeftArea;
        layout.mRightOffsetType = kUIOffsetRightArea;
        return grown;
    }
    // The bound keeps the index inside the table; a larger anchor leaves the layout alone. Edges
    // that are not fractions keep their type, so a fixed offset or size survives anchoring.
    if (anchor < kUIAnchorStretchToEnd) {
        if (layout.mLeftOffsetType == kUIOffsetFraction)
            layout.mLeftOffsetType = kAnchorTypes[anchor][0];
        if (layout.mRightOffsetType == kUIOffsetFraction)
            layout.mRightOffsetType = kAnchorTypes[anchor][1];
    }
    return 1.0f;
}

void UIAnchor::AnchorControl(UILayoutUtility& layout, const unsigned long formID,
                             const unsigned long controlID)
{
    const UIFormAnchorRule* const rule =
        FindFormRule(sFormControlRules, sFormControlRuleCount, formID, controlID);
    // A form rule replaces the default centre, but on the main form Anchor may still override it
    // by position or by a control rule.
    const unsigned long anchor =
        rule != nullptr ? static_cast<unsigned long>(rule->mAnchor) : kUIAnchorCentre;
    Anchor(layout, formID, controlID, sControlRules, sControlRuleCount, anchor);
}

void UIAnchor::AnchorBackground(UILayoutUtility& layout, float& tileWidth,
                                const unsigned long formID, const unsigned long backgroundID)
{
    // Only the presence of a rule counts here, not its anchor. A default layout is spread over the
    // full 0 to 1 range before Anchor runs, because Anchor changes nothing but fractions; its
    // sides then become centred-area edges.
    if (formID != sFormID &&
        FindFormRule(sFormBackgroundRules, sFormBackgroundRuleCount, formID, backgroundID) !=
            nullptr &&
        layout.IsDefault()) {
        layout.mLeftOffset = 0.0f;
        layout.mRightOffset = 1.0f;
        layout.mTopOffset = 0.0f;
        layout.mBottomOffset = 1.0f;
        layout.mLeftOffsetType = kUIOffsetFraction;
        layout.mRightOffsetType = kUIOffsetFraction;
        layout.mTopOffsetType = kUIOffsetFraction;
        layout.mBottomOffsetType = kUIOffsetFraction;
    }
    // The tile width grows by the same factor as the background, so a stretch to the end widens
    // the tiles instead of adding more.
    tileWidth *= Anchor(layout, formID, backgroundID, sBackgroundRules, sBackgroundRuleCount,
                        kUIAnchorCentre);
}

void UIAnchor::AnchorForm(UILayoutUtility& layout)
{
    // A form covering the full width from 0 to 1 keeps its fractions and so still spans the
    // screen; a narrower one is held in the centred area.
    if (layout.mLeftOffsetType == kUIOffsetFraction &&
        layout.mRightOffsetType == kUIOffsetFraction &&
        (layout.mLeftOffset > 0.0f || layout.mRightOffset < 1.0f)) {
        layout.mLeftOffsetType = kUIOffsetCentredArea;
        layout.mRightOffsetType = kUIOffsetCentredArea;
    }
}

bool UIAnchor::GetIsHeldBackground(const unsigned long formID, const unsigned long backgroundID)
{
    return FindFormRule(sFormBackgroundRules, sFormBackgroundRuleCount, formID, backgroundID) !=
           nullptr;
}

// Gives the height of the main form's design as a share of the screen height. It may exceed 1: at
// 1920 x 1080 the aspect term is 1440 / 1080, the upper limit of 4/3. Screens of 4:3 or narrower
// are held at 1, and the rules scale can lower the result further.
float UIAnchor::GetRulesShare(const unsigned long width, const unsigned long height)
{
    if (sRulesScale == 0.0f || sDesignedHeight == 0 || height == 0)
        return 1.0f;
    const float aspect = std::clamp(static_cast<float>(width) * 0.75f / static_cast<float>(height),
                                    1.0f, 4.0f / 3.0f);
    return std::min(aspect,
                    sRulesScale * static_cast<float>(sDesignedHeight) / static_cast<float>(height));
}

float UIAnchor::GetShare(const UIForm* const form)
{
    if (form == nullptr)
        return 1.0f;
    if (IsMainForm(form))
        return GetRulesShare(form->GetScreenWidth(), form->GetScreenHeight());
    if (sScale == 0.0f || form->GetDesignedHeight() == 0 || form->GetScreenHeight() == 0)
        return 1.0f;
    // With scale 1.5, designed height 600 and screen height 1200 the share is 900 / 1200 = 0.75.
    // The cap at 1 keeps such a form from outgrowing the screen, which the main form's share may
    // do.
    return std::min(sScale * static_cast<float>(form->GetDesignedHeight()) / ScreenHeight(form),
                    1.0f);
}

void UIAnchor::GetScreen(const UIForm* const form, GERectangle& rectangle)
{
    const float share = GetShare(form);
    if (share == 1.0f)
        return;
    const float width = rectangle.right - rectangle.left;
    const float height = rectangle.bottom - rectangle.top;
    // The main form keeps its full width and its top; only the bottom moves, and
    // CalculateRectangle places the lower rows in a second pass.
    if (IsMainForm(form)) {
        rectangle.bottom = rectangle.top + static_cast<float>(UIFloor32(share * height + 0.5));
        return;
    }
    // Margins are rounded to whole pixels and taken equally from opposite sides. A share of 0.75
    // on 1600 x 1200 gives margins of 200 and 150, leaving 200 to 1400 by 150 to 1050.
    const float marginX = static_cast<float>(UIFloor32((1.0f - share) * width * 0.5f + 0.5));
    const float marginY = static_cast<float>(UIFloor32((1.0f - share) * height * 0.5f + 0.5));
    rectangle.left += marginX;
    rectangle.right -= marginX;
    rectangle.top += marginY;
    rectangle.bottom -= marginY;
}

GERectangle UIAnchor::GetDesign(const UIForm* const form)
{
    GERectangle design =
        GERectangle::FromEdges(0.0f, 0.0f, form != nullptr ? ScreenWidth(form) : 0.0f,
                               form != nullptr ? ScreenHeight(form) : 0.0f);
    GetScreen(form, design);
    // Trims the form's screen to 4:3 about its centre. For 1920 x 1080 with share 1, the widest
    // allowed is 1440, giving 240 to 1680. A null form yields an empty rectangle at the origin.
    const float widest = (design.bottom - design.top) * 4.0f / 3.0f;
    if (design.right - design.left > widest) {
        const float centre = (design.left + design.right) / 2.0f;
        design.left = centre - widest / 2.0f;
        design.right = centre + widest / 2.0f;
    }
    return design;
}

bool UIAnchor::GetHasMargins(const UIForm* const form)
{
    return !IsMainForm(form) && GetShare(form) < 1.0f;
}

float UIAnchor::GetScale(const UIForm* const form)
{
    if (form == nullptr || form->GetDesignedHeight() == 0)
        return 1.0f;
    // The main form may be drawn from art of another height than its layout, so a nonzero pixel
    // height replaces the designed one. For other forms below the cap the result is the set scale
    // again: 1200 * 0.75 / 600 = 1.5.
    const unsigned long designed =
        IsMainForm(form) && sPixelHeight != 0 ? sPixelHeight : form->GetDesignedHeight();
    return ScreenHeight(form) * GetShare(form) / static_cast<float>(designed);
}

void UIAnchor::CalculateRectangle(const UILayoutUtility& layout, const UIForm* const form,
                                  const GERectangle& screen, GERectangle& out, const bool exclusive)
{
    GERectangle reference = screen;
    GetScreen(form, reference);
    layout.CalculateRectangle(reference, out, exclusive);
    // With equal bottoms the second pass would repeat the first, and forms other than the main one
    // have just a single area.
    if (!IsMainForm(form) || reference.bottom == screen.bottom)
        return;
    GERectangle lower = reference;
    // The same height again, but resting on the bottom of the screen. With a share above 1 this
    // area starts above the screen's top.
    lower.top = screen.bottom - (reference.bottom - reference.top);
    lower.bottom = screen.bottom;
    GERectangle second;
    layout.CalculateRectangle(lower, second, exclusive);
    // Only top and bottom can differ between the passes, as both areas have the same sides. The
    // answer for the top is needed again to place a bottom given as a size.
    const bool topTaken = TakesSecondTop(layout);
    if (topTaken)
        out.top = second.top;
    if (TakesSecondBottom(layout, topTaken))
        out.bottom = second.bottom;
}

void UIAnchor::CalculateFormRectangle(const UILayoutUtility& layout, const UIForm* const form,
                                      const GERectangle& screen, GERectangle& out)
{
    layout.CalculateRectangle(screen, out, false);
    // A form that fills the whole screen stays that way; any other is worked out again inside its
    // share of the screen.
    if (out == screen)
        return;
    CalculateRectangle(layout, form, screen, out, false);
}

void UIAnchor::GetMapping(const UIForm* const form, const unsigned long flags, float& scale,
                          float& x, float& y)
{
    // Set first so that each early return leaves a valid identity mapping, which MapToDesign can
    // divide by.
    scale = 1.0f;
    x = 0.0f;
    y = 0.0f;
    if (form == nullptr || flags == kUIMappingOff || form->GetMappedHeight() == 0)
        return;
    const float mappedWidth = static_cast<float>(form->GetMappedWidth());
    const float mappedHeight = static_cast<float>(form->GetMappedHeight());
    const float width = ScreenWidth(form);
    const float height = ScreenHeight(form);
    scale = sScale;
    // The set scale is used only if the height fits, and the width check after it can only shrink
    // further, so the picture ends up within both. A form of 800 x 600 at scale 2 in 1920 x 1080
    // would need 1200 rows, so it drops to 1.8.
    if (sScale == 0.0f || mappedHeight * sScale > height)
        scale = height / mappedHeight;
    if (mappedWidth * scale > width)
        scale = width / mappedWidth;
    // The unused space is placed by the flags: 0x20 puts it all above, 0x10 all below, neither
    // splits it. At scale 1.5 the same form leaves 180 rows, so y is 90.
    const float slackY = height - mappedHeight * scale;
    if ((flags & 0x20) != 0)
        y = static_cast<float>(UIFloor32(slackY + 0.5));
    else if ((flags & 0x10) != 0)
        y = 0.0f;
    else
        y = static_cast<float>(UIFloor32(slackY / 2.0f + 0.5));
    const float slackX = width - mappedWidth * scale;
    // The low four bits do the same across: 0 is left, 2 is right, any other value is centred.
    if ((flags & 0xF) == 0)
        x = 0.0f;
    else if ((flags & 0xF) == 2)
        x = static_cast<float>(UIFloor32(slackX + 0.5));
    else
        x = static_cast<float>(UIFloor32(slackX / 2.0f + 0.5));
}

GE2DPoint UIAnchor::MapToDesign(const UIForm* const form, const unsigned long flags,
                                const GE2DPoint& point)
{
    float scale = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    GetMapping(form, flags, scale, x, y);
    GE2DPoint design = point;
    // The inverse of MapToWindow, so the offset goes before the division. With scale 1.5 and
    // offset 360, 90, window point 960, 540 becomes 400, 300.
    design.x = (point.x - x) / scale;
    design.y = (point.y - y) / scale;
    return design;
}

GERectangle UIAnchor::MapToWindow(const UIForm* const form, const unsigned long flags,
                                  const GERectangle& rectangle)
{
    float scale = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    GetMapping(form, flags, scale, x, y);
    return GERectangle::FromEdges(rectangle.left * scale + x, rectangle.top * scale + y,
                                  rectangle.right * scale + x, rectangle.bottom * scale + y);
}

void UIAnchor::BeginMapping(const UIForm* const form, const unsigned long flags)
{
    // Draw mappings do not stack: this replaces the current one and EndMapping goes back to the
    // identity. A caller that nests them must save the outer mapping with GetDrawMapping and put
    // it back with SetDrawMapping.
    GetMapping(form, flags, sDrawScale, sDrawX, sDrawY);
}

void UIAnchor::EndMapping()
{
    SetDrawMapping(1.0f, 0.0f, 0.0f);
}

void UIAnchor::SetDrawMapping(const float scale, const float x, const float y)
{
    sDrawScale = scale;
    sDrawX = x;
    sDrawY = y;
}

void UIAnchor::GetDrawMapping(float& scale, float& x, float& y)
{
    scale = sDrawScale;
    x = sDrawX;
    y = sDrawY;
}

float UIAnchor::GetPoint(const unsigned long type, const float fraction, const unsigned long width,
                         const unsigned long height)
{
    const float share = GetRulesShare(width, height);
    // The design area is 4:3 at the shared height. On a screen no wider than that, the type makes
    // no difference and the fraction applies to the full width.
    const float design = share * static_cast<float>(height) * 4.0f / 3.0f;
    const float wide = static_cast<float>(width);
    if (wide <= design)
        return fraction * wide;
    const float edge = type == kUIOffsetLeftArea      ? 0.0f
                       : type == kUIOffsetCentredArea ? 0.5f
                                                      : 1.0f;
    // Measures from the anchored edge in design widths. At 1920 x 1080 with share 1 the design is
    // 1440 wide, so fraction 0.25 lands at 360 for the left area, 600 for the centred and 840 for
    // the right.
    return edge * wide + (fraction - edge) * design;
}

float UIAnchor::GetVerticalPoint(const float fraction, const unsigned long width,
                                 const unsigned long height)
{
    const float tall = static_cast<float>(height);
    const float share = GetRulesShare(width, height) * tall;
    // Upper fractions are measured from the top and lower ones from the bottom. With height 1200
    // and share 0.5, fraction 0.25 gives 150 and 0.9 gives 1140.
    if (fraction > 0.5f)
        return tall - (1.0f - fraction) * share;
    return fraction * share;
}

UIFont* UIAnchor::GetScaledFont(UIFont* const font, const float factor)
{
    if (font == nullptr)
        return nullptr;
    const long size = font->GetSize();
    const long scaled = UIFloor32(static_cast<double>(factor) * static_cast<double>(size) + 0.5);
    // An unchanged size needs no new font, and a size rounded down to 0 falls back to the
    // original.
    if (scaled == size || scaled == 0)
        return font;
    std::map<std::pair<UIFont*, long>, UIFont*>& fonts = ScaledFonts();
    const std::pair<UIFont*, long> key(font, scaled);
    const auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second;
    UIFont* const made = UIFontTable::FindOrCreateFont(font->GetFace(), font->GetStyle(),
                                                       font->GetQuality(), scaled);
    // A failure is not stored, so the next call tries again; meanwhile the unscaled font is used.
    if (made == nullptr)
        return font;
    // The cache holds one reference per entry until ReleaseScaledFonts; callers get no reference
    // of their own, so they should ask again after a release.
    fonts[key] = made;
    return made;
}

void UIAnchor::ReleaseScaledFonts()
{
    std::map<std::pair<UIFont*, long>, UIFont*> fonts;
    // The cache is emptied before any font is released, so it never offers a font already given
    // up, and a second call finds nothing to release.
    fonts.swap(ScaledFonts());
    for (const auto& entry : fonts)
        entry.second->Dereference();
}
