// The service's configuration of the titles it hosts and of each title's communities, read from
// the layout and settings language: "TITLEDEF Name { ... }" and "COMMUNITY Name { ... }" blocks
// whose keys start from the enclosing block's values. The classes read, inherit and print the
// settings; what the service does with them is its own business.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ConfigObject.h"

namespace QORAPI {

class TitleConfig : public ConfigObject
{
public:
    explicit TitleConfig(bool nested);

    bool HandleInstruction(ConfigParser* parser, const std::string& key) override;
    void PreParse(ConfigParser* parser) override;
    void PostParse(ConfigParser* parser) override;
    std::string GetTypeName() const override { return "Title"; }

    // One line a setting, each a tab, a label, ": " and the value, CR LF after each; the block's
    // name first when withName is set.
    std::string ToString(bool withName) const;

    bool mNested;
    std::string mNetwork;
    unsigned short mNetPort = 0;
    bool mFailToGuestLogin = false;
    bool mAllowGuestLogin = false;
    bool mConcurrentUserLogin = false;
    bool mGetUserData = false;
    bool mGetForgeableUserData = false;
    bool mSaveSessionKey = false;
    bool mASCIIAccountNames = false;
    std::wstring mAdminCommunityName;

protected:
    // Reads the block name of a TITLEDEF or COMMUNITY line and parses the block as a child.
    bool ParseNamedChild(ConfigParser& parser, ConfigObject* child);
};

class CommunityConfig : public TitleConfig
{
public:
    enum NameLoginMode : uint8_t
    {
        kNameLoginNone = 0,
        kNameLoginOptional = 1,
        kNameLoginRequired = 2,
        kNameLoginOther = 3,
    };

    explicit CommunityConfig(bool nested);
    // A community made in code: no community keys, fail-over to guest login off.
    CommunityConfig(const std::wstring& name, unsigned long id);

    bool HandleInstruction(ConfigParser* parser, const std::string& key) override;
    void PostParse(ConfigParser* parser) override;
    std::string GetTypeName() const override { return "Community"; }

    // The name (or the block's), "CommunityID: ", the title's lines, NameLogin and the trust
    // level lifespans, CR LF after each.
    std::string ToString() const;

    bool mNestedCommunity;
    int32_t mCommunityId = 0;
    std::wstring mCommunityName;
    std::string mNameLogin;
    uint8_t mNameLoginMode = 0;
    std::map<int32_t, int32_t> mTrustLevelLifespans;
    IntListList mLifeSpanLists;
};

} // namespace QORAPI
