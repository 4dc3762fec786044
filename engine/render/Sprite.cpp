/*
 * Works out a sprite's region, world size and texture coordinates, and builds the local mesh that
 * draws it. SpriteGeometry keeps the last mesh with the colour and flips it was built for; Mesh
 * rebuilds it when those differ or when a setter has emptied the key. Without a sprite that has a
 * texture, the tessellated shape is drawn instead.
 */
#include "engine/render/Sprite.h"

namespace Engine {

PixelRect Sprite::Region() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    return texture ? PixelRect{0, 0, texture->Width(), texture->Height()} : PixelRect{};
}

Vec2 Sprite::WorldSize() const {
    PixelRect r = Region();
    // A region of 200 x 100 pixels at 100 pixels per unit is 2 x 1 world units.
    return {r.width / pixelsPerUnit, r.height / pixelsPerUnit};
}

Vec2 Sprite::UvMin() const {
    PixelRect r = Region();
    return texture ? Vec2{static_cast<float>(r.x) / texture->Width(), static_cast<float>(r.y) / texture->Height()}
                   : Vec2{};
}

Vec2 Sprite::UvMax() const {
    PixelRect r = Region();
    return texture ? Vec2{static_cast<float>(r.x + r.width) / texture->Width(),
                          static_cast<float>(r.y + r.height) / texture->Height()}
                   : Vec2{1, 1};
}

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

void SpriteGeometry::SetSprite(std::shared_ptr<const Sprite> sprite) {
    _sprite = std::move(sprite);
    _built.reset();
}

void SpriteGeometry::SetShape(Shape shape) {
    _shape = std::move(shape);
    // Done here rather than in Rebuild, so a change of colour or flip does not tessellate again.
    Tessellate(_shape, _tessellated);
    _built.reset();
}

// Matches the default Shape, so geometry whose shape was never set still has its 1 x 1 rectangle.
ShapeMesh SpriteGeometry::DefaultMesh() {
    ShapeMesh mesh;
    Tessellate(Shape{}, mesh);
    return mesh;
}

const LocalMesh& SpriteGeometry::Mesh(Color color, bool flipX, bool flipY) const {
    MeshKey key{color, flipX, flipY};
    // An empty optional differs from every key, so a reset always leads to a rebuild.
    if (_built != key) Rebuild(key);
    return _mesh;
}

void SpriteGeometry::Rebuild(const MeshKey& key) const {
    _mesh.Clear();
    _built = key;
    float sx = key.flipX ? -1.0f : 1.0f, sy = key.flipY ? -1.0f : 1.0f;
    auto vertex = [&](Vec2 local, Vec2 uv) { return DrawVertex::From({local.x * sx, local.y * sy}, key.color, uv); };
    if (_sprite && _sprite->texture) {
        Vec2 size = _sprite->WorldSize();
        // Puts the pivot at the local origin: size 2 x 1 with pivot (0.5, 0.5) starts at (-1,
        // -0.5). Flips therefore mirror about the pivot.
        Vec2 low{-_sprite->pivot.x * size.x, -_sprite->pivot.y * size.y};
        Vec2 high = low + size;
        Vec2 uv0 = _sprite->UvMin(), uv1 = _sprite->UvMax();
        // Local y grows upwards but texture v grows downwards, so the high corners take uv0.y. The
        // order is top left, top right, bottom right, bottom left, which the indices below rely
        // on.
        _mesh.vertices = {vertex({low.x, high.y}, {uv0.x, uv0.y}), vertex({high.x, high.y}, {uv1.x, uv0.y}),
                          vertex({high.x, low.y}, {uv1.x, uv1.y}), vertex({low.x, low.y}, {uv0.x, uv1.y})};
        _mesh.indices = {0, 1, 2, 0, 2, 3};
        _mesh.texture = _sprite->texture.get();
    } else {
        _mesh.vertices.reserve(_tessellated.points.size());
        for (Vec2 p : _tessellated.points) _mesh.vertices.push_back(vertex(p, {}));
        _mesh.indices = _tessellated.indices;
    }
    _mesh.FindBox();
}

}  // namespace Engine
