#pragma once
// A change applied to a stat: a flat addend or a percentage (0.1 means 10 %). Modifiers are shared
// objects: one may sit in several lists, and it remembers the stat it was last added to, so that
// changing its value recalculates that stat.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Kestra::Stats {

class Stat;

enum class StatModType : int32_t { Flat = 0, PercentAdd = 1, PercentMul = 2 };

// Who applied a modifier, compared by identity only (never dereferenced); null for nobody.
using ModifierSource = const void*;

class StatModifier {
public:
    StatModifier(float value, StatModType type, int32_t order, ModifierSource source = nullptr);
    // The order is the kind's number: flat modifiers first, then additive, then multiplicative.
    StatModifier(float value, StatModType type, ModifierSource source);

    float Value() const { return _value; }
    // Recalculates the stat the modifier belongs to, if it still exists.
    void SetValue(float value);
    StatModType Type() const { return _type; }
    int32_t Order() const { return _order; }
    ModifierSource Source() const { return _source; }
    void SetSource(ModifierSource source) { _source = source; }

    // The stat it was last added to, or null (after removal, or when that stat is gone).
    Stat* GetStat() const;
    void SetStat(Stat* stat);

    // "Flat", "PercentAdd" and "PercentMult" (sic: the authored text); anything else is Flat.
    static StatModType StringToType(std::string_view text);
    // The same value, kind, order and source, belonging to no stat.
    std::shared_ptr<StatModifier> Clone() const;
    std::string ToString() const;

private:
    float _value;
    StatModType _type;
    int32_t _order;
    ModifierSource _source;
    std::weak_ptr<Stat*> _stat;
};

std::string_view TypeName(StatModType type);

namespace StatModTypeHelper {
// The authored display format of a modifier's value: "{0:0}" for flat, "{0:p}" for percentages.
// Throws std::out_of_range naming "modType" for a value outside the enumeration.
std::string_view FormatString(StatModType type);
// The value shown in that format: a whole number ("15"), or a percentage ("12.50 %").
std::string Format(StatModType type, float value);
}  // namespace StatModTypeHelper

}  // namespace Kestra::Stats
