#include "engine/render/DrawList.h"

#include <algorithm>

namespace Engine {
namespace {

uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

DrawVertex DrawVertex::From(Vec2 pixel, Color color, Vec2 uv) {
    return {pixel.x, pixel.y, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a), uv.x, uv.y};
}

void DrawList::Clear() {
    clearColor = Color::Black();
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _masks.clear();
}

void DrawList::AddTriangles(const DrawState& state, std::span<const DrawVertex> vertices,
                            std::span<const uint16_t> indices) {
    if (indices.empty()) return;
    // Joining needs the previous command's vertices to end where the new ones begin (a mask
    // appended in between breaks that).
    if (!_commands.empty() && _commands.back().state == state &&
        _commands.back().firstVertex + _commands.back().vertexCount == _vertices.size()) {
        DrawCommand& last = _commands.back();
        DrawCommand added = Append(vertices, indices, last.vertexCount);
        last.vertexCount += added.vertexCount;
        last.indexCount += added.indexCount;
        return;
    }
    DrawCommand command = Append(vertices, indices, 0);
    command.state = state;
    _commands.push_back(command);
}

void DrawList::AddMask(const Texture* texture, float alphaCutoff, std::span<const DrawVertex> vertices,
                       std::span<const uint16_t> indices) {
    if (indices.empty()) return;
    DrawCommand command = Append(vertices, indices, 0);
    command.state.texture = texture;
    command.alphaCutoff = alphaCutoff;
    _masks.push_back(command);
}

DrawCommand DrawList::Append(std::span<const DrawVertex> vertices, std::span<const uint16_t> indices,
                             uint32_t indexOffset) {
    DrawCommand command;
    command.firstVertex = static_cast<uint32_t>(_vertices.size());
    command.vertexCount = static_cast<uint32_t>(vertices.size());
    command.firstIndex = static_cast<uint32_t>(_indices.size());
    command.indexCount = static_cast<uint32_t>(indices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    size_t first = _indices.size();
    _indices.resize(first + indices.size());
    int* out = _indices.data() + first;
    for (size_t i = 0; i < indices.size(); ++i) out[i] = static_cast<int>(indices[i] + indexOffset);
    return command;
}

}  // namespace Engine
