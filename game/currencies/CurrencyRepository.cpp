/*
 * Holds each currency under its type and turns earn and spend requests into Add and Substract
 * calls on it. Operations that change an amount look the currency up through Require, which logs a
 * missing type, while plain queries go through GetCurrency and stay silent. The overloads with a
 * location broadcast only after the currency has accepted the amount.
 */
#include "game/currencies/CurrencyRepository.h"

#include "engine/core/Log.h"
#include "data/extensions/EventKey.h"
#include "framework/services/Messenger.h"

#include <stdexcept>

namespace Kestra::Currencies {

namespace EventKey = EventSystem::EventKey;

// Types come out in ascending order, since the map is sorted by key; Currencies() walks the same
// map, so the two lists match index by index while nothing is added in between.
std::vector<CurrencyType> CurrencyRepository::CurrencyTypes() const {
    std::vector<CurrencyType> types;
    for (const auto& entry : _currencies) types.push_back(entry.first);
    return types;
}

// The pointers are borrowed: the repository keeps ownership.
std::vector<Currency*> CurrencyRepository::Currencies() const {
    std::vector<Currency*> currencies;
    for (const auto& entry : _currencies) currencies.push_back(entry.second.get());
    return currencies;
}

// `currency` must not be null, as its type is read before anything is checked. The type is copied
// out first because the pointer is moved into the map afterwards.
Currency& CurrencyRepository::AddCurrency(std::unique_ptr<Currency> currency) {
    const CurrencyType type = currency->Type();
    if (HasCurrencyType(type))
        throw std::invalid_argument("a currency of type " + std::to_string(static_cast<int32_t>(type)) +
                                    " is held already");
    return *_currencies.emplace(type, std::move(currency)).first->second;
}

Currency* CurrencyRepository::GetCurrency(CurrencyType type) const {
    auto found = _currencies.find(type);
    return found == _currencies.end() ? nullptr : found->second.get();
}

const std::string* CurrencyRepository::GetCurrencyName(CurrencyType type) const {
    const Currency* currency = GetCurrency(type);
    return currency ? &currency->Name() : nullptr;
}

void CurrencyRepository::SetAmount(CurrencyType type, float amount) {
    if (Currency* currency = Require(type)) currency->SetAmount(amount, true);
}

void CurrencyRepository::Source(CurrencyType type, float amount, bool invokeEvent) {
    if (Currency* currency = Require(type)) currency->Add(amount, invokeEvent);
}

// The broadcast carries the amount asked for, not what the gain calculator made of it: with a gain
// of 2, sourcing 5 may add 10 but announces 5.
void CurrencyRepository::Source(CurrencyType type, float amount, const std::string& location,
                                const std::string& productId) {
    Currency* currency = Require(type);
    if (currency && currency->Add(amount, true))
        EventSystem::Messenger::Broadcast<CurrencyType, float, std::string, std::string>(EventKey::SourceCurrency, type,
                                                                                         amount, location, productId);
}

void CurrencyRepository::Sink(CurrencyType type, float amount) {
    if (Currency* currency = Require(type)) currency->Substract(amount, true);
}

void CurrencyRepository::Sink(CurrencyType type, float amount, const std::string& location,
                              const std::string& productId) {
    Currency* currency = Require(type);
    if (currency && currency->Substract(amount, true))
        EventSystem::Messenger::Broadcast<CurrencyType, float, std::string, std::string>(
            EventKey::ConsumeCurrency, type, amount, location, productId);
}

// A type that is not held gives false without a log line, even for an amount of 0.
bool CurrencyRepository::HasEnough(CurrencyType type, float amount) const {
    const Currency* currency = GetCurrency(type);
    return currency && amount <= static_cast<float>(currency->TotalAmount());
}

Currency* CurrencyRepository::Require(CurrencyType type) const {
    Currency* currency = GetCurrency(type);
    if (!currency) Engine::Log::Error("No currency of type {0}", static_cast<int32_t>(type));
    return currency;
}

}  // namespace Kestra::Currencies
