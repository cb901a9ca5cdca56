// The configurations of the plain look's controls: the captioned buttons and label, the tab
// button, 3D frames, scroll bars, the tab control and the spinner. Each reads its own keys, then
// passes the rest to its base.
#pragma once

#include <string>

#include "ControlConfig.h"

namespace QORAPI {

// MSButton, MSCheckbox, MSRadioButton, MSLabel, MSHeaderButton: TEXT, FONT, TEXTCOLOR,
// VERTALIGN, HORZALIGN, TRANSPARENT, ADJUSTHEIGHTTOFITTEXT, WRAP, INCREMENTHORZTEXTPAD left,
// right, INCREMENTVERTEXTPAD amount; then the button keys.
class MSButtonBaseConfig : public ButtonConfig
{
public:
    MSButtonBaseConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// MSTabButton: LOWERAMOUNT.
class MSTabButtonConfig : public MSButtonBaseConfig
{
public:
    MSTabButtonConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// MS3DFrame: FRAMETYPE Bevel, Thin or Field; UP. A layout-made frame is a raised bevel.
class MS3DFrameConfig : public ComponentConfig
{
public:
    MS3DFrameConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Scroll bars: VERTICAL (the orientation; a plain-look bar makes its arrows and thumb again for
// the new axis), RESIZETHUMB, MINTHUMBSIZE (0 to 255).
class ScrollbarConfig : public ContainerConfig
{
public:
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
};

// MSScrollbar: TRANSPARENT. A layout-made bar is vertical until VERTICAL says otherwise.
class MSScrollbarConfig : public ScrollbarConfig
{
public:
    MSScrollbarConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// MSTabCtrl: TRANSPARENT, ADDSTANDARDTAB "text", page; then the tab keys.
class MSTabCtrlConfig : public TabCtrlConfig
{
public:
    MSTabCtrlConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Spinner (the plain look's, with its input box and arrows): RANGE min, max; VALUE; WRAPAROUND;
// NOTYPE.
class SpinnerConfig : public ContainerConfig
{
public:
    SpinnerConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// MSHeaderControl (a list control's HEADER): SETSTANDARDCOLUMN column, "text".
class MSHeaderControlConfig : public ContainerConfig
{
public:
    MSHeaderControlConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
};

// A list control (List: MSListCtrl or QORListCtrl) on its look's scroll container (Base):
// HEADERHEIGHT, NUMCOLUMNS (1 to 64), DYNAMICSIZECOLUMN, LISTFLAGS, SETSTANDARDCOLUMN column,
// "text", width and SETCOLUMN column, component, width; then the scroll container's keys.
template <class Base, class List>
class ListCtrlConfig : public Base
{
public:
    explicit ListCtrlConfig(const char* typeName) { this->mTypeName = typeName; }
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(ComponentConfig::KeyList& keys) const override;
};

class MSListCtrl;
class QORListCtrl;

class MSListCtrlConfig : public ListCtrlConfig<MSScrollContainerConfig, MSListCtrl>
{
public:
    MSListCtrlConfig() : ListCtrlConfig("MSListCtrl") {}
    static ComponentConfig* CfgFactory();
};

// The skinned list control; its list and header come from the skin, so its column keys fail on a
// list control that has none yet.
class QORListCtrlConfig : public ListCtrlConfig<QORScrollContainerConfig, QORListCtrl>
{
public:
    QORListCtrlConfig() : ListCtrlConfig("QORListCtrl") {}
    static ComponentConfig* CfgFactory();
};

// QORComboBox: DRAWFRAME, BUTTONINFRAME, FRAME; then the combo box's keys.
class QORComboBoxConfig : public ComboBoxConfig
{
public:
    QORComboBoxConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// QORScrollbar: TRANSPARENT (a plain button as the track); then the scroll bar's keys.
class QORScrollbarConfig : public ScrollbarConfig
{
public:
    QORScrollbarConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// MSEtchedFrameGroup (the group box): TITLE "text", CONTAINEDCOMPONENT component.
class MSEtchedFrameGroupConfig : public ContainerConfig
{
public:
    MSEtchedFrameGroupConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// MSScrollButtonContainer (a scroller worked by arrow buttons, reached as LEFTBUTTON, RIGHTBUTTON,
// UPBUTTON and DOWNBUTTON for their layout): BUTTONCONDITIONS horizontal, vertical, each
// DISABLE, ENABLE, CONDITIONAL or PARTIALCONDITIONAL; then the scroller's keys.
class MSScrollButtonContainerConfig : public ScrollerConfig
{
public:
    MSScrollButtonContainerConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Registers the plain look's type names; RegisterControlConfigs calls it.
void RegisterMSControlConfigs();

} // namespace QORAPI
