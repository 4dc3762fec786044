#pragma once
// List operations for any element type: random picks and shuffles, find, subsets, and the small
// stack and ring helpers. "None" results are empty optionals.
#include "engine/core/Random.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Kestra::IListExtension {

template <class T>
void Shuffle(std::vector<T>& list, Engine::Random& random = Engine::Random::Default()) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count - 1; ++i) std::swap(list[i], list[random.Range(i, count)]);
}

// Shuffles the elements from startIndex to endIndex, both included; the rest keep their places.
template <class T>
void ShuffleRange(std::vector<T>& list, int startIndex, int endIndex,
                  Engine::Random& random = Engine::Random::Default()) {
    const int count = static_cast<int>(list.size());
    if (startIndex < 0 || startIndex >= count || endIndex < startIndex || endIndex >= count)
        throw std::out_of_range("ShuffleRange: the range [" + std::to_string(startIndex) + ", " +
                                std::to_string(endIndex) + "] is outside a list of " + std::to_string(count));
    for (int i = startIndex; i < endIndex; ++i) std::swap(list[i], list[random.Range(i, endIndex + 1)]);
}

// Counts the sequence, then walks to a uniformly drawn position: any forward range will do.
template <std::ranges::forward_range R>
auto RandomElement(const R& sequence, Engine::Random& random = Engine::Random::Default())
    -> std::optional<std::ranges::range_value_t<R>> {
    const auto count = std::ranges::distance(sequence);
    if (count == 0) return std::nullopt;
    return *std::ranges::next(std::ranges::begin(sequence), random.Range(0, static_cast<int>(count)));
}

template <class T, class Predicate>
std::optional<T> Find(const std::vector<T>& list, Predicate&& predicate) {
    auto it = std::ranges::find_if(list, std::forward<Predicate>(predicate));
    if (it == list.end()) return std::nullopt;
    return *it;
}

// The elements in an order given by one random key per element (ties keep list order), cut to
// elementCount.
template <class T>
std::vector<T> GetRandomElements(const std::vector<T>& list, int elementCount,
                                 Engine::Random& random = Engine::Random::Default()) {
    std::vector<std::pair<int, const T*>> keyed;
    keyed.reserve(list.size());
    for (const T& element : list) keyed.emplace_back(random.Range(-99999, 99999), &element);
    std::ranges::stable_sort(keyed, {}, &std::pair<int, const T*>::first);
    std::vector<T> picked;
    for (size_t i = 0; i < keyed.size() && static_cast<int>(i) < elementCount; ++i) picked.push_back(*keyed[i].second);
    return picked;
}

// A list of each element's own copy, for elements that clone themselves (element->Clone()).
template <class T>
auto Clone(const std::vector<T>& list) {
    std::vector<decltype(list.front()->Clone())> copies;
    copies.reserve(list.size());
    for (const T& element : list) copies.push_back(element->Clone());
    return copies;
}

template <class T>
bool IsSubsetOf(const std::vector<T>& a, const std::vector<T>& b) {
    return std::ranges::all_of(a, [&](const T& element) { return std::ranges::find(b, element) != b.end(); });
}

template <class T>
const T& Last(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Last: the list is empty");
    return list.back();
}

// The list read as a ring: any index, negative ones included, lands on an element.
template <class T>
const T& NextItemClosedLoop(const std::vector<T>& list, int index) {
    if (list.empty()) throw std::out_of_range("NextItemClosedLoop: the list is empty");
    const int count = static_cast<int>(list.size());
    return list[static_cast<size_t>((index % count + count) % count)];
}

template <class T>
std::optional<T> Pop(std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    std::optional<T> last(std::move(list.back()));
    list.pop_back();
    return last;
}

// Resets every element to its empty value; the count stays.
template <class T>
void CleanUp(std::vector<T>& list) {
    for (T& element : list) element = T{};
}

}  // namespace Kestra::IListExtension
