#pragma once
// The base of everything a canvas draws (images, labels). A graphic fills a mesh in its rectangle's
// local space; the UI pass places it on the screen and applies the groups' opacity. A graphic that
// is a touch target catches taps on its rectangle for the buttons above it.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace Engine {

class Texture;

// Triangles in a rectangle's local space with at most one texture.
struct UiMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    const Texture* texture = nullptr;

    void Clear();
    // An axis-aligned quad; uv (0, 0) is the texture's top left.
    void AddQuad(Rect area, Vec2 uvTopLeft, Vec2 uvBottomRight, Color color);
};

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Shorthand for the colour's alpha, what fades change.
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool TouchTarget() const { return _touchTarget; }
    void SetTouchTarget(bool target) { _touchTarget = target; }

    RectTransform& GetRectTransform() const;

    // Fills `mesh` (cleared by the caller). `pixelsPerUnit` is the canvas scale, for graphics that
    // rasterize (text).
    virtual void Populate(UiMesh& mesh, float pixelsPerUnit) = 0;

protected:
    void Awake() override;

private:
    Color _color = Color::White();
    bool _touchTarget = true;
};

}  // namespace Engine
