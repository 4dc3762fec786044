/*
 * Runs the network monitor against a local HTTP server and checks when it announces a connection
 * change. The fixture points the monitor at the server's probe address and records the
 * announcements in a list. Tests then step frames until enough probes or announcements have
 * arrived, instead of assuming how many frames a request takes. The server is one shared instance,
 * so the fixture sets its probe status back to 200 for each test.
 */
#include "data/services/NetworkMonitor.h"

#include "engine/tasks/RoutineScheduler.h"
#include "tests/common/EngineFixture.h"
#include "tests/common/LoopbackServer.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using Engine::LogLevel;
using Kestra::Networking::Monitors::NetworkMonitor;
using Testing::LoopbackServer;

class NetworkMonitorTest : public Testing::EngineFixture {
protected:
    NetworkMonitorTest() : server(LoopbackServer::Instance()) {
        server.SetProbeStatus(200);
        // One second is 60 frames here, so checks come about 30 frames apart and waiting for
        // several probes stays short.
        monitor.checkInterval = 0.5f;
        monitor.probeAddress = server.ProbeUrl();
        subscription = monitor.OnConnectionStatusChange([this](bool connected) { changes.push_back(connected); });
    }

    // Checks with an unchanged state in between announce nothing.
    void StepUntilProbed(size_t checks) {
        // The target is counted from the present value because the shared server may already have
        // answered probes.
        size_t target = server.ProbeCount() + checks;
        Testing::StepUntilAnswered(host, [&] { return server.ProbeCount() >= target; });
    }

    void StepUntilChanges(size_t count) {
        Testing::StepUntilAnswered(host, [&] { return changes.size() >= count; });
    }

    size_t StatusLines() const {
        size_t lines = 0;
        // The comparison gives a bool, which adds 1 for a matching line and 0 for others.
        for (const auto& entry : log.Entries()) lines += entry.text.starts_with("Connection Status Changed: ");
        return lines;
    }

    LoopbackServer& server;
    NetworkMonitor& monitor = world().CreateObject("Monitor").AddComponent<NetworkMonitor>();
    // Held as a member because the listener hears nothing more once its subscription is gone.
    Kestra::Networking::Monitors::ConnectionSubscription subscription;
    std::vector<bool> changes;
};

TEST_F(NetworkMonitorTest, UpDownAndUpAgainAnnounceExactlyTheChanges) {
    monitor.StartMonitorInternet();
    StepUntilChanges(1);
    EXPECT_TRUE(monitor.ConnectedToInternet());
    EXPECT_TRUE(log.Contains("Connection Status Changed: True", LogLevel::Line));
    // Two more good probes must not add an entry; the exact list at the end of the test would show
    // it.
    StepUntilProbed(2);

    // The running monitor picks up the new address at a later check, so no restart is needed.
    monitor.probeAddress = LoopbackServer::ClosedUrl();  // the server is gone
    StepUntilChanges(2);
    EXPECT_FALSE(monitor.ConnectedToInternet());
    EXPECT_TRUE(log.Contains("Connection Status Changed: False", LogLevel::Line));

    monitor.probeAddress = server.ProbeUrl();
    StepUntilChanges(3);
    StepUntilProbed(2);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(StatusLines(), 3u);
}

TEST_F(NetworkMonitorTest, AnErrorStatusAtStartChangesNothingUntilTheServerAnswers) {
    server.SetProbeStatus(503);
    monitor.StartMonitorInternet();
    // Failed probes before the first success are no change of state, so even three of them
    // announce nothing.
    StepUntilProbed(3);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(StatusLines(), 0u);

    server.SetProbeStatus(200);
    StepUntilChanges(1);
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(NetworkMonitorTest, ChecksAreSpacedByTheIntervalAndOneRoutineRuns) {
    monitor.checkInterval = 1;  // 60 frames
    monitor.StartMonitorInternet();
    // A second start must not add a routine: two would probe twice per interval and upset the
    // spacing measured below.
    monitor.StartMonitorInternet();
    EXPECT_EQ(host.Routines().Count(), 1u);
    StepUntilChanges(1);
    size_t answered = server.ProbeCount();
    Step(55);
    EXPECT_EQ(server.ProbeCount(), answered);
    // Of the 60 frames, 55 have passed without a probe. At least 4 more must follow, which makes
    // 59 and leaves one frame of slack.
    int frames = Testing::StepUntilAnswered(host, [&] { return server.ProbeCount() > answered; });
    EXPECT_GE(frames, 4);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(NetworkMonitorTest, ACheckRunningWhenTheMonitorStopsOrGoesIsCancelled) {
    monitor.probeAddress = server.Url("stall");
    monitor.StartMonitorInternet();
    // A few frames let the check get under way; the stalled address then keeps it waiting while
    // the monitor is stopped.
    Step(5);
    monitor.StopMonitorInternet();
    EXPECT_EQ(host.Routines().Count(), 0u);

    monitor.StartMonitorInternet();
    Step(5);
    // The monitor reference is dead from here on, so the checks below look only at the host, the
    // list and the log.
    world().DestroyImmediate(monitor.Owner());
    Step(5);
    EXPECT_EQ(host.Routines().Count(), 0u);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(StatusLines(), 0u);
}

TEST_F(NetworkMonitorTest, AListenerMayDestroyTheMonitor) {
    // The monitor goes away in the middle of its own announcement, and both subscriptions end
    // after it. The wait below still needs the entry from the fixture's listener, which subscribed
    // first.
    auto destroyer = monitor.OnConnectionStatusChange([this](bool) { world().DestroyImmediate(monitor.Owner()); });
    monitor.StartMonitorInternet();
    StepUntilChanges(1);
    Step(5);
    EXPECT_EQ(host.Routines().Count(), 0u);
}

TEST_F(NetworkMonitorTest, AListenerWhoseSubscriptionWentHearsNothing) {
    std::vector<bool> other;
    {
        // This subscription ends with the inner block, before the monitor starts, while the list
        // it would fill lives on to be checked.
        auto gone = monitor.OnConnectionStatusChange([&](bool connected) { other.push_back(connected); });
    }
    monitor.StartMonitorInternet();
    StepUntilChanges(1);
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(NetworkMonitorTest, TakesItsProbeFromTheContentConfiguration) {
    ASSERT_TRUE(monitor.LoadSettings("content/config/network.json"));
    EXPECT_TRUE(monitor.probeAddress.starts_with("http://"));
    EXPECT_EQ(monitor.checkInterval, 60);

    // The process id in the name keeps test processes running side by side from overwriting each
    // other's settings.
    const auto file = std::filesystem::temp_directory_path() / ("quill-network-" + std::to_string(::getpid()) + ".json");
    const std::pair<const char*, const char*> bad[] = {
        {R"({"probeAddress": "file:///etc/passwd"})", "must be an http or https address"},
        {R"({"checkInterval": "soon"})", "\"checkInterval\" must be seconds"},
        {R"({"probeTimeout": 0})", "\"probeTimeout\" must be seconds"},
        {"[1, 2]", "is not a JSON object"},
    };
    for (const auto& [text, error] : bad) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before LoadSettings opens the file.
        std::ofstream(file) << text;
        EXPECT_FALSE(monitor.LoadSettings(file)) << text;
        EXPECT_TRUE(log.Contains(error, LogLevel::Error)) << text;
    }
    std::filesystem::remove(file);
    EXPECT_FALSE(monitor.LoadSettings(file));
    EXPECT_TRUE(log.Contains("cannot be read", LogLevel::Error));
    EXPECT_EQ(monitor.probeTimeout, 10);  // nothing changed by the bad files
}

}  // namespace
