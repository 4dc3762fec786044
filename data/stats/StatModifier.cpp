/*
 * Holds one change to a stat: an amount, a type, an order and a source. The stat it was added to
 * is kept as a weak link, through which a new amount triggers a recalculation. The helpers at the
 * end turn types and amounts into text.
 */
#include "data/stats/StatModifier.h"

#include "data/stats/Stat.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace Kestra::Stats {

StatModifier::StatModifier(float value, StatModType type, int32_t order, ModifierSource source)
    : _value(value), _type(type), _order(order), _source(source) {}

// The type's number serves as the order, so by default modifiers sort by type.
StatModifier::StatModifier(float value, StatModType type, ModifierSource source)
    : StatModifier(value, type, static_cast<int32_t>(type), source) {}

void StatModifier::SetValue(float value) {
    _value = value;
    if (Stat* stat = GetStat()) stat->RecalculateValue();
}

Stat* StatModifier::GetStat() const {
    std::shared_ptr<Stat*> stat = _stat.lock();
    // Null when never attached, when detached, or when the stat is gone.
    return stat ? *stat : nullptr;
}

void StatModifier::SetStat(Stat* stat) {
    if (stat)
        _stat = stat->_self;
    else
        _stat.reset();
}

StatModType StatModifier::StringToType(std::string_view text) {
    if (text == "PercentAdd") return StatModType::PercentAdd;
    if (text == "PercentMult") return StatModType::PercentMul;
    return StatModType::Flat;
}

// The copy belongs to no stat until it is added to one.
std::shared_ptr<StatModifier> StatModifier::Clone() const {
    return std::make_shared<StatModifier>(_value, _type, _order, _source);
}

std::string StatModifier::ToString() const {
    const Stat* stat = GetStat();
    return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}", "value", _value, "type", TypeName(_type),
                       "Order", _order, "Source", _source ? fmt::format("{}", _source) : "", "stat",
                       stat ? stat->ToString() : "");
}

std::string_view TypeName(StatModType type) {
    switch (type) {
        case StatModType::Flat:
            return "Flat";
        case StatModType::PercentAdd:
            return "PercentAdd";
        case StatModType::PercentMul:
            return "PercentMul";
    }
    return "";
}

namespace StatModTypeHelper {

std::string_view FormatString(StatModType type) {
    switch (type) {
        case StatModType::Flat:
            return "{0:0}";
        case StatModType::PercentAdd:
        case StatModType::PercentMul:
            return "{0:p}";
    }
    // Reached by a type that no case names.
    throw std::out_of_range("modType");
}

std::string Format(StatModType type, float value) {
    // std::round takes halves away from zero, so 2.5 prints as 3, where the format alone would
    // give 2.
    if (FormatString(type) == "{0:0}") return fmt::format("{:.0f}", std::round(value));
    // Percentages are stored as fractions: 0.25 prints as "25.00 %".
    return fmt::format("{:.2f} %", static_cast<double>(value) * 100.0);
}

}  // namespace StatModTypeHelper

}  // namespace Kestra::Stats
