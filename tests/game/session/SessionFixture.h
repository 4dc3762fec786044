#pragma once
// Sessions of the game through quill's session runner: each plays a script of steps over a small
// content root in its own data directory, and is read back from its trace and its save.
#include "data/saving/ConvertibleSaveManager.h"
#include "data/saving/SaveSettingsVer0.h"
#include "engine/app/Display.h"
#include "engine/core/World.h"
#include "engine/storage/SaveFileStore.h"
#include "engine/ui/Label.h"
#include "game/session/GameSession.h"
#include "tests/common/EngineFixture.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

class SessionFixture : public Testing::EngineFixture {
protected:
    SessionFixture(std::string contentRoot, std::string firstScene)
        : _contentRoot(std::move(contentRoot)), _firstScene(std::move(firstScene)) {}

    // `runOn` is the process: a new Host is a new start of the game.
    Game::Session::SessionResult Play(const std::string& script, Engine::Host* runOn = nullptr, double maxSeconds = 0) {
        std::istringstream in(script);
        auto steps = Game::Session::ParseInputScript(in);
        EXPECT_TRUE(std::holds_alternative<std::vector<Game::Session::InputStep>>(steps));
        Game::Session::GameSessionSettings settings;
        settings.contentRoot = _contentRoot;
        settings.firstScene = _firstScene;
        settings.dataDir = dataDir.Path();
        settings.input = std::get<std::vector<Game::Session::InputStep>>(steps);
        settings.stepTimeout = 10;
        settings.maxSeconds = maxSeconds;
        settings.trace = &trace;
        settings.errors = &errors;
        Engine::DisplaySettings screen;
        screen.mode = Engine::DisplayMode::Null;
        Engine::Display display(runOn ? *runOn : host, screen);
        Game::Session::GameSession session(settings, &display);
        return session.Run();
    }

    std::vector<nlohmann::json> Lines(const std::string& event) const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);) {
            auto parsed = nlohmann::json::parse(line);
            if (parsed["event"] == event) lines.push_back(parsed);
        }
        return lines;
    }
    // Level index and checkpoint of every level started, in order.
    std::vector<std::pair<int, int>> Started() const {
        std::vector<std::pair<int, int>> started;
        for (const auto& line : Lines("levelStarted")) started.emplace_back(line["level"], line["checkpoint"]);
        return started;
    }
    std::vector<std::string> ViewsShown() const {
        std::vector<std::string> views;
        for (const auto& line : Lines("viewShown"))
            if (line["view"] != "InGameView") views.push_back(line["view"]);
        return views;
    }
    double FirstShown(const std::string& view) const {
        for (const auto& line : Lines("viewShown"))
            if (line["view"] == view) return line["t"];
        return -1;
    }
    // The text of the label at the end of the object path, as the run left it.
    std::string LabelText(const std::string& path) {
        for (Engine::Label* label : world().FindAll<Engine::Label>(true)) {
            std::string at = label->Owner().Name();
            for (Engine::Transform* parent = label->GetTransform().Parent(); parent; parent = parent->Parent())
                at = parent->Owner().Name() + "/" + at;
            if (at.ends_with(path)) return label->Text();
        }
        return "(no label " + path + ")";
    }
    // The player record in the save file, as the game wrote it.
    nlohmann::json Saved() {
        Engine::SaveFileStore store({.folder = dataDir.Path()});
        return store.Load(Kestra::SaveLoad::ConvertibleSaveManager::FileName(0),
                          SaveLoad::SaveSettingsVer0::SaveGameSettings())["PlayerSave"];
    }
    // A player who has unlocked `levelId`, as the game would have saved it.
    void SaveLevel(int32_t levelId) {
        nlohmann::json root = {{"PlayerSave", {{"CurrentStageId", levelId}, {"SessionCount", 1}}}};
        Engine::SaveFileStore store({.folder = dataDir.Path()});
        store.Save(Kestra::SaveLoad::ConvertibleSaveManager::FileName(0), root,
                   SaveLoad::SaveSettingsVer0::SaveGameSettings());
    }

    Testing::TempFolder dataDir;
    std::ostringstream trace;
    std::ostringstream errors;

private:
    std::string _contentRoot;
    std::string _firstScene;
};

}  // namespace Testing
