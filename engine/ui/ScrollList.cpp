/*
 * Shows a long list through a small set of item objects that are reused while scrolling. Changes
 * of count, height or position lead to Refresh(), which works out the visible index range, keeps
 * items already in it, and fills the gaps from spares or new copies of the template. The content
 * object is moved as a whole, so a kept item needs no new position. The bind callback fills an
 * item when it takes on an index.
 */
#include "engine/ui/ScrollList.h"

#include "engine/core/CloneMap.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

void ScrollList::Awake() {
    RequireRectTransform(Owner());
    if (!Owner().GetComponent<RectMask>()) Owner().AddComponent<RectMask>();
}

void ScrollList::SetItemHeight(float height) {
    // Refresh() divides by height plus spacing; the negated test also rejects NaN.
    if (!(height > 0)) throw std::invalid_argument("item height must be positive");
    _itemHeight = height;
    Refresh(true);
}

void ScrollList::SetItemCount(int count) {
    _itemCount = std::max(count, 0);
    Refresh(true);
}

float ScrollList::MaxScroll() const {
    // There is one gap fewer than there are items: 10 items of 40 with spacing 10 make 490, so a
    // view of 200 can scroll by 290.
    float content = _itemCount * (_itemHeight + _spacing) - (_itemCount > 0 ? _spacing : 0);
    float view = RequireRectTransform(Owner()).Size().y;
    return std::max(content - view, 0.0f);
}

void ScrollList::SetScrollPosition(float position) {
    _scroll = std::clamp(position, 0.0f, MaxScroll());
    Refresh(false);
}

// The position is clamped, so one of the last items may end up below the top of the view.
void ScrollList::ScrollToItem(int index) { SetScrollPosition(index * (_itemHeight + _spacing)); }

void ScrollList::OnDrag(const PointerEventData& data) {
    // Screen pixels to canvas units: the viewport's scale on the screen. Pulling up (screen y
    // falling) brings later items into view.
    float scale = std::fabs(GetTransform().LossyScale().y);
    // A delta of -30 pixels at scale 1.5 scrolls by +20 units. A scale of 0 falls back to 1 to
    // avoid the division.
    SetScrollPosition(_scroll - data.delta.y / (scale > 0 ? scale : 1));
}

void ScrollList::RemapReferences(const CloneMap& map) {
    map.Remap(_itemTemplate);
    map.Remap(_content);
    // The items were copied with the content: the copy takes its own.
    for (auto& [index, item] : _visible) map.Remap(item);
    _refreshed.clear();
    for (auto& item : _spare) map.Remap(item);
}

RectTransform& ScrollList::Content() {
    // Created on first use, or again when the reference has become empty.
    if (!_content) {
        GameObject& content = World::Current().CreateObject("Content", &GetTransform());
        _content = &content;
    }
    RectTransform& rect = RequireRectTransform(*_content);
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, MaxScroll() + RequireRectTransform(Owner()).Size().y});
    // The content hangs from the top edge with y up, so a growing scroll value lifts it.
    rect.SetAnchoredPosition({0, _scroll});
    return rect;
}

void ScrollList::Refresh(bool rebindAll) {
    // Without a template or a scene the new values are kept but no items are made.
    if (!_itemTemplate || !Owner().InScene()) return;
    Content();
    float stride = _itemHeight + _spacing;
    float view = RequireRectTransform(Owner()).Size().y;
    // With stride 50, scroll 120 and view 200 the range runs from floor(2.4) = 2 to floor(6.4) =
    // 6, so partly visible items at both ends count. For an empty list last is -1 and the loop
    // below does not run.
    int first = std::max(static_cast<int>(std::floor(_scroll / stride)), 0);
    int last = std::min(static_cast<int>(std::floor((_scroll + view) / stride)), _itemCount - 1);

    // Items that keep their index stay; the others wait among the spares for the new indices.
    _refreshed.clear();
    for (auto& [index, item] : _visible) {
        bool keep = index >= first && index <= last && !rebindAll && item;
        if (keep) {
            _refreshed.emplace_back(index, item);
        } else if (GameObject* object = item.Get()) {
            // Hidden rather than destroyed, so TakeItem() can hand it out again. Items whose
            // object is gone are dropped here.
            object->SetActive(false);
            _spare.emplace_back(object);
        }
    }
    _visible.swap(_refreshed);
    _refreshed.clear();
    size_t kept = 0;
    for (int index = first; index <= last; ++index) {
        // Both sequences ascend, since the list is always built in index order, so one cursor is
        // enough to find the kept items.
        if (kept < _visible.size() && _visible[kept].first == index) {
            _refreshed.push_back(_visible[kept++]);
            continue;
        }
        GameObject& item = TakeItem();
        _refreshed.emplace_back(index, &item);
        Place(item, index);
        // Kept items skip this call, which is why a change of their data needs a refresh with
        // rebindAll.
        if (_bind.call) _bind.call(index, item);
    }
    _visible.swap(_refreshed);
}

GameObject& ScrollList::TakeItem() {
    while (!_spare.empty()) {
        GameObject* item = _spare.back().Get();
        _spare.pop_back();
        // A spare whose object has been destroyed meanwhile is discarded and the next one tried.
        if (item) {
            item->SetActive(true);
            return *item;
        }
    }
    GameObject& item = World::Current().Instantiate(*_itemTemplate, &Content().GetTransform());
    item.SetActive(true);
    return item;
}

void ScrollList::Place(GameObject& item, int index) {
    RectTransform& rect = RequireRectTransform(item);
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, _itemHeight});
    // Items hang down from the top of the content: with stride 50, index 3 sits at y = -150.
    rect.SetAnchoredPosition({0, -index * (_itemHeight + _spacing)});
}

}  // namespace Engine
