#pragma once
// The command line of our executables: options bound to variables, checks on their values,
// --help and --version, over CLI11. CLI11 is a large header-only library, so only CommandLine.cpp
// compiles it; the executables see this small interface.
//
//   Engine::CommandLine line({.description = "Runs the demo.", .version = Engine::VersionLine("demo")});
//   line.Add("--seconds", seconds, "seconds to run").PositiveFinite().ShowDefault();
//   if (std::optional<int> status = line.Parse(argc, argv)) return *status;
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace Engine {

// One option or flag, refined after it is added. A check that fails is a usage error naming the
// option.
class CommandOption {
public:
    CommandOption& Required();
    // The help shows the value the variable held when the option was added.
    CommandOption& ShowDefault();
    // The help shows `text` as the default.
    CommandOption& DefaultText(std::string text);
    // A list option also splits each value at `separator`.
    CommandOption& Delimiter(char separator);
    CommandOption& Excludes(CommandOption other);
    CommandOption& Needs(CommandOption other);

    // A positive, finite number: a time limit or an interval of NaN or infinity would never end or
    // would fire every frame.
    CommandOption& PositiveFinite();
    CommandOption& ExistingFile();
    CommandOption& ExistingDirectory();
    CommandOption& Range(long long min, long long max);
    CommandOption& OneOf(std::vector<std::string> values);
    // `check` returns what is wrong with a value, or an empty string; `description` names what the
    // help expects (e.g. "SECONDS").
    CommandOption& Check(std::function<std::string(const std::string&)> check, std::string description = {});

private:
    friend class CommandLine;
    explicit CommandOption(CLI::Option* option) : _option(option) {}

    CLI::Option* _option;  // owned by the command line
};

struct CommandLineSettings {
    std::string description = {};  // heads the help
    std::string name = {};         // the program in the usage line; empty: as it was started
    std::string version = {};      // what --version prints; empty: no --version
    std::string footer = {};       // after the options in the help
    // The exit status after a usage error; unset: CLI11's code for the kind of error.
    std::optional<int> usageStatus = {};
};

class CommandLine {
public:
    explicit CommandLine(CommandLineSettings settings);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // An option ("--name", "-n,--name", or a positional "NAME") stored in `value`. The value types
    // are those CommandLine.cpp instantiates.
    template <class T>
    CommandOption Add(std::string names, T& value, std::string help);
    // An option whose value goes to `onValue` when it is given.
    CommandOption Add(std::string names, std::function<void(const std::string&)> onValue, std::string help);
    CommandOption Flag(std::string names, bool& value, std::string help);
    // A flag that calls `onSet` when it is given.
    CommandOption Flag(std::string names, std::function<void()> onSet, std::string help);

    // A subcommand with options of its own, owned by this command line.
    CommandLine& Subcommand(std::string name, std::string description);
    // Exactly `count` subcommands must be given.
    void RequireSubcommands(int count);
    // After Parse: whether this subcommand was given.
    bool Given() const;

    // Reads the arguments. Empty when the program goes on; otherwise it must exit with the status:
    // 0 after --help or --version (printed to `out`), the usage status after a usage error (printed
    // to `err`).
    std::optional<int> Parse(int argc, const char* const* argv);
    std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

private:
    explicit CommandLine(CLI::App& subcommand);

    std::optional<int> _usageStatus;
    std::unique_ptr<CLI::App> _owned;
    CLI::App* _app;
    std::vector<std::unique_ptr<CommandLine>> _subcommands;
};

}  // namespace Engine
