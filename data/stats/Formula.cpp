#include "data/stats/Formula.h"

#include "engine/core/Log.h"

#include <limits>
#include <muParser.h>

namespace Kestra::Stats {

namespace {
constexpr const char* kBaseParameter = "{0}";
constexpr const char* kTierParameter = "{1}";

// A double beyond the single range becomes an infinity instead of an undefined conversion.
float ToSingle(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
}  // namespace

struct Formula::Parser {
    mu::Parser parser;
    // muparser reads the variables through these addresses.
    double baseValue = 0;
    double tier = 0;
};

Formula::Formula(std::string expression) : _expression(std::move(expression)) {
    auto parser = std::make_unique<Parser>();
    std::string problem;
    try {
        // The braces make "{0}" one variable name.
        parser->parser.DefineNameChars("0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ{}");
        parser->parser.DefineVar(kBaseParameter, &parser->baseValue);
        parser->parser.DefineVar(kTierParameter, &parser->tier);
        parser->parser.SetExpr(_expression);
        // Parses now, so a bad text is reported once, here, and not on every evaluation.
        parser->parser.Eval();
    } catch (const mu::Parser::exception_type& error) {
        problem = error.GetMsg();
    }
    if (problem.empty())
        _parser = std::move(parser);
    else
        Engine::Log::Error("Formula \"{0}\" cannot be evaluated: {1}", _expression, problem);
}

Formula::~Formula() = default;
Formula::Formula(Formula&&) noexcept = default;
Formula& Formula::operator=(Formula&&) noexcept = default;

float Formula::Calculate(float baseVal, int tier) const {
    if (!_parser) return 0;
    _parser->baseValue = baseVal;
    _parser->tier = tier;
    double result = 0;
    try {
        result = _parser->parser.Eval();
    } catch (const mu::Parser::exception_type& error) {
        Engine::Log::Error("Formula \"{0}\" cannot be evaluated: {1}", _expression, error.GetMsg());
        return 0;
    }
    return ToSingle(result);
}

}  // namespace Kestra::Stats
