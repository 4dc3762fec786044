/*
 * Declares a by-name interface to a set of stats, with one implementation that owns its stats and
 * one that holds nothing. Callers can work through IStatGroup alone, so the empty group can take
 * the place of a null pointer. In StatGroup, by-name calls look up their stat and pass on to it,
 * and stats are kept in the order they were added. The setters return the group, so calls can be
 * chained.
 */
#pragma once
// Stats by name. Every operation on a name the group lacks is ignored or answers its default.
#include "data/services/Keyword.h"
#include "data/stats/Stat.h"

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kestra::Stats {

// Unknown names raise no error, so a misspelled name shows only in the defaults that come back;
// HasStat tells the two cases apart.
class IStatGroup {
public:
    virtual ~IStatGroup() = default;

    // Returned by value, so a caller may add stats while going through the names.
    virtual std::vector<std::string> StatNames() const = 0;
    // Does nothing when the name exists; the old base and bounds stay.
    virtual void AddStat(const std::string& name, float baseValue, float min, float max) = 0;
    // A known stat calls the listener during this call, with its current value.
    virtual void AddListener(const std::string& name, const StatListener& listener) = 0;
    virtual void RemoveListener(const std::string& name, const StatListener& listener) = 0;
    // `callUpdater` is kept for callers; the stat recalculates in any case.
    virtual IStatGroup& SetBaseValue(const std::string& name, float value, bool callUpdater) = 0;
    // A minimum above the stat's maximum is refused with a log line, and an accepted one does not
    // move the value until the next recalculation.
    virtual IStatGroup& SetMinValue(const std::string& name, float min) = 0;
    virtual IStatGroup& SetMaxValue(const std::string& name, float max) = 0;
    // The base leaves the modifiers out; GetValue has them applied.
    virtual float GetBaseValue(const std::string& name, float defaultValue) const = 0;
    virtual float GetValue(const std::string& name, float defaultValue) const = 0;
    // The value before the latest recalculation, which equals GetValue when that one changed
    // nothing.
    virtual float GetLastValue(const std::string& name, float defaultValue) const = 0;
    // No default is passed: an unknown name answers 0 here and the largest float below, the bounds
    // a new stat starts with.
    virtual float GetMinConstraint(const std::string& name) const = 0;
    virtual float GetMaxConstraint(const std::string& name) const = 0;
    // Returned by value, so modifiers can be added or removed while the list is read; the
    // modifiers themselves are shared.
    virtual ModifierList GetModifiers(const std::string& name) const = 0;
    // Sets the modifier's source and adds it to the stat.
    virtual void AddModifier(const std::string& name, const std::shared_ptr<StatModifier>& mod,
                             ModifierSource source) = 0;
    virtual bool RemoveModifier(const std::string& name, const std::shared_ptr<StatModifier>& mod) = 0;
    // Covers the whole group: each stat recalculates, even one that had no modifier from the
    // source.
    virtual void RemoveModifiersFromSource(ModifierSource source) = 0;
    // Bases and bounds stay; each value goes back to its base, within the bounds.
    virtual void ClearAllModifiers() = 0;
    virtual size_t CountModifierFromSource(const std::string& name, ModifierSource source) const = 0;
    virtual bool HasStat(const std::string& name) const = 0;
    virtual bool HasModifier(const std::string& name, const std::shared_ptr<StatModifier>& mod) const = 0;
    // Scales the base values of the stats both groups have; adds the others unscaled with their
    // bounds; then adds `group`'s modifiers (shared, not cloned) to the matching stats here.
    virtual void Copy(const IStatGroup& group, float percentage) = 0;
    // Scales the base values of the stats both groups have, except the ignored ones.
    virtual void Copy(const IStatGroup& group, const std::vector<Inspector::Keyword>& ignoreKeys, float percentage) = 0;
    // Brings values into line after bounds were changed, as setting a bound does not recalculate.
    virtual void CalculateStats() = 0;
};

// Owns its stats, so they end with the group, and modifiers that outlive them then find no stat.
class StatGroup final : public IStatGroup {
public:
    std::vector<std::string> StatNames() const override;
    void AddStat(const std::string& name, float baseValue, float min, float max) override;
    void AddListener(const std::string& name, const StatListener& listener) override;
    void RemoveListener(const std::string& name, const StatListener& listener) override;
    IStatGroup& SetBaseValue(const std::string& name, float value, bool callUpdater) override;
    IStatGroup& SetMinValue(const std::string& name, float min) override;
    IStatGroup& SetMaxValue(const std::string& name, float max) override;
    float GetBaseValue(const std::string& name, float defaultValue) const override;
    float GetValue(const std::string& name, float defaultValue) const override;
    float GetLastValue(const std::string& name, float defaultValue) const override;
    float GetMinConstraint(const std::string& name) const override;
    float GetMaxConstraint(const std::string& name) const override;
    ModifierList GetModifiers(const std::string& name) const override;
    void AddModifier(const std::string& name, const std::shared_ptr<StatModifier>& mod, ModifierSource source) override;
    bool RemoveModifier(const std::string& name, const std::shared_ptr<StatModifier>& mod) override;
    void RemoveModifiersFromSource(ModifierSource source) override;
    void ClearAllModifiers() override;
    size_t CountModifierFromSource(const std::string& name, ModifierSource source) const override;
    bool HasStat(const std::string& name) const override { return Find(name) != nullptr; }
    bool HasModifier(const std::string& name, const std::shared_ptr<StatModifier>& mod) const override;
    void Copy(const IStatGroup& group, float percentage) override;
    void Copy(const IStatGroup& group, const std::vector<Inspector::Keyword>& ignoreKeys, float percentage) override;
    void CalculateStats() override;

    size_t TotalStat() const { return _attrDict.size(); }
    // The new stat, or null when the name exists.
    Stat* CreateStat(const std::string& name, float baseValue, float min, float max);
    // Tries a base without storing it; an unknown name answers baseValue itself.
    float GetTemporaryValue(const std::string& name, float baseValue) const;
    std::map<std::string, float> ConvertToDictionary() const;
    std::string ToString() const;

private:
    // The by-name methods go through this; null means the name is not in the group.
    Stat* Find(const std::string& name) const;

    // In insertion order.
    std::vector<std::pair<std::string, std::unique_ptr<Stat>>> _attrDict;
};

// A group that holds nothing.
class NullStatGroup final : public IStatGroup {
public:
    // With no names to go through, copying from this group changes nothing in the other.
    std::vector<std::string> StatNames() const override { return {}; }
    void AddStat(const std::string&, float, float, float) override {}
    void AddListener(const std::string&, const StatListener&) override {}
    void RemoveListener(const std::string&, const StatListener&) override {}
    IStatGroup& SetBaseValue(const std::string&, float, bool) override { return *this; }
    IStatGroup& SetMinValue(const std::string&, float) override { return *this; }
    IStatGroup& SetMaxValue(const std::string&, float) override { return *this; }
    float GetBaseValue(const std::string&, float defaultValue) const override { return defaultValue; }
    float GetValue(const std::string&, float defaultValue) const override { return defaultValue; }
    float GetLastValue(const std::string&, float) const override { return 0; }
    float GetMinConstraint(const std::string&) const override { return 0; }
    float GetMaxConstraint(const std::string&) const override { return std::numeric_limits<float>::max(); }
    ModifierList GetModifiers(const std::string&) const override { return {}; }
    // The modifier is left alone: no source is set and no stat is attached.
    void AddModifier(const std::string&, const std::shared_ptr<StatModifier>&, ModifierSource) override {}
    bool RemoveModifier(const std::string&, const std::shared_ptr<StatModifier>&) override { return false; }
    void RemoveModifiersFromSource(ModifierSource) override {}
    void ClearAllModifiers() override {}
    size_t CountModifierFromSource(const std::string&, ModifierSource) const override { return 0; }
    bool HasStat(const std::string&) const override { return false; }
    bool HasModifier(const std::string&, const std::shared_ptr<StatModifier>&) const override { return false; }
    void Copy(const IStatGroup&, float) override {}
    void Copy(const IStatGroup&, const std::vector<Inspector::Keyword>&, float) override {}
    void CalculateStats() override {}
};

}  // namespace Kestra::Stats
