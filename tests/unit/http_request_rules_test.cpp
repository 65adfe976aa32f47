#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "content/url_rules.h"
#include "service/http_request_rules.h"
#include "support/platform_markers.h"
#include "tenant_profile.h"

namespace {

using HttpRules::CrackUrl;
using HttpRules::Header;

std::u16string U(std::string_view utf8) {
    return Text::Widen(utf8);
}

using TestSupport::MarkerHeaders;
using TestSupport::PlatformDomain;

bool Allowed(std::u16string_view url) {
    const auto cracked = CrackUrl(url);
    return cracked && HttpRules::IsSchemeAllowed(*cracked, url);
}

// ---------------------------------------------------------------------------------------------
// Splitting the URL

TEST(HttpCrackUrl, HttpsKeepsHostCaseQueryAndDefaultPort) {
    const auto url = CrackUrl(u"https://Learn.Example.org/api/item?a=1&b=%20#top");
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->https);
    EXPECT_EQ(url->host, u"Learn.Example.org");
    EXPECT_EQ(url->port, 443);
    EXPECT_EQ(url->path, u"/api/item?a=1&b=%20#top");
}

TEST(HttpCrackUrl, PlainHttpDefaultsAndEmptyPathBecomesRoot) {
    const auto bare = CrackUrl(u"http://localhost");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->https);
    EXPECT_EQ(bare->port, 80);
    EXPECT_EQ(bare->path, u"/");

    const auto upper = CrackUrl(u"HTTP://127.0.0.1:8080");
    ASSERT_TRUE(upper);
    EXPECT_FALSE(upper->https);
    EXPECT_EQ(upper->port, 8080);
    EXPECT_EQ(upper->path, u"/");
}

TEST(HttpCrackUrl, ExplicitPortMustBeOneTo65535) {
    EXPECT_EQ(CrackUrl(u"https://h:1/")->port, 1);
    EXPECT_EQ(CrackUrl(u"https://h:65535/")->port, 65535);
    EXPECT_EQ(CrackUrl(u"http://h:00080/")->port, 80);
    for (const auto* url :
         {u"https://h:0/", u"https://h:65536/", u"https://h:99999999999999999999/", u"https://h:/",
          u"https://h:12a/", u"https://h:-1/", u"https://h:+5/", u"https://h: 80/"}) {
        EXPECT_FALSE(CrackUrl(url)) << Text::Utf16ToUtf8(url);
    }
}

TEST(HttpCrackUrl, RejectsOtherSchemesAndMalformedUrls) {
    for (const auto* url : {u"", u"ftp://h/file", u"file:///c:/x", u"javascript:alert(1)",
                            u"h/path", u"https:h", u"https:/h/", u"https://", u"https:///path",
                            u" https://h/", u"https//h/", u"httpss://h/", u"https://[::1/x"}) {
        EXPECT_FALSE(CrackUrl(url)) << Text::Utf16ToUtf8(url);
    }
}

TEST(HttpCrackUrl, HostAndPathLimitsFollowTheBufferSizes) {
    const std::u16string host255(255, u'a');
    EXPECT_TRUE(CrackUrl(u"https://" + host255 + u"/"));
    EXPECT_FALSE(CrackUrl(u"https://" + host255 + u"a/"));

    const std::u16string path2047 = u"/" + std::u16string(2039, u'p') + u"?q=1234";
    ASSERT_EQ(path2047.size(), 2047u);
    EXPECT_EQ(CrackUrl(u"https://h" + path2047)->path, path2047);
    EXPECT_FALSE(CrackUrl(u"https://h" + path2047 + u"5"));  // the query counts
}

TEST(HttpCrackUrl, UserInformationIsDroppedOnlyBeforeThePath) {
    const auto withUser = CrackUrl(u"https://user:secret@h.example:8443/p");
    ASSERT_TRUE(withUser);
    EXPECT_EQ(withUser->host, u"h.example");
    EXPECT_EQ(withUser->port, 8443);

    const auto atInPath = CrackUrl(u"https://h.example/p@q");
    ASSERT_TRUE(atInPath);
    EXPECT_EQ(atInPath->host, u"h.example");
    EXPECT_EQ(atInPath->path, u"/p@q");
}

TEST(HttpCrackUrl, BracketedIpv6LiteralKeepsItsColons) {
    const auto url = CrackUrl(u"https://[::1]:8443/x");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->host, u"[::1]");
    EXPECT_EQ(url->port, 8443);
}

// ---------------------------------------------------------------------------------------------
// Scheme rule

