#pragma once
// The remote configuration the game asks: named settings from a repository, as a locator service.
#include "data/services/GoogleSheetConfigRepository.h"
#include "framework/services/ServiceLocator.h"

namespace Kestra::RemoteConfig {

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    virtual std::unique_ptr<IConfigValue> GetValue(std::string_view param) const = 0;
    virtual Engine::Task<> Fetch() = 0;
};

class SimpleRemoteConfig final : public IRemoteConfig, public Services::IService {
public:
    explicit SimpleRemoteConfig(std::unique_ptr<IConfig> repository) : _repository(std::move(repository)) {}

    std::unique_ptr<IConfigValue> GetValue(std::string_view param) const override {
        return _repository->GetValue(param);
    }
    // Fails when the repository's fetch fails.
    Engine::Task<> Fetch() override { co_await _repository->Fetch(); }

private:
    std::unique_ptr<IConfig> _repository;
};

}  // namespace Kestra::RemoteConfig
