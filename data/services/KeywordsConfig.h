#pragma once
// Keyword configuration assets: authored keys grouped in categories, for the editor's key pickers.
// They are resource-path assets, read through a resolver of packaged resource texts.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestra::Inspector {

// The text of a packaged resource by resource path; none when there is no such resource.
using ResourceResolver = std::function<std::optional<std::string>(std::string_view path)>;

struct KeywordCategory {
    std::string name;
    bool expanded = false;  // editor display state
    std::vector<std::string> keywords;
};

struct KeywordsConfig {
    std::vector<KeywordCategory> keyWordCategories;

    // From the asset's JSON ({"keyWordCategories": [{"name", "expanded", "keywords"}]}); none, with
    // a log line naming `path`, for bad text.
    static std::optional<KeywordsConfig> Parse(std::string_view json, std::string_view path);
    // The config at a resource path, read once and kept. A missing or bad one is logged and reads
    // as empty; it is tried again next time.
    static const KeywordsConfig& Load(std::string_view path);
    // Where resources come from; forgets every kept config.
    static void SetResolver(ResourceResolver resolver);
};

class Keywords {
public:
    static constexpr std::string_view ConfigPath = "Config/KeywordsConfig";
    static const KeywordsConfig& Config() { return KeywordsConfig::Load(ConfigPath); }
};

}  // namespace Kestra::Inspector
