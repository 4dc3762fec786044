#pragma once
// Authored tag vocabularies: tags grouped under category names.
#include <string>
#include <string_view>
#include <vector>

namespace Kestra::Taggers {

class TagCategory {
public:
    TagCategory(std::string categoryName, std::vector<std::string> tags)
        : _categoryName(std::move(categoryName)), _tags(std::move(tags)) {}

    const std::string& CategoryName() const { return _categoryName; }
    // Every tag as "category/tag", in order.
    std::vector<std::string> GetTags() const;
    // Whether the bare tag (without category) is listed.
    bool HasTag(std::string_view tag) const;

private:
    std::string _categoryName;
    std::vector<std::string> _tags;
};

struct TagDatabase {
    std::vector<TagCategory> _tagCategories;
};

}  // namespace Kestra::Taggers
