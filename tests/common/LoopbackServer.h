#pragma once
// One local web server for the tests of a process, on a free port of 127.0.0.1, started at first
// use. Routes, each a base address for a sheet asset or a probe:
//   /ok/       the sheet service over tests/fixtures/data/sheet-service
//   /status/N/ answers HTTP status N to everything
//   /garbage/  answers 200 with text that is not JSON
//   /big/      answers 200 with 2 MB of JSON
//   /loop/     redirects to itself
//   /stall/    never answers (until the process ends)
//   /probe     answers the status set by SetProbeStatus, counting the requests
#include "engine/loop/Host.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Testing {

// Steps frames until `done` holds and returns how many it stepped. A network answer arrives in
// wall-clock time while a virtual frame takes microseconds, so the cap is far above any wait.
inline int StepUntilAnswered(Engine::Host& host, const std::function<bool()>& done) {
    int frames = 0;
    while (!done() && frames < 50'000'000) {
        host.Step();
        ++frames;
    }
    return frames;
}

class LoopbackServer {
public:
    static LoopbackServer& Instance();

    // "http://127.0.0.1:<port>/<route>/"
    std::string Url(std::string_view route) const;
    std::string ProbeUrl() const;
    // An address on 127.0.0.1 where nothing listens.
    static std::string ClosedUrl();

    void SetProbeStatus(int status);
    size_t ProbeCount() const;
    static constexpr size_t BigBodyBytes = 2u << 20;

private:
    struct Impl;
    LoopbackServer();
    ~LoopbackServer();
    std::unique_ptr<Impl> _impl;
};

}  // namespace Testing
