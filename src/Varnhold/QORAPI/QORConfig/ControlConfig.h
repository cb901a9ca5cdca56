// The configurations of the toolkit's controls in a layout: each reads its own keys through the
// control's setters and word tables and passes every other key to its base, ending at the
// component keys. QORGUIConfig_Init registers them under the controls' type names.
#pragma once

#include <cstddef>
#include <string>

#include "ComponentConfig.h"

namespace QORAPI {

// The index of key in a table of key words (without case), or -1.
template <size_t N>
int ConfigKeyIndex(const std::string& key, const char* const (&keys)[N])
{
    return ComponentConfig::KeyIndex(key, keys, static_cast<int>(N));
}

// Appends a table of key words, read by the class named.
template <size_t N>
void AppendConfigKeys(ComponentConfig::KeyList& list, const char* const (&keys)[N],
                      const char* const owner)
{
    ComponentConfig::AppendKeys(list, keys, static_cast<int>(N), owner);
}

template <class T>
Component* MakeControl()
{
    return new T();
}

// A type name with its configuration and its component.
struct ControlType
{
    const char* mName;
    ConfigFactory mConfig;
    ComponentFactory mComponent;
};

template <size_t N>
void RegisterControlTypes(const ControlType (&types)[N])
{
    for (const ControlType& type : types) {
        ResourceConfigTable::AddAllocator(type.mName, type.mConfig, type.mComponent);
    }
}

// Buttons: BUTTONFLAGS (words joined with '|'), CHECKED, CLICKSOUND.
class ButtonConfig : public ComponentConfig
{
public:
    ButtonConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Image buttons: NORMALIMAGE, OVERIMAGE, DOWNIMAGE, DISABLEDIMAGE, CHECKEDIMAGE.
class ImageButtonConfig : public ButtonConfig
{
public:
    ImageButtonConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Arrow buttons of the plain look: DIRECTION Up, Down, Left or Right.
class MSArrowButtonConfig : public ButtonConfig
{
public:
    MSArrowButtonConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

class LabelConfig : public ComponentConfig
{
public:
    LabelConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

class InputBoxConfig : public ComponentConfig
{
public:
    InputBoxConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Combo boxes: the generic control has no parts of its own (a look's combo box makes them), so its
// keys act on the parts that exist.
class ComboBoxConfig : public ContainerConfig
{
public:
    ComboBoxConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// The keys every scroll area shares: BORDERPADDING and BACKGROUND.
class ScrollAreaConfig : public ContainerConfig
{
public:
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
};

class ListAreaConfig : public ScrollAreaConfig
{
public:
    ListAreaConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

class MultiListAreaConfig : public ListAreaConfig
{
public:
    MultiListAreaConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

class TextAreaConfig : public ScrollAreaConfig
{
public:
    TextAreaConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Tab controls: ADDTAB button[, page] names blocks of this one, then the tab bar's settings.
class TabCtrlConfig : public ContainerConfig
{
public:
    TabCtrlConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Dialogs: ALLOWDRAG, KEEPINROOT, ENDONESCAPE result, DONTENDONESCAPE, DEFAULTBUTTON button.
class DialogConfig : public ContainerConfig
{
public:
    DialogConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

class ImageComponentConfig : public ComponentConfig
{
public:
    ImageComponentConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

class RectangleConfig : public ComponentConfig
{
public:
    RectangleConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Raised or sunken rectangles; a layout-made one starts raised, one pixel thick.
class Rectangle3DConfig : public ComponentConfig
{
public:
    Rectangle3DConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// The skins' simple buttons: BUTTONSTATE index, image (0 normal, 1 pressed, 2 disabled, 3 over);
// SCALEIMAGE; CHECKMOUSEBUTTONDOWN.
class QORSimpleButtonConfig : public ButtonConfig
{
public:
    QORSimpleButtonConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Scrollers around a scroll area: SCROLLAREA names the area's block, a block of this one.
class ScrollerConfig : public ContainerConfig
{
public:
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
};

// The plain look's scroll container: DRAW3DFRAME, DRAWFRAME, TRANSPARENT.
class MSScrollContainerConfig : public ScrollerConfig
{
public:
    MSScrollContainerConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// The skinned scroll container: DRAWFRAME, CORNER image, TRANSPARENT (the corner), FRAME.
class QORScrollContainerConfig : public ScrollerConfig
{
public:
    QORScrollContainerConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Screen containers: ADDSCREEN block and SHOWSCREEN block, both naming blocks of this one.
class ScreenContainerConfig : public ContainerConfig
{
public:
    ScreenContainerConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Trees: LISTSORTTYPE ASCENDING, DESCENDING or NONE (the tree's own order), then the list keys.
class TreeAreaConfig : public ListAreaConfig
{
public:
    TreeAreaConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Popup menus: ADDITEM "text", id (a number or control id) and ADDSEPERATOR, then the list keys.
class PopupMenuConfig : public ListAreaConfig
{
public:
    PopupMenuConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Splitters: quadrants and bars name blocks of this one, with the splitter's position and type
// words; limits, percentages (0 to 100), the split point, maximizing and maximize buttons.
class SplitterConfig : public ContainerConfig
{
public:
    SplitterConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Frame components: IMAGE and BORDERS l, t, r, b; expressions of the block read LEFTPAD, TOPPAD,
// RIGHTPAD, BOTTOMPAD, HORZPAD and VERTPAD of its frame.
class QORFrameComponentConfig : public ComponentConfig
{
public:
    QORFrameComponentConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    bool GetNamedValue(const std::string& name, int& value) override;
    static ComponentConfig* CfgFactory();
};

// The skinned tab control: FRAME, TRANSPARENT, ADDSTANDARDTAB "text", page; then the tab keys.
class QORTabCtrlConfig : public TabCtrlConfig
{
public:
    QORTabCtrlConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

// Registers the type names of the toolkit's controls with their configurations.
void RegisterControlConfigs();

// BrowserComponent: TRANSPARENT, SCROLLER block (a scroller that shows the page),
// FONTSIZE Smallest/Small/Medium/Large/Largest. Its page view is the predefined child HTMLVIEW.
class BrowserComponentConfig : public ContainerConfig
{
public:
    BrowserComponentConfig();
    bool Virtual24(const std::string& key) override;
    void GetLayoutKeys(KeyList& keys) const override;
    static ComponentConfig* CfgFactory();
};

} // namespace QORAPI
