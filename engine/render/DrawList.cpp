/*
 * Gathers a frame's triangles into one vertex array and one index array, with commands that mark
 * ranges in them. Drawn commands and masks sit in separate lists but share both arrays through
 * Append. Consecutive additions of equal state grow a single command, which saves draw calls
 * without changing the order. The overloads taking a span of vertices reserve room through the
 * others and then copy into it.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace Engine {

// Clearing a vector keeps its capacity, so later frames of similar size fill the same storage
// without allocating.
void DrawList::Clear() {
    clearColor = Color::Black();
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _masks.clear();
}

void DrawList::AddTriangles(const DrawState& state, std::span<const DrawVertex> vertices,
                            std::span<const uint16_t> indices) {
    std::span<DrawVertex> out = AddTriangles(state, vertices.size(), indices);
    // The count comes from `out`, not from `vertices`: without indices nothing was reserved, and
    // nothing may be copied.
    std::copy_n(vertices.begin(), out.size(), out.begin());
}

std::span<DrawVertex> DrawList::AddTriangles(const DrawState& state, size_t vertexCount,
                                             std::span<const uint16_t> indices) {
    if (indices.empty()) return {};
    // Joining needs the previous command's vertices to end where the new ones begin (a mask
    // appended in between breaks that).
    if (!_commands.empty() && _commands.back().state == state &&
        _commands.back().firstVertex + _commands.back().vertexCount == _vertices.size()) {
        DrawCommand& last = _commands.back();
        // Indices count from the command's first vertex, so joined ones are shifted by the
        // vertices already there: after a quad of 4, an added 0, 1, 2 is stored as 4, 5, 6. Append
        // does not touch _commands, so `last` stays valid.
        DrawCommand added = Append(vertexCount, indices, last.vertexCount);
        last.vertexCount += added.vertexCount;
        last.indexCount += added.indexCount;
        return {_vertices.data() + added.firstVertex, vertexCount};
    }
    DrawCommand command = Append(vertexCount, indices, 0);
    command.state = state;
    _commands.push_back(command);
    return {_vertices.data() + command.firstVertex, vertexCount};
}

void DrawList::AddMask(const Texture* texture, float alphaCutoff, std::span<const DrawVertex> vertices,
                       std::span<const uint16_t> indices) {
    std::span<DrawVertex> out = AddMask(texture, alphaCutoff, vertices.size(), indices);
    std::copy_n(vertices.begin(), out.size(), out.begin());
}

std::span<DrawVertex> DrawList::AddMask(const Texture* texture, float alphaCutoff, size_t vertexCount,
                                        std::span<const uint16_t> indices) {
    if (indices.empty()) return {};
    DrawCommand command = Append(vertexCount, indices, 0);
    // Only the texture is set; the mask interaction and clip of a mask command keep their
    // defaults.
    command.state.texture = texture;
    command.alphaCutoff = alphaCutoff;
    _masks.push_back(command);
    return {_vertices.data() + command.firstVertex, vertexCount};
}

// Grows both arrays and returns the range added, leaving the state and the choice of list to the
// caller. The indices are not checked against vertexCount.
DrawCommand DrawList::Append(size_t vertexCount, std::span<const uint16_t> indices, uint32_t indexOffset) {
    DrawCommand command;
    command.firstVertex = static_cast<uint32_t>(_vertices.size());
    command.vertexCount = static_cast<uint32_t>(vertexCount);
    command.firstIndex = static_cast<uint32_t>(_indices.size());
    command.indexCount = static_cast<uint32_t>(indices.size());
    _vertices.resize(_vertices.size() + vertexCount);
    size_t first = _indices.size();
    _indices.resize(first + indices.size());
    int* out = _indices.data() + first;
    // Stored as int because a joined command can hold more vertices than a 16-bit index reaches.
    for (size_t i = 0; i < indices.size(); ++i) out[i] = static_cast<int>(indices[i] + indexOffset);
    return command;
}

}  // namespace Engine
