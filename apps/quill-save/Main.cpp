// quill-save: shows, checks and imports the player's save for support and authors; see --help.
#include "engine/app/BuildInfo.h"
#include "engine/app/CommandLine.h"
#include "data/saving/ConvertibleSaveManager.h"
#include "data/saving/GameSaveLoadVer0.h"
#include "data/saving/SaveSettingsVer0.h"
#include "engine/core/Log.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// The footer text in main spells these values out for users, so both must change together.
constexpr int ExitOk = 0, ExitProblem = 1, ExitError = 2, ExitUsage = 64;

// The tool reads and writes files only; nothing of a game runs.
class NoGame : public SaveLoad::ISaveContextVer0 {
public:
    SaveLoad::PlayerSave SavedPlayer() const override { return {}; }
    void ReplacePlayerData(const SaveLoad::PlayerSave*) override {}
    std::vector<SaveLoad::CurrencySave> CurrencyAmounts() const override { return {}; }
    bool SetCurrencyAmount(Kestra::Currencies::CurrencyType, int32_t) override { return false; }
};

// Member order matters: game and store are declared before manager, so they exist when the
// constructor builds the strategies from them, and they are destroyed after it.
struct Tool {
    explicit Tool(const std::filesystem::path& dataDir) : store({.folder = dataDir}) {
        manager.AddSaveLoadStrategy(std::make_unique<SaveLoad::GameSaverVer0>(game, store),
                                    std::make_unique<SaveLoad::GameLoaderVer0>(game, store));
    }
    Kestra::SaveLoad::IGameLoader& Loader() { return *manager.GetLoader(0); }

    NoGame game;
    Engine::SaveFileStore store;
    Kestra::SaveLoad::ConvertibleSaveManager manager{nullptr, store};
};

// Looks at Save0 alone, so a Save0-new still waiting to be applied is not shown. Testing for the
// file first turns a missing save into a plain message and ExitProblem.
int Show(Tool& tool) {
    if (!tool.store.Exists("Save0")) {
        std::cerr << "quill-save: no save in " << tool.store.Folder().string() << "\n";
        return ExitProblem;
    }
    std::cout << tool.Loader().GetRawFileText("Save0");
    return ExitOk;
}

// Every stored file of the save, and whether it opens.
int Check(Tool& tool) {
    std::vector<std::string> names = tool.store.List();
    if (names.empty()) std::cout << "no save files in " << tool.store.Folder().string() << "\n";
    // An empty folder leaves this at ExitOk, unlike Show, which treats a missing Save0 as a
    // problem. The loop only ever raises it to ExitProblem, so a good file after a damaged one
    // does not reset it.
    int status = ExitOk;
    for (const std::string& name : names) {
        if (!name.starts_with(Kestra::SaveLoad::ConvertibleSaveManager::SavePrefix)) continue;
        // The try sits inside the loop so that one damaged file gets its own line and the files
        // after it are still checked. Other kinds of exception leave the loop and end in main.
        try {
            std::unique_ptr<Kestra::SaveLoad::ISaveRoot> root;
            std::string text = tool.Loader().GetRawFileText(name);
            Engine::LogCapture quiet;
            // The parsed root is thrown away at the end of each turn; only whether the text parses
            // counts here. Opening and parsing are reported apart: a file that cannot be opened
            // throws before this, while one that opens to unusable text gives false.
            bool parses = tool.Loader().LoadFromRaw(text, root, false);
            std::cout << name << ": " << (parses ? "ok" : "decrypts, but holds no save") << " (" << text.size()
                      << " bytes of text)\n";
            if (!parses) status = ExitProblem;
        } catch (const Engine::CorruptSaveError& e) {
            std::cout << name << ": damaged: " << e.what() << "\n";
            status = ExitProblem;
        }
    }
    return status;
}

// Parses the text before the manager is asked to write, so a file that is not a save ends here
// with ExitError.
int Import(Tool& tool, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "quill-save: cannot read " << file << "\n";
        return ExitError;
    }
    std::ostringstream text;
    // An empty file inserts nothing and sets the failbit of text, but str() still gives an empty
    // string, so the loader decides about it.
    text << in.rdbuf();
    std::unique_ptr<Kestra::SaveLoad::ISaveRoot> root;
    // Must exist before LoadFromRaw, because its entries supply the reasons printed below when
    // loading or writing fails.
    Engine::LogCapture messages;
    if (!tool.Loader().LoadFromRaw(text.str(), root, false)) {
        // back() needs at least one entry, so a loader that returns false must have logged why;
        // the last entry is shown as the reason.
        std::cerr << "quill-save: " << file << " is not a save: " << messages.Entries().back().text << "\n";
        return ExitError;
    }
    tool.manager.ParseRootToSaveFile(*root, 0);
    if (!tool.store.Exists("Save0-new")) {
        for (const auto& entry : messages.Entries()) std::cerr << "quill-save: " << entry.text << "\n";
        return ExitError;
    }
    std::cout << "imported " << file << " as Save0-new in " << tool.store.Folder().string()
              << "; the game applies it at its next start\n";
    return ExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::CommandLine app(
        {.description = "Shows, checks and imports the player's save file (encrypted JSON in the data directory).",
         .version = Engine::VersionLine("quill-save"),
         .footer = "Exit status: 0 done; 1 no save (show) or a damaged file (check); 2 an error (unreadable input, "
                   "a file that is not a save, an input/output failure); 64 bad usage.",
         .usageStatus = ExitUsage});
    // contentDir gets its default before it is registered, so ShowDefault has a value to show.
    // dataDir stays empty without its option and reaches the store that way.
    std::string dataDir, contentDir = Engine::DefaultContentRoot().string(), importFile;
    app.Add("--data-dir", dataDir, "Where the save lives (default: $QUILL_DATA_DIR, else the XDG data folder)");
    app.Add("--content", contentDir, "The game's content folder, for the save settings").ShowDefault();
    app.RequireSubcommands(1);
    Engine::CommandLine& show = app.Subcommand("show", "Print the live save (Save0) as plain JSON");
    Engine::CommandLine& check = app.Subcommand("check", "List the save files and whether each decrypts and parses");
    Engine::CommandLine& import =
        app.Subcommand("import", "Write a plain JSON save as Save0-new, applied at the next start");
    import.Add("FILE", importFile, "The plain JSON save").Required();
    if (std::optional<int> status = app.Parse(argc, argv)) return *status;
    Engine::Log::SetEnabled(false);
    try {
        // Comes before the Tool, so the source of the save settings is in place before a loader or
        // saver exists.
        SaveLoad::SaveSettingsVer0::UseContent(contentDir);
        Tool tool(dataDir);
        if (show.Given()) return Show(tool);
        if (check.Given()) return Check(tool);
        // Parse has demanded a subcommand, so with show and check ruled out this is import, and
        // its required FILE is set.
        return Import(tool, importFile);
    } catch (const std::exception& e) {
        std::cerr << "quill-save: " << e.what() << "\n";
        return ExitError;
    }
}
