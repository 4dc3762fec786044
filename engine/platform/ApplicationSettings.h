#pragma once
// The application's name as players see it and its identifier in reverse-domain form
// ("org.example.game"), as a data asset:
//   { "productName": "Lantern Night", "identifier": "org.quill.lanternnight" }
#include "engine/assets/Asset.h"

#include <string>

namespace Engine {

class ApplicationSettings : public DataAsset {
public:
    static void Register();

    ApplicationSettings() = default;
    ApplicationSettings(std::string productName, std::string identifier)
        : productName_(std::move(productName)), identifier_(std::move(identifier)) {}

    const std::string& ProductName() const { return productName_; }
    const std::string& Identifier() const { return identifier_; }

private:
    std::string productName_;
    std::string identifier_;
};

}  // namespace Engine
