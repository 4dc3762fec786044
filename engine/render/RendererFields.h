#pragma once
// Field registrations that several drawing classes share: a Renderer's sorting and masking, and a
// shape held behind GetShape/SetShape. Included by registration files only.
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shape.h"

#include <string>

namespace Engine {

template <class T>
void AddRendererFields(ComponentType<T>& type) {
    type.Setter("sortingLayerName", &Renderer::SetSortingLayerName)
        .Setter("sortingOrder", &Renderer::SetSortingOrder)
        .Setter("maskInteraction", &Renderer::SetMaskInteraction,
                {{"None", MaskInteraction::None},
                 {"VisibleInsideMask", MaskInteraction::VisibleInsideMask},
                 {"VisibleOutsideMask", MaskInteraction::VisibleOutsideMask}});
}

// Each key changes one part of the shape, so they may come in any order.
template <class T>
void AddShapeFields(ComponentType<T>& type) {
    auto part = [&type](std::string key, auto read) {
        type.Custom(std::move(key), [read](FieldReader& reader, T& object) {
            Shape shape = object.GetShape();
            read(reader, shape);
            object.SetShape(std::move(shape));
        });
    };
    const EnumNames<ShapeKind> kinds{{"Rectangle", ShapeKind::Rectangle},
                                     {"RoundedRectangle", ShapeKind::RoundedRectangle},
                                     {"Ellipse", ShapeKind::Ellipse},
                                     {"Polygon", ShapeKind::Polygon}};
    part("shape", [kinds](FieldReader& reader, Shape& shape) { ReadEnumField(reader, shape.kind, kinds); });
    part("size", [](FieldReader& reader, Shape& shape) { ReadField(reader, shape.size); });
    part("cornerRadius", [](FieldReader& reader, Shape& shape) { ReadField(reader, shape.cornerRadius); });
    part("points", [](FieldReader& reader, Shape& shape) { ReadField(reader, shape.points); });
    part("segments", [](FieldReader& reader, Shape& shape) { ReadField(reader, shape.segments); });
}

}  // namespace Engine
