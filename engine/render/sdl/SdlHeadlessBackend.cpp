#include "engine/render/sdl/SdlBackends.h"
#include "engine/render/sdl/SdlFrameSurface.h"

namespace Engine::Sdl {
namespace {

class HeadlessBackend final : public IRenderBackend {
public:
    HeadlessBackend(int width, int height) : frame_(std::make_unique<SoftwareFrame>(width, height)) {}

    int Width() const override { return frame_->Width(); }
    int Height() const override { return frame_->Height(); }
    void Resize(int width, int height) override { frame_ = std::make_unique<SoftwareFrame>(width, height); }
    void Render(const DrawList& frame) override { frame_->Draw(frame); }
    std::shared_ptr<Texture> ReadPixels() const override { return frame_->ReadPixels(); }
    bool SaveScreenshot(const std::string& path) const override { return SavePng(*frame_, path); }

private:
    std::unique_ptr<SoftwareFrame> frame_;
};

}  // namespace

std::unique_ptr<IRenderBackend> CreateHeadlessBackend(int width, int height) {
    return std::make_unique<HeadlessBackend>(width, height);
}

}  // namespace Engine::Sdl
