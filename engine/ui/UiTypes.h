#pragma once
// Registers the UI toolkit's components with the component registry, so that views can be
// authored as JSON templates. The classes keep their state private, so each field goes through its
// setter. Call once before such content is read. Fields, by component:
//   RectTransform      anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta   [x, y]
//   Canvas             sortingOrder, overrideSorting
//   CanvasScaler       mode ("ConstantPixelSize" | "ScaleWithScreenSize"), scaleFactor,
//                      referenceResolution [w, h], matchWidthOrHeight
//   CanvasGroup        alpha, interactable, blocksTouches
//   TouchReceiver, RectMask
//   Image              color, sprite (an image file inside the content root), fillMethod
//                      ("None" | "Horizontal" | "Vertical" | "Radial360"), fillAmount, touchTarget
//   Label              text, richText, fontSize, bold, alignment ("Left" | "Center" | "Right"),
//                      verticalAlignment ("Top" | "Middle" | "Bottom"), margins, wordWrapping,
//                      color, touchTarget
//   Button             interactable
//   LayoutGroup        direction ("Horizontal" | "Vertical"), padding, spacing, childAlignment,
//                      controlChildWidth, controlChildHeight
//   ContentSizeFitter  horizontalFit, verticalFit ("Unconstrained" | "PreferredSize")
// Margins and padding are [left, top, right, bottom] in canvas units.
namespace Engine {

void RegisterUiTypes();

}  // namespace Engine
