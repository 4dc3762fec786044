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
        : _productName(std::move(productName)), _identifier(std::move(identifier)) {}

    const std::string& ProductName() const { return _productName; }
    const std::string& Identifier() const { return _identifier; }

private:
    std::string _productName;
    std::string _identifier;
};

}  // namespace Engine
