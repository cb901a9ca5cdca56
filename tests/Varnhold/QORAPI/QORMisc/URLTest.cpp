/*
 * Checks how an address is split into parts, rebuilt as text, resolved against a page and turned
 * into a local file path. Two tables drive the main tests: each row is parsed afresh, and
 * GetEntire joins the parts back into the text to compare. CalcRelativeTo changes the reference in
 * place, so its result is also read through GetEntire.
 */
#include "URL.h"

#include <gtest/gtest.h>

#include <string>

using QORAPI::URL;

namespace {

struct ParseCase
{
    const char* mText;
    int32_t mType;
    const char* mHost;
    const char* mPath;
    bool mAbsolute;
    const char* mEntire;
};

const ParseCase kParseCases[] = {
    {"http://127.0.0.1:27980/motd/sys/motd.txt", URL::Type_HTTP, "127.0.0.1:27980",
     "/motd/sys/motd.txt", true, "http://127.0.0.1:27980/motd/sys/motd.txt"},
    {"HTTP://Example.org:8080", URL::Type_HTTP, "Example.org:8080", "/", true,
     "http://Example.org:8080/"},
    {"ftp://files.example/pub/a.zip?x=1#y", URL::Type_FTP, "files.example", "/pub/a.zip?x=1#y",
     true, "ftp://files.example/pub/a.zip?x=1#y"},
    {"File://c:/games/page.html", URL::Type_File, "c:", "/games/page.html", true,
     "c:/games/page.html"},
    {"https://secure.example/x", URL::Type_Other, "", "", false, ""},
    {"gopher://old.example/", URL::Type_Other, "", "", false, ""},
    {"images\\logo.gif", URL::Type_File, "", "images/logo.gif", false, "images/logo.gif"},
    {"", URL::Type_File, "", "", false, ""},
};

TEST(URLTest, ParsesAndRebuildsEachForm)
{
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.mText);
        const URL url(c.mText);
        EXPECT_EQ(url.mType, c.mType);
        EXPECT_EQ(url.mHost, c.mHost);
        EXPECT_EQ(url.mPath, c.mPath);
        EXPECT_EQ(url.mAbsolute, c.mAbsolute);
        // The old text shows that GetEntire replaces the string, even when the row expects an
        // empty result.
        std::string entire = "left over";
        url.GetEntire(entire);
        EXPECT_EQ(entire, c.mEntire);
    }
}

TEST(URLTest, DefaultIsEmptyOfNoKind)
{
    const URL url;
    EXPECT_EQ(url.mType, URL::Type_Other);
    EXPECT_TRUE(url.mHost.empty());
    EXPECT_TRUE(url.mPath.empty());
    EXPECT_FALSE(url.mAbsolute);
}

struct RelativeCase
{
    const char* mBase;
    const char* mReference;
    const char* mEntire;
};

// The base path is cut after its last slash before the reference is added, so /docs/page.html and
// images/a.gif give /docs/images/a.gif. A leading slash replaces the whole path, # keeps the page,
// and .. is joined as it stands. An empty reference leaves just the scheme and host.
const RelativeCase kRelativeCases[] = {
    {"http://host/docs/page.html", "images/a.gif", "http://host/docs/images/a.gif"},
    {"http://host/docs/page.html", "/top.gif", "http://host/top.gif"},
    {"http://host/docs/page.html", "#part", "http://host/docs/page.html#part"},
    {"http://host/docs/page.html", "../up.gif", "http://host/docs/../up.gif"},
    {"http://host/docs/page.html", "", "http://host"},
    {"http://host/docs/page.html", "ftp://other/x", "ftp://other/x"},
    {"http://host/docs/", "a.txt", "http://host/docs/a.txt"},
    {"page", "a.txt", "page/a.txt"},
};

TEST(URLTest, ResolvesReferencesAgainstTheirPage)
{
    for (const RelativeCase& c : kRelativeCases) {
        SCOPED_TRACE(std::string(c.mBase) + " + " + c.mReference);
        const URL base(c.mBase);
        URL url(c.mReference);
        url.CalcRelativeTo(base);
        std::string entire;
        url.GetEntire(entire);
        EXPECT_EQ(entire, c.mEntire);
    }
}

TEST(URLTest, ResolvedReferenceTakesTheBaseKindAndHost)
{
    URL url("a.gif");
    url.CalcRelativeTo(URL("http://h:81/x/y.html"));
    EXPECT_EQ(url.mType, URL::Type_HTTP);
    EXPECT_EQ(url.mHost, "h:81");
    EXPECT_TRUE(url.mAbsolute);
}

TEST(URLTest, FilePathIsTheLocalForm)
{
    const URL url("file://c:/games/maps/list.html");
    const URL plain("maps\\list.html");
    // The local form uses the platform path's separator; it does not change the address.
    EXPECT_EQ(url.GetPathAsLocalFilePath(), "\\games\\maps\\list.html");
    EXPECT_EQ(plain.GetPathAsLocalFilePath(), "maps\\list.html");
    EXPECT_EQ(plain.mPath, "maps/list.html");
}

} // namespace
