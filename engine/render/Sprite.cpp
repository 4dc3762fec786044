#include "engine/render/Sprite.h"

namespace Engine {

PixelRect Sprite::Region() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    return texture ? PixelRect{0, 0, texture->Width(), texture->Height()} : PixelRect{};
}

Vec2 Sprite::WorldSize() const {
    PixelRect r = Region();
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
    sprite_ = std::move(sprite);
    built_.reset();
}

void SpriteGeometry::SetShape(Shape shape) {
    shape_ = std::move(shape);
    Tessellate(shape_, tessellated_);
    built_.reset();
}

ShapeMesh SpriteGeometry::DefaultMesh() {
    ShapeMesh mesh;
    Tessellate(Shape{}, mesh);
    return mesh;
}

const LocalMesh& SpriteGeometry::Mesh(Color color, bool flipX, bool flipY) const {
    MeshKey key{color, flipX, flipY};
    if (built_ != key) Rebuild(key);
    return mesh_;
}

void SpriteGeometry::Rebuild(const MeshKey& key) const {
    mesh_.Clear();
    built_ = key;
    float sx = key.flipX ? -1.0f : 1.0f, sy = key.flipY ? -1.0f : 1.0f;
    auto vertex = [&](Vec2 local, Vec2 uv) { return DrawVertex::From({local.x * sx, local.y * sy}, key.color, uv); };
    if (sprite_ && sprite_->texture) {
        Vec2 size = sprite_->WorldSize();
        Vec2 low{-sprite_->pivot.x * size.x, -sprite_->pivot.y * size.y};
        Vec2 high = low + size;
        Vec2 uv0 = sprite_->UvMin(), uv1 = sprite_->UvMax();
        mesh_.vertices = {vertex({low.x, high.y}, {uv0.x, uv0.y}), vertex({high.x, high.y}, {uv1.x, uv0.y}),
                          vertex({high.x, low.y}, {uv1.x, uv1.y}), vertex({low.x, low.y}, {uv0.x, uv1.y})};
        mesh_.indices = {0, 1, 2, 0, 2, 3};
        mesh_.texture = sprite_->texture.get();
        return;
    }
    mesh_.vertices.reserve(tessellated_.points.size());
    for (Vec2 p : tessellated_.points) mesh_.vertices.push_back(vertex(p, {}));
    mesh_.indices = tessellated_.indices;
}

}  // namespace Engine
