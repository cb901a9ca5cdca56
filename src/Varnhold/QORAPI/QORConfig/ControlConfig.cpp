/*
 * Teaches the layout language its controls, by turning instruction lines into calls on live
 * controls. RegisterControlConfigs hands over a table that ties each type name to a maker of the
 * configuration object and a maker of the control. For a line of a block, Virtual24 gets the key,
 * finds it in the class's key array, reads the values from the shared parser in the order written
 * and calls the setter. A key the array lacks goes on to the base class, so a control also takes
 * its ancestors' keys. GetLayoutKeys lists the same arrays in the same order, own keys first.
 */
#include "ControlConfig.h"

#include "BrowserComponent.h"
#include "Button.h"
#include "ComboBox.h"
#include "Dialog.h"
#include "Direction.h"
#include "ImageComponent.h"
#include "InputBox.h"
#include "Label.h"
#include "ListArea.h"
#include "MSArrowButton.h"
#include "MSScrollContainer.h"
#include "MSTabCtrl.h"
#include "MultiListArea.h"
#include "PopupMenu.h"
#include "MSControlConfig.h"
#include "QORFrame.h"
#include "QORScrollContainer.h"
#include "QORSimpleButton.h"
#include "QORTabCtrl.h"
#include "ScreenContainer.h"
#include "Splitter.h"
#include "Sound.h"
#include "TabCtrl.h"
#include "TextArea.h"
#include "TreeArea.h"
#include "WindowManager.h"

#include <cstdint>
#include <string>

namespace QORAPI {

namespace {

// The constructor takes arguments here, so the table cannot use the plain MakeControl form for
// this type. The function has no parameters and returns a Component pointer, which is what a row
// of the table expects.
Component* MakeRectangle3D()
{
    return new RectangleComponent3D(true, 1);
}

// Stands in the table in place of MakeControl because the list is built with a constructor
// argument. A layout changes the column count afterwards with NUMCOLUMNS.
Component* MakeMultiListArea()
{
    return new MultiListArea(1);
}

// A font of the layout on the default window; null while there is none, and then the control
// keeps its own.
void SetFontIfAny(const FontDescriptor& descriptor, void (*apply)(Component*, Font*),
                  Component* const c)
{
    // The local SmartPtr holds the font while apply runs, and apply gets only the plain pointer. A
    // control that keeps the font therefore has to take its own reference during the call. The
    // callers pass lambdas without captures, as only those convert to the function pointer; each
    // casts the component back to the type its caller passed in as c, so the two must agree.
    const SmartPtr<Font> font = WindowManager::GetDefaultFont(descriptor);
    if (font) {
        apply(c, font.get());
    }
}

// Shared by the ReadNamed calls below, so that a bad word gets the same message whichever control
// reads it.
const char* const kUnknownAlignmentText = "Unknown alignment";
const char* const kUnknownSortText = "Unknown sort type";

// The position of a key in its array is the number its Virtual24 branches on, so the order here
// and the cases there must change together. The last key often has no case of its own: MARGINS is
// index 8 of kLabelKeys and is handled by default. A key appended after such a last one would fall
// into that same default until it gets its own case.
const char* const kButtonKeys[] = {"BUTTONFLAGS", "CHECKED", "CLICKSOUND"};
const char* const kImageButtonKeys[] = {"NORMALIMAGE", "OVERIMAGE", "DOWNIMAGE", "DISABLEDIMAGE",
                                        "CHECKEDIMAGE"};
const char* const kArrowButtonKeys[] = {"DIRECTION"};
const char* const kLabelKeys[] = {
    "TEXT",       "FONT",   "TEXTCOLOR", "HORZALIGN", "VERTALIGN", "WRAP", "ADJUSTHEIGHTTOFITTEXT",
    "BACKGROUND", "MARGINS"};
// FONT is last and is index 14, the default case of InputBoxConfig::Virtual24; the keys before it
// match cases 0 to 13 one by one.
const char* const kInputBoxKeys[] = {"TEXT",
                                     "PASSWORDCHAR",
                                     "ALLOWSELECTION",
                                     "ICON",
                                     "BACKGROUND",
                                     "DISABLEDBACKGROUND",
                                     "CURSORBLINKRATE",
                                     "CHARWIDTH",
                                     "MAXCHARS",
                                     "MAXINPUTHISTORY",
                                     "TEXTCOLOR",
                                     "DISABLEDTEXTCOLOR",
                                     "SELONFOCUS",
                                     "USEDISABLEDCOLORS",
                                     "FONT"};
const char* const kComboBoxKeys[] = {"SELITEM",     "TEXTITEM",     "TEXT",
                                     "LISTBOXSIZE", "LISTBOXWIDTH", "LISTBOXHEIGHT",
                                     "NOTYPE",      "MAXCHARS",     "SHOWBUTTONWHENDISABLED"};
const char* const kScrollAreaKeys[] = {"BORDERPADDING", "BACKGROUND"};
const char* const kListAreaKeys[] = {"LISTFLAGS", "SORTTYPE", "STRINGS"};
// NUMCOLUMNS at 0 and AUTOGROWCOLUMNS at 5 are also named by number in the column check of
// MultiListAreaConfig::Virtual24, so moving either one means changing that test as well as the
// switch.
const char* const kMultiListKeys[] = {"NUMCOLUMNS", "COLUMNWIDTH",       "COLUMNALIGN",
                                      "SORTCOLUMN", "DYNAMICSIZECOLUMN", "AUTOGROWCOLUMNS"};
const char* const kTextAreaKeys[] = {"TEXTFLAGS", "MAXCHARS",  "MAXLINES",  "FONT",
                                     "LINKFONT",  "TEXTCOLOR", "LINKCOLOR", "WRAPINDENT",
                                     "LINEALIGN", "TEXT"};
// ADDTAB, TABBARONRIGHT, ARROWSONLEFT and PAGEMARGINS, at 0, 2, 3 and 9, are picked out by number
// before the switch in TabCtrlConfig::Virtual24. The others take one integer, and a new key is
// read as one too unless it gets a branch above that read.
const char* const kTabCtrlKeys[] = {"ADDTAB",        "CURTAB",     "TABBARONRIGHT", "ARROWSONLEFT",
                                    "TABBARHEIGHT",  "TABOVERLAP", "TABBAROVERLAP", "TABVERTOFFSET",
                                    "TABHORZOFFSET", "PAGEMARGINS"};
const char* const kDialogKeys[] = {"ALLOWDRAG", "KEEPINROOT", "ENDONESCAPE", "DONTENDONESCAPE",
                                   "DEFAULTBUTTON"};
const char* const kImageKeys[] = {"IMAGE", "TILE", "STRETCH"};
const char* const kRectangleKeys[] = {"SOLIDCOLOR", "OUTLINECOLOR"};
const char* const kRectangle3DKeys[] = {"SOLIDCOLOR", "LIGHTCOLOR", "DARKCOLOR", "UP", "THICKNESS"};
const char* const kSimpleButtonKeys[] = {"BUTTONSTATE", "SCALEIMAGE", "CHECKMOUSEBUTTONDOWN"};
// A single key needs no index: the code only tests whether the lookup is negative. A second key in
// this array would need a branch in ScrollerConfig::Virtual24, or it would be read as SCROLLAREA.
// The same holds for kArrowButtonKeys and kTreeKeys.
const char* const kScrollerKeys[] = {"SCROLLAREA"};
const char* const kMSScrollKeys[] = {"DRAW3DFRAME", "DRAWFRAME", "TRANSPARENT"};
const char* const kQORScrollKeys[] = {"DRAWFRAME", "CORNER", "TRANSPARENT", "FRAME"};
const char* const kScreenKeys[] = {"ADDSCREEN", "SHOWSCREEN"};
const char* const kTreeKeys[] = {"LISTSORTTYPE"};
const char* const kPopupKeys[] = {"ADDITEM", "ADDSEPERATOR"};
// The spelling of these strings is what a layout has to write, so changing one changes the
// language for existing layouts.
const char* const kSplitterKeys[] = {
    "ADDQUADRANT",  "ADDSPLITTER",  "ADDINVISIBLESPLITTER", "ADDCOMPLEXSPLITTER",
    "MINLEFTRIGHT", "MINTOPBOTTOM", "SPLITTERPERCENTAGES",  "SPLITTERPOS",
    "MAXQUADRANT",  "UNMAXQUADRAN", "REGISTERMAXBUTTON"};
const char* const kFrameComponentKeys[] = {"IMAGE", "BORDERS"};
const char* const kQORTabKeys[] = {"FRAME", "TRANSPARENT", "ADDSTANDARDTAB"};

// Starts the component with a default frame; the IMAGE and BORDERS lines of its block then fill
// the frame in.
Component* MakeFrameComponent()
{
    return new QORFrameComponent(QORFrame());
}

} // namespace

// Buttons.

ButtonConfig::ButtonConfig()
{
    // Base constructors run first, so the most derived class has the last word on the name. An
    // ImageButtonConfig is "Button" for a moment and then "ImageButton".
    mTypeName = "Button";
}

// Makes a fresh object on each call. It is called without an object, through the rows of
// RegisterControlConfigs, and so has the same plain signature in every class here.
ComponentConfig* ButtonConfig::CfgFactory()
{
    return new ButtonConfig();
}

// Handles one instruction line whose key has already been taken, and returns true once the line is
// dealt with. For a key that is not a button's own, the answer is whatever ComponentConfig gives.
// The values are read and EndOfString is called before the button is touched, so a line that fails
// while being read leaves the button as it was.
bool ButtonConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kButtonKeys);
    if (k < 0) {
        return ComponentConfig::Virtual24(key);
    }
    Button* const b = GetComponentAs<Button>();
    if (k == 0) {
        const uint64_t flags = ReadFlags<uint64_t>(ButtonFlagFromName, kUnknownButtonFlagText);
        EndOfString();
        b->SetButtonFlags(flags, true);
    } else if (k == 1) {
        const bool check = ReadBool();
        EndOfString();
        b->SetCheck(check, false);
    } else {
        const SoundDescriptor sound = ReadSound();
        EndOfString();
        // The temporary SmartPtr lives to the end of this statement, so the sound exists for the
        // whole call. The button must take its own reference in SetClickSound if it is to keep the
        // sound.
        b->SetClickSound(SmartPtr<Sound>(new Sound(sound)).get());
    }
    return true;
}

