#pragma once
// A remote setting's value: text, read as the type the caller asks for. Text that does not read as
// that type, or a setting without a value, gives the type's empty value (0, false) and one warning.
#include <cstdint>
#include <optional>
#include <string>

namespace Kestra::RemoteConfig {

class IConfigValue {
public:
    virtual ~IConfigValue() = default;
    virtual float Float() const = 0;
    virtual double Double() const = 0;
    virtual int32_t Int() const = 0;
    virtual int64_t Long() const = 0;
    // The text as it is; none for a key without a row.
    virtual std::optional<std::string> String() const = 0;
    // "true" and "false" in any letter case.
    virtual bool Boolean() const = 0;
};

// Numbers are read with the full stop as decimal mark, whatever the locale; surrounding blanks
// are ignored as the platform's parsing ignores them.
class GoogleSheetConfigValue final : public IConfigValue {
public:
    GoogleSheetConfigValue(std::string key, std::optional<std::string> value)
        : paramKey(std::move(key)), paramValue(std::move(value)) {}

    float Float() const override;
    double Double() const override;
    int32_t Int() const override;
    int64_t Long() const override;
    std::optional<std::string> String() const override { return paramValue; }
    bool Boolean() const override;

    std::string paramKey;
    std::optional<std::string> paramValue;

private:
    template <class T>
    T Read(const char* typeName) const;
};

}  // namespace Kestra::RemoteConfig
