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
    if (!(height > 0)) throw std::invalid_argument("item height must be positive");
    itemHeight_ = height;
    Refresh(true);
}

void ScrollList::SetItemCount(int count) {
    itemCount_ = std::max(count, 0);
    Refresh(true);
}

float ScrollList::MaxScroll() const {
    float content = itemCount_ * (itemHeight_ + spacing_) - (itemCount_ > 0 ? spacing_ : 0);
    float view = RequireRectTransform(Owner()).Size().y;
    return std::max(content - view, 0.0f);
}

void ScrollList::SetScrollPosition(float position) {
    scroll_ = std::clamp(position, 0.0f, MaxScroll());
    Refresh(false);
}

void ScrollList::ScrollToItem(int index) { SetScrollPosition(index * (itemHeight_ + spacing_)); }

void ScrollList::OnDrag(const PointerEventData& data) {
    // Screen pixels to canvas units: the viewport's scale on the screen. Pulling up (screen y
    // falling) brings later items into view.
    float scale = std::fabs(GetTransform().LossyScale().y);
    SetScrollPosition(scroll_ - data.delta.y / (scale > 0 ? scale : 1));
}

void ScrollList::RemapReferences(const CloneMap& map) {
    map.Remap(itemTemplate_);
    map.Remap(content_);
    // The items were copied with the content: the copy takes its own.
    for (auto& [index, item] : visible_) map.Remap(item);
    refreshed_.clear();
    for (auto& item : spare_) map.Remap(item);
}

RectTransform& ScrollList::Content() {
    if (!content_) {
        GameObject& content = World::Current().CreateObject("Content", &GetTransform());
        content_ = &content;
    }
    RectTransform& rect = RequireRectTransform(*content_);
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, MaxScroll() + RequireRectTransform(Owner()).Size().y});
    rect.SetAnchoredPosition({0, scroll_});
    return rect;
}

void ScrollList::Refresh(bool rebindAll) {
    if (!itemTemplate_ || !Owner().InScene()) return;
    Content();
    float stride = itemHeight_ + spacing_;
    float view = RequireRectTransform(Owner()).Size().y;
    int first = std::max(static_cast<int>(std::floor(scroll_ / stride)), 0);
    int last = std::min(static_cast<int>(std::floor((scroll_ + view) / stride)), itemCount_ - 1);

    // Items that keep their index stay; the others wait among the spares for the new indices.
    refreshed_.clear();
    for (auto& [index, item] : visible_) {
        bool keep = index >= first && index <= last && !rebindAll && item;
        if (keep) {
            refreshed_.emplace_back(index, item);
        } else if (GameObject* object = item.Get()) {
            object->SetActive(false);
            spare_.emplace_back(object);
        }
    }
    visible_.swap(refreshed_);
    refreshed_.clear();
    size_t kept = 0;
    for (int index = first; index <= last; ++index) {
        if (kept < visible_.size() && visible_[kept].first == index) {
            refreshed_.push_back(visible_[kept++]);
            continue;
        }
        GameObject& item = TakeItem();
        refreshed_.emplace_back(index, &item);
        Place(item, index);
        if (bind_.call) bind_.call(index, item);
    }
    visible_.swap(refreshed_);
}

GameObject& ScrollList::TakeItem() {
    while (!spare_.empty()) {
        GameObject* item = spare_.back().Get();
        spare_.pop_back();
        if (item) {
            item->SetActive(true);
            return *item;
        }
    }
    GameObject& item = World::Current().Instantiate(*itemTemplate_, &Content().GetTransform());
    item.SetActive(true);
    return item;
}

void ScrollList::Place(GameObject& item, int index) {
    RectTransform& rect = RequireRectTransform(item);
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, itemHeight_});
    rect.SetAnchoredPosition({0, -index * (itemHeight_ + spacing_)});
}

}  // namespace Engine
