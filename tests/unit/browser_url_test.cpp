#include "content/browser_url.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/text.h"

namespace {

using BrowserUrl::HostStatus;
using BrowserUrl::Read;
using BrowserUrl::Scheme;

// Expected hosts are what a WHATWG parser (the browser's) gives for the same input.
void ExpectHost(std::u16string_view url, std::u16string_view host) {
    const BrowserUrl::Reading reading = Read(url);
    EXPECT_EQ(reading.status, HostStatus::Read) << Text::Utf16ToUtf8(url);
    EXPECT_EQ(reading.LowerHost(), host) << Text::Utf16ToUtf8(url);
}

void ExpectRefused(std::u16string_view url) {
    const BrowserUrl::Reading reading = Read(url);
    EXPECT_EQ(reading.status, HostStatus::Rejected) << Text::Utf16ToUtf8(url);
    EXPECT_EQ(reading.Host(), u"") << Text::Utf16ToUtf8(url);
}

TEST(BrowserUrlScheme, WebSchemesAreReadOthersOnlyNamed) {
    const std::vector<std::pair<std::u16string_view, Scheme>> cases = {
        {u"http://a.example/", Scheme::Http},     {u"HTTPS://a.example", Scheme::Https},
        {u"ws://a.example/s", Scheme::Ws},        {u"WsS://a.example/s", Scheme::Wss},
        {u"ftp://a.example/f", Scheme::Ftp},      {u"blob:https://a.example/1", Scheme::Blob},
        {u"file:///etc/passwd", Scheme::Other},   {u"data:text/html,x", Scheme::Other},
        {u"javascript:alert(1)", Scheme::Other},  {u"orbis-x://a.example/", Scheme::Other},
        {u"https+x://a.example/", Scheme::Other}, {u"httpss://a.example/", Scheme::Other},
        {u"about:blank", Scheme::Other}};
    for (const auto& [url, scheme] : cases)
        EXPECT_EQ(Read(url).scheme, scheme) << Text::Utf16ToUtf8(url);
    EXPECT_EQ(Read(u"file://a.example/x").status, HostStatus::Rejected);  // never read
    for (const std::u16string_view noScheme :
         {u"", u"//a.example/", u"a.example/x", u"1http://a.example/", u":http://a", u"http"}) {
        EXPECT_EQ(Read(noScheme).scheme, Scheme::Other) << Text::Utf16ToUtf8(noScheme);
        EXPECT_EQ(Read(noScheme).status, HostStatus::Rejected) << Text::Utf16ToUtf8(noScheme);
    }
}

TEST(BrowserUrlHost, SpacesTabsNewlinesAndSlashes) {
    ExpectHost(u"  \x01https://a.example/ \x1f", u"a.example");
    ExpectHost(u"h\tt\ntp\r://a.exa\tmple/", u"a.example");
    ExpectHost(u"https://a.example\n", u"a.example");
    ExpectHost(u"http:a.example/x", u"a.example");
    ExpectHost(u"http:\\\\\\a.example\\@b.example", u"a.example");
    ExpectHost(u"https:////a.example", u"a.example");
    ExpectHost(u"https://a.example?@b.example", u"a.example");
    ExpectHost(u"https://a.example#@b.example", u"a.example");
    ExpectRefused(u"https://a b.example/");
}

TEST(BrowserUrlHost, UserInformationIsSkippedUpToTheLastAt) {
    ExpectHost(u"https://user@a.example/", u"a.example");
    ExpectHost(u"https://b.example:443@a.example/", u"a.example");
    ExpectHost(u"https://b.example@c.example@a.example:8443/x@y", u"a.example");
    ExpectHost(u"https://us\ter:p@ss@a.example", u"a.example");
    ExpectRefused(u"https://user@/");
    ExpectRefused(u"https://user@:443/");
    ExpectRefused(u"https:///");
}

TEST(BrowserUrlHost, EscapesFullWidthFormsAndLetterCase) {
    ExpectHost(u"https://A.EXAMPLE/", u"a.example");
    ExpectHost(u"https://%61.exa%4Dple/", u"a.example");
    ExpectHost(u"https://a%2Eexample/", u"a.example");
    ExpectHost(u"https://a\uFF0Eexample/", u"a.example");
    ExpectHost(u"https://a\u3002example\uFF61com/", u"a.example.com");
    ExpectHost(u"https://\uFF21\uFF42\uFF43.example/", u"abc.example");
    ExpectHost(u"https://%EF%BC%8E.example/", u"..example");
    ExpectHost(u"https://my_host.example/", u"my_host.example");
    ExpectHost(u"https://a.example./", u"a.example.");
    for (const std::u16string_view url :
         {u"https://a%2Fb.example/", u"https://a%40b.example/", u"https://a%3Ab.example/",
          u"https://a%2525.example/", u"https://a%00.example/", u"https://a%FF.example/",
          u"https://a\uFF0Fb.example/", u"https://a\uFF20b.example/", u"https://a^b/",
          u"https://a|b/", u"https://a<b/", u"https://a%.example/x"}) {
        ExpectRefused(url);
    }
}

TEST(BrowserUrlHost, NonAsciiBeyondTheSimpleFormsIsUnreadable) {
    for (const std::u16string_view url :
         {u"https://b\u00fccher.example/", u"https://a\u00ADb.example/", u"https://\u2488x.example",
          u"https://%C3%BC.example/", u"https://\u212Aelvin.example/"}) {
        EXPECT_EQ(Read(url).status, HostStatus::Unreadable) << Text::Utf16ToUtf8(url);
        EXPECT_FALSE(Read(url).IsCertain());
    }
    // An ASCII part the browser refuses decides, whatever the rest is.
    ExpectRefused(u"https://b\u00fccher.ex ample/");
    // Unpaired surrogates become U+FFFD, which no host may hold.
    ExpectRefused(u"https://a\xD800.example/");
}

TEST(BrowserUrlHost, PunycodeLabelsAreReadButNotCertain) {
    const BrowserUrl::Reading reading = Read(u"https://XN--bcher-kva.example/");
    EXPECT_EQ(reading.status, HostStatus::Read);
    EXPECT_TRUE(reading.hasPunycodeLabel);
    EXPECT_FALSE(reading.IsCertain());
    EXPECT_TRUE(Read(u"https://axn--b.example/").IsCertain());
}

TEST(BrowserUrlHost, NumericHostsBecomeDottedDecimal) {
    ExpectHost(u"http://0x7f.1/", u"127.0.0.1");
    ExpectHost(u"http://2130706433/", u"127.0.0.1");
    ExpectHost(u"http://0177.0.0.1/", u"127.0.0.1");
    ExpectHost(u"http://127.1/", u"127.0.0.1");
    ExpectHost(u"http://127.0.1/", u"127.0.0.1");
    ExpectHost(u"http://1.0x/", u"1.0.0.0");
    ExpectHost(u"http://0x/", u"0.0.0.0");
    ExpectHost(u"http://127.0.0.1./", u"127.0.0.1");
    ExpectHost(u"http://\uFF11\uFF12\uFF17.0.0.1/", u"127.0.0.1");
    ExpectHost(u"http://0XFFFFFFFF/", u"255.255.255.255");
    ExpectHost(u"http://abc.1e/", u"abc.1e");  // a last label that is no number: a name
    ExpectHost(u"http://1.2.3.256x/", u"1.2.3.256x");
    for (const std::u16string_view url :
         {u"http://1.2.3.4.5/", u"http://256.0.0.1/", u"http://4294967296/", u"http://a.0x/",
          u"http://a.09/", u"http://0x100000000/", u"http://1..2/",
          u"http://99999999999999999999999/"}) {
        ExpectRefused(url);
    }
}

TEST(BrowserUrlHost, Ipv6LiteralsAreWrittenCanonically) {
    ExpectHost(u"http://[::1]/", u"[::1]");
    ExpectHost(u"http://[0:0:0:0:0:0:0:1]:8080/", u"[::1]");
    ExpectHost(u"http://[::ffff:1.2.3.4]/", u"[::ffff:102:304]");
    ExpectHost(u"http://[2001:DB8:0:0:1:0:0:1]/", u"[2001:db8::1:0:0:1]");
    ExpectHost(u"http://[1:0:0:2:0:0:0:3]/", u"[1:0:0:2::3]");    // the longest run of zeros
    ExpectHost(u"http://[1:0:0:2:0:0:3:4]/", u"[1::2:0:0:3:4]");  // the first of equal runs
    ExpectHost(u"http://[::]/", u"[::]");
    for (const std::u16string_view url :
         {u"http://[::1/", u"http://[::1]x/", u"http://[1:2:3:4:5:6:7:8:9]/", u"http://[1::2::3]/",
          u"http://[::1.2.3]/", u"http://[::01.2.3.4]/", u"http://[g::1]/", u"http://[]/",
          u"http://[:1]/", u"http://a[::1]/"}) {
        ExpectRefused(url);
    }
}

TEST(BrowserUrlPort, DigitsOnlyUpTo65535DefaultDropped) {
    EXPECT_EQ(Read(u"https://a.example:8443/").port, 8443);
    EXPECT_EQ(Read(u"https://a.example:443/").port, -1);
    EXPECT_EQ(Read(u"http://a.example:0080/").port, -1);
    EXPECT_EQ(Read(u"ws://a.example:80/").port, -1);
    EXPECT_EQ(Read(u"http://a.example:/").port, -1);
    EXPECT_EQ(Read(u"http://a.example:0/").port, 0);
    EXPECT_EQ(Read(u"http://a.example:8\t0/").port, -1);  // tabs ignored: 80, the default
    for (const std::u16string_view url :
         {u"http://a.example:65536/", u"http://a.example:8a/", u"http://a.example:80:80/",
          u"http://a.example:-1/", u"http://a.example: 80/"}) {
        ExpectRefused(url);
    }
}

TEST(BrowserUrlBlob, InnerUrlFollowsTheScheme) {
    const std::u16string_view url = u"blob:https://a.example/5f0c";
    const BrowserUrl::Reading outer = Read(url);
    EXPECT_EQ(BrowserUrl::BlobInner(url, outer), u"https://a.example/5f0c");
    EXPECT_EQ(BrowserUrl::BlobInner(u"https://a.example/", Read(u"https://a.example/")), u"");
}

}  // namespace
