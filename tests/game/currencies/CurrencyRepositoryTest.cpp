/*
 * Exercises a repository that holds one currency per type, along with the messages it broadcasts
 * when amounts change. The fixture fills it with a single Gold currency, so Gem serves as the type
 * it does not hold. A listener object records broadcasts in order, which lets a test compare both
 * the amounts and who was told.
 */
#include "engine/core/Log.h"
#include "framework/services/Messenger.h"
#include "game/currencies/CurrencyRepository.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Kestra::Currencies;
using Kestra::EventSystem::Callback;
using Kestra::EventSystem::Messenger;

struct Announcement {
    std::string event;
    CurrencyType type;
    float amount;
    std::string location;
    std::string productId;
    bool operator==(const Announcement&) const = default;
};

// The callbacks are bound to this object, so the destructor clears the messenger before the object
// goes; a later broadcast would otherwise reach a dead listener.
struct Announcements {
    Announcements() {
        Messenger::AddListener("sourcur", Callback(*this, &Announcements::OnSource));
        Messenger::AddListener("consucur", Callback(*this, &Announcements::OnConsume));
    }
    ~Announcements() { Messenger::Cleanup(true); }
    void OnSource(CurrencyType type, float amount, std::string location, std::string productId) {
        heard.push_back({"sourcur", type, amount, std::move(location), std::move(productId)});
    }
    void OnConsume(CurrencyType type, float amount, std::string location, std::string productId) {
        heard.push_back({"consucur", type, amount, std::move(location), std::move(productId)});
    }
    std::vector<Announcement> heard;
};

class CurrencyRepositoryTest : public ::testing::Test {
protected:
    CurrencyRepositoryTest() {
        coin = &repository.AddCurrency(
            std::make_unique<Currency>("coin", CurrencyType::Gold, std::numeric_limits<float>::max()));
    }
    CurrencyRepository repository;
    // Borrowed from the repository, which owns the currency; it is valid as long as the repository
    // keeps it.
    Currency* coin;
};

TEST_F(CurrencyRepositoryTest, HoldsOneCurrencyPerType) {
    // The type is the key, not the name: "gold" is new, yet it is refused because Gold is taken,
    // and the first currency stays.
    EXPECT_THROW(repository.AddCurrency(std::make_unique<Currency>("gold", CurrencyType::Gold, 5)),
                 std::invalid_argument);
    EXPECT_EQ(repository.GetCurrency(CurrencyType::Gold), coin);
    EXPECT_EQ(*repository.GetCurrencyName(CurrencyType::Gold), "coin");
    EXPECT_EQ(repository.GetCurrency(CurrencyType::Gem), nullptr);
    EXPECT_EQ(repository.GetCurrencyName(CurrencyType::Gem), nullptr);
    EXPECT_EQ(repository.CurrencyTypes(), (std::vector<CurrencyType>{CurrencyType::Gold}));

    Engine::LogCapture log;
    repository.Source(CurrencyType::Gem, 5, true);
    repository.SetAmount(CurrencyType::Gem, 5);
    // Source and SetAmount log one error each for the absent type.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
    // Even an amount of 0 is not enough when the currency does not exist.
    EXPECT_FALSE(repository.HasEnough(CurrencyType::Gem, 0));
}

TEST_F(CurrencyRepositoryTest, SourceAndSinkAnnounceWhatTheyTook) {
    Announcements announcements;
    repository.Source(CurrencyType::Gold, 12, "shop", "pack");
    repository.Sink(CurrencyType::Gold, 2.5f, "hint", "");
    repository.Source(CurrencyType::Gold, 3, false);
    repository.Sink(CurrencyType::Gold, 1);
    // The sum is 12 - 2.5 + 3 - 1 = 11.5. All four calls change the amount, but only the two given
    // a location and a product are announced.
    EXPECT_EQ(coin->TotalAmountFloat(), 11.5f);
    EXPECT_EQ(announcements.heard, (std::vector<Announcement>{{"sourcur", CurrencyType::Gold, 12, "shop", "pack"},
                                                              {"consucur", CurrencyType::Gold, 2.5f, "hint", ""}}));

    Engine::LogCapture log;
    repository.Source(CurrencyType::Gold, -4, "shop", "pack");
    repository.Sink(CurrencyType::Gold, -4, "hint", "");
    // A refused amount is not announced either, so listeners hear only of changes that took place.
    EXPECT_EQ(announcements.heard.size(), 2u);
    EXPECT_EQ(coin->TotalAmountFloat(), 11.5f);
}

TEST_F(CurrencyRepositoryTest, EnoughIsJudgedOnTheRoundedUpAmount) {
    repository.SetAmount(CurrencyType::Gold, 2.2f);
    // An amount of 2.2 rounds up to 3, which covers a price of 3 but not one of 3.5.
    EXPECT_TRUE(repository.HasEnough(CurrencyType::Gold, 3));
    EXPECT_FALSE(repository.HasEnough(CurrencyType::Gold, 3.5f));
}

}  // namespace
