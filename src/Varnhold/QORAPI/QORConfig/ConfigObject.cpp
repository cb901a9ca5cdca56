/*
 * Binds text keys to the fields of objects and reads and prints trees of such objects. KeyAdd and
 * the Register methods store a field's address with a type tag, and later access casts the address
 * back by that tag. ParseGroup walks the lines of a block: a key goes to HandleInstruction, a
 * "Name : Type" header to HandleBlock, and an override of that can call ParseChild, which enters
 * ParseGroup again one level deeper. A value is first read into a KeyScratch and stored once its
 * whole line has proved good, so a bad line leaves the field as it was. Errors collect in the
 * shared parser, which ParseGroup checks after each line.
 */
#include "ConfigObject.h"

#include <algorithm>

namespace QORAPI {

namespace {

// Four spaces for each level. The level must not be negative, because the cast to size_t would
// make it huge.
std::string Indent(const int n)
{
    return std::string(static_cast<size_t>(n) * 4, ' ');
}

// Writes the form ReadLists takes: the lists {1, 2} and {3} become "1, 2; 3". No lists at all give
// an empty string.
std::string ListsText(const ConfigObject::IntListList& lists)
{
    std::string out;
    for (const std::list<int>& l : lists) {
        if (!out.empty()) {
            out += "; ";
        }
        bool first = true;
        for (const int v : l) {
            out += (first ? "" : ", ") + std::to_string(v);
            first = false;
        }
    }
    return out;
}

// Reads "1, 2; 3" up to the end of the line.
bool ReadLists(ConfigParser& parser, ConfigObject::IntListList& lists)
{
    // An empty rest of line is a valid value and means no lists. Otherwise "1, 2; 3" puts 1 and 2
    // into the first list, opens a second at the ';' and ends after 3. The loop goes back to
    // ReadInt after each separator, so a number has to follow it.
    lists.clear();
    if (parser.AtLineEnd()) {
        return true;
    }
    lists.emplace_back();
    for (;;) {
        int v = 0;
        if (!parser.ReadInt(v)) {
            return false;
        }
        lists.back().push_back(v);
        if (parser.AtLineEnd()) {
            return true;
        }
        if (parser.TakePunct(';')) {
            lists.emplace_back();
        } else if (!parser.EnsureComma()) {
            return false;
        }
    }
}

} // namespace

// A strict decoder: it answers false at the first malformed sequence, and out then holds the
// characters decoded up to there. Callers should use out only after true.
bool ConfigUtf8ToWide(const std::string& in, std::wstring& out)
{
    out.clear();
    size_t i = 0;
    while (i < in.size()) {
        const uint8_t b = static_cast<uint8_t>(in[i]);
        uint32_t cp = 0;
        size_t extra = 0;
        if (b < 0x80) {
            // The lead byte gives the length and the top bits of the code point. 0xC0 and 0xC1 are
            // refused because they could only spell values below 0x80 in two bytes, and leads
            // above 0xF4 because they lie beyond 0x10FFFF.
            cp = b;
        } else if ((b & 0xE0) == 0xC0 && b >= 0xC2) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0 && b <= 0xF4) {
            cp = b & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // The last byte needed has the index i + extra. A lone 0xC3 at the end of a one-byte
        // string gives 0 + 1 >= 1 and is refused before anything past the end is read.
        if (i + extra >= in.size()) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            const uint8_t c = static_cast<uint8_t>(in[i + k]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            // Each following byte adds six bits: 0xC3 0xA9 starts with 3, and (3 << 6) | 0x29
            // gives 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        // Refuses values written in more bytes than they need, such as 0xE0 0x80 0x80 for 0, as
        // well as the surrogate range and anything above 0x10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp < 0xE000)) {
            return false;
        }
        out += static_cast<wchar_t>(cp);
        i += extra + 1;
    }
    return true;
}

std::string ConfigWideToUtf8(const std::wstring& in)
{
    std::string out;
    for (const wchar_t wc : in) {
        ConfigAppendUtf8(out, static_cast<uint32_t>(wc));
    }
    return out;
}

// Makes a quoted string that stays on one line whatever the text holds. Bytes from 0x80 up pass
// unchanged, so UTF-8 text stays readable in the output.
std::string ConfigQuote(const std::string& text)
{
    std::string out = "\"";
    static const char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        // char may be signed, and then a byte such as 0xE9 would compare as less than 0x20 and be
        // escaped.
        const uint8_t u = static_cast<uint8_t>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                // Two hex digits are written for each such byte: 0x1B gives 1 from the high half
                // and B from the low half.
                out += "\\x";
                out += kHex[u >> 4];
                out += kHex[u & 15];
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

ConfigObject::ConfigObject() = default;
ConfigObject::~ConfigObject() = default;

// Names compare through ConfigNameEqual and the first match wins, so of two keys with one name the
// later is never found here.
const ConfigObject::Key* ConfigObject::FindKey(const std::string& name) const
{
    for (const Key& k : mKeys) {
        if (ConfigNameEqual(k.mName, name)) {
            return &k;
        }
    }
    return nullptr;
}

bool ConfigObject::HasKey(const std::string& key) const
{
    return FindKey(key) != nullptr;
}

std::vector<std::string> ConfigObject::GetKeyNames() const
{
    std::vector<std::string> names;
    for (const Key& k : mKeys) {
        names.push_back(k.mName);
    }
    return names;
}

// Keeps the bare address of the field, so the field must stay where it is for as long as the key
// is used, and the type tag must match its real type. The returned reference lets the caller fill
// in the default at once.
ConfigObject::Key& ConfigObject::AddKeyEntry(const char* const name, const KeyType type,
                                             void* const field)
{
    Key k;
    k.mName = name != nullptr ? name : "";
    k.mType = type;
    k.mField = field;
    mKeys.push_back(std::move(k));
    return mKeys.back();
}

// The default goes to two places, as in the other overloads: into the field for now, and into the
// key entry, from which Reset restores it later.
void ConfigObject::KeyAdd(const char* const name, bool& field, const bool defaultValue)
{
    AddKeyEntry(name, KeyType::kBool, &field).mBool = defaultValue;
    field = defaultValue;
}

void ConfigObject::KeyAdd(const char* const name, unsigned short& field,
                          const unsigned short defaultValue)
{
    AddKeyEntry(name, KeyType::kUShort, &field).mUShort = defaultValue;
    field = defaultValue;
}

void ConfigObject::KeyAdd(const char* const name, std::string& field,
                          const char* const defaultValue)
{
    field = defaultValue != nullptr ? defaultValue : "";
    AddKeyEntry(name, KeyType::kString, &field).mString = field;
}

void ConfigObject::KeyAdd(const char* const name, std::wstring& field,
                          const wchar_t* const defaultValue)
{
    field = defaultValue != nullptr ? defaultValue : L"";
    AddKeyEntry(name, KeyType::kWString, &field).mWString = field;
}

void ConfigObject::RegisterIntValue(const char* const name, int& field, const int defaultValue)
{
    AddKeyEntry(name, KeyType::kInt, &field).mInt = defaultValue;
    field = defaultValue;
}

// The default is given as text and read by the same routine as a line of a file, so "1, 2; 3"
// means the same in both. Null or empty text gives no lists.
void ConfigObject::RegisterIntListListValue(const char* const name, IntListList& field,
                                            const char* const defaultValue, const bool append)
{
    IntListList lists;
    if (defaultValue != nullptr && defaultValue[0] != '\0') {
        ConfigParser p;
        p.OpenText("default", defaultValue);
        if (p.NextLine()) {
            ReadLists(p, lists);
        }
    }
    // The field takes a copy here because the lists themselves are moved into the key entry below.
    field = lists;
    Key& k = AddKeyEntry(name, KeyType::kIntListList, &field);
    k.mAppend = append;
    k.mLists = std::move(lists);
}

// Leaves the field alone and fills only the scratch value, so a caller can still check the rest of
// the line before it stores anything.
bool ConfigObject::ReadKeyValue(ConfigParser& parser, const Key& key, KeyScratch& value) const
{
    switch (key.mType) {
    case KeyType::kBool: return parser.ReadBool(value.mBool);
    case KeyType::kUShort: {
        int v = 0;
        if (!parser.ReadInt(v)) {
            return false;
        }
        // The number is read as an int and tested before it is narrowed; otherwise 70000 would
        // wrap to 4464.
        if (v < 0 || v > 0xFFFF) {
            parser.SetError("Value out of range for " + key.mName + ": " + std::to_string(v) +
                            " (0 to 65535)");
            return false;
        }
        value.mUShort = static_cast<unsigned short>(v);
        return true;
    }
    case KeyType::kString: return parser.ReadString(value.mString);
    case KeyType::kWString: {
        std::string v;
        if (!parser.ReadString(v)) {
            return false;
        }
        if (!ConfigUtf8ToWide(v, value.mWString)) {
            parser.SetError("String is not UTF-8 for " + key.mName);
            return false;
        }
        return true;
    }
    case KeyType::kInt: return parser.ReadInt(value.mInt);
    case KeyType::kIntListList: {
        IntListList lists;
        if (!ReadLists(parser, lists)) {
            return false;
        }
        // An appending key starts from a copy of the field's present lists, so StoreKeyValue can
        // replace the field in either case. A field holding {1} and a line "2; 3" give {1}, {2},
        // {3}. Lists from the default count as present, so the first line adds to them too.
        if (key.mAppend) {
            value.mLists = *static_cast<const IntListList*>(key.mField);
            value.mLists.splice(value.mLists.end(), lists);
        } else {
            value.mLists = std::move(lists);
        }
        return true;
    }
    }
    return false;
}

// Strings and lists are moved out of the scratch value, which should not be read again afterwards.
void ConfigObject::StoreKeyValue(const Key& key, KeyScratch& value)
{
    switch (key.mType) {
    case KeyType::kBool: *static_cast<bool*>(key.mField) = value.mBool; break;
    case KeyType::kUShort: *static_cast<unsigned short*>(key.mField) = value.mUShort; break;
    case KeyType::kString: *static_cast<std::string*>(key.mField) = std::move(value.mString); break;
    case KeyType::kWString:
        *static_cast<std::wstring*>(key.mField) = std::move(value.mWString);
        break;
    case KeyType::kInt: *static_cast<int*>(key.mField) = value.mInt; break;
    case KeyType::kIntListList:
        *static_cast<IntListList*>(key.mField) = std::move(value.mLists);
        break;
    }
}

bool ConfigObject::HandleInstruction(ConfigParser* const parser, const std::string& key)
{
    return HandleValueInstruction(parser, key);
}

// The result tells whether the key is known, not whether its value was good. A bad value or extra
// text on the line leaves the field unchanged and shows up as the parser's error. False would make
// ParseGroup report an unknown key.
bool ConfigObject::HandleValueInstruction(ConfigParser* const parser, const std::string& key)
{
    const Key* const k = FindKey(key);
    if (k == nullptr) {
        return false;
    }
    KeyScratch value;
    if (ReadKeyValue(*parser, *k, value) && parser->EndOfString()) {
        StoreKeyValue(*k, value);
    }
    return true;
}

void ConfigObject::PreParse(ConfigParser* const) {}
void ConfigObject::PostParse(ConfigParser* const) {}

// Formats the field's current value, not its default. Strings come out quoted and escaped, in the
// form that ReadKeyValue expects when SetKeyValue takes them back.
bool ConfigObject::GetKeyValue(const std::string& key, std::string& value) const
{
    const Key* const k = FindKey(key);
    if (k == nullptr) {
        return false;
    }
    switch (k->mType) {
    case KeyType::kBool: value = *static_cast<const bool*>(k->mField) ? "true" : "false"; break;
    case KeyType::kUShort:
        value = std::to_string(*static_cast<const unsigned short*>(k->mField));
        break;
    case KeyType::kString: value = ConfigQuote(*static_cast<const std::string*>(k->mField)); break;
    case KeyType::kWString:
        value = ConfigQuote(ConfigWideToUtf8(*static_cast<const std::wstring*>(k->mField)));
        break;
    case KeyType::kInt: value = std::to_string(*static_cast<const int*>(k->mField)); break;
    case KeyType::kIntListList:
        value = ListsText(*static_cast<const IntListList*>(k->mField));
        break;
    }
    return true;
}

bool ConfigObject::SetKeyValue(const std::string& key, const std::string& value)
{
    const Key* const k = FindKey(key);
    if (k == nullptr) {
        return false;
    }
    // The text may be a value this object printed: escapes make it longer than the line it was
    // read from, so the line limits of files do not apply to it.
    ConfigParser p;
    p.GetLimits().mMaxLineLength = std::max(p.GetLimits().mMaxLineLength, value.size());
    p.GetLimits().mMaxStringLength = std::max(p.GetLimits().mMaxStringLength, value.size());
    p.OpenText(key, value);
    KeyScratch v;
    const bool line = p.NextLine();
    // Text without any line is accepted only for a list key, where the untouched scratch value
    // stores no lists. So an empty text clears a list, even an appending one, while an int or bool
    // key answers false and keeps its value.
    if (line ? !ReadKeyValue(p, *k, v) || !p.EndOfString()
             : k->mType != KeyType::kIntListList || p.HasError()) {
        return false;
    }
    StoreKeyValue(*k, v);
    return true;
}

// Drops the children and sets the keyed fields back to their defaults. The name goes only on a
// full reset; ParseChild asks for the partial one, so a child it resets keeps its name.
void ConfigObject::Reset(const bool full)
{
    mChildren.clear();
    for (const Key& k : mKeys) {
        switch (k.mType) {
        case KeyType::kBool: *static_cast<bool*>(k.mField) = k.mBool; break;
        case KeyType::kUShort: *static_cast<unsigned short*>(k.mField) = k.mUShort; break;
        case KeyType::kString: *static_cast<std::string*>(k.mField) = k.mString; break;
        case KeyType::kWString: *static_cast<std::wstring*>(k.mField) = k.mWString; break;
        case KeyType::kInt: *static_cast<int*>(k.mField) = k.mInt; break;
        case KeyType::kIntListList: *static_cast<IntListList*>(k.mField) = k.mLists; break;
        }
    }
    if (full) {
        mName.clear();
    }
}

void ConfigObject::GetAllKeyValues(KeyValues& values) const
{
    values.clear();
    for (const Key& k : mKeys) {
        std::string v;
        GetKeyValue(k.mName, v);
        values.emplace_back(k.mName, v);
    }
}

// The base knows no block types, so a class that allows nested blocks has to override this.
bool ConfigObject::HandleBlock(ConfigParser& parser, const std::string&, const std::string& type)
{
    parser.SetError("Unknown type: " + type);
    return false;
}

// With add the child is listed among the children, and so printed, but only if it was read without
// an error. With reset its keys start from their defaults; without it they keep earlier values,
// which is how a block can be read in several parts.
bool ConfigObject::ParseChild(ConfigParser& parser, ConfigObject* const child, const bool add,
                              const bool reset)
{
    if (child == nullptr) {
        return false;
    }
    // Holds a reference of its own so the child lives through the parse, whatever the handlers do
    // to the containers that list it.
    const SmartPtr<ConfigObject> keep(child);
    // Set before the body is read because handlers in the child may climb to the enclosing block,
    // as ComponentConfig does for named values.
    child->mParent = this;
    if (reset) {
        child->Reset(false);
    }
    if (!parser.EnterBlock()) {
        return false;
    }
    bool ok = false;
    try {
        child->PreParse(&parser);
        // ok is settled before PostParse runs, so an exception from there without the error flag
        // adds a warning and the block still counts as read.
        ok = child->ParseGroup(parser, false);
        if (ok) {
            child->PostParse(&parser);
        }
    } catch (const ConfigObjectException& e) {
        if (e.IsError()) {
            parser.SetError(e.GetText());
        } else {
            parser.AddWarning(e.GetText());
        }
    }
    parser.LeaveBlock();
    // PostParse returns nothing, so an error it sets in the parser is noticed here.
    ok = ok && !parser.HasError();
    if (ok && add) {
        AddChild(child);
    }
    return ok;
}

// Keys are matched by name, and those the other object lacks keep their values here. Between equal
// types the value is assigned directly, so a list replaces the old one even for an appending key.
void ConfigObject::CopyKeyValsFrom(const ConfigObject* const other)
{
    if (other == nullptr || other == this) {
        return;
    }
    for (const Key& k : mKeys) {
        const Key* const o = other->FindKey(k.mName);
        if (o == nullptr) {
            continue;
        }
        if (o->mType == k.mType) {
            switch (k.mType) {
            case KeyType::kBool:
                *static_cast<bool*>(k.mField) = *static_cast<const bool*>(o->mField);
                break;
            case KeyType::kUShort:
                *static_cast<unsigned short*>(k.mField) =
                    *static_cast<const unsigned short*>(o->mField);
                break;
            case KeyType::kString:
                *static_cast<std::string*>(k.mField) = *static_cast<const std::string*>(o->mField);
                break;
            case KeyType::kWString:
                *static_cast<std::wstring*>(k.mField) =
                    *static_cast<const std::wstring*>(o->mField);
                break;
            case KeyType::kInt:
                *static_cast<int*>(k.mField) = *static_cast<const int*>(o->mField);
                break;
            case KeyType::kIntListList:
                *static_cast<IntListList*>(k.mField) = *static_cast<const IntListList*>(o->mField);
                break;
            }
        } else {
            // Keys of different types meet through the text form; a value the other type cannot
            // hold leaves this one as it is.
            std::string text;
            // An int key holding 5 reaches an unsigned short key as the text "5"; 70000 fails the
            // range test in ReadKeyValue and the old value stays.
            other->GetKeyValue(o->mName, text);
            SetKeyValue(k.mName, text);
        }
    }
}

void ConfigObject::AddChild(ConfigObject* const child)
{
    if (child != nullptr) {
        mChildren.emplace_back(child);
    }
}

bool ConfigObject::ReadFile(ConfigParser& parser, const std::string& path)
{
    if (!parser.OpenFile(path)) {
        return false;
    }
    return ParseGroup(parser, true);
}

bool ConfigObject::ReadText(ConfigParser& parser, const std::string& name, const std::string& text)
{
    parser.OpenText(name, text);
    return ParseGroup(parser, true);
}

// Reads one block, or the whole input when topLevel is set. It returns true at the block's closing
// brace, or at the end of the input for the top level, and false as soon as the parser holds an
// error.
bool ConfigObject::ParseGroup(ConfigParser& parser, const bool topLevel)
{
    // Remembered now because a missing '}' is noticed only at the end of the input, far from the
    // header the message should point to.
    const std::string openFile = parser.GetFile();
    const int openLine = parser.GetLine();
    if (!topLevel) {
        // The block's '{' ends its header line or stands alone on the next line.
        if (!parser.TakePunct('{')) {
            if (!parser.EndOfString()) {
                return false;
            }
            if (!parser.NextLine() || !parser.TakePunct('{')) {
                parser.SetError("Missing '{' after the block " + mName);
                return false;
            }
        }
        if (!parser.EndOfString()) {
            return false;
        }
    }
    for (;;) {
        // False from NextLine means either an error or the end of the input, so HasError has to
        // tell them apart. The end is a proper finish for the top level only.
        if (!parser.NextLine()) {
            if (parser.HasError()) {
                return false;
            }
            if (topLevel) {
                return true;
            }
            parser.SetError("Missing '}' of the block " + mName + " opened at " + openFile + ":" +
                            std::to_string(openLine));
            return false;
        }
        if (parser.IsPunct('}')) {
            parser.Next();
            if (topLevel) {
                parser.SetError("'}' without a block");
                return false;
            }
            return parser.EndOfString();
        }
        const ConfigToken& first = parser.Peek();
        if (first.mKind != ConfigTokenKind::kName) {
            parser.SetError("Expected a key or a block, found: " + parser.RestOfLine());
            return false;
        }
        // A colon as the second token marks a block header: "Ok : Button" opens a block, while
        // "POS 1, 2" is a key line.
        if (parser.IsPunct(':', 1)) {
            const std::string name = parser.Next().mText;
            parser.Next();
            std::string type;
            if (!parser.ReadName(type)) {
                return false;
            }
            bool ok = false;
            try {
                ok = HandleBlock(parser, name, type);
            } catch (const ConfigObjectException& e) {
                parser.SetError(e.GetText());
            } catch (const std::exception& e) {
                parser.SetError("Error reading the block " + name + ": " + e.what());
            }
            // A handler may answer false without having set an error; the text set here gives the
            // parser one, so the failure does not pass silently.
            if (!ok || parser.HasError()) {
                parser.SetError("Bad block " + name + " : " + type);
                return false;
            }
            continue;
        }
        const std::string key = parser.Next().mText;
        bool handled = false;
        try {
            handled = HandleInstruction(&parser, key);
        } catch (const ConfigObjectException& e) {
            // The key was recognised, since its handler ran far enough to throw. Marking it
            // handled keeps the unknown-key message below from being raised for it.
            handled = true;
            if (e.IsError()) {
                parser.SetError(e.GetText());
            } else {
                // An exception without the error flag becomes a warning, and the loop goes on with
                // the next line.
                parser.AddWarning(e.GetText());
            }
        } catch (const std::exception& e) {
            handled = true;
            parser.SetError(std::string("Error reading ") + key + ": " + e.what());
        }
        if (!handled) {
            parser.SetError("Unknown key: " + key + " (in " +
                            (mName.empty() ? GetTypeName() : mName + " : " + GetTypeName()) + ")");
        }
        if (parser.HasError()) {
            return false;
        }
    }
}

// Writes the object's own keys first and then its children as blocks one level deeper. Only blocks
// that were added as children appear; one read by ParseChild without add is not listed by that
// call.
void ConfigObject::PrintTo(std::string& out, const int indent) const
{
    for (const Key& k : mKeys) {
        std::string v;
        GetKeyValue(k.mName, v);
        // An empty list prints as the bare key without a trailing space, and ReadLists takes that
        // back as no lists.
        out += Indent(indent) + k.mName + (v.empty() ? "" : " " + v) + "\n";
    }
    for (const SmartPtr<ConfigObject>& c : mChildren) {
        out += Indent(indent) + c->GetName() + " : " + c->GetTypeName() + "\n";
        out += Indent(indent) + "{\n";
        c->PrintTo(out, indent + 1);
        out += Indent(indent) + "}\n";
    }
}

std::string ConfigObject::Print() const
{
    std::string out;
    PrintTo(out, 0);
    return out;
}

} // namespace QORAPI
