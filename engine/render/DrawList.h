#pragma once
// One frame as the backend draws it: triangles in screen pixels (origin top left, y down) grouped
// into commands that share a texture, a mask interaction and a clip rectangle, drawn in order over
// the clear colour. Sprite masks come as separate coverage commands that every masked command
// tests per pixel. Built by the world and UI passes, consumed by an IRenderBackend.
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

// One corner of a triangle in screen pixels, with its straight-alpha colour and texture coordinates.
struct DrawVertex {
    float x = 0, y = 0;  // pixels
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;

    static DrawVertex From(Vec2 pixel, Color color, Vec2 uv) {
        return {pixel.x, pixel.y, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a), uv.x, uv.y};
    }
    static uint8_t ToByte(float channel) {
        return static_cast<uint8_t>((channel < 0 ? 0 : channel > 1 ? 1 : channel) * 255.0f + 0.5f);
    }
    bool operator==(const DrawVertex&) const = default;
};

struct DrawState {
    const Texture* texture = nullptr;
    MaskInteraction mask = MaskInteraction::None;
    std::optional<PixelRect> clip;  // pixels outside it are left alone

    bool operator==(const DrawState&) const = default;
};

struct DrawCommand {
    DrawState state;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;  // indices count from firstVertex
    float alphaCutoff = 0;                    // mask commands: texels at or below it do not cover
};

class DrawList {
public:
    Color clearColor = Color::Black();

    void Clear();
    // Appends triangles; they join the previous command when its state is the same.
    void AddTriangles(const DrawState& state, std::span<const DrawVertex> vertices, std::span<const uint16_t> indices);
    // The same for `vertexCount` vertices that the caller writes into the span returned (valid until
    // the next append), so they are written once. Empty when there are no indices.
    std::span<DrawVertex> AddTriangles(const DrawState& state, size_t vertexCount, std::span<const uint16_t> indices);
    // Appends the coverage of one sprite mask.
    void AddMask(const Texture* texture, float alphaCutoff, std::span<const DrawVertex> vertices,
                 std::span<const uint16_t> indices);
    // The same, its vertices written by the caller as above.
    std::span<DrawVertex> AddMask(const Texture* texture, float alphaCutoff, size_t vertexCount,
                                  std::span<const uint16_t> indices);

    const std::vector<DrawVertex>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    const std::vector<DrawCommand>& Commands() const { return _commands; }
    const std::vector<DrawCommand>& MaskCommands() const { return _masks; }

private:
    DrawCommand Append(size_t vertexCount, std::span<const uint16_t> indices, uint32_t indexOffset);

    std::vector<DrawVertex> _vertices;
    std::vector<int> _indices;
    std::vector<DrawCommand> _commands;
    std::vector<DrawCommand> _masks;
};

}  // namespace Engine
