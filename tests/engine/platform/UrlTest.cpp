/*
 * Checks which links Engine::OpenUrl passes on and which opener receives them. A ScopedUrlOpener
 * installs a RecordingUrlOpener for as long as the scope lives, so accepted links land in a list
 * the tests can compare, and refused ones must leave an error in the log.
 */
#include "engine/core/Log.h"
#include "engine/platform/Url.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlTest, OnlyPlainLinksOfAllowedSchemesReachTheOpener) {
    struct Case {
        const char* url;
        bool opened;
    };
    Engine::RecordingUrlOpener opener;
    Engine::ScopedUrlOpener scope(opener);
    std::vector<std::string> expected;
    for (Case c : {Case{"market://details?id=org.quill.lanternnight", true}, Case{"https://example.org/a?b=c", true},
                   Case{"HTTP://example.org", true}, Case{"file:///etc/passwd", false},
                   Case{"javascript:alert(1)", false}, Case{"--help", false}, Case{"https://example.org/a b", false},
                   Case{"https://x\n--y", false}, Case{"https:", false}, Case{"example.org", false}, Case{"", false}}) {
        // A new capture for each case, so one refusal's message cannot satisfy the check of the
        // next.
        Engine::LogCapture log;
        EXPECT_EQ(Engine::OpenUrl(c.url), c.opened) << c.url;
        if (c.opened)
            expected.push_back(c.url);
        else
            EXPECT_TRUE(log.Contains("Refused to open the link", Engine::LogLevel::Error)) << c.url;
    }
    EXPECT_EQ(opener.opened, expected);
}

TEST(UrlTest, AScopeRestoresThePreviousOpener) {
    Engine::RecordingUrlOpener outer, inner;
    Engine::ScopedUrlOpener outerScope(outer);
    {
        Engine::ScopedUrlOpener innerScope(inner);
        Engine::OpenUrl("https://example.org/1");
    }
    Engine::OpenUrl("https://example.org/2");
    EXPECT_EQ(inner.opened, (std::vector<std::string>{"https://example.org/1"}));
    EXPECT_EQ(outer.opened, (std::vector<std::string>{"https://example.org/2"}));
}

}  // namespace
