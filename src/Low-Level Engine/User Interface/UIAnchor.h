// The placement of forms, controls and backgrounds designed for one screen on a window of any size
// and aspect: anchoring rules turn design fractions into places in a 4:3 area at the left, in the
// centre or at the right of a wide window; ordinary forms shrink to their share of the screen at
// the interface scale and are centred; the main game form (the heads-up display) takes its own
// scale and hangs its elements from the top or stands them on the bottom of the screen. It also
// keeps the draw mapping of forms drawn scaled from a map size, and a cache of scaled fonts.
// Everything here is a class static; the game sets the rules and the scales.
#pragma once

#include <cstdint>

#include "GE2DPoint.h"
#include "GERectangle.h"

class UIFont;
class UIForm;
class UILayoutUtility;

// Anchors of rows whose left or right edge is a fraction of the design width.
constexpr unsigned long kUIAnchorLeft = 0;
constexpr unsigned long kUIAnchorCentre = 1;
constexpr unsigned long kUIAnchorRight = 2;
constexpr unsigned long kUIAnchorStretch = 3;
constexpr unsigned long kUIAnchorStretchToEnd = 4;

// The map anchor of a control that draws without the form's mapping.
constexpr unsigned long kUIMappingOff = 5;

// An inclusive range of control or background ids of the main game form, with its anchor.
struct UIAnchorRule
{
    uint64_t mFirstID;
    uint64_t mLastID;
    uint64_t mAnchor;
};

// The same for one form.
struct UIFormAnchorRule
{
    uint64_t mFormID;
    uint64_t mFirstID;
    uint64_t mLastID;
    uint64_t mAnchor;
};

class UIAnchor
{
public:
    // The main game form's id, design height and texture height, and its control and background
    // rules; the lists are kept, not copied.
    static void SetRules(unsigned long formID, unsigned long designedHeight,
                         unsigned long pixelHeight, const UIAnchorRule* controlRules,
                         unsigned long controlRuleCount, const UIAnchorRule* backgroundRules,
                         unsigned long backgroundRuleCount);
    static void SetFormControlRules(const UIFormAnchorRule* rules, unsigned long count);
    static void SetFormBackgroundRules(const UIFormAnchorRule* rules, unsigned long count);
    // The interface scale of ordinary forms and of the main game form; 0 for no scaling.
    static void SetScale(float scale, float rulesScale);

    // Anchoring, once per row when the tables are loaded. Anchor gives the factor by which a
    // stretched background's tile width grows (1 when nothing stretches).
    static float Anchor(UILayoutUtility& layout, unsigned long formID, unsigned long id,
                        const UIAnchorRule* rules, unsigned long count, unsigned long anchor);
    static void AnchorControl(UILayoutUtility& layout, unsigned long formID,
                              unsigned long controlID);
    static void AnchorBackground(UILayoutUtility& layout, float& tileWidth, unsigned long formID,
                                 unsigned long backgroundID);
    static void AnchorForm(UILayoutUtility& layout);
    static bool GetIsHeldBackground(unsigned long formID, unsigned long backgroundID);

    // Shares and scales; W and H are the size of the form's screen.
    static float GetRulesShare(unsigned long width, unsigned long height);
    static float GetShare(const UIForm* form);
    static void GetScreen(const UIForm* form, GERectangle& rectangle);
    static GERectangle GetDesign(const UIForm* form);
    static bool GetHasMargins(const UIForm* form);
    static float GetScale(const UIForm* form);

    // A layout's rectangle on the screen of a form (the main game form's elements take the top
    // or the bottom of the screen); a form's own rectangle (full-screen forms stay full screen).
    static void CalculateRectangle(const UILayoutUtility& layout, const UIForm* form,
                                   const GERectangle& screen, GERectangle& out, bool exclusive);
    static void CalculateFormRectangle(const UILayoutUtility& layout, const UIForm* form,
                                       const GERectangle& screen, GERectangle& out);

    // The draw mapping of a form drawn scaled from its map size; flags are a control's map anchor
    // (0x10 top, 0x20 bottom, low bits 0 left and 2 right, otherwise centred; 5 no mapping).
    static void GetMapping(const UIForm* form, unsigned long flags, float& scale, float& x,
                           float& y);
    static GE2DPoint MapToDesign(const UIForm* form, unsigned long flags, const GE2DPoint& point);
    static GERectangle MapToWindow(const UIForm* form, unsigned long flags,
                                   const GERectangle& rectangle);
    static void BeginMapping(const UIForm* form, unsigned long flags);
    static void EndMapping();
    static void SetDrawMapping(float scale, float x, float y);
    static void GetDrawMapping(float& scale, float& x, float& y);

    // Points of the renderer's at the main game form's scale: a fraction of the width by an
    // area type (6 left, 7 centred, other right), and a fraction of the height (above one half
    // measured from the bottom).
    static float GetPoint(unsigned long type, float fraction, unsigned long width,
                          unsigned long height);
    static float GetVerticalPoint(float fraction, unsigned long width, unsigned long height);

    // The font at `factor` times its size: the font itself when that is its size or 0, else a
    // font made once and kept for the rest of the program.
    static UIFont* GetScaledFont(UIFont* font, float factor);
    // Gives back the cached fonts (the toolkit's shut-down).
    static void ReleaseScaledFonts();

    static unsigned long sFormID;
    static unsigned long sDesignedHeight;
    static unsigned long sPixelHeight;
    static const UIAnchorRule* sControlRules;
    static unsigned long sControlRuleCount;
    static const UIAnchorRule* sBackgroundRules;
    static unsigned long sBackgroundRuleCount;
    static const UIFormAnchorRule* sFormControlRules;
    static unsigned long sFormControlRuleCount;
    static const UIFormAnchorRule* sFormBackgroundRules;
    static unsigned long sFormBackgroundRuleCount;
    static float sScale;
    static float sRulesScale;
    static float sDrawScale;
    static float sDrawX;
    static float sDrawY;
};

// floor(x) as a 32-bit integer; values outside the 32-bit range (and not-a-number) give the
// smallest 32-bit integer.
long UIFloor32(double value);
