#pragma once
// Tells a frame that would show something new from a repeat of the last one, so that a window can
// skip drawing and presenting while nothing moves. Textures count by their id and version: a label
// re-rendered into the same texture is a change.
#include "engine/render/DrawList.h"

#include <cstdint>
#include <vector>

namespace Engine {

class FrameChange {
public:
    // True when `frame`, drawn at `width` x `height` pixels, differs from the frame of the last call
    // (always on the first call and after Reset); remembers it either way.
    bool Update(const DrawList& frame, int width, int height);
    // The next frame counts as new (the surface it was drawn on was lost).
    void Reset() { _known = false; }

private:
    struct Command {
        uint64_t textureId = 0, textureVersion = 0;
        MaskInteraction mask = MaskInteraction::None;
        std::optional<PixelRect> clip;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        float alphaCutoff = 0;

        bool operator==(const Command&) const = default;
    };
    static void Stamp(const std::vector<DrawCommand>& commands, std::vector<Command>& out);

    bool _known = false;
    int _width = 0, _height = 0;
    Color _clearColor;
    std::vector<DrawVertex> _vertices;
    std::vector<int> _indices;
    std::vector<Command> _commands, _masks;
    std::vector<Command> _stamped;  // scratch, kept to spare an allocation a frame
};

}  // namespace Engine
