/*
 * Holds a resource amount and tells its listeners about changes unless the caller opts out. Gains
 * pass through the gain calculator, where modifiers can act, and are capped at the maximum;
 * subtractions use the plain amount and stop at zero; a direct set is clamped at both ends.
 */
#include "game/currencies/Currency.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kestra::Currencies {

namespace {

// A negative or NaN amount is refused with the line `error`.
bool Refused(float amount, std::string_view error) {
    // Comparisons with NaN are false, so this one test refuses both NaN and negatives. Zero
    // passes.
    if (amount >= 0) return false;
    Engine::Log::Error(error);
    return true;
}

}  // namespace

ResourceValue::ResourceValue(float maxValue) : _gainCalculator(1), _maxValue(maxValue) {
    _gainCalculator.SetConstraintMax(maxValue);
}

int32_t ResourceValue::TotalAmount() const {
    // Above this, the cast to an integer would be undefined.
    constexpr float kIntLimit = 2147483648.0f;
    // A started unit counts as whole: 0.2 gives 1 and 2.1 gives 3.
    float rounded = std::ceil(_totalAmount);
    return rounded >= kIntLimit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(rounded);
}

void ResourceValue::SetAmount(float amount, bool invokeEvent) {
    // Checked first because std::clamp would let NaN through.
    if (std::isnan(amount)) {
        Engine::Log::Error("Amount is not a number; keeping {0}", _totalAmount);
        return;
    }
    _totalAmount = std::clamp(amount, 0.0f, _maxValue);
    if (invokeEvent) InvokeValueChanged();
}

bool ResourceValue::Add(float amount, bool invokeEvent) {
    if (Refused(amount, "Added amount need to be greater than 0")) return false;
    _gainCalculator.SetBaseValue(amount);
    // The sum may overflow to infinity; the maximum bounds it again.
    _totalAmount = std::min(_totalAmount + _gainCalculator.Value(), _maxValue);
    if (invokeEvent) InvokeValueChanged();
    return true;
}

bool ResourceValue::Substract(float amount, bool invokeEvent) {
    if (Refused(amount, "Substracted amount need to be greater than 0")) return false;
    // Taking 10 from 4 leaves 0 and still returns true, so the result does not tell whether the
    // amount was covered.
    _totalAmount = std::max(_totalAmount - amount, 0.0f);
    if (invokeEvent) InvokeValueChanged();
    return true;
}

float ResourceValue::PredictAdd(float amount) const {
    // Same test as Refused, but silent, as nothing is changed here.
    if (!(amount >= 0)) return _totalAmount;
    return std::min(_totalAmount + _gainCalculator.CalculateTemporaryValue(amount), _maxValue);
}

void ResourceValue::RemoveListenter(const AmountListener& listener) {
    // Removes the first match only; a listener added twice stays once.
    auto found = std::find(_listeners.begin(), _listeners.end(), listener);
    if (found != _listeners.end()) _listeners.erase(found);
}

bool ResourceValue::RemoveModifierFromSource(const std::shared_ptr<Stats::StatModifier>&,
                                             Stats::ModifierSource source) {
    return _gainCalculator.RemoveAllModifiersFromSource(source);
}

void ResourceValue::InvokeValueChanged() const {
    // A listener may add or remove listeners.
    const std::vector<AmountListener> listeners = _listeners;
    // Listeners get the unrounded amount, and one removed during this loop is still called this
    // time.
    for (const auto& listener : listeners) listener(_totalAmount);
}

}  // namespace Kestra::Currencies
