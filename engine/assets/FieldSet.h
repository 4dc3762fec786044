#pragma once
// The named fields of one registered class, and the builder that lists them:
//   .Field("speed", &Mover::speed)
//   .Field("ease", &Mover::ease, {{"Linear", Ease::Linear}, {"OutBack", Ease::OutBack}})
#include "engine/assets/FieldReader.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

struct FieldEntry {
    std::string key;
    // The object is the registered class, passed as its Trackable base.
    std::function<void(FieldReader&, Trackable&)> read;
    // Redirects the field's references after a tree copy; empty for fields without any.
    std::function<void(Trackable&, const CloneMap&)> remap;
};

using FieldSet = std::vector<FieldEntry>;

// A FieldEntry by name, or null.
const FieldEntry* FindField(const FieldSet& fields, std::string_view key);

// `Self` is the registration type, so that chained calls keep its own operations.
template <class T, class Self>
class FieldsBuilder {
public:
    template <class V>
    Self& Field(std::string key, V T::*member) {
        static_assert(!HasReferences<V>, "reference fields are declared with Ref");
        Add(std::move(key), [member](FieldReader& reader, T& object) { ReadField(reader, object.*member); });
        return static_cast<Self&>(*this);
    }
    template <class E>
        requires std::is_enum_v<E>
    Self& Field(std::string key, E T::*member, EnumNames<E> names) {
        Add(std::move(key), [member, names = std::move(names)](FieldReader& reader, T& object) {
            ReadEnumField(reader, object.*member, names);
        });
        return static_cast<Self&>(*this);
    }

protected:
    explicit FieldsBuilder(FieldSet& fields) : fields_(fields) {}

    template <class Read>
    FieldEntry& Add(std::string key, Read read) {
        if (FindField(fields_, key)) throw std::logic_error("field '" + key + "' is registered twice");
        FieldEntry& entry = fields_.emplace_back();
        entry.key = std::move(key);
        entry.read = [read = std::move(read)](FieldReader& reader, Trackable& object) {
            read(reader, static_cast<T&>(object));
        };
        return entry;
    }

private:
    FieldSet& fields_;
};

}  // namespace Engine
