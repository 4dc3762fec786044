/*
 * Draws frames into memory with no window, by passing rendering and reading on to one frame object
 * that holds the picture. ReadPixels and SaveScreenshot see what the last Render left there.
 */
#include "engine/render/sdl/SdlBackends.h"
#include "engine/render/sdl/SdlFrameSurface.h"

namespace Engine::Sdl {
namespace {

class HeadlessBackend final : public IRenderBackend {
public:
    HeadlessBackend(int width, int height, RasterSettings raster)
        : _raster(raster), _frame(std::make_unique<SoftwareFrame>(width, height, raster)) {}

    int Width() const override { return _frame->Width(); }
    int Height() const override { return _frame->Height(); }
    // The new frame is built before the old one is released, so a throwing constructor leaves the
    // old one in use. The last picture is not carried over.
    void Resize(int width, int height) override { _frame = std::make_unique<SoftwareFrame>(width, height, _raster); }
    void Render(const DrawList& frame) override { _frame->Draw(frame); }
    std::shared_ptr<Texture> ReadPixels() const override { return _frame->ReadPixels(); }
    bool SaveScreenshot(const std::string& path) const override { return SavePng(*_frame, path); }

private:
    RasterSettings _raster;
    std::unique_ptr<SoftwareFrame> _frame;
};

}  // namespace

std::unique_ptr<IRenderBackend> CreateHeadlessBackend(int width, int height, RasterSettings raster) {
    return std::make_unique<HeadlessBackend>(width, height, raster);
}

}  // namespace Engine::Sdl
