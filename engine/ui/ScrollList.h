#pragma once
// A vertical list of many items that keeps only the visible ones (plus one) alive: item objects are
// copies of a template, placed in a content rectangle that moves as the list scrolls, and reused for
// other indices when they leave the view. The list's own rectangle is the viewport; it clips its
// content. Dragging scrolls it. Once it has scrolled through a screenful it allocates no more.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

class RectTransform;

class ScrollList : public ComponentOf<ScrollList>, public IDragHandler {
public:
    // Fills an item object for an index; called whenever an object takes a new index.
    using BindItem = std::function<void(int index, GameObject& item)>;

    // The object copied for each item (a template, or an inactive child kept for the purpose).
    GameObject* ItemTemplate() const { return _itemTemplate.Get(); }
    void SetItemTemplate(GameObject* item) { _itemTemplate = item; }
    float ItemHeight() const { return _itemHeight; }  // canvas units
    void SetItemHeight(float height);
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    // Belongs to the instance: a copy of the list starts without one.
    void SetBindItem(BindItem bind) { _bind.call = std::move(bind); }

    int ItemCount() const { return _itemCount; }
    // Rebinds every visible item (the data may have changed).
    void SetItemCount(int count);
    // Canvas units scrolled from the top, 0 .. MaxScroll().
    float ScrollPosition() const { return _scroll; }
    void SetScrollPosition(float position);
    float MaxScroll() const;
    void ScrollToItem(int index);

    using VisibleItem = std::pair<int, Weak<GameObject>>;
    // The live item objects with their indices, in index order.
    const std::vector<VisibleItem>& VisibleItems() const { return _visible; }

    void OnDrag(const PointerEventData& data) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void LateUpdate() override { Refresh(false); }

private:
    RectTransform& Content();
    void Refresh(bool rebindAll);
    GameObject& TakeItem();
    void Place(GameObject& item, int index);

    Weak<GameObject> _itemTemplate;
    Weak<GameObject> _content;
    float _itemHeight = 100;
    float _spacing = 0;
    int _itemCount = 0;
    float _scroll = 0;
    struct Binder {
        Binder() = default;
        Binder(const Binder&) {}
        Binder& operator=(const Binder&) { return *this; }
        BindItem call;
    } _bind;
    std::vector<VisibleItem> _visible;
    std::vector<VisibleItem> _refreshed;  // Refresh's next _visible, kept for its capacity
    std::vector<Weak<GameObject>> _spare;  // deactivated items waiting for an index
};

}  // namespace Engine
