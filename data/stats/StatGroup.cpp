/*
 * Holds named stats in a list and passes each by-name call on to the stat that Find returns, or
 * answers a default when there is none. Group-wide calls, such as CalculateStats, walk the whole
 * list. The two Copy methods bring in base values from another group, and one of them also brings
 * stats and modifiers. Names are unique because CreateStat refuses one that exists, and no method
 * takes a stat out.
 */
#include "data/stats/StatGroup.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kestra::Stats {

std::vector<std::string> StatGroup::StatNames() const {
    std::vector<std::string> names;
    names.reserve(_attrDict.size());
    for (const auto& [name, stat] : _attrDict) names.push_back(name);
    return names;
}

void StatGroup::AddStat(const std::string& name, float baseValue, float min, float max) {
    CreateStat(name, baseValue, min, max);
}

// The group owns the stat. The pointer stays valid while the list grows, since each stat is a heap
// object of its own.
Stat* StatGroup::CreateStat(const std::string& name, float baseValue, float min, float max) {
    if (Find(name)) return nullptr;
    auto stat = std::make_unique<Stat>();
    // The base is clamped to the default bounds, 0 to the largest float, before min and max apply:
    // base -5 with min -10 is stored as 0.
    stat->SetBaseValue(baseValue);
    stat->SetConstraintMin(min);
    stat->SetConstraintMax(max);
    return _attrDict.emplace_back(name, std::move(stat)).second.get();
}

void StatGroup::AddListener(const std::string& name, const StatListener& listener) {
    if (Stat* stat = Find(name)) stat->AddListener(listener);
}

void StatGroup::RemoveListener(const std::string& name, const StatListener& listener) {
    if (Stat* stat = Find(name)) stat->RemoveListener(listener);
}

IStatGroup& StatGroup::SetBaseValue(const std::string& name, float value, bool) {
    if (Stat* stat = Find(name)) stat->SetBaseValue(value);
    return *this;
}

IStatGroup& StatGroup::SetMinValue(const std::string& name, float min) {
    if (Stat* stat = Find(name)) stat->SetConstraintMin(min);
    return *this;
}

// The value follows at the next recalculation: with base 50 and no modifiers, a maximum of 10
// leaves GetValue at 50 until CalculateStats brings it to 10.
IStatGroup& StatGroup::SetMaxValue(const std::string& name, float max) {
    if (Stat* stat = Find(name)) stat->SetConstraintMax(max);
    return *this;
}

float StatGroup::GetBaseValue(const std::string& name, float defaultValue) const {
    const Stat* stat = Find(name);
    return stat ? stat->BaseValue() : defaultValue;
}

float StatGroup::GetValue(const std::string& name, float defaultValue) const {
    const Stat* stat = Find(name);
    return stat ? stat->Value() : defaultValue;
}

float StatGroup::GetLastValue(const std::string& name, float defaultValue) const {
    const Stat* stat = Find(name);
    return stat ? stat->LastValue() : defaultValue;
}

float StatGroup::GetMinConstraint(const std::string& name) const {
    const Stat* stat = Find(name);
    return stat ? stat->ConstraintMin() : 0;
}

float StatGroup::GetMaxConstraint(const std::string& name) const {
    const Stat* stat = Find(name);
    return stat ? stat->ConstraintMax() : std::numeric_limits<float>::max();
}

ModifierList StatGroup::GetModifiers(const std::string& name) const {
    const Stat* stat = Find(name);
    return stat ? stat->Modifiers() : ModifierList{};
}

float StatGroup::GetTemporaryValue(const std::string& name, float baseValue) const {
    const Stat* stat = Find(name);
    return stat ? stat->CalculateTemporaryValue(baseValue) : baseValue;
}

void StatGroup::AddModifier(const std::string& name, const std::shared_ptr<StatModifier>& mod, ModifierSource source) {
    Stat* stat = Find(name);
    if (!stat) return;
    // Set only once the stat is found, so an unknown name leaves the modifier as it was.
    mod->SetSource(source);
    stat->AddModifier(mod);
}

bool StatGroup::RemoveModifier(const std::string& name, const std::shared_ptr<StatModifier>& mod) {
    Stat* stat = Find(name);
    return stat && stat->RemoveModifier(mod);
}

void StatGroup::RemoveModifiersFromSource(ModifierSource source) {
    for (auto& entry : _attrDict) entry.second->RemoveAllModifiersFromSource(source);
}

void StatGroup::ClearAllModifiers() {
    for (auto& entry : _attrDict) entry.second->ClearModifiers();
}

void StatGroup::CalculateStats() {
    for (auto& entry : _attrDict) entry.second->RecalculateValue();
}

size_t StatGroup::CountModifierFromSource(const std::string& name, ModifierSource source) const {
    const Stat* stat = Find(name);
    return stat ? stat->CountModifiersFromSource(source) : 0;
}

bool StatGroup::HasModifier(const std::string& name, const std::shared_ptr<StatModifier>& mod) const {
    const Stat* stat = Find(name);
    return stat && stat->HasModifier(mod);
}

// With percentage 0.5, a base of 100 is set here as 50, clamped to this stat's bounds, if the stat
// exists, and as 100 if it has to be added. The shared modifiers keep their source but now point
// at the stat here, so their SetValue recalculates this group's stat.
void StatGroup::Copy(const IStatGroup& group, float percentage) {
    for (const std::string& name : group.StatNames()) {
        if (HasStat(name))
            SetBaseValue(name, group.GetBaseValue(name, 0) * percentage, false);
        else
            AddStat(name, group.GetBaseValue(name, 0), group.GetMinConstraint(name), group.GetMaxConstraint(name));
        // A copy of the list: copying a group into itself adds to the list being read.
        for (const auto& mod : group.GetModifiers(name)) AddModifier(name, mod, mod->Source());
    }
}

// Unlike the other Copy, it adds no stats and no modifiers. An ignored key must match the name
// exactly.
void StatGroup::Copy(const IStatGroup& group, const std::vector<Inspector::Keyword>& ignoreKeys, float percentage) {
    for (const std::string& name : group.StatNames()) {
        bool ignored = std::any_of(ignoreKeys.begin(), ignoreKeys.end(),
                                   [&name](const Inspector::Keyword& key) { return std::string(key) == name; });
        if (!ignored && HasStat(name)) SetBaseValue(name, group.GetBaseValue(name, 0) * percentage, false);
    }
}

// Current values, not bases, sorted by name by the map.
std::map<std::string, float> StatGroup::ConvertToDictionary() const {
    std::map<std::string, float> values;
    for (const auto& [name, stat] : _attrDict) values.emplace(name, stat->Value());
    return values;
}

std::string StatGroup::ToString() const { return fmt::format("StatGroup: {0}: {1}", "TotalStat", _attrDict.size()); }

// A linear, case-sensitive search. The pointer is non-const even from a const group, as unique_ptr
// does not pass constness on.
Stat* StatGroup::Find(const std::string& name) const {
    auto found =
        std::find_if(_attrDict.begin(), _attrDict.end(), [&name](const auto& entry) { return entry.first == name; });
    return found == _attrDict.end() ? nullptr : found->second.get();
}

}  // namespace Kestra::Stats
