/*
 * Runs commands as child processes, a limited number at a time, and collects each one's standard
 * output and exit status. A single thread starts children while there is room, polls their pipes
 * and appends what arrives to the result at the command's own index. The end of a child's output
 * leads to waiting for it, freeing its place and reporting progress. Reading from all running
 * children in turn keeps one with much output from blocking on a full pipe while another is
 * served.
 */
#include "game/authoring/WorkerPool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <map>
#include <memory>

extern char** environ;

namespace Game::Authoring {
namespace {

// A started child: its id and the read end of its output pipe, closed with it.
class Worker {
public:
    Worker(size_t index, const std::vector<std::string>& command) : _index(index) {
        int pipeEnds[2];
        // Close-on-exec keeps children started later from inheriting this pipe; a write end held
        // by them would delay the end of output. The copy made onto standard output does not carry
        // the flag.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        // The pointers refer to the command's own strings, which must stay unchanged until the
        // spawn returns.
        for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        if (posix_spawnp(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up its write end, or the read end would never report the end of output.
        close(pipeEnds[1]);
        _fd = pipeEnds[0];
    }
    ~Worker() {
        if (_fd >= 0) close(_fd);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    size_t Index() const { return _index; }
    int Fd() const { return _fd; }
    bool Started() const { return _pid > 0 && _fd >= 0; }

    // Reads what is there; false at the end of the output.
    bool ReadSome(std::string& output) {
        char buffer[65536];
        ssize_t count = read(_fd, buffer, sizeof buffer);
        // An interrupted read is not the end; returning true leaves the descriptor to the next
        // poll.
        if (count < 0 && errno == EINTR) return true;
        if (count <= 0) return false;
        output.append(buffer, static_cast<size_t>(count));
        return true;
    }

    // Gives the exit status, or -1 for a child that never started or was ended by a signal. The
    // wait is repeated when a signal interrupts it.
    int Wait() {
        if (_pid <= 0) return -1;
        int status = 0;
        while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    size_t _index;
    pid_t _pid = -1;
    int _fd = -1;
};

}  // namespace

std::vector<WorkerResult> RunCommands(const std::vector<std::vector<std::string>>& commands, size_t workers,
                                      const std::function<void(size_t)>& onDone) {
    std::vector<WorkerResult> results(commands.size());
    std::map<int, std::unique_ptr<Worker>> running;  // by output descriptor
    size_t next = 0, done = 0;
    while (done < commands.size()) {
        // At least one worker is allowed, so a setting of 0 still makes progress.
        while (running.size() < std::max<size_t>(workers, 1) && next < commands.size()) {
            auto worker = std::make_unique<Worker>(next, commands[next]);
            ++next;
            // A command that could not start counts as done with status -1, so the outer loop can
            // still finish.
            if (!worker->Started()) {
                results[worker->Index()].exitStatus = worker->Wait();
                onDone(++done);
                continue;
            }
            running.emplace(worker->Fd(), std::move(worker));
        }
        if (running.empty()) continue;  // the last ones could not start
        std::vector<pollfd> polls;
        for (const auto& [fd, worker] : running) polls.push_back({fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
        for (const pollfd& p : polls) {
            // A hang-up may come without readable data, so it too must lead to a read, which then
            // finds the end.
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& worker = *running.at(p.fd);
            if (worker.ReadSome(results[worker.Index()].output)) continue;
            results[worker.Index()].exitStatus = worker.Wait();
            // Destroys the worker and closes its descriptor, so its index and status must be used
            // before this. The list being looped over is a separate snapshot and is not disturbed.
            running.erase(p.fd);
            onDone(++done);
        }
    }
    return results;
}

}  // namespace Game::Authoring
