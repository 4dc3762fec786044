/*
 * Compares a frame with a stored copy of the last one and replaces the copy when they differ.
 * Commands are reduced to stamps that hold texture ids and versions, so no texture pointer is kept
 * between calls.
 */
#include "engine/render/FrameChange.h"

#include <algorithm>

namespace Engine {

void FrameChange::Stamp(const std::vector<DrawCommand>& commands, std::vector<Command>& out) {
    out.clear();
    for (const DrawCommand& c : commands) {
        const Texture* texture = c.state.texture;
        out.push_back({texture ? texture->Id() : 0, texture ? texture->Version() : 0, c.state.mask, c.state.clip,
                       c.firstVertex, c.vertexCount, c.firstIndex, c.indexCount, c.alphaCutoff});
    }
}

bool FrameChange::Update(const DrawList& frame, int width, int height) {
    bool same = _known && width == _width && height == _height && frame.clearColor == _clearColor &&
                std::ranges::equal(frame.Vertices(), _vertices) && std::ranges::equal(frame.Indices(), _indices);
    Stamp(frame.Commands(), _stamped);
    same = same && _stamped == _commands;
    // Swapped in even when a difference is already known, since the next call compares with this
    // frame. The old stamps become the scratch buffer for the masks.
    _commands.swap(_stamped);
    Stamp(frame.MaskCommands(), _stamped);
    same = same && _stamped == _masks;
    _masks.swap(_stamped);
    // An equal frame needs no copying: what is stored already matches it.
    if (same) return false;
    _known = true;
    _width = width;
    _height = height;
    _clearColor = frame.clearColor;
    _vertices = frame.Vertices();
    _indices = frame.Indices();
    return true;
}

}  // namespace Engine
