#pragma once
// The tags of a scene object, registered with the scene's MultiTagManager while enabled so that
// code holding only the tagger id can ask about them.
#include "data/services/Tagger.h"
#include "engine/core/Component.h"

namespace Kestra::Taggers {

class ObjectTagger : public Engine::ComponentOf<ObjectTagger>, public ITagger {
public:
    explicit ObjectTagger(std::vector<std::string> tags = {});
    // A copy is another tagger: same tags, its own id.
    ObjectTagger(const ObjectTagger& other);

    int32_t Id() const override { return _tagger.Id(); }
    const std::vector<std::string>& Tags() const override { return _tagger.Tags(); }
    void AddTag(std::string_view tag) override { _tagger.AddTag(tag); }
    void AddTags(const std::vector<std::string>& tags) override { _tagger.AddTags(tags); }
    void RemoveTag(std::string_view tag) override { _tagger.RemoveTag(tag); }
    bool HasTag(std::string_view tag) const override { return _tagger.HasTag(tag); }
    bool HasTags(const std::vector<std::string>& tags) const override { return _tagger.HasTags(tags); }
    bool HasAnyOfTags(const std::vector<std::string>& tags) const override { return _tagger.HasAnyOfTags(tags); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Tagger _tagger;
};

}  // namespace Kestra::Taggers
