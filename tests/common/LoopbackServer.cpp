#include "tests/common/LoopbackServer.h"

#include "apps/sheet-server/SheetServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Testing {

struct LoopbackServer::Impl {
    Tools::SheetServer server{{.root = "tests/fixtures/data/sheet-service", .port = 0, .prefix = "/ok/"}};
    std::atomic<int> probeStatus{200};
    std::atomic<size_t> probeCount{0};
    std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;

    void AddRoutes() {
        httplib::Server& http = server.Http();
        http.Get(R"(/status/(\d+)/.*)", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("status page", "text/plain");
        });
        http.Get("/garbage/.*", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{ this is not JSON", "application/json");
        });
        http.Get("/big/.*", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("[\"" + std::string(BigBodyBytes, 'x') + "\"]", "application/json");
        });
        http.Get("/loop/.*", [](const httplib::Request& request, httplib::Response& response) {
            response.set_redirect(request.path);
        });
        // Holds its worker until the process ends; the client gives up first.
        http.Get("/stall/.*", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            released.wait_for(lock, std::chrono::seconds(30), [this] { return stopping; });
            response.set_content("{}", "application/json");
        });
        http.Get("/probe", [this](const httplib::Request&, httplib::Response& response) {
            ++probeCount;
            response.status = probeStatus;
        });
    }

    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        released.notify_all();
        server.Stop();
    }
};

LoopbackServer::LoopbackServer() : _impl(std::make_unique<Impl>()) {
    // The server writes to sockets whose client may have hung up (a timed-out or cancelled request):
    // that must be an error on the write, not a SIGPIPE that ends the test process.
    std::signal(SIGPIPE, SIG_IGN);
    _impl->AddRoutes();
    if (!_impl->server.Start()) throw std::runtime_error("the loopback server cannot bind 127.0.0.1");
}

LoopbackServer::~LoopbackServer() = default;

namespace {

// The server's workers use the web library's own statics (its table of methods), which the
// process destroys before a static server of ours: a request still being read at exit would read
// freed memory. The server goes when the tests end instead.
class LoopbackEnvironment final : public ::testing::Environment {
public:
    void TearDown() override { server.reset(); }
    std::unique_ptr<LoopbackServer, void (*)(LoopbackServer*)> server{nullptr, nullptr};
};

}  // namespace

LoopbackServer& LoopbackServer::Instance() {
    // GoogleTest owns the environments it is given.
    static LoopbackEnvironment* const environment = [] {
        auto* added = new LoopbackEnvironment;
        ::testing::AddGlobalTestEnvironment(added);
        return added;
    }();
    if (!environment->server)
        environment->server = {new LoopbackServer, [](LoopbackServer* server) { delete server; }};
    return *environment->server;
}

std::string LoopbackServer::Url(std::string_view route) const {
    return "http://127.0.0.1:" + std::to_string(_impl->server.Port()) + "/" + std::string(route) + "/";
}

std::string LoopbackServer::ProbeUrl() const { return "http://127.0.0.1:" + std::to_string(_impl->server.Port()) + "/probe"; }

std::string LoopbackServer::ClosedUrl() {
    // A port the kernel just handed out and that nobody listens on any more.
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (socket >= 0) ::close(socket);
    if (!bound) throw std::runtime_error("no free port on 127.0.0.1");
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

void LoopbackServer::SetProbeStatus(int status) { _impl->probeStatus = status; }
size_t LoopbackServer::ProbeCount() const { return _impl->probeCount; }

}  // namespace Testing
