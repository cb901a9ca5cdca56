#include "TitleConfig.h"

#include <gtest/gtest.h>

#include <string>

using namespace QORAPI;

namespace {

const CommunityConfig* CommunityAt(const ConfigObject& parent, const size_t i)
{
    return dynamic_cast<const CommunityConfig*>(parent.GetChildren().at(i).get());
}

TEST(TitleConfig, CommunitiesInheritTheTitlesSettingsAndPrintThem)
{
    const SmartPtr<TitleConfig> title(new TitleConfig(false));
    ConfigParser p;
    ASSERT_TRUE(title->ReadText(p, "titles.cfg",
                                "AllowGuestLogin true\n"
                                "NetPort 2400\n"
                                "COMMUNITY Europe {\n"
                                "    CommunityID 7\n"
                                "    NameLogin \"optional\"\n"
                                "    CertificateLifeSpan 1, 60; 2, 120; 1, 90; 5\n"
                                "}\n"))
        << p.GetError();
    const CommunityConfig* europe = CommunityAt(*title, 0);
    ASSERT_NE(europe, nullptr);
    EXPECT_TRUE(europe->mAllowGuestLogin);
    EXPECT_EQ(europe->mNameLoginMode, CommunityConfig::kNameLoginOptional);
    EXPECT_EQ(europe->mCommunityName, L"Europe");
    EXPECT_EQ(europe->ToString(), "Europe\r\nCommunityID: 7\r\n"
                                  "\tNetwork: EMPTY\r\n\tNetPort: 2400\r\n\tFailToGuest: TRUE\r\n"
                                  "\tAllowGuest: TRUE\r\n\tConcurrentUserLogin: TRUE\r\n"
                                  "\tGetUserData: FALSE\r\n\tGetForgeableUserData: FALSE\r\n"
                                  "\tSaveSessionKey: FALSE\r\n\tASCIIAccountNames: FALSE\r\n"
                                  "\tNameLogin: optional\r\n"
                                  "\tTrust Level Lifespans: [(1,90),(2,120)]\r\n");
    EXPECT_EQ(title->ToString(true).substr(0, 2), "\r\n");
}

struct ModeCase
{
    const char* mText;
    uint8_t mMode;
};

TEST(TitleConfig, NameLoginTextGivesItsMode)
{
    const ModeCase cases[] = {{"NONE", 0}, {"Optional", 1}, {"required", 2}, {"Maybe", 3}};
    for (const ModeCase& c : cases) {
        const SmartPtr<TitleConfig> title(new TitleConfig(false));
        ConfigParser p;
        ASSERT_TRUE(title->ReadText(
            p, "t.cfg", std::string("COMMUNITY C {\n NameLogin \"") + c.mText + "\"\n}\n"));
        EXPECT_EQ(CommunityAt(*title, 0)->mNameLoginMode, c.mMode) << c.mText;
        EXPECT_EQ(CommunityAt(*title, 0)->ToString().find("[EMPTY]") != std::string::npos, true);
    }
}

struct NestCase
{
    const char* mText;
    const char* mError;
};

TEST(TitleConfig, NestingBeyondOneLevelFailsWithFileAndLine)
{
    const NestCase cases[] = {
        {"TITLEDEF A {\n    TITLEDEF B {\n    }\n}\n",
         "n.cfg:2: You can't nest Title definitions!"},
        {"COMMUNITY A {\n    COMMUNITY B {\n        COMMUNITY C {\n        }\n    }\n}\n",
         "n.cfg:3: You can't nest communities!"},
        {"COMMUNITY A {\n    TITLEDEF B {\n    }\n}\n",
         "n.cfg:2: You can't have a title definition within a community!"},
    };
    for (const NestCase& c : cases) {
        const SmartPtr<TitleConfig> title(new TitleConfig(false));
        ConfigParser p;
        EXPECT_FALSE(title->ReadText(p, "n.cfg", c.mText)) << c.mText;
        EXPECT_EQ(p.GetError(), c.mError);
    }
}

TEST(TitleConfig, NestedTitleAndCommunityMadeInCode)
{
    const SmartPtr<TitleConfig> title(new TitleConfig(false));
    ConfigParser p;
    ASSERT_TRUE(title->ReadText(p, "t.cfg",
                                "Network \"net\"\nTITLEDEF Sub {\n NetPort 1\n"
                                " COMMUNITY Inner {\n }\n}\n"))
        << p.GetError();
    const TitleConfig* sub = dynamic_cast<const TitleConfig*>(title->GetChildren().at(0).get());
    EXPECT_EQ(sub->ToString(true).substr(0, 5), "Sub\r\n");
    EXPECT_EQ(sub->mNetwork, "net");
    EXPECT_EQ(CommunityAt(*sub, 0)->mNetPort, 1);
    const SmartPtr<CommunityConfig> made(new CommunityConfig(L"Made", 0xFFFFFFFFul));
    EXPECT_EQ(made->mCommunityId, -1);
    EXPECT_FALSE(made->mFailToGuestLogin);
    EXPECT_FALSE(made->HasKey("CommunityID"));
    EXPECT_EQ(made->ToString().substr(0, 6), "Made\r\n");
}

} // namespace
