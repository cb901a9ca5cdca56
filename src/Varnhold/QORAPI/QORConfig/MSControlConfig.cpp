#include "MSControlConfig.h"

#include "Label.h"
#include "MSButton.h"
#include "MSComboBox.h"
#include "MSEtchedFrameGroup.h"
#include "MSFrame.h"
#include "MSInputBox.h"
#include "MSListCtrl.h"
#include "MSScrollButtonContainer.h"
#include "MSScrollbar.h"
#include "MSSpinner.h"
#include "MSTabCtrl.h"
#include "QORComboBox.h"
#include "QORListCtrl.h"
#include "QORScrollContainer.h"
#include "MSToolButton.h"
#include "MenuBar.h"
#include "PopupMenu.h"
#include "TextArea.h"
#include "WindowManager.h"

#include <cstdint>
#include <string>

namespace QORAPI {

namespace {

ComponentConfig* MakePlainConfig()
{
    return new ComponentConfig();
}

Component* MakeFrame3D()
{
    return new MS3DFrame(MS3DFrame::kBevel, true);
}

// The height the plain look's separators have in layouts.
Component* MakeSeperator()
{
    return new MSSeperator(6);
}

Component* MakeScrollbar()
{
    return new MSScrollbar(true);
}

const char* const kMSButtonKeys[] = {"TEXT",
                                     "FONT",
                                     "TEXTCOLOR",
                                     "VERTALIGN",
                                     "HORZALIGN",
                                     "TRANSPARENT",
                                     "ADJUSTHEIGHTTOFITTEXT",
                                     "WRAP",
                                     "INCREMENTHORZTEXTPAD",
                                     "INCREMENTVERTEXTPAD"};
const char* const kMSTabButtonKeys[] = {"LOWERAMOUNT"};
const char* const kFrame3DKeys[] = {"FRAMETYPE", "UP"};
// Indexed by MS3DFrame::FrameType less one.
const char* const kFrameTypeNames[] = {"Bevel", "Thin", "Field"};
const char* const kScrollbarKeys[] = {"VERTICAL", "RESIZETHUMB", "MINTHUMBSIZE"};
const char* const kMSScrollbarKeys[] = {"TRANSPARENT"};
const char* const kMSTabKeys[] = {"TRANSPARENT", "ADDSTANDARDTAB"};
const char* const kSpinnerKeys[] = {"RANGE", "VALUE", "WRAPAROUND", "NOTYPE"};

} // namespace

// Captioned buttons and the label.

MSButtonBaseConfig::MSButtonBaseConfig()
{
    mTypeName = "MSButton";
}

ComponentConfig* MSButtonBaseConfig::CfgFactory()
{
    return new MSButtonBaseConfig();
}

bool MSButtonBaseConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kMSButtonKeys);
    if (k < 0) {
        return ButtonConfig::Virtual24(key);
    }
    MSButtonBase* const b = GetComponentAs<MSButtonBase>();
    // Pads are bytes: an increment that would leave 0 to 255 fails the read.
    const auto checkPad = [&](const int pad, const int amount) {
        const int64_t sum = static_cast<int64_t>(pad) + amount;
        if (sum < 0 || sum > 255) {
            Fail(key + " leaves a pad outside 0 to 255: " + std::to_string(sum));
        }
    };
    switch (k) {
    case 0: b->SetText(GUIString(ReadString()), true); break;
    case 1: {
        // A font of the layout on the default window; without one the caption keeps its own.
        const SmartPtr<Font> font = WindowManager::GetDefaultFont(ReadFont());
        if (font) {
            b->SetFont(font.get());
        }
        break;
    }
    case 2: b->SetTextColor(static_cast<int>(ReadColor())); break;
    case 3:
    case 4: {
        if (k == 4) {
            b->SetHorzAlign(
                static_cast<uint8_t>(ReadNamed<HorzAlign>(HorzAlignFromName, "Unknown alignment")));
        } else {
            b->SetVertAlign(
                static_cast<uint8_t>(ReadNamed<VertAlign>(VertAlignFromName, "Unknown alignment")));
        }
        break;
    }
    case 5: b->SetTransparent(ReadBool()); break;
    case 6: b->SetAdjustHeightToFitText(ReadBool()); break;
    case 7: b->SetWrap(ReadBool()); break;
    case 8: {
        int v[2] = {0, 0};
        ReadInts(v, 2);
        checkPad(b->mLeftPad, v[0]);
        checkPad(b->mRightPad, v[1]);
        b->IncrementHorzTextPad(v[0], v[1]);
        break;
    }
    default: {
        const int amount = ReadInt();
        checkPad(b->mTopPad, amount);
        checkPad(b->mBottomPad, amount);
        b->IncrementVertTextPad(amount);
        break;
    }
    }
    EndOfString();
    return true;
}

void MSButtonBaseConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kMSButtonKeys, "MSButtonBase");
    ButtonConfig::GetLayoutKeys(keys);
}

MSTabButtonConfig::MSTabButtonConfig()
{
    mTypeName = "MSTabButton";
}

ComponentConfig* MSTabButtonConfig::CfgFactory()
{
    return new MSTabButtonConfig();
}

bool MSTabButtonConfig::Virtual24(const std::string& key)
{
    if (ConfigKeyIndex(key, kMSTabButtonKeys) < 0) {
        return MSButtonBaseConfig::Virtual24(key);
    }
    MSTabButton* const b = GetComponentAs<MSTabButton>();
    const int amount = ReadInt();
    EndOfString();
    if (amount < 0 || amount > 255) {
        Fail("LOWERAMOUNT outside 0 to 255: " + std::to_string(amount));
    }
    b->SetLowerAmount(amount);
    return true;
}

void MSTabButtonConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kMSTabButtonKeys, "MSTabButton");
    MSButtonBaseConfig::GetLayoutKeys(keys);
}

// Frames.

MS3DFrameConfig::MS3DFrameConfig()
{
    mTypeName = "MS3DFrame";
}

ComponentConfig* MS3DFrameConfig::CfgFactory()
{
    return new MS3DFrameConfig();
}

bool MS3DFrameConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kFrame3DKeys);
    if (k < 0) {
        return ComponentConfig::Virtual24(key);
    }
    MS3DFrame* const f = GetComponentAs<MS3DFrame>();
    if (k == 0) {
        const int type = ReadWord(kFrameTypeNames, 3, "Unknown frame type");
        EndOfString();
        f->SetFrameType(type + 1);
    } else {
        const bool up = ReadBool();
        EndOfString();
        f->SetUp(up);
    }
    return true;
}

void MS3DFrameConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kFrame3DKeys, "MS3DFrame");
    ComponentConfig::GetLayoutKeys(keys);
}

// Scroll bars.

bool ScrollbarConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kScrollbarKeys);
    if (k < 0) {
        return ContainerConfig::Virtual24(key);
    }
    Scrollbar* const bar = GetComponentAs<Scrollbar>();
    if (k == 2) {
        const int size = ReadInt();
        EndOfString();
        if (size < 0 || size > 255) {
            Fail("MINTHUMBSIZE outside 0 to 255: " + std::to_string(size));
        }
        bar->SetMinThumbSize(size);
        return true;
    }
    const bool on = ReadBool();
    EndOfString();
    if (k == 1) {
        bar->SetResizeThumb(on);
    } else if (auto* const plain = dynamic_cast<MSScrollbar*>(bar)) {
        plain->SetOrientation(on);
    } else {
        bar->SetVertical(on);
    }
    return true;
}

void ScrollbarConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kScrollbarKeys, "Scrollbar");
    ContainerConfig::GetLayoutKeys(keys);
}

MSScrollbarConfig::MSScrollbarConfig()
{
    mTypeName = "MSScrollbar";
}

ComponentConfig* MSScrollbarConfig::CfgFactory()
{
    return new MSScrollbarConfig();
}

bool MSScrollbarConfig::Virtual24(const std::string& key)
{
    if (ConfigKeyIndex(key, kMSScrollbarKeys) < 0) {
        return ScrollbarConfig::Virtual24(key);
    }
    MSScrollbar* const bar = GetComponentAs<MSScrollbar>();
    const bool on = ReadBool();
    EndOfString();
    bar->SetTransparent(on);
    return true;
}

void MSScrollbarConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kMSScrollbarKeys, "MSScrollbar");
    ScrollbarConfig::GetLayoutKeys(keys);
}

// The tab control and the spinner.

MSTabCtrlConfig::MSTabCtrlConfig()
{
    mTypeName = "MSTabCtrl";
}

ComponentConfig* MSTabCtrlConfig::CfgFactory()
{
    return new MSTabCtrlConfig();
}

bool MSTabCtrlConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kMSTabKeys);
    if (k < 0) {
        return TabCtrlConfig::Virtual24(key);
    }
    MSTabCtrl* const t = GetComponentAs<MSTabCtrl>();
    if (k == 0) {
        const bool on = ReadBool();
        EndOfString();
        t->SetTransparent(on);
        return true;
    }
    const std::string text = ReadString();
    EnsureComma();
    auto* const page = dynamic_cast<Container*>(ReadComponent());
    if (page == nullptr) {
        Fail("ADDSTANDARDTAB needs a container as the page");
    }
    EndOfString();
    t->AddStandardTab(GUIString(text), page);
    return true;
}

void MSTabCtrlConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kMSTabKeys, "MSTabCtrl");
    TabCtrlConfig::GetLayoutKeys(keys);
}

SpinnerConfig::SpinnerConfig()
{
    mTypeName = "Spinner";
}

ComponentConfig* SpinnerConfig::CfgFactory()
{
    return new SpinnerConfig();
}

bool SpinnerConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kSpinnerKeys);
    if (k < 0) {
        return ContainerConfig::Virtual24(key);
    }
    Spinner* const s = GetComponentAs<Spinner>();
    if (k == 0) {
        int v[2] = {0, 0};
        ReadInts(v, 2);
        EndOfString();
        if (v[0] > v[1]) {
            Fail("RANGE with its minimum above its maximum: " + std::to_string(v[0]) + ", " +
                 std::to_string(v[1]));
        }
        s->SetRange(v[0], v[1], false);
        return true;
    }
    if (k == 1) {
        const int value = ReadInt();
        EndOfString();
        s->SetValue(value, false);
        return true;
    }
    const bool on = ReadBool();
    EndOfString();
    if (k == 2) {
        s->SetWrapAround(on);
    } else {
        s->SetNoType(on);
    }
    return true;
}

void SpinnerConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kSpinnerKeys, "Spinner");
    ContainerConfig::GetLayoutKeys(keys);
}

// The list control and its header.

namespace {

const char* const kHeaderControlKeys[] = {"SETSTANDARDCOLUMN"};
const char* const kListCtrlKeys[] = {"HEADERHEIGHT", "NUMCOLUMNS",        "DYNAMICSIZECOLUMN",
                                     "LISTFLAGS",    "SETSTANDARDCOLUMN", "SETCOLUMN"};
const char* const kGroupKeys[] = {"TITLE", "CONTAINEDCOMPONENT"};

} // namespace

MSHeaderControlConfig::MSHeaderControlConfig()
{
    mTypeName = "MSHeaderControl";
}

bool MSHeaderControlConfig::Virtual24(const std::string& key)
{
    if (ConfigKeyIndex(key, kHeaderControlKeys) < 0) {
        return ContainerConfig::Virtual24(key);
    }
    MSHeaderControl* const h = GetComponentAs<MSHeaderControl>();
    const int column = ReadInt();
    EnsureComma();
    const std::string text = ReadString();
    EndOfString();
    // A header holds at most as many columns as a list has.
    if (column < 0 || column >= 64) {
        Fail("Column outside 0 to 63: " + std::to_string(column));
    }
    h->SetColumn(column, GUIString(text));
    return true;
}

void MSHeaderControlConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kHeaderControlKeys, "MSHeaderControl");
    ContainerConfig::GetLayoutKeys(keys);
}

namespace {

void SetStandardColumn(MSListCtrl* const l, const int column, const std::string& text,
                       const int width)
{
    l->GetHeader()->SetColumn(column, GUIString(text));
    l->GetListArea()->SetColumnWidth(column, width, true);
}

void SetColumn(MSListCtrl* const l, const int column, Component* const heading, const int width)
{
    l->GetHeader()->SetColumnItem(column, heading);
    l->GetListArea()->SetColumnWidth(column, width, true);
}

void SetStandardColumn(QORListCtrl* const l, const int column, const std::string& text,
                       const int width)
{
    l->SetStandarColumnHeader(column, GUIString(text), width);
}

void SetColumn(QORListCtrl* const l, const int column, Component* const heading, const int width)
{
    l->SetColumnHeader(column, heading, width);
}

} // namespace

