#pragma once
// Draws a sprite, or a plain shape when it has no sprite, tinted by a colour, under its object's
// transform.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderer> {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return geometry_.GetSprite(); }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { geometry_.SetSprite(std::move(sprite)); }
    const Shape& GetShape() const { return geometry_.GetShape(); }
    void SetShape(Shape shape) { geometry_.SetShape(std::move(shape)); }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    void Draw(MeshSink& sink) override;

private:
    SpriteGeometry geometry_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace Engine
