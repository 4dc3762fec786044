#pragma once
// A UI image: a sprite stretched over the rectangle, or a plain colour without one, tinted by its
// colour. With a fill method it shows only FillAmount of itself: from the left (horizontal), from
// the bottom (vertical), or as a clockwise pie from twelve o'clock (radial), the way progress bars
// and countdowns do.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public ComponentOf<Image, Graphic> {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    float FillAmount() const { return _fillAmount; }  // 0..1
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Populate(UiMesh& mesh, float pixelsPerUnit) override;

private:
    void PopulateRadial(UiMesh& mesh, Rect area, Vec2 uv0, Vec2 uv1, Color color) const;

    std::shared_ptr<const Sprite> _sprite;
    FillMethod _fillMethod = FillMethod::None;
    float _fillAmount = 1;
};

}  // namespace Engine
