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

void SpriteGeometry::SetShape(Shape shape) {
    shape_ = std::move(shape);
    Tessellate(shape_, tessellated_);
}

ShapeMesh SpriteGeometry::DefaultMesh() {
    ShapeMesh mesh;
    Tessellate(Shape{}, mesh);
    return mesh;
}

const Texture* SpriteGeometry::Build(const Affine& toWorld, Color color, bool flipX, bool flipY,
                                     std::vector<MeshVertex>& vertices, std::vector<uint16_t>& indices) const {
    auto base = static_cast<uint16_t>(vertices.size());
    float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    auto place = [&](Vec2 local) {
        Vec3 world = toWorld.Apply({local.x * sx, local.y * sy, 0});
        return Vec2{world.x, world.y};
    };
    if (sprite_ && sprite_->texture) {
        Vec2 size = sprite_->WorldSize();
        Vec2 low{-sprite_->pivot.x * size.x, -sprite_->pivot.y * size.y};
        Vec2 high = low + size;
        Vec2 uv0 = sprite_->UvMin(), uv1 = sprite_->UvMax();
        vertices.push_back({place({low.x, high.y}), {uv0.x, uv0.y}, color});
        vertices.push_back({place({high.x, high.y}), {uv1.x, uv0.y}, color});
        vertices.push_back({place({high.x, low.y}), {uv1.x, uv1.y}, color});
        vertices.push_back({place({low.x, low.y}), {uv0.x, uv1.y}, color});
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
        return sprite_->texture.get();
    }
    for (Vec2 p : tessellated_.points) vertices.push_back({place(p), {}, color});
    for (uint16_t i : tessellated_.indices) indices.push_back(static_cast<uint16_t>(base + i));
    return nullptr;
}

}  // namespace Engine
