#pragma once
// Sets of labels that objects carry, and questions about them.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Kestra::Taggers {

class ITagger {
public:
    virtual ~ITagger() = default;
    virtual int32_t Id() const = 0;
    virtual const std::vector<std::string>& Tags() const = 0;
    virtual void AddTag(std::string_view tag) = 0;
    virtual void AddTags(const std::vector<std::string>& tags) = 0;
    virtual void RemoveTag(std::string_view tag) = 0;
    virtual bool HasTag(std::string_view tag) const = 0;
    // True when every given tag is present (so for none).
    virtual bool HasTags(const std::vector<std::string>& tags) const = 0;
    virtual bool HasAnyOfTags(const std::vector<std::string>& tags) const = 0;
};

class ITaggable {
public:
    virtual ~ITaggable() = default;
    virtual ITagger& Tagger() = 0;
};

// A plain tagger: the tags in authored order, mirrored by a set for the questions.
class Tagger : public ITagger {
public:
    // The list keeps duplicates given here; AddTag never adds one.
    explicit Tagger(std::vector<std::string> tags = {}, int32_t id = 0);

    int32_t Id() const override { return _id; }
    const std::vector<std::string>& Tags() const override { return _tags; }
    void AddTag(std::string_view tag) override;
    void AddTags(const std::vector<std::string>& tags) override;
    void RemoveTag(std::string_view tag) override;
    bool HasTag(std::string_view tag) const override;
    bool HasTags(const std::vector<std::string>& tags) const override;
    bool HasAnyOfTags(const std::vector<std::string>& tags) const override;

private:
    std::vector<std::string> _tags;
    int32_t _id;
    std::unordered_set<std::string> _hashTags;
};

}  // namespace Kestra::Taggers
