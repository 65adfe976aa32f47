#include "content/url_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/text.h"

namespace {

using namespace UrlRules;

// The platform's domains differ between tenant profiles, so tests name them through the lists.
std::u16string Platform(std::size_t index) {
    return PlatformDomains().at(index);
}
std::u16string Https(std::u16string_view host) {
    return u"https://" + std::u16string(host);
}
std::u16string Http(std::u16string_view host) {
    return u"http://" + std::u16string(host);
}

constexpr std::u16string_view kTenantBase = u"https://orbis.example.edu";

// --- ExtractHost -----------------------------------------------------------------------------

TEST(UrlRulesExtractHost, TakesHostOfHttpAndHttpsUrls) {
    EXPECT_EQ(ExtractHost(u"https://example.com/path?q=1#f"), u"example.com");
    EXPECT_EQ(ExtractHost(u"http://example.com"), u"example.com");
    EXPECT_EQ(ExtractHost(u"https://a-b.c9.example.org?x=/y"), u"a-b.c9.example.org");
    EXPECT_EQ(ExtractHost(u"https://example.com#/route"), u"example.com");
    EXPECT_EQ(ExtractHost(u"https://127.0.0.1/"), u"127.0.0.1");
}

TEST(UrlRulesExtractHost, LowerCasesSchemeAndHost) {
    EXPECT_EQ(ExtractHost(u"HTTPS://WWW.Example.COM/Path"), u"www.example.com");
    EXPECT_EQ(ExtractHost(u"Http://LOCALHOST:8080"), u"localhost");
}

TEST(UrlRulesExtractHost, BackslashEndsTheAuthority) {
    // Browsers read "\" as "/", so the host stops there, not at a later slash.
    EXPECT_EQ(ExtractHost(u"https://example.com\\@evil.test/"), u"example.com");
    EXPECT_EQ(ExtractHost(u"https://example.com?@evil.test"), u"example.com");
    EXPECT_EQ(ExtractHost(u"https://example.com#@evil.test"), u"example.com");
}

TEST(UrlRulesExtractHost, RejectsOtherSchemesAndSchemeNotAtStart) {
    for (const std::u16string_view url :
         {u"blob:https://example.com/0f2a", u"ftp://example.com/", u"data:text/html,hi",
          u"javascript:alert(1)", u" https://example.com", u"//example.com/x",
          u"https:/example.com", u"https:example.com", u"file:///C:/x", u"about:blank", u"",
          u"https://", u"http://", u"httpx://example.com"}) {
        EXPECT_EQ(ExtractHost(url), u"") << Text::Utf16ToUtf8(url);
    }
}

TEST(UrlRulesExtractHost, RejectsUserInfoEscapesAndIpv6Literals) {
    for (const std::u16string_view url :
         {u"https://user@example.com/", u"https://user:pw@example.com",
          u"https://example.com@evil.test", u"https://example.com:443@evil.test",
          u"https://exa%6dple.com/", u"https://example.com:8%30", u"https://[::1]/",
          u"http://[::1]:8080/x"}) {
        EXPECT_EQ(ExtractHost(url), u"") << Text::Utf16ToUtf8(url);
    }
}

TEST(UrlRulesExtractHost, RejectsHostsWithBadCharactersOrDots) {
    for (const std::u16string_view url :
         {u"https://my_host.example.com/", u"https://.example.com/", u"https://example.com./",
          u"https://example..com/", u"https://./", u"https://../", u"https://:443/",
          u"https://exa mple.com/", u"https://example.com\t/", u"https://b\u00fccher.de/",
          // KELVIN SIGN folds to 'k' under some locales; the C locale leaves it alone.
          u"https://\u212Aelvin.example/", u"https://example.com\uFF0Fevil/"}) {
        EXPECT_EQ(ExtractHost(url), u"") << Text::Utf16ToUtf8(url);
    }
}

TEST(UrlRulesExtractHost, AcceptsAndDropsValidPorts) {
    EXPECT_EQ(ExtractHost(u"https://example.com:8443/x"), u"example.com");
    EXPECT_EQ(ExtractHost(u"https://example.com:1"), u"example.com");
    EXPECT_EQ(ExtractHost(u"https://example.com:65535?q"), u"example.com");
    EXPECT_EQ(ExtractHost(u"http://example.com:0080/"), u"example.com");  // leading zeros
}

TEST(UrlRulesExtractHost, RejectsBadPorts) {
    for (const std::u16string_view url :
         {u"https://example.com:0/", u"https://example.com:00000", u"https://example.com:65536",
          u"https://example.com:99999999999999999999", u"https://example.com:/",
          u"https://example.com:", u"https://example.com:8a", u"https://example.com:+80",
          u"https://example.com:-1", u"https://example.com:80:80", u"https://example.com: 80",
          u"https://example.com:\uFF18\uFF10"}) {
        EXPECT_EQ(ExtractHost(url), u"") << Text::Utf16ToUtf8(url);
    }
}

// --- ExtractHostLoose ------------------------------------------------------------------------

TEST(UrlRulesExtractHostLoose, BlobUrlGivesTheInnerHost) {
    EXPECT_EQ(ExtractHostLoose(u"blob:https://cdn.example.com/7c1e-44"), u"cdn.example.com");
    EXPECT_EQ(ExtractHostLoose(u"blob:"), u"");
}

TEST(UrlRulesExtractHostLoose, KeepsWhatTheStrictFormRejects) {
    EXPECT_EQ(ExtractHostLoose(u"https://example.com?x=1/y"), u"example.com?x=1");
    EXPECT_EQ(ExtractHostLoose(u"https://example.com#top"), u"example.com#top");
    EXPECT_EQ(ExtractHostLoose(u"https://User@Example.COM:8080/x"), u"user@example.com");
    EXPECT_EQ(ExtractHostLoose(u"https://my_host.example.com/"), u"my_host.example.com");
    EXPECT_EQ(ExtractHostLoose(u"ftp://files.example.com/a"), u"files.example.com");
}

TEST(UrlRulesExtractHostLoose, NeedsASchemeSeparator) {
    EXPECT_EQ(ExtractHostLoose(u"example.com/path"), u"");
    EXPECT_EQ(ExtractHostLoose(u"ab"), u"");
    EXPECT_EQ(ExtractHostLoose(u"about:blank"), u"");
    EXPECT_EQ(ExtractHostLoose(u"x://"), u"");
    EXPECT_EQ(ExtractHostLoose(u"https://:443/"), u"");
}

// --- Domain lists and matching ---------------------------------------------------------------

TEST(UrlRulesDomains, ListsHaveTheirFixedShape) {
    ASSERT_EQ(PlatformDomains().size(), 3u);
    ASSERT_EQ(MeetingDomains().size(), 7u);
    ASSERT_EQ(PermissionMeetingDomains().size(), 6u);
    ASSERT_EQ(MediaAllowList().size(), 39u);
    for (const auto* list :
         {&PlatformDomains(), &MeetingDomains(), &PermissionMeetingDomains(), &MediaAllowList()}) {
        for (const auto& domain : *list) {
            EXPECT_FALSE(domain.empty());
            EXPECT_NE(domain.front(), u'.');
            EXPECT_EQ(ExtractHost(Https(domain)), domain) << "not a lower-case host name";
        }
    }
}

TEST(UrlRulesDomains, ListsAreConsistentWithEachOther) {
    const auto& media = MediaAllowList();
    EXPECT_TRUE(std::equal(PlatformDomains().begin(), PlatformDomains().end(), media.begin()));
    // The permission list is the meeting list without Zoom's user-content domain (entry 4).
    auto meetings = MeetingDomains();
    meetings.erase(meetings.begin() + 3);
    EXPECT_EQ(PermissionMeetingDomains(), meetings);
    EXPECT_EQ(VideoCdnGroup1(), (std::vector<std::u16string>{media[3], media[4]}));
    EXPECT_EQ(VideoCdnGroup2(), (std::vector<std::u16string>{media[7], media[8]}));
    EXPECT_EQ(&MediaAllowList(), &media);  // built once
}

TEST(UrlRulesDomains, HostMatchesDomainNeedsALabelBoundary) {
    EXPECT_TRUE(HostMatchesDomain(u"zoom.us", u"zoom.us"));
    EXPECT_TRUE(HostMatchesDomain(u"us02web.zoom.us", u"zoom.us"));
    EXPECT_TRUE(HostMatchesDomain(u"a.b.zoom.us", u"zoom.us"));
    EXPECT_FALSE(HostMatchesDomain(u"evilzoom.us", u"zoom.us"));
    EXPECT_FALSE(HostMatchesDomain(u"zoom.us.evil.test", u"zoom.us"));
    EXPECT_FALSE(HostMatchesDomain(u"oom.us", u"zoom.us"));
    EXPECT_FALSE(HostMatchesDomain(u"", u"zoom.us"));
    EXPECT_FALSE(HostMatchesDomain(u"ZOOM.US", u"zoom.us"));  // callers pass lower case
}

TEST(UrlRulesDomains, MeetingHosts) {
    for (const std::u16string_view host :
         {u"zoom.us", u"us06web.zoom.us", u"meet.google.com", u"teams.microsoft.com",
          u"teams.live.com", u"files.zoomusercontent.com"}) {
        EXPECT_TRUE(IsMeetingHost(host)) << Text::Utf16ToUtf8(host);
    }
    for (const std::u16string_view host :
         {u"google.com", u"notzoom.us", u"microsoft.com", u"meet.google.com.evil.test", u""}) {
        EXPECT_FALSE(IsMeetingHost(host)) << Text::Utf16ToUtf8(host);
    }
}

TEST(UrlRulesDomains, MediaAllowList) {
    for (const auto& domain : MediaAllowList()) {
        EXPECT_TRUE(IsMediaAllowListedHost(domain));
        EXPECT_TRUE(IsMediaAllowListedHost(u"sub." + domain));
        EXPECT_FALSE(IsMediaAllowListedHost(u"x" + domain)) << "lookalike accepted";
    }
    EXPECT_TRUE(IsMediaAllowListedHost(u"www.youtube.com"));
    EXPECT_TRUE(IsMediaAllowListedHost(u"rr3---sn-4g5e.googlevideo.com"));
    EXPECT_FALSE(IsMediaAllowListedHost(u"example.com"));
    EXPECT_FALSE(IsMediaAllowListedHost(u""));
}

TEST(UrlRulesDomains, LoopbackIsAWholeHost) {
    EXPECT_TRUE(IsLoopbackHost(u"localhost"));
    EXPECT_TRUE(IsLoopbackHost(u"127.0.0.1"));
    EXPECT_FALSE(IsLoopbackHost(u"localhost.evil.test"));
    EXPECT_FALSE(IsLoopbackHost(u"127.0.0.10"));
    EXPECT_FALSE(IsLoopbackHost(u"evillocalhost"));
}

// --- Trust -----------------------------------------------------------------------------------

TEST(UrlRulesTrust, PlatformDomainsAndTheirSubdomains) {
    for (const auto& domain : PlatformDomains()) {
        EXPECT_TRUE(IsTrustedUrl(Https(domain) + u"/x", u""));
        EXPECT_TRUE(IsTrustedUrl(Http(u"api." + domain) + u":8443/v1", u""));
        EXPECT_FALSE(IsTrustedUrl(Https(u"evil" + domain), u""));
        EXPECT_FALSE(IsTrustedUrl(Https(domain + u".evil.test"), u""));
        EXPECT_FALSE(IsTrustedUrl(u"https://evil.test@" + domain + u"/", u""));
        EXPECT_FALSE(IsTrustedUrl(u"blob:" + Https(domain) + u"/0f2a", u""));
    }
}

TEST(UrlRulesTrust, LoopbackWithAnyPort) {
    EXPECT_TRUE(IsTrustedUrl(u"http://localhost/", u""));
    EXPECT_TRUE(IsTrustedUrl(u"http://localhost:47810/portal", u""));
    EXPECT_TRUE(IsTrustedUrl(u"https://LOCALHOST:8443", u""));
    EXPECT_TRUE(IsTrustedUrl(u"http://127.0.0.1:1/", u""));
    EXPECT_FALSE(IsTrustedUrl(u"http://localhost.evil.test/", u""));
}

TEST(UrlRulesTrust, TenantBaseAndItsSubdomains) {
    EXPECT_TRUE(IsTrustedUrl(u"https://orbis.example.edu/courses", kTenantBase));
    EXPECT_TRUE(IsTrustedUrl(u"https://cdn.orbis.example.edu/a.js", kTenantBase));
    EXPECT_TRUE(IsTrustedUrl(u"https://ORBIS.example.edu", u"https://orbis.example.edu:8443/x"));
    EXPECT_FALSE(IsTrustedUrl(u"https://example.edu/", kTenantBase));
    EXPECT_FALSE(IsTrustedUrl(u"https://xorbis.example.edu/", kTenantBase));
    EXPECT_FALSE(IsTrustedUrl(u"https://other.example/", kTenantBase));
    EXPECT_FALSE(IsTrustedUrl(u"", kTenantBase));
    EXPECT_FALSE(IsTrustedUrl(u"https://other.example/", u""));
}

TEST(UrlRulesTrust, BareHostBaseReadsAsHttps) {
    EXPECT_TRUE(IsTrustedUrl(u"https://orbis.example.edu/x", u"orbis.example.edu"));
    EXPECT_TRUE(IsTrustedUrl(u"https://a.orbis.example.edu/x", u"orbis.example.edu:8443"));
    EXPECT_TRUE(IsTrustedUrl(u"https://orbis.example.edu/x", u"orbis.example.edu/home"));
    // A base with some other scheme is not a bare host and trusts nothing.
    EXPECT_FALSE(IsTrustedUrl(u"https://orbis.example.edu/x", u"ftp://orbis.example.edu"));
    EXPECT_FALSE(IsTrustedUrl(u"https://orbis.example.edu/x", u"bad_host.example.edu"));
}

TEST(UrlRulesTrust, MeetingHostsAreNeverTrusted) {
    EXPECT_FALSE(IsTrustedUrl(u"https://zoom.us/j/123", u"https://zoom.us"));
    EXPECT_FALSE(IsTrustedUrl(u"https://us02web.zoom.us/j/1", u"zoom.us"));
    EXPECT_FALSE(IsTrustedUrl(u"https://meet.google.com/abc", u"https://google.com"));
    EXPECT_FALSE(IsTrustedUrl(u"https://teams.microsoft.com/l", u"https://microsoft.com"));
    EXPECT_TRUE(IsTrustedUrl(u"https://calendar.google.com/", u"https://google.com"));
}

TEST(UrlRulesTrust, InsecureTrustedIsPlainHttpToATrustedNonLoopbackHost) {
    const std::u16string host = u"www." + Platform(0);
    EXPECT_TRUE(IsInsecureTrustedUrl(Http(host) + u"/page", u""));
    EXPECT_TRUE(IsInsecureTrustedUrl(u"HTTP://" + host + u":8080/x", u""));
    EXPECT_TRUE(IsInsecureTrustedUrl(u"http://orbis.example.edu/", kTenantBase));
    EXPECT_FALSE(IsInsecureTrustedUrl(Https(host) + u"/page", u""));
    EXPECT_FALSE(IsInsecureTrustedUrl(u"http://localhost:8080/", u""));
    EXPECT_FALSE(IsInsecureTrustedUrl(u"http://127.0.0.1/", u""));
    EXPECT_FALSE(IsInsecureTrustedUrl(u"http://other.example/", kTenantBase));
    EXPECT_FALSE(IsInsecureTrustedUrl(u"http://zoom.us/", u"zoom.us"));
    EXPECT_FALSE(IsInsecureTrustedUrl(u"http://my_host." + Platform(0), u""));
}

TEST(UrlRulesTrust, MediaPermission) {
    EXPECT_TRUE(IsMediaPermissionUrl(u"http://localhost:3000/", u""));
    EXPECT_TRUE(IsMediaPermissionUrl(u"http://127.0.0.1/", u""));
    EXPECT_TRUE(IsMediaPermissionUrl(Https(u"live." + Platform(1)), u""));
    EXPECT_TRUE(IsMediaPermissionUrl(u"https://orbis.example.edu/class", kTenantBase));
    for (const auto& meeting : PermissionMeetingDomains()) {
        EXPECT_TRUE(IsMediaPermissionUrl(Https(meeting) + u"/room", u""));
        EXPECT_FALSE(IsMediaPermissionUrl(Http(meeting) + u"/room", u""));
    }
    EXPECT_TRUE(IsMediaPermissionUrl(u"https://teams.microsoft.com/l/meetup", u""));
    EXPECT_TRUE(IsMediaPermissionUrl(u"https://meet.google.com/abc-defg-hij", u""));
    // Zoom's user-content host is a meeting host, so no base can make it trusted.
    EXPECT_FALSE(IsMediaPermissionUrl(u"https://files.zoomusercontent.com/x", u""));
    EXPECT_FALSE(IsMediaPermissionUrl(u"https://zoomusercontent.com/x", u"zoomusercontent.com"));
    EXPECT_FALSE(IsMediaPermissionUrl(Http(u"live." + Platform(0)), u""));
    EXPECT_FALSE(IsMediaPermissionUrl(u"https://other.example/", kTenantBase));
    EXPECT_FALSE(IsMediaPermissionUrl(u"blob:https://meet.google.com/x", u""));
}

// --- Tenant origin ---------------------------------------------------------------------------

TEST(UrlRulesTenantOrigin, SchemeHostAndPortOnlyInTheUrlsOwnCase) {
    const std::u16string tenant = u"orbis." + Platform(0);
    EXPECT_EQ(TenantOrigin(Https(tenant) + u":8443/courses/7?tab=2#top"), Https(tenant) + u":8443");
    EXPECT_EQ(TenantOrigin(Https(tenant) + u"?x=1"), Https(tenant));
    EXPECT_EQ(TenantOrigin(Https(tenant) + u"#x"), Https(tenant));
    EXPECT_EQ(TenantOrigin(Https(tenant) + u"\\x"), Https(tenant));
    EXPECT_EQ(TenantOrigin(Https(tenant)), Https(tenant));
    EXPECT_EQ(TenantOrigin(u"HTTPS://Orbis.Example.EDU/Path"), u"HTTPS://Orbis.Example.EDU");
}

TEST(UrlRulesTenantOrigin, PrimaryPlatformDomainItselfIsNoTenant) {
    EXPECT_EQ(TenantOrigin(Https(Platform(0)) + u"/login"), u"");
    EXPECT_EQ(TenantOrigin(Https(Platform(1)) + u"/login"), Https(Platform(1)));
}

TEST(UrlRulesTenantOrigin, MeetingsPlainHttpAndInvalidUrlsGiveNothing) {
    EXPECT_EQ(TenantOrigin(u"https://us02web.zoom.us/j/1"), u"");
    EXPECT_EQ(TenantOrigin(u"https://meet.google.com/x"), u"");
    EXPECT_EQ(TenantOrigin(u"http://orbis.example.edu/x"), u"");
    EXPECT_EQ(TenantOrigin(u"https://user@orbis.example.edu/x"), u"");
    EXPECT_EQ(TenantOrigin(u"blob:https://orbis.example.edu/x"), u"");
    EXPECT_EQ(TenantOrigin(u""), u"");
}

TEST(UrlRulesTenantOrigin, PlainHttpOnlyForLoopbackWithLowerCaseScheme) {
    EXPECT_EQ(TenantOrigin(u"http://127.0.0.1:47810/portal?x"), u"http://127.0.0.1:47810");
    EXPECT_EQ(TenantOrigin(u"http://localhost/"), u"http://localhost");
    EXPECT_EQ(TenantOrigin(u"http://LocalHost:80#a"), u"http://LocalHost:80");
    EXPECT_EQ(TenantOrigin(u"HTTP://localhost/"), u"");
}

// --- Same site -------------------------------------------------------------------------------

TEST(UrlRulesSameSite, RegistrableDomainIsTheLastTwoLabels) {
    EXPECT_EQ(RegistrableDomain(u"a.b.example.com"), u"example.com");
    EXPECT_EQ(RegistrableDomain(u"www.example.com"), u"example.com");
    EXPECT_EQ(RegistrableDomain(u"example.com"), u"example.com");
    EXPECT_EQ(RegistrableDomain(u"localhost"), u"localhost");
    EXPECT_EQ(RegistrableDomain(u"www.example.co.uk"), u"co.uk");  // no public-suffix list
    EXPECT_EQ(RegistrableDomain(u".com"), u".com");
    EXPECT_EQ(RegistrableDomain(u""), u"");
}

TEST(UrlRulesSameSite, SameSiteRules) {
    EXPECT_TRUE(IsSameSite(u"example.com", u"example.com"));
    EXPECT_TRUE(IsSameSite(u"cdn.example.com", u"example.com"));
    EXPECT_TRUE(IsSameSite(u"example.com", u"a.b.example.com"));
    EXPECT_TRUE(IsSameSite(u"player.example.com", u"assets.example.com"));
    EXPECT_TRUE(IsSameSite(u"a.x.example.com", u"b.y.example.com"));
    EXPECT_FALSE(IsSameSite(u"example.com", u"notexample.com"));
    EXPECT_FALSE(IsSameSite(u"example.com", u"example.org"));
    EXPECT_FALSE(IsSameSite(u"", u""));
    EXPECT_FALSE(IsSameSite(u"example.com", u""));
    EXPECT_FALSE(IsSameSite(u"", u"example.com"));
}

}  // namespace