TEST(HttpSchemeRule, HttpsIsAlwaysAllowed) {
    EXPECT_TRUE(Allowed(u"https://example.org/"));
    EXPECT_TRUE(Allowed(u"HTTPS://93.184.216.34:8443/x"));
}

TEST(HttpSchemeRule, PlainHttpOnlyToTheLoopbackHost) {
    EXPECT_TRUE(Allowed(u"http://localhost/"));
    EXPECT_TRUE(Allowed(u"http://LOCALHOST:47810/api?x=1"));
    EXPECT_TRUE(Allowed(u"http://127.0.0.1:1/"));

    EXPECT_FALSE(Allowed(u"http://example.org/"));
    EXPECT_FALSE(Allowed(U("http://" + PlatformDomain() + "/")));  // platform hosts need https too
    EXPECT_FALSE(Allowed(u"http://127.0.0.2/"));
    EXPECT_FALSE(Allowed(u"http://localhost.example.org/"));
    EXPECT_FALSE(Allowed(u"http://127.0.0.1.example.org/"));
    // User information hides where the request really goes: never taken for the local host.
    EXPECT_FALSE(Allowed(u"http://localhost@example.org/"));
    EXPECT_FALSE(Allowed(u"http://user@localhost/"));
}

TEST(HttpSchemeRule, AuthorityReadDifferentlyBySplitAndHostRuleIsRefused) {
    // The host rule stops at '#', '?' or '\'; the split takes everything before '@' as user
    // information and would connect to example.org.
    for (const auto* url :
         {u"http://localhost#@example.org/", u"http://127.0.0.1?@example.org/x",
          u"http://localhost\\@example.org/", u"http://localhost:80#@example.org:80/"}) {
        ASSERT_TRUE(CrackUrl(url)) << Text::Utf16ToUtf8(url);
        EXPECT_EQ(CrackUrl(url)->host, u"example.org");
        EXPECT_FALSE(Allowed(url)) << Text::Utf16ToUtf8(url);
    }
}

// ---------------------------------------------------------------------------------------------
// Headers

TEST(HttpRequestHeaders, PlatformHostGetsMarkersInOrderThenContentType) {
    auto expected = MarkerHeaders();
    expected.emplace_back("Content-Type", "application/json");
    EXPECT_EQ(HttpRules::RequestHeaders(U("https://api." + PlatformDomain() + "/x"), u"",
                                        u"application/json"),
              expected);
}

TEST(HttpRequestHeaders, LoopbackAndTenantBaseHostsAreMarked) {
    EXPECT_EQ(HttpRules::RequestHeaders(u"http://127.0.0.1:9/x", u"", u""), MarkerHeaders());
    EXPECT_EQ(HttpRules::RequestHeaders(u"http://localhost/x", u"https://tenant.example", u""),
              MarkerHeaders());
    EXPECT_EQ(HttpRules::RequestHeaders(u"https://learn.tenant.example/x",
                                        u"https://tenant.example", u""),
              MarkerHeaders());
    // A bare host name works as a base as well.
    EXPECT_EQ(HttpRules::RequestHeaders(u"https://tenant.example/x", u"tenant.example", u""),
              MarkerHeaders());
}

TEST(HttpRequestHeaders, OtherHostsCarryNoMarkers) {
    const std::u16string base = u"https://tenant.example";
    EXPECT_TRUE(HttpRules::RequestHeaders(u"https://example.org/", base, u"").empty());
    EXPECT_TRUE(HttpRules::RequestHeaders(u"https://eviltenant.example/", base, u"").empty());
    EXPECT_TRUE(
        HttpRules::RequestHeaders(U("https://evil" + PlatformDomain() + "/"), base, u"").empty());
    EXPECT_TRUE(HttpRules::RequestHeaders(u"https://zoom.us/j/1", u"https://zoom.us", u"").empty());
    EXPECT_TRUE(HttpRules::RequestHeaders(u"https://tenant.example/", u"", u"").empty());
    // Judged by the host rule as the tenant, but the connection would go to example.org.
    EXPECT_TRUE(
        HttpRules::RequestHeaders(u"https://tenant.example#@example.org/", base, u"").empty());
    EXPECT_TRUE(
        HttpRules::RequestHeaders(U("https://" + PlatformDomain() + "?@example.org/"), base, u"")
            .empty());
    EXPECT_EQ(HttpRules::RequestHeaders(u"https://example.org/", base, u"text/plain"),
              (std::vector<Header>{{"Content-Type", "text/plain"}}));
}

}  // namespace
