#include "content/url_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
using Urls = std::vector<std::u16string>;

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

// The strict reading answers only when its host is exactly the one the browser contacts.
TEST(UrlRulesExtractHost, RejectsHostsTheBrowserWouldRewriteOrMayRefuse) {
    for (const std::u16string_view url :
         {u"https://0x7f.1/", u"http://2130706433/", u"https://127.1/", u"https://127.0.0.01/",
          u"https://1.2.3.4.5/", u"https://a.0x/", u"https://xn--bcher-kva.example/",
          u"https://shop.XN--p1ai/"}) {
        EXPECT_EQ(ExtractHost(url), u"") << Text::Utf16ToUtf8(url);
    }
    EXPECT_EQ(ExtractHost(u"https://10.0.0.255:8443/"), u"10.0.0.255");
    EXPECT_EQ(ExtractHost(u"https://abc.1e/"), u"abc.1e");  // not a number to the browser
    EXPECT_EQ(ExtractHost(u"https://axn--b.example/"), u"axn--b.example");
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
    // The browser contacts such a host (an underscore is allowed in it), so it is refused.
    EXPECT_TRUE(IsInsecureTrustedUrl(u"http://my_host." + Platform(0), u""));
}

TEST(UrlRulesTrust, InsecureTrustedIsJudgedOnTheHostTheBrowserContacts) {
    const std::u16string host = u"www." + Platform(0);
    for (const std::u16string& url :
         Urls{u"http://user@" + host + u"/", u"http://user:pw@" + host + u":8080/x",
              u"http://a@b@" + host, u"http:\\\\" + host + u"\\x", u"http:" + host + u"/x",
              u" \thttp://" + host, u"ht\ttp://" + host, u"http://" + host + u"\\@evil.example/",
              u"http://WWW.\t" + Platform(0), u"http://" + host + u"./",
              u"http://www%2E" + Platform(0), u"http://www\uFF0E" + Platform(0),
              u"http://www\u3002" + Platform(0), u"http://www.orbis.example.edu/",
              u"http://evil.example@orbis.example.edu/"}) {
        EXPECT_TRUE(IsInsecureTrustedUrl(url, kTenantBase)) << Text::Utf16ToUtf8(url);
    }
    // User information naming a trusted host does not make a foreign host trusted.
    for (const std::u16string& url :
         Urls{u"http://" + host + u"@evil.example/", u"http://" + host + u":80@evil.example/",
              u"http://127.0.0.1@" + host + u"x/", u"http://0x7f.1/", u"http://2130706433/",
              u"http://[::1]/"}) {
        EXPECT_FALSE(IsInsecureTrustedUrl(url, kTenantBase)) << Text::Utf16ToUtf8(url);
    }
}

TEST(UrlRulesTrust, PlainWebSocketIsInsecureLikePlainHttp) {
    const std::u16string host = u"live." + Platform(1);
    EXPECT_TRUE(IsInsecureTrustedUrl(u"ws://" + host + u"/socket", u""));
    EXPECT_TRUE(IsInsecureTrustedUrl(u"WS://user@" + host + u":8080/socket", u""));
    EXPECT_TRUE(IsInsecureTrustedUrl(u"ws://orbis.example.edu/s", kTenantBase));
    EXPECT_FALSE(IsInsecureTrustedUrl(u"wss://" + host + u"/socket", u""));
    EXPECT_FALSE(IsInsecureTrustedUrl(u"ws://localhost:8080/socket", u""));
    EXPECT_FALSE(IsInsecureTrustedUrl(u"ws://chat.example.org/socket", kTenantBase));
}

// A host that cannot be read for certain might be any host, a trusted one included.
TEST(UrlRulesTrust, UnreadablePlainHttpHostsCountAsInsecure) {
    EXPECT_TRUE(IsInsecureTrustedUrl(u"http://b\u00fccher.example/", u""));
    EXPECT_TRUE(IsInsecureTrustedUrl(u"ws://\u2488" + Platform(0), u""));
    EXPECT_FALSE(IsInsecureTrustedUrl(u"https://b\u00fccher.example/", u""));
    // Hosts the browser refuses outright are never sent at all.
    EXPECT_FALSE(IsInsecureTrustedUrl(u"http://exa mple.com/", u""));
    EXPECT_FALSE(IsInsecureTrustedUrl(u"http://x@/", u""));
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

TEST(UrlRulesSameSite, RegistrableDomainFollowsThePublicSuffixList) {
    EXPECT_EQ(RegistrableDomain(u"a.b.example.com"), u"example.com");
    EXPECT_EQ(RegistrableDomain(u"example.com"), u"example.com");
    EXPECT_EQ(RegistrableDomain(u"www.school-a.ac.uk"), u"school-a.ac.uk");
    EXPECT_EQ(RegistrableDomain(u"lessons.example.com.au"), u"example.com.au");
    EXPECT_EQ(RegistrableDomain(u"course.github.io"), u"course.github.io");
    EXPECT_EQ(RegistrableDomain(u"example.com."), u"example.com");
    // A name under no rule has its last label as suffix.
    EXPECT_EQ(RegistrableDomain(u"portal.zelvan.unlisted"), u"zelvan.unlisted");
    // Wildcard and exception rules.
    EXPECT_EQ(RegistrableDomain(u"a.b.c.kawasaki.jp"), u"b.c.kawasaki.jp");
    EXPECT_EQ(RegistrableDomain(u"www.city.kawasaki.jp"), u"city.kawasaki.jp");
    // International names are matched in their "xn--" form.
    EXPECT_EQ(RegistrableDomain(u"www.example.xn--p1ai"), u"example.xn--p1ai");
    for (const std::u16string_view noSite :
         {u"co.uk", u"com", u"github.io", u"localhost", u"127.0.0.1", u"0x7f.1", u"[::1]", u"",
          u"a..example.com", u".example.com", u"x.kawasaki.jp"}) {
        EXPECT_EQ(RegistrableDomain(noSite), u"") << Text::Utf16ToUtf8(noSite);
    }
}

TEST(UrlRulesSameSite, SameSiteRules) {
    EXPECT_TRUE(IsSameSite(u"example.com", u"example.com"));
    EXPECT_TRUE(IsSameSite(u"cdn.example.com", u"example.com"));
    EXPECT_TRUE(IsSameSite(u"a.x.example.com", u"b.y.example.com"));
    EXPECT_TRUE(IsSameSite(u"example.com.", u"www.example.com"));
    EXPECT_TRUE(IsSameSite(u"127.0.0.1", u"127.0.0.1"));
    EXPECT_FALSE(IsSameSite(u"example.com", u"notexample.com"));
    EXPECT_FALSE(IsSameSite(u"example.com", u"example.org"));
    // Schools under a shared suffix, and sites of a hosting service, are different sites.
    EXPECT_FALSE(IsSameSite(u"www.school-a.ac.uk", u"school-b.ac.uk"));
    EXPECT_FALSE(IsSameSite(u"shop.co.uk", u"bank.co.uk"));
    EXPECT_FALSE(IsSameSite(u"lessons.example.com.au", u"evil.com.au"));
    EXPECT_FALSE(IsSameSite(u"course.github.io", u"evil.github.io"));
    EXPECT_FALSE(IsSameSite(u"github.io", u"evil.github.io"));
    EXPECT_FALSE(IsSameSite(u"co.uk", u"school.co.uk"));
    EXPECT_FALSE(IsSameSite(u"127.0.0.1", u"127.0.0.2"));
    EXPECT_FALSE(IsSameSite(u"", u""));
    EXPECT_FALSE(IsSameSite(u"example.com", u""));
}

}  // namespace
