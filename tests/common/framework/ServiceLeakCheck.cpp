// Fails a test that leaves a service in the ServiceLocator: what a test registers for itself is
// scoped (ServiceLocator::Scoped), so nothing of one test is visible in the next. Built into the
// test binaries that link the framework; it installs itself before main runs.
#include "framework/services/ServiceLocator.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace {

using Kestra::Services::ServiceLocator;

std::string DemangledName(const std::type_index& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? name.get() : type.name();
}

class ServiceLeakCheck : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { _before = ServiceLocator::RegisteredTypes(); }
    void OnTestEnd(const testing::TestInfo&) override {
        for (const std::type_index& type : ServiceLocator::RegisteredTypes())
            if (std::find(_before.begin(), _before.end(), type) == _before.end())
                ADD_FAILURE() << "the test left a " << DemangledName(type)
                              << " in the ServiceLocator (register it with ServiceLocator::Scoped)";
    }

private:
    std::vector<std::type_index> _before;
};

// gtest tells of a test's end to its listeners in reverse order, so this one, appended after the
// result printer, checks before the result is printed.
[[maybe_unused]] const bool serviceLeakCheckInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ServiceLeakCheck);  // gtest owns its listeners
    return true;
}();

}  // namespace
