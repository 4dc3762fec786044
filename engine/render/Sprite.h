#pragma once
// A sprite is a region of a texture with a pivot and a pixel density. SpriteGeometry is what a
// sprite renderer or a sprite mask draws: its sprite, or a plain shape when it has none.
#include "engine/render/LocalMesh.h"
#include "engine/render/Shape.h"
#include "engine/render/Texture.h"

#include <memory>
#include <optional>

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
    // A sprite's pixels may change; its region, pivot and density must not once it is set here.
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    const Shape& GetShape() const { return _shape; }
    void SetShape(Shape shape);

    // The mesh in local units, tinted and mirrored, with the texture to draw it with (null for a
    // shape). Kept until the sprite, the shape or one of the arguments changes.
    const LocalMesh& Mesh(Color color, bool flipX, bool flipY) const;

private:
    struct MeshKey {
        Color color;
        bool flipX = false, flipY = false;
        bool operator==(const MeshKey&) const = default;
    };

    void Rebuild(const MeshKey& key) const;

    std::shared_ptr<const Sprite> _sprite;
    Shape _shape;
    ShapeMesh _tessellated = DefaultMesh();
    mutable LocalMesh _mesh;
    mutable std::optional<MeshKey> _built;  // empty: _mesh is out of date

    static ShapeMesh DefaultMesh();
};

}  // namespace Engine
