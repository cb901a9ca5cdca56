// Resource groups and the resource table of one layout tree. A group holds strings, images,
// sounds, fonts, colours, backgrounds and numbers by name (names without regard to case); the
// table holds the groups, the glue functions that bind lobby code to the entries after a read,
// and reaches the program-wide registries of control ids and layout type names.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Background.h"
#include "ConfigObject.h"
#include "Font.h"
#include "GUIString.h"
#include "Image.h"
#include "Sound.h"

namespace QORAPI {

class Component;
class ComponentConfig;
class ResourceConfigTable;

class ResourceConfig : public ConfigObject
{
public:
    explicit ResourceConfig(const std::string& name);
    ~ResourceConfig() override;

    std::string GetTypeName() const override { return "ResourceGroup"; }
    // The entry lines: STRING, CODESTRING, IMAGE, CODEIMAGE, SOUND, CODESOUND, FONT, COLOR,
    // BACKGROUND and INT, each followed by the entry's name and its value.
    bool HandleInstruction(ConfigParser* parser, const std::string& key) override;

    // An existing name gets the new value.
    void AddString(const std::string& name, const GUIString& value);
    void AddImage(const std::string& name, Image* image);
    void AddSound(const std::string& name, Sound* sound);
    void AddFont(const std::string& name, const FontDescriptor& font);
    void AddColor(const std::string& name, uint32_t color);
    void AddBackground(const std::string& name, const Background& background);
    void AddInt(const std::string& name, int value);

    // Each throws ConfigObjectException "<Kind> resource not found: <name> (ResourceGroup:
    // <group>)" when the group has no entry of that kind and name.
    const GUIString& SafeGetString(const std::string& name) const;
    SmartPtr<Image> SafeGetImage(const std::string& name) const;
    SmartPtr<Sound> SafeGetSound(const std::string& name) const;
    const FontDescriptor& SafeGetFontDescriptor(const std::string& name) const;
    // The font of the descriptor on the default window; null while there is no window.
    SmartPtr<Font> SafeGetFont(const std::string& name) const;
    uint32_t SafeGetColor(const std::string& name) const;
    const Background& SafeGetBackground(const std::string& name) const;
    int SafeGetInt(const std::string& name) const;

    // Value readers of the language, shared by the component configurations. Each throws
    // ConfigObjectException with the error flag on bad input.
    // A colour: a system colour name ("3DDarkShadow" ... "LinkDown", without case) as
    // 0x80000000 + its index, "r, g, b", #RRGGBB or an integer expression, as 0x00RRGGBB.
    static uint32_t SafeReadColor(ConfigParser& parser);
    // A sound: its quoted name, then ", Preload", ", Music" or ", Muted" flags.
    static SoundDescriptor SafeReadSound(ConfigParser& parser);
    // A font: its quoted face, its size, then ", Bold", ", Italic" or ", Underline".
    static FontDescriptor SafeReadFont(ConfigParser& parser);
    // An image file named relative to the current file, with an optional ", width, height".
    static SmartPtr<Image> SafeReadImage(ConfigParser& parser);
    // "COLOR colour [BORDER colour]", "IMAGE file" or "NONE".
    static Background SafeReadBackground(ConfigParser& parser);

    size_t GetEntryCount() const;

private:
    [[noreturn]] void NotFound(const char* kind, const std::string& name) const;

    std::map<std::string, GUIString, ConfigNameLess> mStrings;
    std::map<std::string, SmartPtr<Image>, ConfigNameLess> mImages;
    std::map<std::string, SmartPtr<Sound>, ConfigNameLess> mSounds;
    std::map<std::string, FontDescriptor, ConfigNameLess> mFonts;
    std::map<std::string, uint32_t, ConfigNameLess> mColors;
    std::map<std::string, Background, ConfigNameLess> mBackgrounds;
    std::map<std::string, int, ConfigNameLess> mInts;
};

// Makes the configuration and the component of a layout type name.
using ConfigFactory = ComponentConfig* (*)();
using ComponentFactory = Component* (*)();

struct ConfigAllocator
{
    std::string mName;
    ConfigFactory mConfigFactory = nullptr;
    ComponentFactory mComponentFactory = nullptr;
};

class ResourceConfigTable : public RefCount
{
public:
    using GlueFunc = void (*)(ResourceConfigTable* table);

    ResourceConfigTable();
    ~ResourceConfigTable() override;

    // The group of that name, made when there is none yet.
    ResourceConfig* AddConfig(const std::string& group);
    ResourceConfig* FindConfig(const std::string& group) const;
    // Throws ConfigObjectException "Resource group not found: <name>".
    ResourceConfig* SafeGetConfig(const std::string& group) const;
    const std::map<std::string, SmartPtr<ResourceConfig>, ConfigNameLess>& GetConfigs() const
    {
        return mConfigs;
    }

    // A function already in the set is not added again.
    void RegisterGlueResourceFunc(GlueFunc func);
    // Calls every glue function once in the order they were added; an exception leaves at once.
    void SafeGlueResources();

    // The control ids shared by all tables: an existing name gets the new id.
    static void RegisterControlId(const std::string& name, int id);
    static bool GetControlId(const std::string& name, int& id);

    // The layout type names of the whole program: a name keeps its first registration.
    static bool AddAllocator(const char* name, ConfigFactory configFactory,
                             ComponentFactory componentFactory);
    static const ConfigAllocator* FindAllocator(const std::string& name);
    static std::vector<std::string> GetAllocatorNames();

private:
    std::map<std::string, SmartPtr<ResourceConfig>, ConfigNameLess> mConfigs;
    std::vector<GlueFunc> mGlue;
};

} // namespace QORAPI
