/*
 * Keeps a base value, two bounds and a sorted modifier list, and derives the current value from
 * them. A changed base or modifier list runs RecalculateValue, which takes the result of
 * CalculateFinalValuePOE, bounds it and calls the listeners when the value has moved far enough
 * from the one last announced. Setting a bound does not recalculate, so it reaches the value at
 * the next recalculation. Modifiers find their stat through _self and ask for a recalculation when
 * their own value changes.
 */
#include "data/stats/Stat.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kestra::Stats {

namespace {

// Smaller changes of the value are not announced.
constexpr float kNoticeableChange = 0.0001f;
// Singles this large have no hundredths to round.
constexpr float kNoFraction = 8388608.0f;

// Works in double so that scaling by 100 loses no digits of the single: 0.125 becomes 12.5, then
// 12, then 0.12, while 0.375 gives 0.38.
float RoundToHundredths(float value) {
    if (!std::isfinite(value) || std::fabs(value) >= kNoFraction) return value;
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

}  // namespace

Stat::Stat() : _self(std::make_shared<Stat*>(this)) {}

Stat::Stat(float baseValue) : Stat() { SetBaseValue(baseValue); }

Stat::Stat(float baseValue, float min, float max) : Stat(baseValue) {
    // The lower bound goes first: with bounds -20 and -5, the -5 would be refused while the lower
    // bound is still the default 0.
    SetConstraintMin(min);
    SetConstraintMax(max);
}

void Stat::SetBaseValue(float value) {
    if (std::isnan(value)) {
        Engine::Log::Error("Stat base value is not a number; keeping {0}", _baseValue);
        return;
    }
    float clamped = std::clamp(value, _minValue, _maxValue);
    if (clamped == _baseValue) return;
    _baseValue = clamped;
    RecalculateValue();
}

void Stat::SetConstraintMin(float min) {
    if (_maxValue >= min)
        _minValue = min;
    else
        Engine::Log::Error("Min value {0} cannot be greater than Max value  {1}", min, _maxValue);
}

void Stat::SetConstraintMax(float max) {
    if (_minValue <= max)
        _maxValue = max;
    else
        Engine::Log::Error("Max value {0} cannot be smaller than Min value  {1}", max, _minValue);
}

void Stat::AddListener(const StatListener& listener) {
    _listeners.push_back(listener);
    listener(_value);
}

void Stat::RemoveListener(const StatListener& listener) {
    auto found = std::find(_listeners.begin(), _listeners.end(), listener);
    if (found != _listeners.end()) _listeners.erase(found);
}

const std::shared_ptr<StatModifier>& Stat::GetModifier(size_t index) const { return _attributeModifiers.at(index); }

void Stat::AddModifier(const std::shared_ptr<StatModifier>& mod) {
    // mod must not be null. From here on its SetValue recalculates this stat.
    mod->SetStat(this);
    _attributeModifiers.push_back(mod);
    // std::sort is not stable, so modifiers of equal order may land in either sequence.
    std::sort(_attributeModifiers.begin(), _attributeModifiers.end(),
              [this](const auto& a, const auto& b) { return CompareModifierOrder(*a, *b) < 0; });
    RecalculateValue();
}

bool Stat::RemoveModifier(const std::shared_ptr<StatModifier>& mod) {
    auto found = std::find(_attributeModifiers.begin(), _attributeModifiers.end(), mod);
    if (found == _attributeModifiers.end()) return false;
    _attributeModifiers.erase(found);
    mod->SetStat(nullptr);
    RecalculateValue();
    return true;
}

bool Stat::HasModifier(const std::shared_ptr<StatModifier>& mod) const {
    return std::find(_attributeModifiers.begin(), _attributeModifiers.end(), mod) != _attributeModifiers.end();
}

void Stat::ClearModifiers() {
    _attributeModifiers.clear();
    RecalculateValue();
}

bool Stat::RemoveAllModifiersFromSource(ModifierSource source) {
    bool removed = false;
    // Runs backwards so that an erase shifts only entries already visited.
    for (size_t i = _attributeModifiers.size(); i-- > 0;) {
        if (_attributeModifiers[i]->Source() != source) continue;
        _attributeModifiers[i]->SetStat(nullptr);
        _attributeModifiers.erase(_attributeModifiers.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    // Runs even when nothing was removed; LastValue then takes the value held until now.
    RecalculateValue();
    return removed;
}

size_t Stat::CountModifiersFromSource(ModifierSource source) const {
    return static_cast<size_t>(std::count_if(_attributeModifiers.begin(), _attributeModifiers.end(),
                                             [source](const auto& mod) { return mod->Source() == source; }));
}

int Stat::CompareModifierOrder(const StatModifier& a, const StatModifier& b) const {
    if (a.Order() < b.Order()) return -1;
    if (a.Order() > b.Order()) return 1;
    return 0;
}

float Stat::CalculateFinalValue(float baseValue) const {
    float value = baseValue;
    float sumPercentAdd = 0;
    for (size_t i = 0; i < _attributeModifiers.size(); ++i) {
        const StatModifier& mod = *_attributeModifiers[i];
        switch (mod.Type()) {
            case StatModType::Flat:
                value += mod.Value();
                break;
            case StatModType::PercentMul:
                value *= 1 + mod.Value();
                break;
            case StatModType::PercentAdd:
                sumPercentAdd += mod.Value();
                // The sum applies at the end of each run of additive entries, and a later run
                // starts again from 0.
                if (i + 1 == _attributeModifiers.size() ||
                    _attributeModifiers[i + 1]->Type() != StatModType::PercentAdd) {
                    value *= 1 + sumPercentAdd;
                    sumPercentAdd = 0;
                }
                break;
        }
    }
    return RoundToHundredths(value);
}

// Positive and negative multipliers are summed apart. Base 10, flat 5, additive 0.3 and
// multipliers 0.5, 0.3 and -0.2 give 15 x 1.3 = 19.5, then x 1.8 = 35.1, then x 0.8 = 28.08.
float Stat::CalculateFinalValuePOE(float baseValue) const {
    float flat = 0, percentAdd = 0, positiveMul = 0, negativeMul = 0;
    for (const auto& mod : _attributeModifiers) {
        switch (mod->Type()) {
            case StatModType::Flat:
                flat += mod->Value();
                break;
            case StatModType::PercentAdd:
                percentAdd += mod->Value();
                break;
            case StatModType::PercentMul:
                (mod->Value() >= 0 ? positiveMul : negativeMul) += mod->Value();
                break;
        }
    }
    float value = (baseValue + flat) * (1 + percentAdd);
    value *= 1 + positiveMul;
    value *= 1 + negativeMul;
    return value;
}

float Stat::CalculateTemporaryValue(float baseValue) const { return Bounded(CalculateFinalValuePOE(baseValue)); }

void Stat::RecalculateValue() {
    _lastCalculated = _value;
    _value = Bounded(CalculateFinalValuePOE(_baseValue));
    // Measured against the announced value, not the previous one, so small steps add up: of two
    // rises of 0.00006, the second is announced.
    if (std::fabs(_value - _lastValue) > kNoticeableChange) {
        // Stored before the calls, so a listener that causes a recalculation is compared with the
        // value being announced.
        _lastValue = _value;
        InvokeListeners();
    }
}

void Stat::InvokeListeners() const {
    if (_listeners.empty()) return;
    // A listener may add or remove listeners.
    const std::vector<StatListener> listeners = _listeners;
    // _value is read at each call: if a listener changes the stat, the remaining ones get the
    // newer value.
    for (const auto& listener : listeners) listener(_value);
}

float Stat::Bounded(float value) const {
    if (std::isnan(value)) return _minValue;
    return std::clamp(value, _minValue, _maxValue);
}

std::string Stat::ToString() const {
    return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8} count: {9}", "_baseValue", _baseValue, "_value",
                       _value, "_minValue", _minValue, "_maxValue", _maxValue, "attributeModifiers",
                       _attributeModifiers.size());
}

}  // namespace Kestra::Stats
