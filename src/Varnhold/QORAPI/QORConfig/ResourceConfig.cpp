#include "ResourceConfig.h"

#include <cstdio>

#include "DelayLoadImage.h"
#include "Graphics.h"
#include "WindowManager.h"

namespace QORAPI {

namespace {

// Turns a reader's failure into the exception that ends the read; the parser keeps its first
// error, so the text with file and line is what the read reports.
void Check(ConfigParser& parser, const bool ok)
{
    if (!ok || parser.HasError()) {
        throw ConfigObjectException(parser.GetError(), true);
    }
}

[[noreturn]] void Fail(ConfigParser& parser, const std::string& text)
{
    parser.SetError(text);
    throw ConfigObjectException(parser.GetError(), true);
}

std::map<std::string, int, ConfigNameLess>& ControlIds()
{
    static std::map<std::string, int, ConfigNameLess> ids;
    return ids;
}

std::map<std::string, ConfigAllocator, ConfigNameLess>& Allocators()
{
    static std::map<std::string, ConfigAllocator, ConfigNameLess> allocators;
    return allocators;
}

} // namespace

ResourceConfig::ResourceConfig(const std::string& name)
{
    mName = name;
}
ResourceConfig::~ResourceConfig() = default;

void ResourceConfig::AddString(const std::string& name, const GUIString& value)
{
    mStrings[name] = value;
}
void ResourceConfig::AddImage(const std::string& name, Image* const image)
{
    mImages[name] = image;
}
void ResourceConfig::AddSound(const std::string& name, Sound* const sound)
{
    mSounds[name] = sound;
}
void ResourceConfig::AddFont(const std::string& name, const FontDescriptor& font)
{
    mFonts[name] = font;
}
void ResourceConfig::AddColor(const std::string& name, const uint32_t color)
{
    mColors[name] = color;
}
void ResourceConfig::AddBackground(const std::string& name, const Background& background)
{
    mBackgrounds.erase(name);
    mBackgrounds.emplace(name, background);
}
void ResourceConfig::AddInt(const std::string& name, const int value)
{
    mInts[name] = value;
}

size_t ResourceConfig::GetEntryCount() const
{
    return mStrings.size() + mImages.size() + mSounds.size() + mFonts.size() + mColors.size() +
           mBackgrounds.size() + mInts.size();
}

void ResourceConfig::NotFound(const char* const kind, const std::string& name) const
{
    char text[96];
    std::snprintf(text, sizeof(text), "%s resource not found: ", kind);
    throw ConfigObjectException(text + name + " (ResourceGroup: " + mName + ")");
}

const GUIString& ResourceConfig::SafeGetString(const std::string& name) const
{
    const auto it = mStrings.find(name);
    if (it == mStrings.end()) {
        NotFound("String", name);
    }
    return it->second;
}

SmartPtr<Image> ResourceConfig::SafeGetImage(const std::string& name) const
{
    const auto it = mImages.find(name);
    if (it == mImages.end()) {
        NotFound("Image", name);
    }
    return it->second;
}

SmartPtr<Sound> ResourceConfig::SafeGetSound(const std::string& name) const
{
    const auto it = mSounds.find(name);
    if (it == mSounds.end()) {
        NotFound("Sound", name);
    }
    return it->second;
}

const FontDescriptor& ResourceConfig::SafeGetFontDescriptor(const std::string& name) const
{
    const auto it = mFonts.find(name);
    if (it == mFonts.end()) {
        NotFound("Font", name);
    }
    return it->second;
}

SmartPtr<Font> ResourceConfig::SafeGetFont(const std::string& name) const
{
    return WindowManager::GetDefaultFont(SafeGetFontDescriptor(name));
}

uint32_t ResourceConfig::SafeGetColor(const std::string& name) const
{
    const auto it = mColors.find(name);
    if (it == mColors.end()) {
        NotFound("Color", name);
    }
    return it->second;
}

const Background& ResourceConfig::SafeGetBackground(const std::string& name) const
{
    const auto it = mBackgrounds.find(name);
    if (it == mBackgrounds.end()) {
        NotFound("Background", name);
    }
    return it->second;
}

int ResourceConfig::SafeGetInt(const std::string& name) const
{
    const auto it = mInts.find(name);
    if (it == mInts.end()) {
        NotFound("Int", name);
    }
    return it->second;
}

uint32_t ResourceConfig::SafeReadColor(ConfigParser& parser)
{
    const ConfigToken& t = parser.Peek();
    if (t.mKind == ConfigTokenKind::kName) {
        for (int i = 0; i < kColorSchemeSize; ++i) {
            if (ConfigNameEqual(t.mText, ColorSchemeEntryName(i))) {
                parser.Next();
                return 0x80000000u + static_cast<uint32_t>(i);
            }
        }
        int v = 0;
        if (!parser.GetDefine(t.mText, v)) {
            Fail(parser, "Invalid color: " + t.mText);
        }
    }
    if (t.mKind == ConfigTokenKind::kString || t.mKind == ConfigTokenKind::kEnd) {
        Fail(parser, "Invalid color: " + parser.RestOfLine());
    }
    int first = 0;
    Check(parser, parser.ReadInt(first));
    if (!parser.IsPunct(',')) {
        return static_cast<uint32_t>(first) & 0x00FFFFFFu;
    }
    int rgb[3] = {first, 0, 0};
    for (int k = 1; k < 3; ++k) {
        Check(parser, parser.EnsureComma());
        Check(parser, parser.ReadInt(rgb[k]));
    }
    for (const int c : rgb) {
        if (c < 0 || c > 255) {
            Fail(parser, "Invalid color: component " + std::to_string(c) + " outside 0 to 255");
        }
    }
    return static_cast<uint32_t>((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]);
}

SoundDescriptor ResourceConfig::SafeReadSound(ConfigParser& parser)
{
    SoundDescriptor d;
    Check(parser, parser.ReadString(d.mName));
    while (parser.TakePunct(',')) {
        std::string flag;
        Check(parser, parser.ReadName(flag));
        if (ConfigNameEqual(flag, "Preload")) {
            d.SetSoundFlags(kSoundPreload, true);
        } else if (ConfigNameEqual(flag, "Music")) {
            d.SetSoundFlags(kSoundMusic, true);
        } else if (ConfigNameEqual(flag, "Muted")) {
            d.SetSoundFlags(kSoundMuted, true);
        } else {
            Fail(parser, "Unknown sound flag: " + flag);
        }
    }
    return d;
}

FontDescriptor ResourceConfig::SafeReadFont(ConfigParser& parser)
{
    FontDescriptor f;
    Check(parser, parser.ReadString(f.mFace));
    Check(parser, parser.EnsureComma());
    Check(parser, parser.ReadInt(f.mSize));
    if (f.mSize <= 0 || f.mSize > 1000) {
        Fail(parser, "Invalid font size: " + std::to_string(f.mSize));
    }
    while (parser.TakePunct(',')) {
        std::string style;
        Check(parser, parser.ReadName(style));
        if (ConfigNameEqual(style, "Bold")) {
            f.mStyle |= kFontBold;
        } else if (ConfigNameEqual(style, "Italic")) {
            f.mStyle |= kFontItalic;
        } else if (ConfigNameEqual(style, "Underline")) {
            f.mStyle |= kFontUnderline;
        } else {
            Fail(parser, "Unknown font style: " + style);
        }
    }
    return f;
}

SmartPtr<Image> ResourceConfig::SafeReadImage(ConfigParser& parser)
{
    std::string name;
    std::string relative;
    Check(parser, parser.ReadString(name));
    Check(parser, parser.ResolveRelative(name, relative));
    int w = 0;
    int h = 0;
    if (parser.TakePunct(',')) {
        Check(parser, parser.ReadInt(w));
        Check(parser, parser.EnsureComma());
        Check(parser, parser.ReadInt(h));
        if (w < 0 || h < 0 || w > 16384 || h > 16384) {
            Fail(parser, "Invalid image size: " + std::to_string(w) + " x " + std::to_string(h));
        }
    }
    return SmartPtr<Image>(new DelayLoadImage(parser.OpenPath(relative), w, h));
}

Background ResourceConfig::SafeReadBackground(ConfigParser& parser)
{
    std::string form;
    Check(parser, parser.ReadName(form));
    if (ConfigNameEqual(form, "NONE")) {
        Background b;
        b.Init();
        return b;
    }
    if (ConfigNameEqual(form, "IMAGE")) {
        const SmartPtr<Image> image = SafeReadImage(parser);
        return Background(image.get());
    }
    if (ConfigNameEqual(form, "COLOR")) {
        const uint32_t color = SafeReadColor(parser);
        uint32_t border = 0xFFFFFFFFu;
        if (parser.Peek().mKind == ConfigTokenKind::kName &&
            ConfigNameEqual(parser.Peek().mText, "BORDER")) {
            parser.Next();
            border = SafeReadColor(parser);
        }
        return Background(static_cast<int>(color), static_cast<int>(border));
    }
    Fail(parser, "Unknown background form: " + form + " (COLOR, IMAGE or NONE)");
}

bool ResourceConfig::HandleInstruction(ConfigParser* const parser, const std::string& key)
{
    static const char* const kWords[] = {"STRING",    "CODESTRING", "IMAGE", "CODEIMAGE",  "SOUND",
                                         "CODESOUND", "FONT",       "COLOR", "BACKGROUND", "INT"};
    int word = -1;
    for (int i = 0; i < 10; ++i) {
        if (ConfigNameEqual(key, kWords[i])) {
            word = i;
        }
    }
    if (word < 0) {
        return false;
    }
    ConfigParser& p = *parser;
    std::string name;
    Check(p, p.ReadName(name));
    switch (word) {
    case 0:
    case 1: {
        std::string text;
        std::wstring wide;
        Check(p, p.ReadString(text));
        if (!ConfigUtf8ToWide(text, wide)) {
            Fail(p, "String is not UTF-8: " + name);
        }
        AddString(name, GUIString(wide));
        break;
    }
    case 2:
    case 3: AddImage(name, SafeReadImage(p).get()); break;
    case 4:
    case 5: AddSound(name, SmartPtr<Sound>(new Sound(SafeReadSound(p))).get()); break;
    case 6: AddFont(name, SafeReadFont(p)); break;
    case 7: AddColor(name, SafeReadColor(p)); break;
    case 8: AddBackground(name, SafeReadBackground(p)); break;
    default: {
        int v = 0;
        Check(p, p.ReadInt(v));
        AddInt(name, v);
        break;
    }
    }
    Check(p, p.EndOfString());
    return true;
}

ResourceConfigTable::ResourceConfigTable() = default;
ResourceConfigTable::~ResourceConfigTable() = default;

ResourceConfig* ResourceConfigTable::AddConfig(const std::string& group)
{
    SmartPtr<ResourceConfig>& slot = mConfigs[group];
    if (!slot) {
        slot = new ResourceConfig(group);
    }
    return slot.get();
}

ResourceConfig* ResourceConfigTable::FindConfig(const std::string& group) const
{
    const auto it = mConfigs.find(group);
    return it != mConfigs.end() ? it->second.get() : nullptr;
}

ResourceConfig* ResourceConfigTable::SafeGetConfig(const std::string& group) const
{
    ResourceConfig* const config = FindConfig(group);
    if (config == nullptr) {
        throw ConfigObjectException("Resource group not found: " + group);
    }
    return config;
}

void ResourceConfigTable::RegisterGlueResourceFunc(const GlueFunc func)
{
    for (const GlueFunc g : mGlue) {
        if (g == func) {
            return;
        }
    }
    mGlue.push_back(func);
}

void ResourceConfigTable::SafeGlueResources()
{
    // A glue function may register another; the walk goes over the set as it was.
    const std::vector<GlueFunc> glue = mGlue;
    for (const GlueFunc g : glue) {
        if (g != nullptr) {
            g(this);
        }
    }
}

void ResourceConfigTable::RegisterControlId(const std::string& name, const int id)
{
    ControlIds()[name] = id;
}

bool ResourceConfigTable::GetControlId(const std::string& name, int& id)
{
    const auto& ids = ControlIds();
    const auto it = ids.find(name);
    if (it == ids.end()) {
        return false;
    }
    id = it->second;
    return true;
}

bool ResourceConfigTable::AddAllocator(const char* const name, const ConfigFactory configFactory,
                                       const ComponentFactory componentFactory)
{
    if (name == nullptr || configFactory == nullptr) {
        return false;
    }
    ConfigAllocator a;
    a.mName = name;
    a.mConfigFactory = configFactory;
    a.mComponentFactory = componentFactory;
    return Allocators().emplace(a.mName, a).second;
}

const ConfigAllocator* ResourceConfigTable::FindAllocator(const std::string& name)
{
    const auto& all = Allocators();
    const auto it = all.find(name);
    return it != all.end() ? &it->second : nullptr;
}

std::vector<std::string> ResourceConfigTable::GetAllocatorNames()
{
    std::vector<std::string> names;
    for (const auto& entry : Allocators()) {
        names.push_back(entry.second.mName);
    }
    return names;
}

} // namespace QORAPI
