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
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    masks_.clear();
}

void DrawList::AddTriangles(const DrawState& state, std::span<const DrawVertex> vertices,
                            std::span<const uint16_t> indices) {
    if (indices.empty()) return;
    // Joining needs the previous command's vertices to end where the new ones begin (a mask
    // appended in between breaks that).
    if (!commands_.empty() && commands_.back().state == state &&
        commands_.back().firstVertex + commands_.back().vertexCount == vertices_.size()) {
        DrawCommand& last = commands_.back();
        DrawCommand added = Append(vertices, indices, last.vertexCount);
        last.vertexCount += added.vertexCount;
        last.indexCount += added.indexCount;
        return;
    }
    DrawCommand command = Append(vertices, indices, 0);
    command.state = state;
    commands_.push_back(command);
}

void DrawList::AddMask(const Texture* texture, float alphaCutoff, std::span<const DrawVertex> vertices,
                       std::span<const uint16_t> indices) {
    if (indices.empty()) return;
    DrawCommand command = Append(vertices, indices, 0);
    command.state.texture = texture;
    command.alphaCutoff = alphaCutoff;
    masks_.push_back(command);
}

DrawCommand DrawList::Append(std::span<const DrawVertex> vertices, std::span<const uint16_t> indices,
                             uint32_t indexOffset) {
    DrawCommand command;
    command.firstVertex = static_cast<uint32_t>(vertices_.size());
    command.vertexCount = static_cast<uint32_t>(vertices.size());
    command.firstIndex = static_cast<uint32_t>(indices_.size());
    command.indexCount = static_cast<uint32_t>(indices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    size_t first = indices_.size();
    indices_.resize(first + indices.size());
    int* out = indices_.data() + first;
    for (size_t i = 0; i < indices.size(); ++i) out[i] = static_cast<int>(indices[i] + indexOffset);
    return command;
}

}  // namespace Engine
