/*
 * Checks a static table that holds one owned service for an interface type. Register replaces and
 * releases the previous entry, while Scoped returns a handle that puts the previous entry back
 * when it ends. The table outlives a single test, so the tests leave the clock interface empty by
 * a null registration, a scope end or Unregister.
 */
#include "framework/services/ServiceLocator.h"

#include <gtest/gtest.h>

namespace Kestra::Services {
namespace {

// No test registers this one, so it probes that a lookup gives null and that registering a clock
// does not affect other interfaces.
struct IVibrationService : IService {};
struct IClockService : IService {
    virtual int Now() const = 0;
};

// Counts the live instances, to show a replaced service is released.
struct FixedClock final : IClockService {
    // The count is a reference to a local of the test, so the service has to be released before
    // the test returns; the destructor still writes to it.
    explicit FixedClock(int fixedNow, int& aliveCount) : now(fixedNow), alive(aliveCount) { ++alive; }
    ~FixedClock() override { --alive; }
    int Now() const override { return now; }
    int now;
    int& alive;
};

TEST(ServiceLocatorTest, AnUnregisteredServiceIsNull) {
    EXPECT_EQ(ServiceLocator::GetService<IVibrationService>(), nullptr);
}

TEST(ServiceLocatorTest, ARegisteredServiceIsFoundUnderItsInterfaceAndReplacedByTheNext) {
    int alive = 0;
    ServiceLocator::Register<IClockService>(std::make_unique<FixedClock>(1, alive));
    ASSERT_NE(ServiceLocator::GetService<IClockService>(), nullptr);
    EXPECT_EQ(ServiceLocator::GetService<IClockService>()->Now(), 1);

    ServiceLocator::Register<IClockService>(std::make_unique<FixedClock>(2, alive));
    EXPECT_EQ(ServiceLocator::GetService<IClockService>()->Now(), 2);
    // The second clock is built before the first is released, so the count goes 1, 2 and back to
    // 1.
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(ServiceLocator::GetService<IVibrationService>(), nullptr);
    ServiceLocator::Register<IClockService>(nullptr);
    EXPECT_EQ(alive, 0);
}

TEST(ServiceLocatorTest, AScopedRegistrationPutsBackWhatItReplaced) {
    int alive = 0;
    {
        ServiceRegistration outer = ServiceLocator::Scoped<IClockService>(std::make_unique<FixedClock>(1, alive));
        {
            ServiceRegistration inner = ServiceLocator::Scoped<IClockService>(std::make_unique<FixedClock>(2, alive));
            EXPECT_EQ(ServiceLocator::GetService<IClockService>()->Now(), 2);
            // The right to undo moves along: when the block ends, `moved` puts clock 1 back and
            // the emptied `inner` does nothing.
            ServiceRegistration moved = std::move(inner);
            inner.Reset();  // moved from: undoes nothing
            EXPECT_EQ(ServiceLocator::GetService<IClockService>()->Now(), 2);
        }
        EXPECT_EQ(ServiceLocator::GetService<IClockService>()->Now(), 1);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(ServiceLocator::GetService<IClockService>(), nullptr);
    EXPECT_EQ(alive, 0);
}

TEST(ServiceLocatorTest, ALaterRegistrationOutlivesTheScopeItReplaced) {
    int alive = 0;
    {
        ServiceRegistration scoped = ServiceLocator::Scoped<IClockService>(std::make_unique<FixedClock>(1, alive));
        // This replaces the scoped clock while its handle is still alive. The handle must notice
        // that its own service is no longer current and leave clock 2 in place.
        ServiceLocator::Register<IClockService>(std::make_unique<FixedClock>(2, alive));
    }
    ASSERT_NE(ServiceLocator::GetService<IClockService>(), nullptr);
    EXPECT_EQ(ServiceLocator::GetService<IClockService>()->Now(), 2);
    ServiceLocator::Unregister<IClockService>();
    EXPECT_EQ(ServiceLocator::GetService<IClockService>(), nullptr);
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace Kestra::Services
