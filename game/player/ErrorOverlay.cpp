/*
 * Turns the reason a level stopped into a readable place and message, and covers the screen with
 * it. DescribeError splits the reason into file, line and text; the overlay then builds its own
 * canvas with the last frame, a dark layer and the label, and removes that canvas when it is
 * destroyed.
 */
#include "game/player/ErrorOverlay.h"

#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "runtime/lua/LuaInterfaces.h"

#include <regex>

namespace Game::Player {
namespace {

using namespace Engine;

// Above the level, its dialogs and the fade.
constexpr int kSortingOrder = 1000;
// Portrait reference size; the label's font size and margins below are in its units and scale with
// the screen.
constexpr Vec2 kReference{1080, 1920};

// Anchors at opposite corners with no size delta make the child fill its parent at any size.
RectTransform& Stretched(World& world, const std::string& name, Transform& parent) {
    auto& rect = world.CreateObject(name, &parent).AddComponent<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    return rect;
}

std::string ModuleFile(const std::string& chunk, const std::filesystem::path& resources) {
    std::filesystem::path file = resources / (chunk + ".lua");
    // The error code overload keeps a file system failure from throwing; it counts as no such
    // file, and the bare chunk name is returned.
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) ? file.generic_string() : chunk;
}

}  // namespace

std::string ErrorText::Place() const {
    if (line <= 0) return file;
    return (file.empty() ? "" : file + ", ") + "line " + std::to_string(line);
}

ErrorText DescribeError(const std::string& reason, const std::string& levelFile,
                        const std::filesystem::path& resources) {
    static const std::regex scriptError(R"(^script error: ([^:]+):(\d+): (.*)$)");
    std::smatch match;
    if (!std::regex_match(reason, match, scriptError)) return {.file = {}, .line = 0, .message = reason};
    const std::string chunk = match[1];
    return {.file = chunk == Quill::Lua::kLevelChunk ? levelFile : ModuleFile(chunk, resources),
            .line = std::stoi(match[2]),
            .message = match[3]};
}

ErrorOverlay::ErrorOverlay(World& world, const ErrorText& error, std::shared_ptr<const Texture> lastFrame)
    : _error(error) {
    GameObject& canvas = world.CreateObject("WatchErrorOverlay");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>().SetSortingOrder(kSortingOrder);
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.SetMode(ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(kReference);
    _canvas = &canvas;
    // The three layers are created back to front: frame, dimming, text. With no last frame, a
    // plain dark colour fills the back.
    auto& frame = Stretched(world, "LastGoodFrame", canvas.GetTransform()).Owner().AddComponent<Image>();
    if (lastFrame)
        frame.SetSprite(Sprite::Create(std::move(lastFrame)));
    else
        frame.SetColor({0.1f, 0.1f, 0.12f, 1});
    Stretched(world, "Dim", canvas.GetTransform()).Owner().AddComponent<Image>().SetColor({0, 0, 0, 0.7f});
    auto& label = Stretched(world, "ErrorText", canvas.GetTransform()).Owner().AddComponent<Label>();
    label.SetFontSize(44);
    label.SetWordWrapping(true);
    label.SetMargins({.left = 60, .top = 60, .right = 60, .bottom = 60});
    label.SetVerticalAlignment(VerticalAlignment::Middle);
    label.SetColor({1, 0.85f, 0.8f, 1});
    label.SetText(Text());
}

ErrorOverlay::~ErrorOverlay() {
    // The overlay may outlive the world, so that is checked first. The layers are children of the
    // canvas object and go with it.
    if (_canvas && World::Exists()) World::Current().Destroy(*_canvas);
}

std::string ErrorOverlay::Text() const {
    // An unknown place leaves out its line altogether, so no blank gap precedes the message.
    std::string place = _error.Place();
    return "The level stopped with an error\n\n" + (place.empty() ? "" : place + "\n") + _error.message +
           "\n\nSave a file to play it again.";
}

}  // namespace Game::Player
