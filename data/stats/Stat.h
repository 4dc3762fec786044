#pragma once
// A number with a base value, bounds and modifiers; its value is recalculated whenever one of them
// changes, and listeners hear of every change larger than a ten-thousandth.
#include "data/stats/StatModifier.h"
#include "framework/services/Callback.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Kestra::Stats {

using StatListener = EventSystem::Callback<float>;
using ModifierList = std::vector<std::shared_ptr<StatModifier>>;

class Stat {
public:
    Stat();
    explicit Stat(float baseValue);
    // The base value is set first, against the default bounds, and then the bounds.
    Stat(float baseValue, float min, float max);
    virtual ~Stat() = default;
    // Modifiers point back at their stat, so a stat stays where it was made.
    Stat(const Stat&) = delete;
    Stat& operator=(const Stat&) = delete;

    float BaseValue() const { return _baseValue; }
    // Clamped to the bounds; a NaN is refused with a log line.
    void SetBaseValue(float value);
    float Value() const { return _value; }
    // The value before the latest recalculation.
    float LastValue() const { return _lastCalculated; }
    float ConstraintMin() const { return _minValue; }
    float ConstraintMax() const { return _maxValue; }
    // A bound on the wrong side of the other is refused with a log line. Neither re-clamps.
    void SetConstraintMin(float min);
    void SetConstraintMax(float max);

    // Called at once with the current value, then after every noticeable change.
    void AddListener(const StatListener& listener);
    void RemoveListener(const StatListener& listener);
    void ClearAllListeners() { _listeners.clear(); }

    const ModifierList& Modifiers() const { return _attributeModifiers; }
    // Throws std::out_of_range outside the list.
    virtual const std::shared_ptr<StatModifier>& GetModifier(size_t index) const;
    // The same modifier may be added twice.
    virtual void AddModifier(const std::shared_ptr<StatModifier>& mod);
    virtual bool RemoveModifier(const std::shared_ptr<StatModifier>& mod);
    bool HasModifier(const std::shared_ptr<StatModifier>& mod) const;
    // Removed modifiers keep pointing at this stat.
    void ClearModifiers();
    virtual bool RemoveAllModifiersFromSource(ModifierSource source);
    virtual size_t CountModifiersFromSource(ModifierSource source) const;

    virtual int CompareModifierOrder(const StatModifier& a, const StatModifier& b) const;
    // Order-dependent: consecutive additive percentages are summed before they apply; the result
    // is rounded to two decimals, halves to even.
    virtual float CalculateFinalValue(float baseValue) const;
    // Order-independent: ((base + flat) x (1 + additive)) x (1 + positive mul) x (1 + negative mul).
    virtual float CalculateFinalValuePOE(float baseValue) const;
    // The value the stat would have with that base; nothing changes and nobody hears of it.
    float CalculateTemporaryValue(float baseValue) const;
    void RecalculateValue();
    void InvokeListeners() const;

    virtual std::string ToString() const;

private:
    friend class StatModifier;

    // Bounds a calculated value; a NaN (an infinite value times zero) becomes the lower bound.
    float Bounded(float value) const;

    float _baseValue = 0;
    float _value = 0;
    float _minValue = 0;
    float _maxValue = std::numeric_limits<float>::max();
    float _lastCalculated = 0;
    ModifierList _attributeModifiers;
    float _lastValue = 0;  // the value last announced
    std::vector<StatListener> _listeners;
    // What modifiers hold to find this stat; expires with it.
    std::shared_ptr<Stat*> _self;
};

}  // namespace Kestra::Stats
