#include "TitleConfig.h"

#include <cstdio>
#include <iterator>

#include "StringUtil.h"

namespace QORAPI {

namespace {

const char* Flag(const bool value)
{
    return value ? "TRUE" : "FALSE";
}

std::string Upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        }
    }
    return text;
}

} // namespace

TitleConfig::TitleConfig(const bool nested) : mNested(nested)
{
    KeyAdd("Network", mNetwork, nullptr);
    KeyAdd("NetPort", mNetPort, 15111);
    KeyAdd("FailToGuestLogin", mFailToGuestLogin, true);
    KeyAdd("AllowGuestLogin", mAllowGuestLogin, false);
    KeyAdd("ConcurrentUserLogin", mConcurrentUserLogin, true);
    KeyAdd("GetUserData", mGetUserData, false);
    KeyAdd("GetForgeableUserData", mGetForgeableUserData, false);
    KeyAdd("SaveSessionKey", mSaveSessionKey, false);
    KeyAdd("ASCIIAccountNames", mASCIIAccountNames, false);
    KeyAdd("AdminCommunityName", mAdminCommunityName, nullptr);
}

bool TitleConfig::ParseNamedChild(ConfigParser& parser, ConfigObject* const child)
{
    const SmartPtr<ConfigObject> keep(child);
    std::string name;
    if (!parser.ReadName(name)) {
        return false;
    }
    child->SetName(name);
    // The child's reset empties only its keys; its name stays.
    return ParseChild(parser, child, true, true);
}

bool TitleConfig::HandleInstruction(ConfigParser* const parser, const std::string& key)
{
    if (ConfigObject::HandleInstruction(parser, key)) {
        return true;
    }
    if (ConfigNameEqual(key, "TITLEDEF")) {
        if (mNested) {
            parser->SetError("You can't nest Title definitions!");
            return true;
        }
        ParseNamedChild(*parser, new TitleConfig(true));
        return true;
    }
    if (ConfigNameEqual(key, "COMMUNITY")) {
        ParseNamedChild(*parser, new CommunityConfig(false));
        return true;
    }
    return false;
}

void TitleConfig::PreParse(ConfigParser* const)
{
    if (dynamic_cast<TitleConfig*>(GetParent()) != nullptr) {
        CopyKeyValsFrom(GetParent());
    }
}

void TitleConfig::PostParse(ConfigParser* const) {}

std::string TitleConfig::ToString(const bool withName) const
{
    std::string out;
    if (withName) {
        out += GetName() + "\r\n";
    }
    const auto line = [&out](const char* label, const std::string& value) {
        out += std::string("\t") + label + ": " + value + "\r\n";
    };
    line("Network", mNetwork.empty() ? "EMPTY" : mNetwork);
    line("NetPort", std::to_string(mNetPort));
    line("FailToGuest", Flag(mFailToGuestLogin));
    line("AllowGuest", Flag(mAllowGuestLogin));
    line("ConcurrentUserLogin", Flag(mConcurrentUserLogin));
    line("GetUserData", Flag(mGetUserData));
    line("GetForgeableUserData", Flag(mGetForgeableUserData));
    line("SaveSessionKey", Flag(mSaveSessionKey));
    line("ASCIIAccountNames", Flag(mASCIIAccountNames));
    return out;
}

CommunityConfig::CommunityConfig(const bool nested) : TitleConfig(false), mNestedCommunity(nested)
{
    RegisterIntValue("CommunityID", mCommunityId, 0);
    RegisterIntListListValue("CertificateLifeSpan", mLifeSpanLists, nullptr, false);
    KeyAdd("NameLogin", mNameLogin, "Required");
}

CommunityConfig::CommunityConfig(const std::wstring& name, const unsigned long id)
    : TitleConfig(false), mNestedCommunity(false)
{
    ConfigObject::Reset(true);
    mCommunityName = name;
    mCommunityId = static_cast<int32_t>(static_cast<uint32_t>(id));
    mFailToGuestLogin = false;
}

bool CommunityConfig::HandleInstruction(ConfigParser* const parser, const std::string& key)
{
    if (ConfigObject::HandleInstruction(parser, key)) {
        return true;
    }
    if (ConfigNameEqual(key, "TITLEDEF")) {
        parser->SetError("You can't have a title definition within a community!");
        return true;
    }
    if (ConfigNameEqual(key, "COMMUNITY")) {
        if (mNestedCommunity) {
            parser->SetError("You can't nest communities!");
            return true;
        }
        ParseNamedChild(*parser, new CommunityConfig(true));
        return true;
    }
    return false;
}

void CommunityConfig::PostParse(ConfigParser* const)
{
    const std::string mode = Upper(mNameLogin);
    mNameLoginMode = mode == "NONE"       ? kNameLoginNone
                     : mode == "OPTIONAL" ? kNameLoginOptional
                     : mode == "REQUIRED" ? kNameLoginRequired
                                          : kNameLoginOther;
    mTrustLevelLifespans.clear();
    for (const std::list<int>& l : mLifeSpanLists) {
        if (l.size() >= 2) {
            mTrustLevelLifespans[l.front()] = *std::next(l.begin());
        }
    }
    if (mCommunityName.empty()) {
        mCommunityName = StringToWString(GetName());
    }
}

std::string CommunityConfig::ToString() const
{
    std::string out = mCommunityName.empty() ? GetName() : WStringToString(mCommunityName);
    out += "\r\nCommunityID: " + std::to_string(mCommunityId) + "\r\n";
    out += TitleConfig::ToString(false);
    out += "\tNameLogin: " + mNameLogin + "\r\n";
    out += "\tTrust Level Lifespans: [";
    if (mTrustLevelLifespans.empty()) {
        out += "EMPTY";
    }
    bool first = true;
    for (const auto& [level, lifespan] : mTrustLevelLifespans) {
        char entry[40];
        std::snprintf(entry, sizeof(entry), "%s(%d,%d)", first ? "" : ",", level, lifespan);
        out += entry;
        first = false;
    }
    return out + "]\r\n";
}

} // namespace QORAPI
