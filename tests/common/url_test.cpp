#include <gtest/gtest.h>

#include <string>

#include "common/url.h"

namespace {

TEST(Url, HostOfUrl) {
    struct Case {
        const wchar_t* url;
        const wchar_t* host;
    };
    const Case cases[] = {
        {L"http://www.example.com/upload?x=1", L"www.example.com"},
        {L"https://Photos.Example.CO.UK/a/b.php", L"photos.example.co.uk"},
        {L"ftp://files.example.org/pub/a.zip", L"files.example.org"},
        {L"http://www.example.com:8080/x", L"www.example.com"},
        {L"https://user:secret@Mail.Example.com:8443/inbox", L"mail.example.com"},
        {L"http://user@host.example.net", L"host.example.net"},
        {L"HTTP://WWW.EXAMPLE.COM", L"www.example.com"},
        {L"http://192.168.1.10/", L"192.168.1.10"},
        {L"www.example.com/upload", L""}, // no scheme: no host
        {L"example", L""},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostOfUrl(c.url), c.host) << c.url;
}

} // namespace