template <class Base, class List>
bool ListCtrlConfig<Base, List>::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kListCtrlKeys);
    if (k < 0) {
        return Base::Virtual24(key);
    }
    List* const l = this->template GetComponentAs<List>();
    MultiListArea* const area = l->GetListArea();
    // HEADERHEIGHT needs no list; the column keys need the list and (to name a column) its header.
    if (k != 0 && (area == nullptr || l->GetHeader() == nullptr)) {
        this->Fail(key + " on a list control without its list and header");
    }
    if (k == 3) {
        const uint32_t flags =
            this->template ReadFlags<uint32_t>(ListFlagFromName, kUnknownListFlagText);
        this->EndOfString();
        area->SetListFlags(flags, true);
        return true;
    }
    const int first = this->ReadInt();
    if (k == 0 || k == 1) {
        this->EndOfString();
        if (k == 0) {
            if (first < 0 || first > 1000) {
                this->Fail("HEADERHEIGHT outside 0 to 1000: " + std::to_string(first));
            }
            l->SetHeaderHeight(first);
        } else {
            if (first < 1 || first > 64) {
                this->Fail("NUMCOLUMNS outside 1 to 64: " + std::to_string(first));
            }
            area->SetNumColumns(first);
        }
        return true;
    }
    if (first < 0 || first >= area->GetNumColumns()) {
        this->Fail("Column outside the list: " + std::to_string(first));
    }
    if (k == 2) {
        this->EndOfString();
        area->SetDynamicSizeColumn(first);
        return true;
    }
    this->EnsureComma();
    std::string text;
    Component* heading = nullptr;
    if (k == 4) {
        text = this->ReadString();
    } else {
        heading = this->ReadComponent();
    }
    this->EnsureComma();
    const int width = this->ReadInt();
    this->EndOfString();
    if (width < 0) {
        this->Fail("Negative size for " + key);
    }
    if (k == 4) {
        SetStandardColumn(l, first, text, width);
    } else {
        SetColumn(l, first, heading, width);
    }
    return true;
}

template <class Base, class List>
void ListCtrlConfig<Base, List>::GetLayoutKeys(ComponentConfig::KeyList& keys) const
{
    AppendConfigKeys(keys, kListCtrlKeys, this->mTypeName.c_str());
    Base::GetLayoutKeys(keys);
}

template class ListCtrlConfig<MSScrollContainerConfig, MSListCtrl>;
template class ListCtrlConfig<QORScrollContainerConfig, QORListCtrl>;

ComponentConfig* MSListCtrlConfig::CfgFactory()
{
    return new MSListCtrlConfig();
}

ComponentConfig* QORListCtrlConfig::CfgFactory()
{
    return new QORListCtrlConfig();
}

// The skinned combo box and scroll bar.

namespace {

const char* const kQORComboKeys[] = {"DRAWFRAME", "BUTTONINFRAME", "FRAME"};
const char* const kQORScrollbarKeys[] = {"TRANSPARENT"};

} // namespace

QORComboBoxConfig::QORComboBoxConfig()
{
    mTypeName = "QORComboBox";
}

ComponentConfig* QORComboBoxConfig::CfgFactory()
{
    return new QORComboBoxConfig();
}

bool QORComboBoxConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kQORComboKeys);
    if (k < 0) {
        return ComboBoxConfig::Virtual24(key);
    }
    QORComboBox* const c = GetComponentAs<QORComboBox>();
    if (k == 2) {
        const QORFrame frame = ReadFrame();
        EndOfString();
        c->SetFrame(frame);
        return true;
    }
    const bool on = ReadBool();
    EndOfString();
    if (k == 0) {
        c->SetDrawFrame(on);
    } else {
        c->SetButtonInFrame(on);
    }
    return true;
}

void QORComboBoxConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kQORComboKeys, "QORComboBox");
    ComboBoxConfig::GetLayoutKeys(keys);
}

QORScrollbarConfig::QORScrollbarConfig()
{
    mTypeName = "QORScrollbar";
}

ComponentConfig* QORScrollbarConfig::CfgFactory()
{
    return new QORScrollbarConfig();
}

bool QORScrollbarConfig::Virtual24(const std::string& key)
{
    if (ConfigKeyIndex(key, kQORScrollbarKeys) < 0) {
        return ScrollbarConfig::Virtual24(key);
    }
    QORScrollbar* const bar = GetComponentAs<QORScrollbar>();
    const bool on = ReadBool();
    EndOfString();
    bar->SetTransparent(on);
    return true;
}

void QORScrollbarConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kQORScrollbarKeys, "QORScrollbar");
    ScrollbarConfig::GetLayoutKeys(keys);
}

MSEtchedFrameGroupConfig::MSEtchedFrameGroupConfig()
{
    mTypeName = "MSEtchedFrameGroup";
}

ComponentConfig* MSEtchedFrameGroupConfig::CfgFactory()
{
    return new MSEtchedFrameGroupConfig();
}

bool MSEtchedFrameGroupConfig::Virtual24(const std::string& key)
{
    const int k = ConfigKeyIndex(key, kGroupKeys);
    if (k < 0) {
        return ContainerConfig::Virtual24(key);
    }
    MSEtchedFrameGroup* const g = GetComponentAs<MSEtchedFrameGroup>();
    if (k == 0) {
        const std::string text = ReadString();
        EndOfString();
        g->SetLabelText(GUIString(text));
    } else {
        Component* const c = ReadComponent();
        EndOfString();
        g->AddContainedComponent(c);
    }
    return true;
}

void MSEtchedFrameGroupConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kGroupKeys, "MSEtchedFrameGroup");
    ContainerConfig::GetLayoutKeys(keys);
}

// The button scroller.

namespace {

const char* const kButtonScrollerKeys[] = {"BUTTONCONDITIONS"};

Component* MakeButtonScroller()
{
    return new MSScrollButtonContainer(nullptr);
}

Component* MakeQORScrollbar()
{
    return new QORScrollbar(true);
}

Component* MakeToolButton()
{
    return new MSToolButton(GUIString());
}

} // namespace

MSScrollButtonContainerConfig::MSScrollButtonContainerConfig()
{
    mTypeName = "MSScrollButtonContainer";
}

ComponentConfig* MSScrollButtonContainerConfig::CfgFactory()
{
    return new MSScrollButtonContainerConfig();
}

bool MSScrollButtonContainerConfig::Virtual24(const std::string& key)
{
    if (ConfigKeyIndex(key, kButtonScrollerKeys) < 0) {
        return ScrollerConfig::Virtual24(key);
    }
    ButtonScroller* const s = GetComponentAs<ButtonScroller>();
    const auto horz = ReadNamed<ScrollButtonCondition>(ScrollButtonConditionFromName,
                                                       "Unknown scroll button condition");
    EnsureComma();
    const auto vert = ReadNamed<ScrollButtonCondition>(ScrollButtonConditionFromName,
                                                       "Unknown scroll button condition");
    EndOfString();
    s->SetScrollButtonConditions(horz, vert);
    return true;
}

void MSScrollButtonContainerConfig::GetLayoutKeys(KeyList& keys) const
{
    AppendConfigKeys(keys, kButtonScrollerKeys, "MSScrollButtonContainer");
    ScrollerConfig::GetLayoutKeys(keys);
}

void RegisterMSControlConfigs()
{
    static const ControlType kRows[] = {
        {"MSButton", MSButtonBaseConfig::CfgFactory, MakeControl<MSButton>},
        {"MSCheckbox", MSButtonBaseConfig::CfgFactory, MakeControl<MSCheckbox>},
        {"MSRadioButton", MSButtonBaseConfig::CfgFactory, MakeControl<MSRadioButton>},
        {"MSLabel", MSButtonBaseConfig::CfgFactory, MakeControl<MSLabel>},
        {"MSHeaderButton", MSButtonBaseConfig::CfgFactory, MakeControl<MSHeaderButton>},
        {"MSTabButton", MSTabButtonConfig::CfgFactory, MakeControl<MSTabButton>},
        {"MSInputBox", InputBoxConfig::CfgFactory, MakeControl<MSInputBox>},
        {"MSComboBox", ComboBoxConfig::CfgFactory, MakeControl<MSComboBox>},
        {"MS3DFrame", MS3DFrameConfig::CfgFactory, MakeFrame3D},
        {"MSEtchedFrame", MakePlainConfig, MakeControl<MSEtchedFrame>},
        {"MSDlgBack", MakePlainConfig, MakeControl<MSDlgBack>},
        {"MSSeperator", MakePlainConfig, MakeSeperator},
        {"MSScrollbar", MSScrollbarConfig::CfgFactory, MakeScrollbar},
        {"MSTabCtrl", MSTabCtrlConfig::CfgFactory, MakeControl<MSTabCtrl>},
        {"Spinner", SpinnerConfig::CfgFactory, MakeControl<MSSpinner>},
        {"MSListCtrl", MSListCtrlConfig::CfgFactory, MakeControl<MSListCtrl>},
        {"MSToolButton", MSButtonBaseConfig::CfgFactory, MakeToolButton},
        {"MSScrollButtonContainer", MSScrollButtonContainerConfig::CfgFactory, MakeButtonScroller},
        {"MenuBar", ContainerConfig::CfgFactory, MakeControl<MenuBar>},
        {"QORListCtrl", QORListCtrlConfig::CfgFactory, MakeControl<QORListCtrl>},
        {"QORComboBox", QORComboBoxConfig::CfgFactory, MakeControl<QORComboBox>},
        {"QORScrollbar", QORScrollbarConfig::CfgFactory, MakeQORScrollbar},
        {"MSEtchedFrameGroup", MSEtchedFrameGroupConfig::CfgFactory,
         MakeControl<MSEtchedFrameGroup>},
    };
    RegisterControlTypes(kRows);
}

} // namespace QORAPI
