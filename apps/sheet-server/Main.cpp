// quill-sheet-server: a local sheet service for development. It answers the sheet service's two
// requests from the sheet files of a folder, so a running game can pull sheets a designer edits.
#include "apps/sheet-server/SheetServer.h"
#include "engine/app/BuildInfo.h"
#include "engine/app/CommandLine.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    Engine::CommandLine app({.description = "Serves sheet JSON to pulling sheet assets, on 127.0.0.1 only.\n"
                                            "Sheets are files DIR/<spreadsheetId>/<sheetName>.json, each a JSON "
                                            "array of row objects;\na file is read again whenever it changes.",
                             .version = Engine::VersionLine("quill-sheet-server")});
    Tools::SheetServerSettings settings;
    std::string root;
    app.Add("--root", root, "folder of the spreadsheets").Required().ExistingDirectory();
    app.Add("--port", settings.port, "port to listen on (0 picks a free one)").Range(0, 65535);
    if (std::optional<int> status = app.Parse(argc, argv)) return *status;
    settings.root = root;
    // A game that gives up on a pull closes its connection; the next write to it must fail, not end
    // the server with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    Tools::SheetServer server(settings);
    server.Http().set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::cout << request.method << ' ' << request.target << ' ' << response.status << std::endl;
    });
    if (!server.Start()) {
        std::cerr << "quill-sheet-server: cannot listen on 127.0.0.1:" << settings.port << '\n';
        return 1;
    }
    std::cout << "Serving " << root << " at http://127.0.0.1:" << server.Port() << "/" << std::endl;
    server.Wait();
    return 0;
}
