#pragma once
// Authored pairings used by editors: a stat name with a modifier, and a named stat.
#include "data/stats/Stat.h"

#include <memory>
#include <string>

namespace Kestra::Attributes {

class ModifierData {
public:
    ModifierData(std::string attributeName, std::shared_ptr<Stats::StatModifier> modifier)
        : _attributeName(std::move(attributeName)), _modifier(std::move(modifier)) {}

    const std::string& AttributeName() const { return _attributeName; }
    const std::shared_ptr<Stats::StatModifier>& Modifier() const { return _modifier; }

private:
    std::string _attributeName;
    std::shared_ptr<Stats::StatModifier> _modifier;
};

class AttributeInspectorData {
public:
    AttributeInspectorData() = default;
    AttributeInspectorData(const std::string& name, std::shared_ptr<Stats::Stat> stat)
        : _editorName(name), _name(name), _stat(std::move(stat)) {}

    // The empty record.
    static const AttributeInspectorData NullAttribute;

    const std::string& Name() const { return _name; }
    // Null for the empty record.
    const std::shared_ptr<Stats::Stat>& Stat() const { return _stat; }

private:
    std::string _editorName;
    std::string _name;
    std::shared_ptr<Stats::Stat> _stat;
};

inline const AttributeInspectorData AttributeInspectorData::NullAttribute{};

}  // namespace Kestra::Attributes
