/*
 * Tests how the sheet service answers a route name and its parameters with a status and a body,
 * calling it directly and without a network. Good requests and refusals run against fixture files,
 * whose relative path means the tests must start in the folder that holds tests/. The edit test
 * makes its own folder instead, as it rewrites a sheet between requests to one service object.
 */
#include "apps/sheet-server/SheetService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace {

using Params = std::multimap<std::string, std::string>;
using Json = nlohmann::ordered_json;  // member order is the request's

TEST(SheetServiceTest, AnswersBothRequestFormsFromTheSheetFiles) {
    Tools::SheetService service("tests/fixtures/data/sheet-service");
    Tools::SheetAnswer sheets = service.Answer(
        "getSheets", Params{{"spreadsheetId", "quill-test"}, {"requestData", "Texts:Rows,Cấu hình 2:Columns"}});
    EXPECT_EQ(sheets.status, 200);
    // Parsing both sides ignores spacing, but ordered_json still compares member order, so the
    // sheets must come back in the order that requestData names them.
    EXPECT_EQ(Json::parse(sheets.body), Json::parse(R"({"Texts":[{"Id":"hello","English":"Hello again","Vietnamese":"Xin chào lại"}],)"
                                                    R"("Cấu hình 2":[{"Id":"volume","Value":"0.8"}]})"));
    Tools::SheetAnswer one = service.Answer("getData", Params{{"spreadsheetId", "quill-test"}, {"sheetName", "Texts"}});
    EXPECT_EQ(one.status, 200);
    EXPECT_EQ(Json::parse(one.body), Json::parse(R"({"Texts":[{"Id":"hello","English":"Hello again","Vietnamese":"Xin chào lại"}]})"));
}

TEST(SheetServiceTest, AnEditedSheetIsServedAtTheNextRequest) {
    // The process id keeps test processes that run side by side out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("quill-sheet-service-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "live");
    // The temporary stream closes at the end of the statement, so the rows are in the file before
    // the next request.
    auto write = [&](const std::string& rows) { std::ofstream(root / "live" / "Config.json", std::ios::binary) << rows; };
    Tools::SheetService service(root);
    const Params params{{"spreadsheetId", "live"}, {"sheetName", "Config"}};
    write(R"([{"Id": "a", "Value": "1"}])");
    // Compared as text: the rows must come back with the very spaces they were written with.
    EXPECT_EQ(service.Answer("getData", params).body, R"({"Config":[{"Id": "a", "Value": "1"}]})");
    write(R"([{"Id": "a", "Value": "2"}])");  // the same size: only the time tells the edit
    // Two quick writes can get the same file time, so it is moved on by one second to make the
    // edit visible.
    std::filesystem::last_write_time(root / "live" / "Config.json",
                                     std::filesystem::last_write_time(root / "live" / "Config.json") + std::chrono::seconds(1));
    EXPECT_EQ(service.Answer("getData", params).body, R"({"Config":[{"Id": "a", "Value": "2"}]})");
    // Once the file is broken, the rows served a moment ago must not be served again.
    write("[broken");
    EXPECT_EQ(service.Answer("getData", params).status, 500);
    std::filesystem::remove_all(root);
}

TEST(SheetServiceTest, RefusesBadRequestsAndNamesOutsideTheRoot) {
    Tools::SheetService service("tests/fixtures/data/sheet-service");
    struct Case {
        const char* route;
        Params params;
        int status;
    };
    // Malformed or incomplete requests expect 400, and unknown routes, spreadsheets and sheets
    // expect 404. One unknown sheet fails a whole getSheets request: "Texts:Rows,Nothing:Rows"
    // gives 404 although Texts alone can be served.
    const Case cases[] = {
        {"getData", {{"spreadsheetId", "quill-test"}, {"sheetName", "../../SheetAsset"}}, 400},
        {"getData", {{"spreadsheetId", ".."}, {"sheetName", "SheetAsset"}}, 400},
        {"getData", {{"spreadsheetId", "quill-test"}, {"sheetName", "..\\x"}}, 400},
        {"getData", {{"spreadsheetId", "quill-test"}}, 400},
        {"getSheets", {{"spreadsheetId", "quill-test"}, {"requestData", "Texts"}}, 400},
        {"getSheets", {{"spreadsheetId", "quill-test"}, {"requestData", "Texts:Diagonal"}}, 400},
        {"getSheets", {{"spreadsheetId", "quill-test"}, {"requestData", "Texts:Rows,Nothing:Rows"}}, 404},
        {"getData", {{"spreadsheetId", "nobody"}, {"sheetName", "Texts"}}, 404},
        {"getData", {{"spreadsheetId", "quill-test"}, {"sheetName", "NotRows"}}, 500},
        {"deleteSheet", {{"spreadsheetId", "quill-test"}}, 404},
    };
    for (const Case& c : cases) {
        Tools::SheetAnswer answer = service.Answer(c.route, c.params);
        // The cases share this line, so the route and body in the message are what identify a
        // failing one.
        EXPECT_EQ(answer.status, c.status) << c.route << ": " << answer.body;
        EXPECT_FALSE(answer.body.empty());
    }
}

}  // namespace
