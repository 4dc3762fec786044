/*
 * Checks how a device is classed by memory, identified by a hash, placed in a country by its
 * locale, and matched with quality presets. Most tests pass fixed input to functions that take it
 * as an argument. Those that read the real machine cannot know the values, so they check only how
 * the results relate. The country code is read from the process environment, which its fixture
 * therefore changes.
 */
#include "data/services/DeviceInfo.h"
#include "data/services/DeviceUtils.h"

#include "engine/core/DeviceFacts.h"
#include "tests/common/EngineFixture.h"

#include <cstdlib>

namespace Kestra::Devices {
namespace {

using Engine::LogLevel;
using Utils::DeviceUtils;

TEST(DeviceInfoTest, MemoryThresholdsAreInclusiveUpperBounds) {
    struct Case {
        int64_t memoryMb;
        DeviceClass expected;
    };
    // The sizes lie on and just past each bound: 1024 is still low and 1025 is mid, 2048 is still
    // mid and 2049 is high.
    for (Case c : {Case{512, DeviceClass::LowEnd}, Case{1024, DeviceClass::LowEnd}, Case{1025, DeviceClass::MidEnd},
                   Case{2048, DeviceClass::MidEnd}, Case{2049, DeviceClass::HighEnd}}) {
        int64_t memory = c.memoryMb;
        // The reader captures the variable by reference, so the later change to 8192 reaches the
        // object.
        DeviceInfo info([&memory] { return memory; });
        EXPECT_EQ(info.Class(), c.expected) << c.memoryMb;
        memory = 8192;  // the class is fixed when the object is made; the size is read each time
        EXPECT_EQ(info.Class(), c.expected);
        EXPECT_EQ(info.SystemMemorySize(), 8192);
    }
}

TEST(DeviceInfoTest, ReadsTheRealMachine) {
    DeviceInfo info;
    EXPECT_GT(info.SystemMemorySize(), 0);
    EXPECT_EQ(info.Class(), DeviceInfo::ClassOf(info.SystemMemorySize()));
    EXPECT_EQ(info.RuntimePlatform(), "Linux");
}

TEST(DeviceUtilsTest, DeviceIdIsAStableHashScopedToTheApplication) {
    std::string id = DeviceUtils::DeviceIdOf("0123456789abcdef0123456789abcdef", "quill");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id, DeviceUtils::DeviceIdOf("0123456789abcdef0123456789abcdef", "quill"));
    EXPECT_NE(id, DeviceUtils::DeviceIdOf("0123456789abcdef0123456789abcdef", "other"));
    // The two machine identifiers differ in their last digit only, and that must be enough to
    // change the result.
    EXPECT_NE(id, DeviceUtils::DeviceIdOf("0123456789abcdef0123456789abcdee", "quill"));
    EXPECT_EQ(DeviceUtils::DeviceIdOf("", "quill"), "");

    std::string machine = Engine::DeviceFacts::MachineId();
    // The checks below need a real identifier: searching for an empty string finds it at position
    // 0, so the last one would fail.
    if (machine.empty()) GTEST_SKIP() << "this machine has no machine identifier";
    EXPECT_EQ(DeviceUtils::GetDeviceId(), DeviceUtils::GetDeviceId());
    EXPECT_EQ(DeviceUtils::GetDeviceId().find(machine), std::string::npos);
}

TEST(DeviceUtilsTest, RegionComesFromTheLocaleName) {
    struct Case {
        const char* locale;
        const char* region;
    };
    // An encoding after the dot or a modifier after the @ is dropped, a hyphen works like an
    // underscore, and lower case is raised. A numeric area such as 419 is not a country and gives
    // nothing.
    for (Case c : {Case{"en_GB.UTF-8", "GB"}, Case{"pt_BR@euro", "BR"}, Case{"de-at", "AT"}, Case{"C", ""},
                   Case{"POSIX", ""}, Case{"en", ""}, Case{"C.UTF-8", ""}, Case{"es_419", ""}})
        EXPECT_EQ(DeviceUtils::RegionOf(c.locale), c.region) << c.locale;
}

class CountryCodeTest : public Testing::EngineFixture {
protected:
    void TearDown() override {
        for (auto& [name, value] : saved)
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    // All three variables are cleared before LC_ALL is set, so the locale of the machine running
    // the test cannot affect the result.
    void SetLocale(const char* lcAll) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, because the pointer from getenv belongs to the
            // environment. An unset variable is recorded as nullopt, which keeps it apart from one
            // set to an empty string.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("LC_ALL", lcAll, 1);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(CountryCodeTest, ALocaleWithoutRegionGivesUSWithAnError) {
    SetLocale("C");
    EXPECT_EQ(DeviceUtils::GetCurrentCountryCode(), "US");
    EXPECT_TRUE(log.Contains("The locale \"C\" has no region", LogLevel::Error));
    SetLocale("fr_CA.UTF-8");
    EXPECT_EQ(DeviceUtils::GetCurrentCountryCode(), "CA");
}

using QualityPresetTest = Testing::EngineFixture;

TEST_F(QualityPresetTest, PresetsKeepWhatTheirSettersStoreAndListEachObjectOnce) {
    auto low = std::make_shared<QualityPreset>("Low");
    low->SetMemoryThreshold(-1);
    EXPECT_TRUE(log.Contains("Memory cannot be less than zero", LogLevel::Error));
    low->MemoryThreshold(1024);
    EXPECT_EQ(low->MemoryThreshold(), 1024);
    QualityController controller;
    controller.AddQualityPreset(low);
    controller.AddQualityPreset(low);
    controller.AddQualityPreset(std::make_shared<QualityPreset>("Low"));
    // Presets are told apart by object and not by name: the repeated pointer is dropped, while a
    // second preset also called "Low" is kept.
    EXPECT_EQ(controller.QualityPresets().size(), 2u);
    controller.AutoDetectQualityPreset();
}

}  // namespace
}  // namespace Kestra::Devices
