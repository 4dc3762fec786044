/*
 * Binds the loopback port on the caller's thread, then serves from a second thread, where each
 * request's parameters go to the sheet service and its answer becomes the HTTP response.
 */
#include "apps/sheet-server/SheetServer.h"

namespace Tools {

SheetServer::SheetServer(SheetServerSettings settings) : _service(settings.root), _port(settings.port) {
    for (const char* route : {"getSheets", "getData"}) {
        _http.Get(settings.prefix + route, [this, route](const httplib::Request& request, httplib::Response& response) {
            SheetAnswer answer = _service.Answer(route, request.params);
            response.status = answer.status;
            response.set_content(answer.body, answer.status == 200 ? "application/json; charset=utf-8"
                                                                   : "text/plain; charset=utf-8");
        });
    }
}

SheetServer::~SheetServer() { Stop(); }

bool SheetServer::Start() {
    constexpr const char* Loopback = "127.0.0.1";
    if (_port == 0)
        _port = _http.bind_to_any_port(Loopback);
    else if (!_http.bind_to_port(Loopback, _port))
        _port = -1;
    if (_port <= 0) return false;
    _thread = std::thread([this] {
        _http.listen_after_bind();
        // Lets the loop in Start end even if listening fails at once and is_running never turns
        // true.
        _listening = false;
    });
    // Until the thread listens, Stop would find nothing to stop and then wait for it forever.
    while (_listening && !_http.is_running()) std::this_thread::yield();
    return true;
}

void SheetServer::Stop() {
    _http.stop();
    Wait();
}

void SheetServer::Wait() {
    // Not joinable before Start or after an earlier join, so Stop followed by the destructor does
    // no harm.
    if (_thread.joinable()) _thread.join();
}

}  // namespace Tools
