#pragma once
// Draws a sprite, or a plain shape when it has no sprite, tinted by a colour, under its object's
// transform.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderer> {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return _geometry.GetSprite(); }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _geometry.SetSprite(std::move(sprite)); }
    const Shape& GetShape() const { return _geometry.GetShape(); }
    void SetShape(Shape shape) { _geometry.SetShape(std::move(shape)); }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    void Draw(MeshSink& sink) override;
    std::optional<Box2> CullBox() const override;

private:
    SpriteGeometry _geometry;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
};

}  // namespace Engine