// Uses the same array as the lookup in Virtual24, so a key added there is listed here with no
// further work. The base call has to name the class that Virtual24 passes unknown keys to,
// otherwise the list and the accepted keys drift apart.
void ButtonConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kButtonKeys, "Button");
    ComponentConfig::GetLayoutKeys(keys);
}

ImageButtonConfig::ImageButtonConfig()
{
    mTypeName = "ImageButton";
}

ComponentConfig* ImageButtonConfig::CfgFactory()
{
    return new ImageButtonConfig();
}

bool ImageButtonConfig::Virtual24(const std::string& key)
{
    // The key order is the order of ImageButtonKind.
    const int k = ConfigKeyIndex(key, kImageButtonKeys);
    // The keys of a plain button work on an image button too: CHECKED is not found here, goes to
    // ButtonConfig::Virtual24 and is index 1 there.
    if (k < 0) {
        return ButtonConfig::Virtual24(key);
    }
    ImageButton* const b = GetComponentAs<ImageButton>();
    const SmartPtr<Image> image = ReadImage();
    EndOfString();
    // The index goes to the button unchanged, so OVERIMAGE sets image 1 and CHECKEDIMAGE image 4.
    // Reordering the key array would put images on the wrong states without any error.
    b->SetImage(k, image.get());
    return true;
}

void ImageButtonConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kImageButtonKeys, "ImageButton");
    ButtonConfig::GetLayoutKeys(keys);
}

MSArrowButtonConfig::MSArrowButtonConfig()
{
    mTypeName = "MSArrowButton";
}

ComponentConfig* MSArrowButtonConfig::CfgFactory()
{
    return new MSArrowButtonConfig();
}

bool MSArrowButtonConfig::Virtual24(const std::string& key)
{
    // DIRECTION is the only key of its own, so the lookup is needed just to tell it from the
    // button keys.
    if (ConfigKeyIndex(key, kArrowButtonKeys) < 0) {
        return ButtonConfig::Virtual24(key);
    }
    MSArrowButton* const b = GetComponentAs<MSArrowButton>();
    const Direction d = ReadNamed<Direction>(DirectionFromName, "Unknown direction");
    EndOfString();
    b->SetDirection(d);
    return true;
}

void MSArrowButtonConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kArrowButtonKeys, "MSArrowButton");
    ButtonConfig::GetLayoutKeys(keys);
}

// Labels and input boxes.

LabelConfig::LabelConfig()
{
    mTypeName = "Label";
}

ComponentConfig* LabelConfig::CfgFactory()
{
    return new LabelConfig();
}

bool LabelConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kLabelKeys);
    if (k < 0) {
        return ComponentConfig::Virtual24(key);
    }
    // The control is fetched only after the key is known to be a label's own. An inherited key is
    // left to the base method, which fetches the component itself if it needs it.
    Label* const l = GetComponentAs<Label>();
    ConfigParser& p = GetParser();
    switch (k) {
    case 0: l->SetText(GUIString(ReadString()), true); break;
    case 1:
        SetFontIfAny(
            ReadFont(), [](Component* c, Font* f) { static_cast<Label*>(c)->SetFont(f); }, l);
        break;
    case 2: l->SetTextColor(ReadColor()); break;
    case 3:
    // The two alignments share a case but not a type: HORZALIGN is looked up among the horizontal
    // names and VERTALIGN among the vertical ones, so a word that fits only one of them is refused
    // for the other.
    case 4: {
        if (k == 3) {
            l->SetHorzAlign(ReadNamed<HorzAlign>(HorzAlignFromName, kUnknownAlignmentText));
        } else {
            l->SetVertAlign(ReadNamed<VertAlign>(VertAlignFromName, kUnknownAlignmentText));
        }
        break;
    }
    case 5: l->SetWrap(ReadBool()); break;
    case 6: l->SetAdjustHeightToFitText(ReadBool()); break;
    case 7: l->SetBackground(ResourceConfig::SafeReadBackground(p)); break;
    // MARGINS, the last label key. The four integers go to SetMargins in the order they are
    // written; the zeros only give the array a defined content before ReadInts fills it.
    default: {
        int m[4] = {0, 0, 0, 0};
        ReadInts(m, 4);
        l->SetMargins(m[0], m[1], m[2], m[3]);
        break;
    }
    }
    // One call serves all the cases, so each case has to leave the parser just behind its last
    // value. A case that returned early would skip this step.
    EndOfString();
    return true;
}

void LabelConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kLabelKeys, "Label");
    ComponentConfig::GetLayoutKeys(keys);
}

InputBoxConfig::InputBoxConfig()
{
    mTypeName = "InputBox";
}

ComponentConfig* InputBoxConfig::CfgFactory()
{
    return new InputBoxConfig();
}

bool InputBoxConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kInputBoxKeys);
    if (k < 0) {
        return ComponentConfig::Virtual24(key);
    }
    InputBox* const b = GetComponentAs<InputBox>();
    ConfigParser& p = GetParser();
    switch (k) {
    case 0: b->SetText(GUIString(ReadString()), false); break;
    case 1: {
        // One character of the text's bytes, or an empty string to show the text again.
        const std::string c = ReadString();
        // The length is counted in bytes, so a character that takes two bytes in UTF-8, such as an
        // accented letter, is refused as well.
        if (c.size() > 1) {
            Fail("PASSWORDCHAR takes one character: " + c);
        }
        // An empty string gives 0. The cast to uint8_t keeps bytes above 127 positive: byte 0xE9
        // becomes 233, where a signed char would have given a negative number.
        b->SetPasswordChar(c.empty() ? 0 : static_cast<uint8_t>(c[0]));
        break;
    }
    case 2: b->SetAllowSelection(ReadBool()); break;
    // The image returned by ReadImage is a temporary that lives until SetIcon has returned, so its
    // plain pointer is good for the call but not beyond it.
    case 3: b->SetIcon(ReadImage().get()); break;
    case 4: b->SetBackground(ResourceConfig::SafeReadBackground(p)); break;
    case 5: b->SetDisabledBackground(ResourceConfig::SafeReadBackground(p)); break;
    case 6: {
        // The first number must be read into its own variable before the comma is looked for. The
        // second is optional: a line with 500 alone gives 500 and 0, while 500, 300 gives both.
        const int on = ReadInt();
        const int off = p.TakePunct(',') ? ReadInt() : 0;
        b->SetCursorBlinkRate(on, off);
        break;
    }
    case 7: {
        // The width is n widths of "M": bounded so that the product stays an int.
        const int n = ReadInt();
        if (n < 0 || n > 1000) {
            Fail("CHARWIDTH outside 0 to 1000: " + std::to_string(n));
        }
        b->SetCharWidth(n);
        break;
    }
    case 8: b->SetMaxChars(ReadInt()); break;
    case 9: b->SetMaxInputHistory(ReadInt()); break;
    case 10: b->SetTextColor(ReadColor()); break;
    case 11: b->SetDisabledTextColor(ReadColor()); break;
    case 12: b->SetSelOnFocus(ReadBool()); break;
    case 13: b->SetUseDisabledColors(ReadBool()); break;
    // FONT. When there is no default font for the descriptor, SetFontIfAny does nothing and the
    // line still counts as handled, so the box keeps its font without an error.
    default:
        SetFontIfAny(
            ReadFont(), [](Component* c, Font* f) { static_cast<InputBox*>(c)->SetFont(f); }, b);
        break;
    }
    EndOfString();
    return true;
}

void InputBoxConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kInputBoxKeys, "InputBox");
    ComponentConfig::GetLayoutKeys(keys);
}

ComboBoxConfig::ComboBoxConfig()
{
    mTypeName = "ComboBox";
}

ComponentConfig* ComboBoxConfig::CfgFactory()
{
    return new ComboBoxConfig();
}

bool ComboBoxConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kComboBoxKeys);
    if (k < 0) {
        // A combo box passes its other keys to ContainerConfig, not straight to ComponentConfig as
        // labels and input boxes do, so it takes the container keys as well.
        return ContainerConfig::Virtual24(key);
    }
    ComboBox* const b = GetComponentAs<ComboBox>();
    switch (k) {
    case 0: b->SetSelItem(ReadInt(), false); break;
    case 1: b->SetTextAndSel(GUIString(ReadString()), false); break;
    case 2: b->SetText(GUIString(ReadString()), false); break;
    case 3: {
        // The width is stored first because the comma lies between the two numbers. Reading both
        // inside the call would leave their order to the compiler, as C++ does not fix the order
        // in which arguments are evaluated.
        const int w = ReadInt();
        EnsureComma();
        b->SetListBoxDimensions(w, ReadInt());
        break;
    }
    case 4: b->SetListBoxWidth(ReadInt()); break;
    case 5: b->SetListBoxHeight(ReadInt()); break;
    case 6: b->SetNoType(ReadBool()); break;
    case 7: b->SetMaxChars(ReadInt()); break;
    default: b->SetShowButtonWhenDisabled(ReadBool()); break;
    }
    EndOfString();
    return true;
}

void ComboBoxConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kComboBoxKeys, "ComboBox");
    ContainerConfig::GetLayoutKeys(keys);
}

// Scroll areas, lists and text areas.

bool ScrollAreaConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kScrollAreaKeys);
    if (k < 0) {
        return ContainerConfig::Virtual24(key);
    }
    ScrollArea* const a = GetComponentAs<ScrollArea>();
    if (k == 0) {
        // Read in the order written and passed on in the same order, like the margins of a label,
        // but here the setter waits until EndOfString has been called.
        int m[4] = {0, 0, 0, 0};
        ReadInts(m, 4);
        EndOfString();
        a->SetBorderPadding(m[0], m[1], m[2], m[3]);
    } else {
        const Background background = ResourceConfig::SafeReadBackground(GetParser());
        EndOfString();
        a->SetBackground(background);
    }
    return true;
}

void ScrollAreaConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kScrollAreaKeys, "ScrollArea");
    ContainerConfig::GetLayoutKeys(keys);
}

ListAreaConfig::ListAreaConfig()
{
    mTypeName = "ListArea";
}

ComponentConfig* ListAreaConfig::CfgFactory()
{
    return new ListAreaConfig();
}

bool ListAreaConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kListAreaKeys);
    if (k < 0) {
        return ScrollAreaConfig::Virtual24(key);
    }
    ListArea* const a = GetComponentAs<ListArea>();
    if (k == 0) {
        const uint32_t flags = ReadFlags<uint32_t>(ListFlagFromName, kUnknownListFlagText);
        EndOfString();
        a->SetListFlags(flags, true);
    } else if (k == 1) {
        const ListSortType type = ReadNamed<ListSortType>(ListSortTypeFromName, kUnknownSortText);
        EndOfString();
        a->SetSortType(type);
    } else {
        // The loop reads before it tests, so STRINGS needs at least one string. With "a", "b" it
        // inserts "a", takes the comma, inserts "b", finds no further comma and stops. Each string
        // is inserted as soon as it is read, so an error later in the line comes after the earlier
        // strings are already in the list.
        do {
            a->InsertString(GUIString(ReadString()), -1);
        } while (GetParser().TakePunct(','));
        EndOfString();
    }
    return true;
}

void ListAreaConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kListAreaKeys, "ListArea");
    ScrollAreaConfig::GetLayoutKeys(keys);
}

MultiListAreaConfig::MultiListAreaConfig()
{
    mTypeName = "MultiListArea";
}

ComponentConfig* MultiListAreaConfig::CfgFactory()
{
    return new MultiListAreaConfig();
}

bool MultiListAreaConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kMultiListKeys);
    if (k < 0) {
        return ListAreaConfig::Virtual24(key);
    }
    MultiListArea* const a = GetComponentAs<MultiListArea>();
    ConfigParser& p = GetParser();
    // Every key of this class starts with an integer, so it is read once ahead of the switch. For
    // NUMCOLUMNS it is the count, for AUTOGROWCOLUMNS a switch, and for the others a column index.
    const int first = ReadInt();
    // Every key but NUMCOLUMNS and AUTOGROWCOLUMNS starts with a column of the list.
    if (k != 0 && k != 5 && (first < 0 || first >= a->GetNumColumns())) {
        Fail("Column outside the list: " + std::to_string(first));
    }
    switch (k) {
    case 0:
        // The count is bounded before the list sees it: 0 and 65 are refused, 1 and 64 are
        // accepted.
        if (first < 1 || first > 64) {
            Fail("NUMCOLUMNS outside 1 to 64: " + std::to_string(first));
        }
        a->SetNumColumns(first);
        break;
    case 1: {
        EnsureComma();
        const int width = ReadInt();
        if (width < 0) {
            Fail("Negative size for " + key);
        }
        a->SetColumnWidth(first, width, true);
        break;
    }
    case 2:
    case 3: {
        EnsureComma();
        // The word is read with ReadName and looked up here instead of through ReadNamed, so the
        // message can quote it. COLUMNALIGN and SORTCOLUMN share the reading and differ only in
        // the table of names.
        std::string word;
        Check(p.ReadName(word));
        if (k == 2) {
            HorzAlign h = kAlignLeft;
            if (!HorzAlignFromName(word, h)) {
                Fail("Unknown alignment: " + word);
            }
            a->SetColumnHAlign(first, h);
        } else {
            ListSortType type = kListSortNone;
            if (!ListSortTypeFromName(word, type)) {
                Fail("Unknown sort type: " + word);
            }
            a->SetSortColumn(first, type);
        }
        break;
    }
    case 4: a->SetDynamicSizeColumn(first); break;
    // This key is read as an integer, not through ReadBool, because the read above is common to
    // all keys. Zero turns the setting off and any other number turns it on.
    default: a->SetAutoGrowColumns(first != 0); break;
    }
    EndOfString();
    return true;
}

void MultiListAreaConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kMultiListKeys, "MultiListArea");
    ListAreaConfig::GetLayoutKeys(keys);
}

TextAreaConfig::TextAreaConfig()
{
    mTypeName = "TextArea";
}

ComponentConfig* TextAreaConfig::CfgFactory()
{
    return new TextAreaConfig();
}

bool TextAreaConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kTextAreaKeys);
    if (k < 0) {
        return ScrollAreaConfig::Virtual24(key);
    }
    TextArea* const a = GetComponentAs<TextArea>();
    switch (k) {
    case 0: a->SetTextFlags(ReadFlags<int>(TextFlagFromName, kUnknownTextFlagText), true); break;
    case 1: a->SetMaxChars(ReadInt()); break;
    case 2: a->SetMaxLines(ReadInt()); break;
    case 3:
        SetFontIfAny(
            ReadFont(), [](Component* c, Font* f) { static_cast<TextArea*>(c)->SetFont(f); }, a);
        break;
    // The link font goes through the same helper as FONT, so it is also left alone when no font is
    // found. The two lambdas differ only in the setter they call.
    case 4:
        SetFontIfAny(
            ReadFont(), [](Component* c, Font* f) { static_cast<TextArea*>(c)->SetLinkFont(f); },
            a);
        break;
    // The cast fits the colour to the int the text area takes. A value with its top bit set, such
    // as 0xFF000000, arrives as a negative number with the same bits.
    case 5: a->SetTextColor(static_cast<int>(ReadColor())); break;
    case 6: a->SetLinkColor(static_cast<int>(ReadColor())); break;
    case 7: a->SetWrapIndent(ReadInt()); break;
    case 8: {
        std::string word;
        Check(GetParser().ReadName(word));
        HorzAlign h = kAlignLeft;
        if (!HorzAlignFromName(word, h)) {
            Fail("Unknown alignment: " + word);
        }
        a->SetLineAlignment(h);
        break;
    }
    // TEXT goes to AddFormatedText here, while the TEXT of a label or an input box goes to
    // SetText.
    default: a->AddFormatedText(GUIString(ReadString()), true); break;
    }
    EndOfString();
    return true;
}

void TextAreaConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kTextAreaKeys, "TextArea");
    ScrollAreaConfig::GetLayoutKeys(keys);
}

// Tab controls, dialogs and screen containers.

TabCtrlConfig::TabCtrlConfig()
{
    mTypeName = "TabCtrl";
}

ComponentConfig* TabCtrlConfig::CfgFactory()
{
    return new TabCtrlConfig();
}

bool TabCtrlConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kTabCtrlKeys);
    if (k < 0) {
        return ContainerConfig::Virtual24(key);
    }
    TabCtrl* const t = GetComponentAs<TabCtrl>();
    ConfigParser& p = GetParser();
    if (k == 0) {
        // The component is read first and its type tested afterwards. A dynamic_cast of a
        // component of another kind gives null, which is turned into an error before AddTab is
        // reached.
        Button* const button = dynamic_cast<Button*>(ReadComponent());
        if (button == nullptr) {
            // Nothing after this skips the AddTab call, so the code depends on Fail not returning.
            // The same holds for the other checks in this file that are followed directly by a
            // setter.
            Fail("ADDTAB needs a button first");
        }
        // The page is optional: without a comma after the button it stays null and AddTab gets the
        // null. Once the comma is there, a container has to follow.
        Container* page = nullptr;
        if (p.TakePunct(',')) {
            page = dynamic_cast<Container*>(ReadComponent());
            if (page == nullptr) {
                Fail("ADDTAB needs a container as the page");
            }
        }
        EndOfString();
        t->AddTab(button, page);
        return true;
    }
    if (k == 9) {
        int m[4] = {0, 0, 0, 0};
        ReadInts(m, 4);
        EndOfString();
        t->SetPageMargins(m[0], m[1], m[2], m[3]);
        return true;
    }
    if (k == 2 || k == 3) {
        const bool on = ReadBool();
        EndOfString();
        if (k == 2) {
            t->SetTabBarOnRight(on);
        } else {
            t->SetArrowsOnLeft(on);
        }
        return true;
    }
    // Only the keys with a single integer get this far; ADDTAB, the two switches and PAGEMARGINS
    // have returned above. A new key with another kind of value has to be handled before this
    // line.
    const int v = ReadInt();
    EndOfString();
    switch (k) {
    case 1: t->SetCurTab(v, false); break;
    // Only the height is refused when negative. The overlaps and offsets below go to the tab
    // control with their sign.
    case 4:
        if (v < 0) {
            Fail("Negative size for " + key);
        }
        t->SetTabBarHeight(v);
        break;
    case 5: t->SetTabOverlap(v); break;
    case 6: t->SetTabBarOverlap(v); break;
    case 7: t->SetTabVertOffset(v); break;
    default: t->SetTabHorzOffset(v); break;
    }
    return true;
}

void TabCtrlConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kTabCtrlKeys, "TabCtrl");
    ContainerConfig::GetLayoutKeys(keys);
}

DialogConfig::DialogConfig()
{
    mTypeName = "Dialog";
}

ComponentConfig* DialogConfig::CfgFactory()
{
    return new DialogConfig();
}

bool DialogConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kDialogKeys);
    if (k < 0) {
        return ContainerConfig::Virtual24(key);
    }
    Dialog* const d = GetComponentAs<Dialog>();
    switch (k) {
    case 0: d->SetAllowDrag(ReadBool()); break;
    case 1: d->SetKeepInRoot(ReadBool()); break;
    // Takes a control id, read by the same ReadControlId that gives popup menu items theirs.
    // DONTENDONESCAPE below takes no value at all, so its key is followed directly by EndOfString.
    case 2: d->SetEndOnEscape(ReadControlId()); break;
    case 3: d->SetDontEndOnEscape(); break;
    default: {
        // The button has to be known by the time this line is read, since the component is looked
        // up here and not when the dialog opens.
        Button* const button = dynamic_cast<Button*>(ReadComponent());
        if (button == nullptr) {
            Fail("DEFAULTBUTTON needs a button");
        }
        d->SetDefaultButton(button);
        break;
    }
    }
    EndOfString();
    return true;
}

void DialogConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kDialogKeys, "Dialog");
    ContainerConfig::GetLayoutKeys(keys);
}

ImageComponentConfig::ImageComponentConfig()
{
    mTypeName = "ImageComponent";
}

ComponentConfig* ImageComponentConfig::CfgFactory()
{
    return new ImageComponentConfig();
}

bool ImageComponentConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kImageKeys);
    if (k < 0) {
        return ComponentConfig::Virtual24(key);
    }
    ImageComponent* const c = GetComponentAs<ImageComponent>();
    if (k == 0) {
        const SmartPtr<Image> image = ReadImage();
        EndOfString();
        c->SetImage(image.get());
        return true;
    }
    // TILE and STRETCH both take one boolean, so it is read once and the index only picks the
    // setter. IMAGE has already returned above.
    const bool on = ReadBool();
    EndOfString();
    if (k == 1) {
        c->SetTile(on);
    } else {
        c->SetStretch(on);
    }
    return true;
}

void ImageComponentConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kImageKeys, "ImageComponent");
    ComponentConfig::GetLayoutKeys(keys);
}

RectangleConfig::RectangleConfig()
{
    mTypeName = "RectangleComponent";
}

ComponentConfig* RectangleConfig::CfgFactory()
{
    return new RectangleConfig();
}

bool RectangleConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kRectangleKeys);
    if (k < 0) {
        return ComponentConfig::Virtual24(key);
    }
    RectangleComponent* const r = GetComponentAs<RectangleComponent>();
    // Both keys take one colour, so the read is shared. The setters take a signed 32-bit number,
    // and a colour with the top bit set is passed as a negative one.
    const int32_t color = static_cast<int32_t>(ReadColor());
    EndOfString();
    if (k == 0) {
        r->SetSolidColor(color);
    } else {
        r->SetOutlineColor(color);
    }
    return true;
}

void RectangleConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kRectangleKeys, "RectangleComponent");
    ComponentConfig::GetLayoutKeys(keys);
}

ScreenContainerConfig::ScreenContainerConfig()
{
    mTypeName = "ScreenContainer";
}

ComponentConfig* ScreenContainerConfig::CfgFactory()
{
    return new ScreenContainerConfig();
}

bool ScreenContainerConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kScreenKeys);
    if (k < 0) {
        return ContainerConfig::Virtual24(key);
    }
    ScreenContainer* const s = GetComponentAs<ScreenContainer>();
    // ADDSCREEN and SHOWSCREEN both name one component. The parent test below uses the pointer
    // without a null check, so it relies on ReadComponent either giving a component or not
    // returning.
    Component* const screen = ReadComponent();
    EndOfString();
    if (k == 0) {
        s->AddScreen(screen);
    } else {
        // Only a component whose parent is this container can be shown. One that exists elsewhere
        // in the layout gets the error, even though its name was found.
        if (screen->GetParent() != s) {
            Fail("SHOWSCREEN of a component that is no screen here");
        }
        s->ShowScreen(screen, false);
    }
    return true;
}

void ScreenContainerConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kScreenKeys, "ScreenContainer");
    ContainerConfig::GetLayoutKeys(keys);
}

Rectangle3DConfig::Rectangle3DConfig()
{
    mTypeName = "RectangleComponent3D";
}

ComponentConfig* Rectangle3DConfig::CfgFactory()
{
    return new Rectangle3DConfig();
}

bool Rectangle3DConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kRectangle3DKeys);
    if (k < 0) {
        return ComponentConfig::Virtual24(key);
    }
    RectangleComponent3D* const r = GetComponentAs<RectangleComponent3D>();
    // UP and THICKNESS are tested first because they are not colours; what is left, indexes 0 to
    // 2, shares the colour read in the last branch.
    if (k == 3) {
        r->SetUp(ReadBool());
    } else if (k == 4) {
        // Painted one line per unit of thickness.
        const int thickness = ReadInt();
        if (thickness < 0 || thickness > 255) {
            Fail("THICKNESS outside 0 to 255: " + std::to_string(thickness));
        }
        r->SetThickness(thickness);
    } else {
        const int32_t color = static_cast<int32_t>(ReadColor());
        if (k == 0) {
            r->SetSolidColor(color);
        } else if (k == 1) {
            r->SetLightColor(color);
        } else {
            r->SetDarkColor(color);
        }
    }
    EndOfString();
    return true;
}

void Rectangle3DConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kRectangle3DKeys, "RectangleComponent3D");
    ComponentConfig::GetLayoutKeys(keys);
}

QORSimpleButtonConfig::QORSimpleButtonConfig()
{
    mTypeName = "QORSimpleButton";
}

ComponentConfig* QORSimpleButtonConfig::CfgFactory()
{
    return new QORSimpleButtonConfig();
}

