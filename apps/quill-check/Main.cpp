// quill-check: checks levels without playing them; see --help.
#include "engine/app/BuildInfo.h"
#include "engine/app/CommandLine.h"
#include "engine/assets/ContentPath.h"
#include "engine/loop/Host.h"
#include "game/authoring/HostApi.h"
#include "game/authoring/LevelArguments.h"
#include "game/authoring/LuaLiterals.h"
#include "game/authoring/ReferenceCheck.h"
#include "game/authoring/Luacheck.h"
#include "game/player/LevelPlayer.h"
#include "game/player/LevelSource.h"

#include <fmt/format.h>

#include <iostream>
#include <set>

namespace {

using namespace Game::Authoring;

constexpr const char* kDescription =
    R"(Checks each LEVEL without playing it: luacheck over the level and the modules it requires,
with a definition of the host globals generated from the bindings (a misspelt operation is an
"undefined field" warning with its file and line), and every literal name the host looks up
(templates, texts in every language, icons, sounds, stage points, map objects) against the
content, with the nearest valid name.

Exit status: 0 when nothing is wrong, 1 when something is, 64 for bad usage.)";

constexpr const char* kFooter = R"(
Examples:
  quill-check Level1 Level2 Level3
  quill-check my-level.lua --content my-content
  quill-check --luacheckrc > .luacheckrc        (for an editor's luacheck)
  quill-check --annotations docs/quill-api.lua  (the LuaLS annotations name every binding))";

// printConfig and annotations each replace the level check with a job of their own, and only the
// check needs levels.
struct CheckOptions {
    std::vector<std::string> levels;
    std::filesystem::path contentRoot;
    std::string luacheck = "luacheck";
    bool printConfig = false;
    std::string annotations;
};

struct LevelFiles {
    std::vector<std::filesystem::path> files;  // the level, then the modules it requires
    std::vector<std::string> problems;
};

// A level's own file and the content modules it requires by literal name.
LevelFiles FilesOf(const std::string& level, const CheckOptions& options, const Engine::CatalogFile& catalog) {
    LevelFiles found;
    std::error_code error;
    std::filesystem::path file = level;
    // An existing file wins over a catalogue address of the same text. The error_code overload
    // returns false for a path that cannot be examined, where the other one would throw.
    if (!std::filesystem::is_regular_file(file, error)) {
        const Engine::CatalogEntry* entry = Game::Player::FindEntry(level, catalog);
        // An unknown level becomes a problem in the count and does not end the run, so the
        // remaining levels are still checked.
        if (!entry) {
            found.problems.push_back(fmt::format("no level file or catalogue address \"{}\"", level));
            return found;
        }
        file = entry->file;
    }
    found.files.push_back(file);
    auto source = Engine::ReadTextFile(file);
    // A file that cannot be read stays in the list, so luacheck is still given it; only the
    // modules it requires remain unknown.
    if (!source.Ok()) return found;
    for (const LuaLiteral& literal : ReadLuaLiterals(source.value)) {
        // Only a literal first argument of require counts, and only in the level itself: the
        // modules found are not searched for further ones. With the content root "content",
        // require("lib/door") gives content/resources/lib/door.lua.
        if (literal.call != "require" || literal.argument != 1) continue;
        std::filesystem::path module = options.contentRoot / "resources" / (literal.text + ".lua");
        // A name with no file there is passed over without a problem.
        if (std::filesystem::is_regular_file(module, error)) found.files.push_back(module);
    }
    return found;
}

int CheckAnnotations(const HostApi& api, const std::string& file) {
    auto text = Engine::ReadTextFile(file);
    // A file that cannot be read gives the usage status, so status 1 here means that the
    // annotations were read and have problems.
    if (!text.Ok()) {
        std::cerr << "quill-check: " << text.error << "\n";
        return Game::Player::ExitUsage;
    }
    std::vector<std::string> problems = AnnotationProblems(api, text.value);
    for (const std::string& problem : problems) std::cout << file << ": " << problem << "\n";
    return problems.empty() ? 0 : 1;
}

int Check(const CheckOptions& options) {
    Engine::Host host;
    const HostApi api = DescribeLevelApi(options.contentRoot);
    // Standard output gets the configuration and nothing else, so it can be redirected into a
    // file. This job comes first and wins when annotations are given as well.
    if (options.printConfig) {
        std::cout << LuacheckConfig(api);
        return 0;
    }
    if (!options.annotations.empty()) return CheckAnnotations(api, options.annotations);
    // The command line accepts an empty list because the two jobs above need no level, so the test
    // for one has to be made here.
    if (options.levels.empty()) {
        std::cerr << "quill-check: no LEVEL given; see --help\n";
        return Game::Player::ExitUsage;
    }
    const Engine::CatalogFile catalog = Engine::ReadCatalogFile(options.contentRoot, "catalog.json");
    const ContentNames names = ReadContentNames(options.contentRoot);
    std::vector<std::filesystem::path> files;
    size_t problems = 0;
    for (const std::string& level : options.levels) {
        LevelFiles found = FilesOf(level, options, catalog);
        for (const std::string& problem : found.problems) std::cout << "quill-check: " << problem << "\n";
        problems += found.problems.size();
        // Levels may share a module; listing it once keeps its problems from being printed and
        // counted twice. Two levels that require the same module give three files, in the order
        // they were first met.
        for (const auto& file : found.files)
            if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    for (const auto& file : files) {
        auto source = Engine::ReadTextFile(file);
        if (!source.Ok()) continue;
        for (const SourceProblem& problem : CheckReferences(file.string(), source.value, names)) {
            std::cout << fmt::format("{}:{}: {}\n", problem.file, problem.line, problem.message);
            ++problems;
        }
    }
    LuacheckResult lint = RunLuacheck(options.luacheck, LuacheckConfig(api), files);
    // A luacheck run that failed is kept apart from findings: it gives the usage status, not 1,
    // and no summary.
    if (!lint.failure.empty()) {
        std::cerr << "quill-check: " << lint.failure << " (see --luacheck)\n";
        return Game::Player::ExitUsage;
    }
    for (const std::string& line : lint.findings) std::cout << line << "\n";
    problems += lint.findings.size();
    // The summary goes to standard error, so standard output carries only the problems.
    std::cerr << fmt::format("quill-check: {} file{}, {} problem{}\n", files.size(), files.size() == 1 ? "" : "s",
                             problems, problems == 1 ? "" : "s");
    return problems == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::CommandLine app({.description = kDescription,
                             .name = "quill-check",
                             .version = Engine::VersionLine("quill-check"),
                             .footer = kFooter,
                             .usageStatus = Game::Player::ExitUsage});
    CheckOptions options;
    AddLevelArguments(app, options.levels, options.contentRoot, false);
    app.Add("--luacheck", options.luacheck, "FILE: the luacheck executable").ShowDefault();
    app.Flag("--luacheckrc", options.printConfig, "print the generated luacheck configuration and stop");
    app.Add("--annotations", options.annotations,
            "FILE: check that the LuaLS annotations name every bound class and global, and stop");
    if (std::optional<int> status = app.Parse(argc, argv)) return *status;
    return Check(options);
}
