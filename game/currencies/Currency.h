#pragma once
// The game's money: an amount held within 0 .. its maximum, whose additions pass through a gain
// calculator (a stat whose modifiers turn an added amount into what is really added), and whose
// listeners hear the new amount.
#include "data/saving/CurrencyType.h"
#include "data/stats/Stat.h"
#include "framework/services/Callback.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kestra::Currencies {

using AmountListener = EventSystem::Callback<float>;

class ResourceValue {
public:
    // Amount 0; the gain calculator has base value 1 and `maxValue` as its upper bound.
    explicit ResourceValue(float maxValue);
    virtual ~ResourceValue() = default;
    ResourceValue(const ResourceValue&) = delete;
    ResourceValue& operator=(const ResourceValue&) = delete;

    float TotalAmountFloat() const { return _totalAmount; }
    // The amount rounded up (2.1 gives 3), at most the largest 32-bit integer.
    int32_t TotalAmount() const;
    float MaxValue() const { return _maxValue; }
    Stats::Stat& GainCalculator() { return _gainCalculator; }
    const Stats::ModifierList& Modifiers() const { return _gainCalculator.Modifiers(); }

    // Clamped to 0 .. MaxValue; a NaN is refused with a log line.
    virtual void SetAmount(float amount, bool invokeEvent);
    // Adds what the gain calculator makes of `amount`, up to MaxValue. A negative amount (or NaN)
    // is refused with a log line: false, nothing changes and nobody hears of it.
    virtual bool Add(float amount, bool invokeEvent);
    // Takes `amount` away, stopping at 0. Refuses a negative amount (or NaN) as Add does.
    virtual bool Substract(float amount, bool invokeEvent);
    // What Add(amount) would leave, changing nothing.
    virtual float PredictAdd(float amount) const;

    // The gain calculator's upper bound only; MaxValue stays.
    void SetConstrainMax(float max) { _gainCalculator.SetConstraintMax(max); }

    // Duplicates are allowed; removal takes the first match.
    void AddListener(const AmountListener& listener) { _listeners.push_back(listener); }
    void RemoveListenter(const AmountListener& listener);
    void ClearListeners() { _listeners.clear(); }

    void AddModifier(const std::shared_ptr<Stats::StatModifier>& modifier) { _gainCalculator.AddModifier(modifier); }
    bool RemoveModifier(const std::shared_ptr<Stats::StatModifier>& modifier) {
        return _gainCalculator.RemoveModifier(modifier);
    }
    // Every modifier from `source`; the modifier argument is not used.
    bool RemoveModifierFromSource(const std::shared_ptr<Stats::StatModifier>& modifier, Stats::ModifierSource source);
    void ClearModifiers() { _gainCalculator.ClearModifiers(); }

protected:
    void InvokeValueChanged() const;

private:
    float _totalAmount = 0;
    Stats::Stat _gainCalculator;
    float _maxValue;
    std::vector<AmountListener> _listeners;
};

class Currency : public ResourceValue {
public:
    Currency(std::string name, CurrencyType type, float maxValue)
        : ResourceValue(maxValue), _name(std::move(name)), _type(type) {}

    const std::string& Name() const { return _name; }
    CurrencyType Type() const { return _type; }

private:
    std::string _name;
    CurrencyType _type;
};

}  // namespace Kestra::Currencies