bool QORSimpleButtonConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kSimpleButtonKeys);
    if (k < 0) {
        return ButtonConfig::Virtual24(key);
    }
    QORSimpleButton* const b = GetComponentAs<QORSimpleButton>();
    if (k == 0) {
        const int index = ReadInt();
        EnsureComma();
        // The index is checked before the image is read, so a bad index is reported ahead of a bad
        // image. The test follows kImages but the message spells out its range, so a change of
        // kImages has to be made in the text too.
        if (index < 0 || index >= QORSimpleButton::kImages) {
            Fail("BUTTONSTATE outside 0 to 3: " + std::to_string(index));
        }
        b->SetImage(index, ReadImage().get());
    } else if (k == 1) {
        b->SetScaleImage(ReadBool());
    } else {
        b->SetCheckMouseButtonDown(ReadBool());
    }
    EndOfString();
    return true;
}

void QORSimpleButtonConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kSimpleButtonKeys, "QORSimpleButton");
    ButtonConfig::GetLayoutKeys(keys);
}

// Scroll containers.

bool ScrollerConfig::Virtual24(const std::string& key)
{
    if (ConfigKeyIndex(key, kScrollerKeys) < 0) {
        return ContainerConfig::Virtual24(key);
    }
    Scroller* const scroller = GetComponentAs<Scroller>();
    ScrollArea* const area = dynamic_cast<ScrollArea*>(ReadComponent());
    EndOfString();
    // The area is a child of the scroller, so that it never outlives it.
    if (area == nullptr || area->GetParent() != scroller) {
        Fail("SCROLLAREA needs a scroll area of this block");
    }
    // The link is made from the area's side: the area is told its scroller, and this method stores
    // nothing in the scroller itself.
    area->SetScroller(scroller);
    return true;
}

void ScrollerConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kScrollerKeys, "Scroller");
    ContainerConfig::GetLayoutKeys(keys);
}

MSScrollContainerConfig::MSScrollContainerConfig()
{
    mTypeName = "MSScrollContainer";
}

ComponentConfig* MSScrollContainerConfig::CfgFactory()
{
    return new MSScrollContainerConfig();
}

bool MSScrollContainerConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kMSScrollKeys);
    if (k < 0) {
        return ScrollerConfig::Virtual24(key);
    }
    MSScrollContainer* const c = GetComponentAs<MSScrollContainer>();
    // All three keys take one boolean, so it is read before the branch. An unknown key has already
    // gone to ScrollerConfig, which knows SCROLLAREA.
    const bool on = ReadBool();
    EndOfString();
    if (k == 0) {
        c->SetDraw3DFrame(on);
    } else if (k == 1) {
        c->SetDrawFrame(on);
    } else {
        c->SetTransparent(on);
    }
    return true;
}

void MSScrollContainerConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kMSScrollKeys, "MSScrollContainer");
    ScrollerConfig::GetLayoutKeys(keys);
}

QORScrollContainerConfig::QORScrollContainerConfig()
{
    mTypeName = "QORScrollContainer";
}

ComponentConfig* QORScrollContainerConfig::CfgFactory()
{
    return new QORScrollContainerConfig();
}

bool QORScrollContainerConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kQORScrollKeys);
    if (k < 0) {
        return ScrollerConfig::Virtual24(key);
    }
    QORScrollContainer* const c = GetComponentAs<QORScrollContainer>();
    // FRAME and CORNER take a frame and an image, so they are handled and return before the
    // boolean read that the other two keys share.
    if (k == 3) {
        // The frame is read whole into a local value and handed over only after EndOfString, so a
        // line that fails partway leaves the container with its old frame.
        const QORFrame frame = ReadFrame();
        EndOfString();
        c->SetFrame(frame);
        return true;
    }
    if (k == 1) {
        const SmartPtr<Image> image = ReadImage();
        EndOfString();
        c->SetCornerImage(image.get());
        return true;
    }
    const bool on = ReadBool();
    EndOfString();
    if (k == 0) {
        c->SetDrawFrame(on);
    } else {
        c->SetTransparentCorner(on);
    }
    return true;
}

void QORScrollContainerConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kQORScrollKeys, "QORScrollContainer");
    ScrollerConfig::GetLayoutKeys(keys);
}

// Trees, popup menus and splitters.

TreeAreaConfig::TreeAreaConfig()
{
    mTypeName = "TreeArea";
}

ComponentConfig* TreeAreaConfig::CfgFactory()
{
    return new TreeAreaConfig();
}

bool TreeAreaConfig::Virtual24(const std::string& key)
{
    if (ConfigKeyIndex(key, kTreeKeys) < 0) {
        // A tree also accepts SORTTYPE by this way. ListAreaConfig then makes the SetSortType call
        // through a ListArea pointer, while LISTSORTTYPE below makes it through a TreeArea
        // pointer.
        return ListAreaConfig::Virtual24(key);
    }
    TreeArea* const t = GetComponentAs<TreeArea>();
    const ListSortType type = ReadNamed<ListSortType>(ListSortTypeFromName, kUnknownSortText);
    EndOfString();
    t->SetSortType(type);
    return true;
}

void TreeAreaConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kTreeKeys, "TreeArea");
    ListAreaConfig::GetLayoutKeys(keys);
}

PopupMenuConfig::PopupMenuConfig()
{
    mTypeName = "PopupMenu";
}

ComponentConfig* PopupMenuConfig::CfgFactory()
{
    return new PopupMenuConfig();
}

bool PopupMenuConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kPopupKeys);
    if (k < 0) {
        return ListAreaConfig::Virtual24(key);
    }
    PopupMenu* const menu = GetComponentAs<PopupMenu>();
    if (k == 0) {
        // The text is kept in a variable so that it is read before the comma and the id. A line
        // has the form ADDITEM "Text", id.
        const std::string text = ReadString();
        EnsureComma();
        const int id = ReadControlId();
        EndOfString();
        menu->AddItem(GUIString(text), id);
    } else {
        // A separator has no values, so the line should be at its end right after the key.
        EndOfString();
        menu->AddSeperator();
    }
    return true;
}

void PopupMenuConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kPopupKeys, "PopupMenu");
    ListAreaConfig::GetLayoutKeys(keys);
}

SplitterConfig::SplitterConfig()
{
    mTypeName = "Splitter";
}

ComponentConfig* SplitterConfig::CfgFactory()
{
    return new SplitterConfig();
}

