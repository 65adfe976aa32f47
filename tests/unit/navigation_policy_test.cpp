#include "content/navigation_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "content/url_rules.h"

namespace {

using Urls = std::vector<std::u16string>;

// Platform domains differ between tenant profiles, so tests name them through the lists.
std::u16string Platform(std::size_t index) {
    return UrlRules::PlatformDomains().at(index);
}

constexpr std::u16string_view kTenantBase = u"https://orbis.example.edu";
constexpr std::u16string_view kLesson = u"https://lessons.course-host.net/unit/1?token=a";

AppRecord Player(std::u16string_view contentUrl, std::u16string_view kind = u"pdf_url",
                 std::u16string_view base = kTenantBase) {
    AppRecord record;
    record.baseUrl = base;
    record.contentUrl = contentUrl;
    record.contentKind = kind;
    return record;
}

void ExpectAllowed(const AppRecord& record, std::initializer_list<std::u16string_view> uris) {
    for (const std::u16string_view uri : uris) {
        EXPECT_TRUE(IsPlayerNavigationAllowed(uri, record))
            << Text::Utf16ToUtf8(uri) << " from " << Text::Utf16ToUtf8(record.contentUrl);
    }
}

void ExpectCancelled(const AppRecord& record, std::initializer_list<std::u16string_view> uris) {
    for (const std::u16string_view uri : uris) {
        EXPECT_FALSE(IsPlayerNavigationAllowed(uri, record))
            << Text::Utf16ToUtf8(uri) << " from " << Text::Utf16ToUtf8(record.contentUrl);
    }
}

// --- Player window ---------------------------------------------------------------------------

TEST(PlayerNavigation, AboutBlankAlwaysButOnlyExactly) {
    ExpectAllowed(Player(kLesson), {u"about:blank"});
    ExpectAllowed(Player(u""), {u"about:blank"});
    ExpectCancelled(Player(kLesson), {u"about:blank#top", u"ABOUT:BLANK", u"about:srcdoc"});
}

TEST(PlayerNavigation, TheContentsOwnPagesAndWhatLiesBelowItsPath) {
    const AppRecord record = Player(u"https://192.0.2.7/docs/course?lang=en");
    ExpectAllowed(record,
                  {u"https://192.0.2.7/docs/course#part-2", u"https://192.0.2.7/docs/course/",
                   u"https://192.0.2.7/docs/course/img/1.png?v=2"});
    ExpectCancelled(record, {u"https://192.0.2.8/docs/course", u"https://192.0.2.70/docs/course"});
}

// Only web addresses lead anywhere: other schemes pass no rule, whatever they carry.
TEST(PlayerNavigation, OtherSchemesAreCancelledEvenForTheContentItself) {
    ExpectCancelled(Player(u"file:///C:/docs/a.pdf?x=1"),
                    {u"file:///C:/docs/a.pdf", u"file:///C:/docs/a.pdf#page=3"});
    ExpectCancelled(Player(kLesson),
                    {u"file://lessons.course-host.net/etc/passwd", u"data:text/html,<b>hi</b>",
                     u"javascript:alert(1)", u"orbis-x://lessons.course-host.net/unit/1",
                     u"ftp://lessons.course-host.net/unit/1", u"ws://lessons.course-host.net/",
                     u"view-source:https://lessons.course-host.net/unit/1",
                     u"x-evil:https://lessons.course-host.net/unit/1", u"about:blank#top",
                     u"ABOUT:BLANK", u"about:srcdoc", u""});
    // A "blob:" address of an allowed origin passes; of any other origin, or nested, it does not.
    ExpectAllowed(Player(kLesson), {u"blob:https://lessons.course-host.net/5f0c6a2e-9d1b"});
    ExpectCancelled(Player(kLesson), {u"blob:https://evil.example.org/5f0c6a2e-9d1b",
                                      u"blob:blob:https://lessons.course-host.net/5f0c",
                                      u"blob:file:///lessons.course-host.net/5f0c",
                                      u"blob:https://lessons.course-host.net@evil.example.org/1"});
}

// The host after the last '@' of the authority is where the browser goes.
TEST(PlayerNavigation, UserInformationNamingAnAllowedHostIsNoPassport) {
    ExpectCancelled(Player(kLesson),
                    {u"https://lessons.course-host.net@evil.example.org/x",
                     u"https://lessons.course-host.net:443@evil.example.org/x",
                     u"https://orbis.example.edu:pw@evil.example.org/",
                     u"https://www.youtube.com@evil.example.org/", u"https://a@b@evil.example.org/",
                     u"https://" + Platform(0) + u"@evil.example.org/",
                     u"https:\\lessons.course-host.net@evil.example.org\\x",
                     u"https://lessons.course-host.net\t@evil.example.org/"});
    ExpectAllowed(Player(kLesson),
                  {u"https://evil.example.org@lessons.course-host.net/x",
                   u"https:lessons.course-host.net/x", u"HTTPS://Lessons.Course-Host.NET./x"});
}

TEST(PlayerNavigation, HostsTheBrowserReadsDifferentlyOrRefuses) {
    // Numeric forms of one address are one host; a host that cannot be read for certain, or that
    // the browser refuses, passes nothing.
    ExpectAllowed(Player(u"http://127.0.0.1:47810/content/page.html", u"url_direct",
                         u"http://127.0.0.1:47810"),
                  {u"http://0x7f.1:47810/x", u"http://2130706433:47810/x"});
    ExpectCancelled(Player(kLesson), {u"https://lessons.course-host.net%2eevil.example.org/",
                                      u"https://lessons.course-host.net\uFF0Eevil.example.org/",
                                      u"https://xn--lessons-9ya.course-host.net/",
                                      u"https://l\u00e9ssons.course-host.net/",
                                      u"https://lessons.course-host.net:99999/",
                                      u"https://lessons.course host.net/", u"https://[::1]/"});
}

TEST(PlayerNavigation, UnrelatedSitesAreCancelled) {
    ExpectCancelled(
        Player(kLesson),
        {u"https://evil.example.org/phish", u"https://course-host.net.evil.org/x",
         u"https://notvimeo.com/1", u"javascript:alert(1)", u"", u"data:text/html,<b>hi</b>"});
}

// Membership by host: a name in a foreign host, its path or its query is not the service.
TEST(PlayerNavigation, ZoomContentMovesBetweenZoomHostsOnly) {
    const AppRecord zoom = Player(u"https://us02web.zoom.us/j/123?pwd=x", u"url_direct");
    ExpectAllowed(zoom, {u"https://zoom.us/wc/123", u"https://us06web.zoom.us/j/1"});
    ExpectCancelled(zoom, {u"https://redirect.example.org/to/us02web.zoom.us/j/1",
                           u"https://redirect.example.org/go?to=https://zoom.us/j/1",
                           u"https://zoom.us.evil.example.org/j/1", u"https://evilzoom.us/j/1"});
}

TEST(PlayerNavigation, YouTubeContentMovesBetweenYouTubeHostsOnly) {
    const AppRecord youtube = Player(u"https://www.youtube.com/embed/abc?origin=x", u"url_direct");
    ExpectAllowed(youtube, {u"https://m.youtube.com/watch?v=abc", u"https://youtu.be/abc"});
    ExpectCancelled(youtube, {u"https://consent.example.org/save/www.youtube.com",
                              u"https://consent.example.org/save#www.youtube.com",
                              u"https://www.youtube.com.evil.example.org/",
                              u"https://notyoutube.com/watch", u"https://youtu.be.evil.example/"});
}

TEST(PlayerNavigation, BaseHostAndItsSite) {
    const AppRecord record = Player(kLesson);
    ExpectAllowed(record,
                  {u"https://orbis.example.edu/dashboard", u"https://media.orbis.example.edu/v.mp4",
                   u"https://other.example.edu/", u"HTTPS://MEDIA.ORBIS.EXAMPLE.EDU/A"});
    ExpectAllowed(Player(kLesson, u"pdf_url", u"https://orbis.example.edu:8443/"),
                  {u"https://media.orbis.example.edu/v.mp4"});
}

TEST(PlayerNavigation, BaseWithoutSchemeSeparatorMatchesNothing) {
    ExpectCancelled(Player(kLesson, u"pdf_url", u"orbis.example.edu"),
                    {u"https://orbis.example.edu/dashboard", u"https://media.orbis.example.edu/"});
    ExpectCancelled(Player(kLesson, u"pdf_url", u""), {u"https://orbis.example.edu/"});
}

TEST(PlayerNavigation, HostsOfTheContentHostsRegistrableDomain) {
    ExpectAllowed(Player(kLesson),
                  {u"https://files.course-host.net/a.png", u"https://course-host.net/",
                   u"https://a.b.course-host.net:8443/x"});
    ExpectCancelled(Player(kLesson), {u"https://course-host.network/x"});
}

// Schools under a shared suffix, and sites of one hosting service, are different sites.
TEST(PlayerNavigation, SharedPublicSuffixesAreNoCommonSite) {
    ExpectAllowed(Player(u"https://lessons.school-a.ac.uk/unit/1", u"pdf_url",
                         u"https://portal.school-a.ac.uk"),
                  {u"https://www.school-a.ac.uk/", u"https://school-a.ac.uk/x"});
    ExpectCancelled(Player(u"https://lessons.school-a.ac.uk/unit/1", u"pdf_url",
                           u"https://portal.school-a.ac.uk"),
                    {u"https://school-b.ac.uk/", u"https://www.ac.uk/", u"https://ac.uk/"});
    ExpectCancelled(
        Player(u"https://course.github.io/unit/1", u"pdf_url", u"https://a.example.com.au"),
        {u"https://evil.github.io/", u"https://github.io/", u"https://evil.com.au/"});
}

TEST(PlayerNavigation, MediaHostsAndThePlatform) {
    ExpectAllowed(
        Player(kLesson),
        {u"https://player.vimeo.com/video/1", u"https://i.ytimg.com/vi/x/0.jpg",
         u"https://d1.cloudfront.net/seg.ts", u"https://static." + Platform(0) + u"/app.js",
         u"https://" + Platform(2) + u"/"});
    ExpectCancelled(Player(kLesson), {u"https://vimeo.com.evil.org/x", u"https://evilvimeo.com/x"});
}

// CDN membership is by host; a foreign host that merely contains a CDN's name passes nothing.
TEST(PlayerNavigation, VideoCdnGroupsByHost) {
    const auto group1 = UrlRules::VideoCdnGroup1();
    const auto group2 = UrlRules::VideoCdnGroup2();
    const std::u16string content1 = u"https://vz-1." + group1.at(1) + u"/play/1";
    const std::u16string content2 = u"https://fast." + group2.at(1) + u"/embed/1";
    for (const std::u16string_view kind : {u"url_direct", u"video", u"pdf_url", u""}) {
        ExpectAllowed(Player(content1, kind), {u"https://iframe." + group1.at(0) + u"/e/1"});
        ExpectAllowed(Player(content2, kind), {u"https://cdn." + group2.at(0) + u"/p.js"});
        ExpectCancelled(Player(content1, kind),
                        {u"https://iframe." + group1.at(0) + u".player-edge.example/e/1",
                         u"https://evil" + group1.at(0) + u"/e/1"});
        ExpectCancelled(Player(content2, kind),
                        {u"https://cdn." + group2.at(0) + u".edge.example/p.js"});
    }
}

// --- Init window tenant tracking -------------------------------------------------------------

struct Tracking {
    bool changed;
    std::u16string baseUrl;
};

Tracking Track(std::u16string_view uri, std::u16string_view base = kTenantBase) {
    AppRecord record;
    record.baseUrl = base;
    const bool changed = TrackTenant(uri, record);
    return {changed, record.baseUrl};
}

TEST(TenantTracking, HttpsPagesBecomeTheBase) {
    const std::u16string tenant = u"https://campus." + Platform(0);
    const Tracking onTenant = Track(tenant + u"/courses/1?x=1#top");
    EXPECT_TRUE(onTenant.changed);
    EXPECT_EQ(onTenant.baseUrl, tenant);

    const Tracking elsewhere = Track(u"https://www.wikipedia.org/wiki/Moon");
    EXPECT_TRUE(elsewhere.changed);
    EXPECT_EQ(elsewhere.baseUrl, u"https://www.wikipedia.org");

    // Letter case and port stay as the address has them.
    EXPECT_EQ(Track(u"HTTPS://Tenant.Example.EDU:8443/path").baseUrl,
              u"HTTPS://Tenant.Example.EDU:8443");
}

TEST(TenantTracking, PlatformChooserMeetingsAndPrimaryDomainLeaveTheBase) {
    for (const std::u16string& uri :
         Urls{u"https://campus." + Platform(0) + u"/select-tenants?next=1",
              u"https://campus." + Platform(0) + u"/Select-TENANTS",
              u"https://www.wikipedia.org/wiki/select-tenants", u"https://us02web.zoom.us/j/1",
              u"https://teams.microsoft.com/l/meetup", u"https://" + Platform(0) + u"/login",
              u"https://" + Platform(0) + u":443/"}) {
        const Tracking tracked = Track(uri);
        EXPECT_FALSE(tracked.changed) << Text::Utf16ToUtf8(uri);
        EXPECT_EQ(tracked.baseUrl, kTenantBase) << Text::Utf16ToUtf8(uri);
    }
}

TEST(TenantTracking, PlainHttpOnlyOnLoopback) {
    EXPECT_FALSE(Track(u"http://tenant.example.edu/courses").changed);
    EXPECT_FALSE(Track(u"HTTP://localhost:8080/x").changed);  // scheme compared exactly
    const Tracking loopback = Track(u"http://127.0.0.1:47810/portal/courses");
    EXPECT_TRUE(loopback.changed);
    EXPECT_EQ(loopback.baseUrl, u"http://127.0.0.1:47810");
}

TEST(TenantTracking, SameOriginIgnoringCaseKeepsTheBaseAsItWas) {
    const Tracking tracked = Track(u"https://ORBIS.Example.edu/courses");
    EXPECT_FALSE(tracked.changed);
    EXPECT_EQ(tracked.baseUrl, kTenantBase);
    EXPECT_FALSE(Track(u"https://orbis.example.edu/", u"HTTPS://ORBIS.EXAMPLE.EDU").changed);
}

TEST(TenantTracking, AddressesWithoutAnOriginLeaveTheBase) {
    for (const std::u16string_view uri :
         {u"about:blank", u"", u"data:text/html,x", u"blob:https://tenant.example.edu/1",
          u"https://user@tenant.example.edu/"}) {
        EXPECT_FALSE(Track(uri).changed) << Text::Utf16ToUtf8(uri);
    }
}

// --- Permissions and the host's own navigations ----------------------------------------------

TEST(Permissions, CameraAndMicrophoneOnTrustedOrMeetingHostsOverHttps) {
    for (const std::u16string& uri :
         Urls{u"https://live." + Platform(1) + u"/room", u"https://media.orbis.example.edu/",
              u"https://meet.google.com/abc-defg-hij", u"https://teams.microsoft.com/l/1",
              u"https://us02web.zoom.us/wc/1", u"http://localhost:8080/"}) {
        EXPECT_EQ(DecidePermission(PermissionKind::Camera, &uri, kTenantBase),
                  PermissionDecision::Allow)
            << Text::Utf16ToUtf8(uri);
        EXPECT_EQ(DecidePermission(PermissionKind::Microphone, &uri, kTenantBase),
                  PermissionDecision::Allow)
            << Text::Utf16ToUtf8(uri);
    }
}

TEST(Permissions, DeniedWithoutHttpsTrustOrUri) {
    for (const std::u16string& uri :
         Urls{u"http://live." + Platform(0) + u"/room", u"https://evil.example.org/",
              u"https://files." + UrlRules::MeetingDomains().at(3) + u"/x", u"blob:https://x/1"}) {
        EXPECT_EQ(DecidePermission(PermissionKind::Camera, &uri, kTenantBase),
                  PermissionDecision::Deny)
            << Text::Utf16ToUtf8(uri);
    }
    EXPECT_EQ(DecidePermission(PermissionKind::Camera, nullptr, kTenantBase),
              PermissionDecision::Deny);
    EXPECT_EQ(DecidePermission(PermissionKind::Microphone, nullptr, kTenantBase),
              PermissionDecision::Deny);
}

TEST(Permissions, OtherKindsGetTheRuntimeDefault) {
    const std::u16string trusted = u"https://live." + Platform(0) + u"/";
    const std::u16string untrusted = u"http://evil.example.org/";
    EXPECT_EQ(DecidePermission(PermissionKind::Other, &trusted, kTenantBase),
              PermissionDecision::Default);
    EXPECT_EQ(DecidePermission(PermissionKind::Other, &untrusted, kTenantBase),
              PermissionDecision::Default);
    EXPECT_EQ(DecidePermission(PermissionKind::Other, nullptr, kTenantBase),
              PermissionDecision::Default);
}

TEST(HostNavigate, RefusesPlainHttpToTrustedHostsAndOtherSchemes) {
    EXPECT_FALSE(MayNavigate(u"http://www." + Platform(0) + u"/x", kTenantBase));
    EXPECT_FALSE(MayNavigate(u"HTTP://orbis.example.edu:8080/x", kTenantBase));
    EXPECT_FALSE(MayNavigate(u"http://user:pw@orbis.example.edu/x", kTenantBase));
    EXPECT_FALSE(MayNavigate(u"http://evil.example@www." + Platform(0) + u"/x", kTenantBase));
    for (const std::u16string_view url :
         {u"file:///etc/passwd", u"data:text/html,x", u"javascript:alert(1)",
          u"orbis-x://orbis.example.edu/", u"ftp://orbis.example.edu/", u"blob:https://a.b/1",
          u"ws://example.org/", u"https://exa mple.org/", u"", u"example.org"}) {
        EXPECT_FALSE(MayNavigate(url, kTenantBase)) << Text::Utf16ToUtf8(url);
    }
    EXPECT_TRUE(MayNavigate(u"http://www." + Platform(0) + u"@example.org/", kTenantBase));
    EXPECT_TRUE(MayNavigate(u"https://www." + Platform(0) + u"/x", kTenantBase));
    EXPECT_TRUE(MayNavigate(u"http://localhost:8080/", kTenantBase));
    EXPECT_TRUE(MayNavigate(u"http://example.org/", kTenantBase));
    EXPECT_TRUE(MayNavigate(u"about:blank", kTenantBase));
}

}  // namespace
