#pragma once
// An authored expression of two numbered parameters, {0} the base value and {1} the tier
// ("{0} * (1 + 0.25 * {1})"), evaluated by muparser. The text is parsed once; a text that does
// not parse, or names any other parameter, is one log line and every result is 0.
#include <memory>
#include <string>

namespace Kestra::Stats {

class Formula {
public:
    explicit Formula(std::string expression);
    ~Formula();
    Formula(Formula&&) noexcept;
    Formula& operator=(Formula&&) noexcept;

    const std::string& Expression() const { return _expression; }
    bool IsValid() const { return _parser != nullptr; }

    float Calculate(float baseVal, int tier) const;

private:
    struct Parser;

    std::string _expression;
    std::unique_ptr<Parser> _parser;
};

}  // namespace Kestra::Stats