bool SplitterConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kSplitterKeys);
    if (k < 0) {
        return ContainerConfig::Virtual24(key);
    }
    Splitter* const s = GetComponentAs<Splitter>();
    ConfigParser& p = GetParser();
    // Quadrants, bars and grab components are children of the splitter, so that the plain
    // pointers it keeps never outlive them.
    const auto child = [&](const char* const what) {
        Component* const c = ReadComponent();
        if (c->GetParent() != s) {
            Fail(std::string(what) + " needs a block of this splitter");
        }
        return c;
    };
    // Reads the quadrant word for the three keys that need one. It is a lambda and not a value
    // because the word stands at a different place in each line, so it may be read only when its
    // turn comes.
    const auto position = [&]() {
        return ReadNamed<Splitter::QuadrantPosition>(Splitter::QuadrantPositionFromName,
                                                     "Unknown quadrant");
    };
    const auto type = [&]() {
        return ReadNamed<Splitter::SplitterType>(Splitter::SplitterTypeFromName,
                                                 "Unknown splitter type");
    };
    // Reads two integers and checks both against the same inclusive range. SPLITTERPERCENTAGES
    // with 30, 120 reads both, accepts 30 and then fails with "SPLITTERPERCENTAGES outside 0 to
    // 100: 120". Taking the array by reference to exactly two elements stops a caller from passing
    // one of another size.
    const auto pair = [&](int(&v)[2], const int low, const int high) {
        ReadInts(v, 2);
        for (const int x : v) {
            if (x < low || x > high) {
                Fail(key + " outside " + std::to_string(low) + " to " + std::to_string(high) +
                     ": " + std::to_string(x));
            }
        }
    };
    switch (k) {
    case 0: {
        // The component, the comma and the position are consumed in separate statements so that
        // the parser moves through the line from left to right.
        Component* const c = child("ADDQUADRANT");
        EnsureComma();
        s->AddQuadrant(c, position());
        break;
    }
    case 1: {
        Component* const bar = child("ADDSPLITTER");
        EnsureComma();
        s->AddSplitter(bar, type());
        break;
    }
    case 2: {
        const Splitter::SplitterType t = type();
        // The size used when the line gives only the type. With a comma a number must follow, and
        // it is held to 0 to 1000.
        int size = 10;
        if (p.TakePunct(',')) {
            size = ReadInt();
            if (size < 0 || size > 1000) {
                Fail("ADDINVISIBLESPLITTER size outside 0 to 1000: " + std::to_string(size));
            }
        }
        s->AddInvisibleSplitter(t, size);
        break;
    }
    case 3: {
        // The grab component is named among the bar's own blocks.
        std::string barName;
        // The name is read as text and not through ReadComponent because it is needed twice: once
        // to find the bar itself, and once to find the bar's configuration, in which the grab is
        // looked up.
        Check(p.ReadName(barName));
        auto* const bar = dynamic_cast<Container*>(ComponentConfigGet(this, barName));
        // The cast gives null both when no component has the name and when it is not a container,
        // so one message covers these and a bar that belongs to another parent.
        if (bar == nullptr || bar->GetParent() != s) {
            Fail("ADDCOMPLEXSPLITTER needs a container block of this splitter as the bar");
        }
        EnsureComma();
        const Splitter::SplitterType t = type();
        // Stays null when the line ends after the type, and AddComplexSplitter then gets no grab
        // component.
        Component* grab = nullptr;
        if (p.TakePunct(',')) {
            std::string grabName;
            Check(p.ReadName(grabName));
            const auto barConfig = mChildMap.find(barName);
            // The grab is searched from the bar's own configuration, not from the splitter's. If
            // the bar is not in this splitter's child map, grab stays null and the test below
            // reports it.
            if (barConfig != mChildMap.end()) {
                grab = ComponentConfigGet(barConfig->second.get(), grabName);
            }
            // The lookup alone is not enough: the found component must also have the bar as its
            // direct parent, so a block nested deeper inside the bar is refused.
            if (grab == nullptr || grab->GetParent() != bar) {
                Fail("ADDCOMPLEXSPLITTER needs a block of the bar as the grab: " + grabName);
            }
        }
        s->AddComplexSplitter(bar, t, grab);
        break;
    }
    case 4:
    case 5: {
        int v[2] = {0, 0};
        // Pixel limits and percentages go through the same helper with different bounds. The
        // bounds are checked before either value reaches the splitter.
        pair(v, 0, 100000);
        if (k == 4) {
            s->SetMinLeftRight(v[0], v[1]);
        } else {
            s->SetMinTopBottom(v[0], v[1]);
        }
        break;
    }
    case 6: {
        int v[2] = {0, 0};
        pair(v, 0, 100);
        s->SetPercentages(v[0], v[1]);
        break;
    }
    case 7: {
        int v[2] = {0, 0};
        pair(v, 0, 100000);
        // The third value is optional and counts as true when it is left out, so a plain pair of
        // positions is remembered.
        const bool remember = p.TakePunct(',') ? ReadBool() : true;
        s->SetSplitterPos(v[0], v[1], remember);
        break;
    }
    case 8: s->MaxQuadrant(position()); break;
    case 9: s->UnMaxQuadrant(); break;
    default: {
        // Only the type is checked here, not the parent, so the button may stand outside the
        // splitter's own blocks. The position after the comma says which quadrant it serves.
        auto* const button = dynamic_cast<Button*>(ReadComponent());
        if (button == nullptr) {
            Fail("REGISTERMAXBUTTON needs a button");
        }
        EnsureComma();
        s->RegisterMaxButton(button, position());
        break;
    }
    }
    EndOfString();
    return true;
}

void SplitterConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kSplitterKeys, "Splitter");
    ContainerConfig::GetLayoutKeys(keys);
}

// Skinned frames and the skinned tab control.

QORFrameComponentConfig::QORFrameComponentConfig()
{
    mTypeName = "QORFrameComponent";
}

// The browser.

namespace {

const char* const kBrowserKeys[] = {"TRANSPARENT", "SCROLLER", "FONTSIZE"};
// The place of a word is the number stored in the browser: Medium is 2. The count passed to
// ReadWord is written out as 5, so a word added or removed here needs that number changed too.
const char* const kFontSizeNames[] = {"Smallest", "Small", "Medium", "Large", "Largest"};

} // namespace

BrowserComponentConfig::BrowserComponentConfig()
{
    mTypeName = "BrowserComponent";
}

ComponentConfig* BrowserComponentConfig::CfgFactory()
{
    return new BrowserComponentConfig();
}

bool BrowserComponentConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kBrowserKeys);
    if (k < 0) {
        return ContainerConfig::Virtual24(key);
    }
    BrowserComponent* const b = GetComponentAs<BrowserComponent>();
    if (k == 0) {
        const bool on = ReadBool();
        EndOfString();
        b->SetTransparent(on);
    } else if (k == 1) {
        // The cast accepts any kind of Scroller, so either scroll container of this file can be
        // named.
        Scroller* const scroller = dynamic_cast<Scroller*>(ReadComponent());
        if (scroller == nullptr) {
            Fail("SCROLLER needs a scroll container");
        }
        EndOfString();
        b->SetScroller(scroller);
    } else {
        const int size = ReadWord(kFontSizeNames, 5, "Unknown font size");
        EndOfString();
        // Written straight to the field and not through a setter. The value comes from the fixed
        // word list, so it is an index from 0 to 4.
        b->mFontSizeIndex = size;
    }
    return true;
}

void BrowserComponentConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kBrowserKeys, "BrowserComponent");
    ContainerConfig::GetLayoutKeys(keys);
}

ComponentConfig* QORFrameComponentConfig::CfgFactory()
{
    return new QORFrameComponentConfig();
}

