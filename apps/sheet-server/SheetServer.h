#pragma once
// The sheet service over HTTP, on the loopback address only, served from a thread of its own.
#include "apps/sheet-server/SheetService.h"

#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>

namespace Tools {

struct SheetServerSettings {
    std::filesystem::path root{};
    int port = 0;              // 0 picks a free port
    std::string prefix = "/";  // the service answers <prefix>getSheets and <prefix>getData
};

class SheetServer {
public:
    explicit SheetServer(SheetServerSettings settings);
    ~SheetServer();
    SheetServer(const SheetServer&) = delete;
    SheetServer& operator=(const SheetServer&) = delete;

    // Further routes, added before Start.
    httplib::Server& Http() { return _http; }

    // Binds 127.0.0.1 and starts serving; false when the port cannot be bound.
    bool Start();
    // Stops serving and waits for the thread; requests being answered finish first.
    void Stop();
    // Blocks until the server stops.
    void Wait();
    int Port() const { return _port; }

private:
    SheetService _service;
    httplib::Server _http;
    std::thread _thread;
    std::atomic<bool> _listening = true;  // false once the serving thread has returned
    int _port;
};

}  // namespace Tools
