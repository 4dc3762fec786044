#pragma once
// The game's currencies by type, with earn (source) and spend (sink) operations; the overloads
// with a location and a product id announce themselves on the messenger ("sourcur", "consucur")
// with (type, amount, location, productId).
#include "game/currencies/Currency.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kestra::Currencies {

class CurrencyRepository {
public:
    std::vector<CurrencyType> CurrencyTypes() const;
    std::vector<Currency*> Currencies() const;

    // Throws std::invalid_argument when a currency of that type is held already.
    Currency& AddCurrency(std::unique_ptr<Currency> currency);
    // Null when no currency of the type is held.
    Currency* GetCurrency(CurrencyType type) const;
    const std::string* GetCurrencyName(CurrencyType type) const;
    bool HasCurrencyType(CurrencyType type) const { return _currencies.count(type) > 0; }

    // The operations below on a type that is not held write one log line and change nothing.
    void SetAmount(CurrencyType type, float amount);
    void Source(CurrencyType type, float amount, bool invokeEvent);
    // Announced only when the amount was taken: a refused one is not earned.
    void Source(CurrencyType type, float amount, const std::string& location, const std::string& productId);
    void Sink(CurrencyType type, float amount);
    void Sink(CurrencyType type, float amount, const std::string& location, const std::string& productId);
    // Against the amount rounded up: 2.2 held is enough for 3.
    bool HasEnough(CurrencyType type, float amount) const;

private:
    // The currency, or null after logging that it is missing.
    Currency* Require(CurrencyType type) const;

    std::map<CurrencyType, std::unique_ptr<Currency>> _currencies;
};

}  // namespace Kestra::Currencies