bool QORFrameComponentConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kFrameComponentKeys);
    if (k < 0) {
        return ComponentConfig::Virtual24(key);
    }
    QORFrameComponent* const f = GetComponentAs<QORFrameComponent>();
    if (k == 0) {
        const SmartPtr<Image> image = ReadImage();
        EndOfString();
        f->SetFrameImage(image.get());
        return true;
    }
    int b[4] = {0, 0, 0, 0};
    ReadInts(b, 4);
    EndOfString();
    // All four widths are checked before any is applied, so a line with one bad width leaves the
    // frame's borders as they were. GetNamedValue relies on this bound when it adds two of them.
    for (const int w : b) {
        if (w < 0 || w > kMaxFrameBorder) {
            Fail("BORDERS width outside 0 to " + std::to_string(kMaxFrameBorder) + ": " +
                 std::to_string(w));
        }
    }
    f->SetFrameBorders(b[0], b[1], b[2], b[3]);
    return true;
}

void QORFrameComponentConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kFrameComponentKeys, "QORFrameComponent");
    ComponentConfig::GetLayoutKeys(keys);
}

// Lets a frame's border widths be asked for by name. The widths are taken from the component at
// the time of the call, so a BORDERS or IMAGE line that comes later is not reflected in a value
// already handed out.
bool QORFrameComponentConfig::GetNamedValue(const std::string& name, int& value)
{
    static const char* const kPads[] = {"LEFTPAD",   "TOPPAD",  "RIGHTPAD",
                                        "BOTTOMPAD", "HORZPAD", "VERTPAD"};
    // The cast gives null when no component has been made yet or it is of another type. The name
    // then goes to the base class, just as an unknown name does.
    auto* const f = dynamic_cast<QORFrameComponent*>(mComponent.get());
    const int k = ConfigKeyIndex(name, kPads);
    if (f == nullptr || k < 0) {
        return ComponentConfig::GetNamedValue(name, value);
    }
    // The layout bounds every border, so the sums fit.
    const int left = f->GetFrameLeft();
    const int top = f->GetFrameTop();
    const int right = f->GetFrameRight();
    const int bottom = f->GetFrameBottom();
    // The order must match kPads, as the index found there picks the value. With left 4, top 20,
    // right 6 and bottom 5, HORZPAD is 10 and VERTPAD is 25.
    const int values[] = {left, top, right, bottom, left + right, top + bottom};
    value = values[k];
    return true;
}

QORTabCtrlConfig::QORTabCtrlConfig()
{
    mTypeName = "QORTabCtrl";
}

ComponentConfig* QORTabCtrlConfig::CfgFactory()
{
    return new QORTabCtrlConfig();
}

bool QORTabCtrlConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kQORTabKeys);
    if (k < 0) {
        // The keys of the plain tab control keep working here, ADDTAB included, so tabs with their
        // own button and standard tabs can be added to the same control.
        return TabCtrlConfig::Virtual24(key);
    }
    QORTabCtrl* const t = GetComponentAs<QORTabCtrl>();
    if (k == 0) {
        const QORFrame frame = ReadFrame();
        EndOfString();
        t->SetFrame(frame);
    } else if (k == 1) {
        const bool on = ReadBool();
        EndOfString();
        t->SetTransparent(on);
    } else {
        // The tab is given by its text and a page, where ADDTAB takes a button. The page is not
        // optional here: the comma and a container must follow the text.
        const std::string text = ReadString();
        EnsureComma();
        auto* const page = dynamic_cast<Container*>(ReadComponent());
        if (page == nullptr) {
            Fail("ADDSTANDARDTAB needs a container as the page");
        }
        EndOfString();
        t->AddStandardTab(GUIString(text), page);
    }
    return true;
}

void QORTabCtrlConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kQORTabKeys, "QORTabCtrl");
    TabCtrlConfig::GetLayoutKeys(keys);
}

// Makes the controls known to the layout reader, and has to run before a layout that uses them is
// read. To add a control, write its configuration class and give it a row here; the third column
// must build a control of the type that the class's GetComponentAs calls expect.
void RegisterControlConfigs()
{
    // The rows are static, so they outlive this call. MSCloseButton has no configuration class of
    // its own and uses ButtonConfig, so it takes the button keys and its configuration carries the
    // type name "Button". Elsewhere the first column repeats the mTypeName set in the constructor,
    // and the two should be kept equal.
    static const ControlType kRows[] = {
        {"Button", ButtonConfig::CfgFactory, MakeControl<Button>},
        {"ImageButton", ImageButtonConfig::CfgFactory, MakeControl<ImageButton>},
        {"MSArrowButton", MSArrowButtonConfig::CfgFactory, MakeControl<MSArrowButton>},
        {"MSCloseButton", ButtonConfig::CfgFactory, MakeControl<MSCloseButton>},
        {"Label", LabelConfig::CfgFactory, MakeControl<Label>},
        {"InputBox", InputBoxConfig::CfgFactory, MakeControl<InputBox>},
        {"ComboBox", ComboBoxConfig::CfgFactory, MakeControl<ComboBox>},
        {"ListArea", ListAreaConfig::CfgFactory, MakeControl<ListArea>},
        {"MultiListArea", MultiListAreaConfig::CfgFactory, MakeMultiListArea},
        {"TextArea", TextAreaConfig::CfgFactory, MakeControl<TextArea>},
        {"TabCtrl", TabCtrlConfig::CfgFactory, MakeControl<TabCtrl>},
        {"QORTabCtrl", QORTabCtrlConfig::CfgFactory, MakeControl<QORTabCtrl>},
        {"Dialog", DialogConfig::CfgFactory, MakeControl<Dialog>},
        {"ImageComponent", ImageComponentConfig::CfgFactory, MakeControl<ImageComponent>},
        {"RectangleComponent", RectangleConfig::CfgFactory, MakeControl<RectangleComponent>},
        {"RectangleComponent3D", Rectangle3DConfig::CfgFactory, MakeRectangle3D},
        {"QORSimpleButton", QORSimpleButtonConfig::CfgFactory, MakeControl<QORSimpleButton>},
        {"ScreenContainer", ScreenContainerConfig::CfgFactory, MakeControl<ScreenContainer>},
        {"MSScrollContainer", MSScrollContainerConfig::CfgFactory, MakeControl<MSScrollContainer>},
        {"QORScrollContainer", QORScrollContainerConfig::CfgFactory,
         MakeControl<QORScrollContainer>},
        {"TreeArea", TreeAreaConfig::CfgFactory, MakeControl<TreeArea>},
        {"PopupMenu", PopupMenuConfig::CfgFactory, MakeControl<PopupMenu>},
        {"Splitter", SplitterConfig::CfgFactory, MakeControl<Splitter>},
        {"QORFrameComponent", QORFrameComponentConfig::CfgFactory, MakeFrameComponent},
        {"BrowserComponent", BrowserComponentConfig::CfgFactory, MakeControl<BrowserComponent>},
    };
    RegisterControlTypes(kRows);
    // The controls of MSControlConfig.h are registered from here as well, so one call of this
    // function covers both sets.
    RegisterMSControlConfigs();
}

} // namespace QORAPI
