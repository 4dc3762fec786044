#pragma once
// A vertical list of many items that keeps only the visible ones (plus one) alive: item objects are
// copies of a template, placed in a content rectangle that moves as the list scrolls, and reused for
// other indices when they leave the view. The list's own rectangle is the viewport; it clips its
// content. Dragging scrolls it. Once it has scrolled through a screenful it allocates no more.
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

class GameObject;
class RectTransform;

class ScrollList : public ComponentOf<ScrollList>, public IDragHandler {
public:
    // Fills an item object for an index; called whenever an object takes a new index.
    using BindItem = std::function<void(int index, GameObject& item)>;

    // The object copied for each item (a template, or an inactive child kept for the purpose).
    GameObject* ItemTemplate() const { return itemTemplate_.Get(); }
    void SetItemTemplate(GameObject* item) { itemTemplate_ = item; }
    float ItemHeight() const { return itemHeight_; }  // canvas units
    void SetItemHeight(float height);
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    // Belongs to the instance: a copy of the list starts without one.
    void SetBindItem(BindItem bind) { bind_.call = std::move(bind); }

    int ItemCount() const { return itemCount_; }
    // Rebinds every visible item (the data may have changed).
    void SetItemCount(int count);
    // Canvas units scrolled from the top, 0 .. MaxScroll().
    float ScrollPosition() const { return scroll_; }
    void SetScrollPosition(float position);
    float MaxScroll() const;
    void ScrollToItem(int index);

    using VisibleItem = std::pair<int, Weak<GameObject>>;
    // The live item objects with their indices, in index order.
    const std::vector<VisibleItem>& VisibleItems() const { return visible_; }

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

    Weak<GameObject> itemTemplate_;
    Weak<GameObject> content_;
    float itemHeight_ = 100;
    float spacing_ = 0;
    int itemCount_ = 0;
    float scroll_ = 0;
    struct Binder {
        Binder() = default;
        Binder(const Binder&) {}
        Binder& operator=(const Binder&) { return *this; }
        BindItem call;
    } bind_;
    std::vector<VisibleItem> visible_;
    std::vector<VisibleItem> refreshed_;  // Refresh's next visible_, kept for its capacity
    std::vector<Weak<GameObject>> spare_;  // deactivated items waiting for an index
};

}  // namespace Engine
