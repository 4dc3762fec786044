/*
 * Wraps CLI11 so that callers declare options first and read their variables after Parse. Add and
 * Flag hand back a CommandOption, a thin handle to the CLI11 option, whose setters return the
 * handle itself and so can be chained. CLI11 parses, writes the bound variables and calls the
 * callbacks; Parse turns its parse errors into an exit status. Subcommands wrap apps that the
 * parent CLI11 app holds, so the root's Parse covers them too.
 */
#include "engine/app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>

namespace Engine {

CommandOption& CommandOption::Required() {
    _option->required();
    return *this;
}

CommandOption& CommandOption::ShowDefault() {
    // Takes the variable's value at this call, so the default must be assigned before it.
    _option->capture_default_str();
    return *this;
}

CommandOption& CommandOption::DefaultText(std::string text) {
    _option->default_str(std::move(text));
    return *this;
}

CommandOption& CommandOption::Delimiter(char separator) {
    _option->delimiter(separator);
    return *this;
}

CommandOption& CommandOption::Excludes(CommandOption other) {
    // CLI11 makes an exclusion mutual, so one call on either option is enough; a need binds only
    // the option it is set on.
    _option->excludes(other._option);
    return *this;
}

CommandOption& CommandOption::Needs(CommandOption other) {
    _option->needs(other._option);
    return *this;
}

CommandOption& CommandOption::PositiveFinite() {
    _option->check(CLI::Validator(
        [](const std::string& text) -> std::string {
            double value = 0;
            // The finite test is needed because "inf" and "nan" parse as doubles, and value <= 0
            // is false for NaN. So 0.5 is accepted, while 0, -2 and inf get the message.
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value <= 0)
                return "must be a positive finite number, not " + text;
            return {};
        },
        "POSITIVE"));
    return *this;
}

CommandOption& CommandOption::ExistingFile() {
    _option->check(CLI::ExistingFile);
    return *this;
}

CommandOption& CommandOption::ExistingDirectory() {
    _option->check(CLI::ExistingDirectory);
    return *this;
}

CommandOption& CommandOption::Range(long long min, long long max) {
    _option->check(CLI::Range(min, max));
    return *this;
}

CommandOption& CommandOption::OneOf(std::vector<std::string> values) {
    _option->check(CLI::IsMember(std::move(values)));
    return *this;
}

CommandOption& CommandOption::Check(std::function<std::string(const std::string&)> check, std::string description) {
    // CLI11 offers the text by mutable reference; the check sees it as const, so it can judge a
    // value but not rewrite it.
    _option->check(
        CLI::Validator([check = std::move(check)](std::string& text) { return check(text); }, std::move(description)));
    return *this;
}

CommandLine::CommandLine(CommandLineSettings settings)
    : _usageStatus(settings.usageStatus),
      _owned(std::make_unique<CLI::App>(std::move(settings.description), std::move(settings.name))),
      _app(_owned.get()) {
    if (!settings.version.empty()) _app->set_version_flag("--version", std::move(settings.version));
    if (!settings.footer.empty()) _app->footer(std::move(settings.footer));
}

CommandLine::CommandLine(CLI::App& subcommand) : _app(&subcommand) {}

// Defined here because the header only forward-declares CLI::App, and unique_ptr needs the full
// type to delete it.
CommandLine::~CommandLine() = default;

template <class T>
CommandOption CommandLine::Add(std::string names, T& value, std::string help) {
    // CLI11 keeps a reference to the variable and writes it during parsing, so the variable must
    // outlive Parse.
    return CommandOption(_app->add_option(std::move(names), value, std::move(help)));
}

// The value types the executables use.
template CommandOption CommandLine::Add(std::string, std::string&, std::string);
template CommandOption CommandLine::Add(std::string, std::filesystem::path&, std::string);
template CommandOption CommandLine::Add(std::string, int&, std::string);
template CommandOption CommandLine::Add(std::string, unsigned&, std::string);
template CommandOption CommandLine::Add(std::string, size_t&, std::string);
template CommandOption CommandLine::Add(std::string, double&, std::string);
template CommandOption CommandLine::Add(std::string, float&, std::string);
template CommandOption CommandLine::Add(std::string, std::vector<std::string>&, std::string);
template CommandOption CommandLine::Add(std::string, std::vector<int>&, std::string);

CommandOption CommandLine::Add(std::string names, std::function<void(const std::string&)> onValue, std::string help) {
    return CommandOption(_app->add_option_function<std::string>(std::move(names), std::move(onValue), std::move(help)));
}

CommandOption CommandLine::Flag(std::string names, bool& value, std::string help) {
    return CommandOption(_app->add_flag(std::move(names), value, std::move(help)));
}

CommandOption CommandLine::Flag(std::string names, std::function<void()> onSet, std::string help) {
    return CommandOption(_app->add_flag_callback(std::move(names), std::move(onSet), std::move(help)));
}

CommandLine& CommandLine::Subcommand(std::string name, std::string description) {
    CLI::App* sub = _app->add_subcommand(std::move(name), std::move(description));
    // The constructor is private, which make_unique cannot reach. Holding pointers keeps the
    // returned reference valid when a later subcommand makes the vector grow.
    _subcommands.push_back(std::unique_ptr<CommandLine>(new CommandLine(*sub)));
    return *_subcommands.back();
}

void CommandLine::RequireSubcommands(int count) { _app->require_subcommand(count); }

bool CommandLine::Given() const { return _app->parsed(); }

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
    return Parse(argc, argv, std::cout, std::cerr);
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        _app->parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        int status = _app->exit(error, out, err);
        // With a usageStatus of 2, --help still gives 0, while a missing required option gives 2
        // instead of CLI11's own code.
        return status == 0 || !_usageStatus ? status : *_usageStatus;
    }
    return std::nullopt;
}

}  // namespace Engine
