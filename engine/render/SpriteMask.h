#pragma once
// Marks where renderers with a mask interaction may draw: inside the union of all active sprite
// masks (VisibleInsideMask) or outside it (VisibleOutsideMask). A mask is not drawn itself. With a
// sprite, texels whose alpha is at or below the cutoff do not count as inside.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SpriteMask : public ComponentOf<SpriteMask> {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return _geometry.GetSprite(); }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _geometry.SetSprite(std::move(sprite)); }
    const Shape& GetShape() const { return _geometry.GetShape(); }
    void SetShape(Shape shape) { _geometry.SetShape(std::move(shape)); }
    float AlphaCutoff() const { return _alphaCutoff; }  // 0..1
    void SetAlphaCutoff(float cutoff) { _alphaCutoff = cutoff; }

    // The mask's coverage in local units, with its texture (null for a shape).
    const LocalMesh& Coverage() const { return _geometry.Mesh(Color::White(), false, false); }

private:
    SpriteGeometry _geometry;
    float _alphaCutoff = 0.2f;
};

}  // namespace Engine
