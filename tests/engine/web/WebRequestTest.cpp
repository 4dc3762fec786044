/*
 * Covers three parts of the web layer that need no network: percent-escaping of text, the test for
 * http and https addresses, and the temporary replacement of the current client.
 */
#include "engine/web/WebClient.h"
#include "engine/web/null/NullWebClient.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine::Web;

TEST(WebRequestTest, EscapesAllButUnreservedCharactersByteByByte) {
    // Escaping works on UTF-8 bytes, not on characters: "à" is the two bytes C3 A0 and becomes two
    // escapes. A literal percent sign is escaped as well.
    const std::pair<const char*, const char*> cases[] = {
        {"Config", "Config"},
        {"a-b_c.d~e", "a-b_c.d~e"},
        {"Level list", "Level%20list"},
        {"Localization:Rows,Config:Rows", "Localization%3ARows%2CConfig%3ARows"},
        {"a&b=c/d?e#f+g%", "a%26b%3Dc%2Fd%3Fe%23f%2Bg%25"},
        {"Xin chào", "Xin%20ch%C3%A0o"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(EscapeURL(text), escaped) << text;
}

TEST(WebRequestTest, OnlyHttpAndHttpsAreWebAddresses) {
    // The scheme is compared without regard to case, but both slashes are required, so "http:/a"
    // fails.
    for (const char* url : {"http://a/", "https://a/", "HTTP://a/", "HttpS://a/"}) EXPECT_TRUE(IsWebAddress(url)) << url;
    for (const char* url : {"file:///etc/passwd", "ftp://a/", "httpx://a/", "http:/a", "", "dict://a/"})
        EXPECT_FALSE(IsWebAddress(url)) << url;
}

TEST(WebRequestTest, AScopedClientStandsInWhileItLives) {
    IWebClient* curl = &WebClient::Current();
    {
        ScopedWebClient offline(std::make_unique<NullWebClient>());
        auto request = WebClient::Current().Get("http://127.0.0.1/", {});
        // The null client's request is finished at its first poll, already holding a failure.
        EXPECT_TRUE(request->Poll());
        EXPECT_TRUE(request->Result().Failed());
        EXPECT_EQ(request->Result().error, "no network: http://127.0.0.1/");
    }
    EXPECT_EQ(&WebClient::Current(), curl);
}

}  // namespace
