#pragma once
// Small text changes authored as components and chained by a StringProcessor: suffix, prefix and
// letter case.
#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace Kestra::Strings {

class BaseStringModifier : public Engine::Component {
public:
    virtual std::string Processing(std::string_view str) const = 0;
};

class AppendModifier : public Engine::ComponentOf<AppendModifier, BaseStringModifier> {
public:
    std::string _text;
    std::string Processing(std::string_view str) const override;
};

class PrefixModifier : public Engine::ComponentOf<PrefixModifier, BaseStringModifier> {
public:
    std::string _prefix;
    std::string Processing(std::string_view str) const override;
};

class UpperCaseModifier : public Engine::ComponentOf<UpperCaseModifier, BaseStringModifier> {
public:
    bool _invariant = false;  // culture-independent mapping instead of the current culture's
    std::string Processing(std::string_view str) const override;
};

// Every word starts with a capital, the rest is lower case.
class TitleCaseModifier : public Engine::ComponentOf<TitleCaseModifier, BaseStringModifier> {
public:
    std::string Processing(std::string_view str) const override;
};

// Lower case with a capital first letter: "hELLO wORLD" becomes "Hello world".
class FirstCharUpperModifier : public Engine::ComponentOf<FirstCharUpperModifier, BaseStringModifier> {
public:
    std::string Processing(std::string_view str) const override;
};

}  // namespace Kestra::Strings
