#pragma once
// Marks where renderers with a mask interaction may draw: inside the union of all active sprite
// masks (VisibleInsideMask) or outside it (VisibleOutsideMask). A mask is not drawn itself. With a
// sprite, texels whose alpha is at or below the cutoff do not count as inside.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SpriteMask : public ComponentOf<SpriteMask> {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return geometry_.GetSprite(); }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { geometry_.SetSprite(std::move(sprite)); }
    const Shape& GetShape() const { return geometry_.GetShape(); }
    void SetShape(Shape shape) { geometry_.SetShape(std::move(shape)); }
    float AlphaCutoff() const { return alphaCutoff_; }  // 0..1
    void SetAlphaCutoff(float cutoff) { alphaCutoff_ = cutoff; }

    // The mask's coverage in local units, with its texture (null for a shape).
    const LocalMesh& Coverage() const { return geometry_.Mesh(Color::White(), false, false); }

private:
    SpriteGeometry geometry_;
    float alphaCutoff_ = 0.2f;
};

}  // namespace Engine
