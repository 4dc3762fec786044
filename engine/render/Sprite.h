#pragma once
// A sprite is a region of a texture with a pivot and a pixel density. SpriteGeometry is what a
// sprite renderer or a sprite mask draws: its sprite, or a plain shape when it has none.
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shape.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace Engine {

struct Sprite {
    std::shared_ptr<const Texture> texture;
    PixelRect rect;             // region of the texture; empty: the whole texture
    Vec2 pivot{0.5f, 0.5f};     // 0..1 of the region, (0, 0) bottom left
    float pixelsPerUnit = 100;  // texture pixels per world unit

    PixelRect Region() const;
    Vec2 WorldSize() const;
    // Texture coordinates of the region: top left and bottom right.
    Vec2 UvMin() const;
    Vec2 UvMax() const;

    static std::shared_ptr<const Sprite> Create(std::shared_ptr<const Texture> texture, float pixelsPerUnit = 100);
};

class SpriteGeometry {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    const Shape& GetShape() const { return shape_; }
    void SetShape(Shape shape);

    // Appends the world-space mesh; returns the texture to draw it with (null for a shape).
    const Texture* Build(const Affine& toWorld, Color color, bool flipX, bool flipY, std::vector<MeshVertex>& vertices,
                         std::vector<uint16_t>& indices) const;

private:
    std::shared_ptr<const Sprite> sprite_;
    Shape shape_;
    ShapeMesh tessellated_ = DefaultMesh();

    static ShapeMesh DefaultMesh();
};

}  // namespace Engine
