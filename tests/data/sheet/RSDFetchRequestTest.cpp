/*
 * Checks how a fetch request builds its two URLs, one for a list of sheets with their dimensions
 * and one for a single named sheet, and how FetchSheet reports its outcome. The URL tests only
 * compare strings, while the fetch tests run under the engine fixture, whose log they read.
 * FetchSheet reports success twice, to the callback and as its return value, and the two must
 * agree.
 */
#include "data/sheet/RSDFetchRequest.h"

#include "data/sheet/RSDAsset.h"
#include "tests/common/EngineFixture.h"
#include "tests/common/LoopbackServer.h"

#include <nlohmann/json.hpp>

namespace {

using Kestra::Sheet::RSDFetchRequest;

// Server addresses with and without a trailing slash must both give one slash before the call
// name. Names are escaped byte by byte in UTF-8: the single letter ấ becomes %E1%BA%A5, and a
// space becomes %20, not a plus sign.
TEST(RSDFetchRequestTest, BuildsBothRequestFormsWithOneSlashAndEscapedNames) {
    struct Case {
        const char* server;
        const char* sheetName;
        const char* sheetsURL;
        const char* sheetURL;
    };
    const Case cases[] = {
        {"http://host/api", "Config", "http://host/api/getSheets?spreadsheetId=abc&requestData=Localization%3ARows%2CConfig%3AColumns",
         "http://host/api/getData?spreadsheetId=abc&sheetName=Config"},
        {"http://host/api/", "Level list", "http://host/api/getSheets?spreadsheetId=abc&requestData=Localization%3ARows%2CConfig%3AColumns",
         "http://host/api/getData?spreadsheetId=abc&sheetName=Level%20list"},
        {"http://host/", "Cấu hình", "http://host/getSheets?spreadsheetId=abc&requestData=Localization%3ARows%2CConfig%3AColumns",
         "http://host/getData?spreadsheetId=abc&sheetName=C%E1%BA%A5u%20h%C3%ACnh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        auto request = RSDFetchRequest::Create(c.server, "abc", "Localization:Rows,Config:Columns", nullptr);
        EXPECT_EQ(request->ConstructFetchSheetURL(), c.sheetsURL);
        EXPECT_EQ(request->ConstructFetchSheetURL(c.sheetName), c.sheetURL);
    }
}

// The asset joins its sheets as name:dimension pairs with commas between them. Neither sheet sets
// a dimension here, so both go out as Rows.
TEST(RSDFetchRequestTest, AnAssetsRequestURLNamesEverySheetWithItsDimension) {
    Kestra::Sheet::RSDAssetSettings settings{.serverURL = "http://host", .spreadsheetId = "abc"};
    settings.sheets.emplace_back("Localization", "Kestra.Localization.LocalizationData");
    settings.sheets.emplace_back("Config", "Kestra.RemoteConfig.GoogleSheetConfigData");
    Kestra::Sheet::RSDAsset asset(std::move(settings));
    EXPECT_EQ(asset.RequestURL(), "http://host/getSheets?spreadsheetId=abc&requestData=Localization%3ARows%2CConfig%3ARows");
}

class RSDFetchSheetTest : public Testing::EngineFixture {};

// The service decodes what the request escaped: a name with a space and non-ASCII letters finds its sheet.
TEST_F(RSDFetchSheetTest, FetchesOneSheetByAnEscapedName) {
    auto request = RSDFetchRequest::Create(Testing::LoopbackServer::Instance().Url("ok"), "quill-test", nullptr);
    std::string text;
    // The lambda writes to a local by reference and the text is read right after the call, so the
    // callback has to run before FetchSheet returns.
    EXPECT_TRUE(request->FetchSheet("Cấu hình 2", [&](bool success, const std::string& body) {
        EXPECT_TRUE(success);
        text = body;
    }));
    // Both sides are parsed, so spacing in the reply does not matter.
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({"Cấu hình 2":[{"Id":"volume","Value":"0.8"}]})"));
    EXPECT_FALSE(log.Contains("FetchSheet complete"));
}

// A scheme other than http or https still reaches the callback, with false and the text {}, so a
// caller waiting for an answer gets one.
TEST_F(RSDFetchSheetTest, RefusesAddressesThatAreNotWebAddresses) {
    for (const char* server : {"file:///etc/", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(server);
        auto request = RSDFetchRequest::Create(server, "abc", nullptr);
        std::string text;
        EXPECT_FALSE(request->FetchSheet("passwd", [&](bool success, const std::string& body) {
            EXPECT_FALSE(success);
            text = body;
        }));
        EXPECT_EQ(text, "{}");
        EXPECT_TRUE(log.Contains("only http and https addresses are fetched", Engine::LogLevel::Error));
    }
}

}  // namespace
