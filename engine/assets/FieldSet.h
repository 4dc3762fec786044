#pragma once
// The named fields of one registered class, and the builder that lists them:
//   .Field("speed", &Mover::speed)
//   .Field("ease", &Mover::ease, {{"Linear", Ease::Linear}, {"OutBack", Ease::OutBack}})
//   .Setter("color", &Sprite::SetColor)                       // private state behind a setter
//   .Custom("shape", [](FieldReader& reader, Sprite& sprite) { ... })
#include "engine/assets/FieldReader.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

struct FieldEntry {
    std::string key;
    // The object is the registered class, passed as its Trackable base.
    std::function<void(FieldReader&, Trackable&)> read;
    // Redirects the field's references after a tree copy; empty for fields without any.
    std::function<void(Trackable&, const CloneMap&)> remap;
    // Set for a field naming another asset by catalogue address (see ComponentType::AssetRef).
    const AssetType* assetType = nullptr;
    std::function<const std::string&(const Trackable&)> assetAddress;
    // Hands the loaded asset (of assetType) to the object; returns why it cannot take it, or "".
    std::function<std::string(Trackable&, Asset&)> bindAsset;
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

    // A value passed to a setter, for classes that keep their state private.
    template <class C, class V>
        requires std::is_base_of_v<C, T>
    Self& Setter(std::string key, void (C::*setter)(V)) {
        Add(std::move(key), [setter](FieldReader& reader, T& object) {
            std::remove_cvref_t<V> value{};
            ReadField(reader, value);
            (object.*setter)(std::move(value));
        });
        return static_cast<Self&>(*this);
    }
    template <class C, class E>
        requires std::is_base_of_v<C, T> && std::is_enum_v<E>
    Self& Setter(std::string key, void (C::*setter)(E), EnumNames<E> names) {
        Add(std::move(key), [setter, names = std::move(names)](FieldReader& reader, T& object) {
            E value{};
            ReadEnumField(reader, value, names);
            (object.*setter)(value);
        });
        return static_cast<Self&>(*this);
    }
    // A key read by hand, for values that map onto the object in some other way.
    Self& Custom(std::string key, std::function<void(FieldReader&, T&)> read) {
        Add(std::move(key), std::move(read));
        return static_cast<Self&>(*this);
    }

protected:
    explicit FieldsBuilder(FieldSet& fields) : _fields(fields) {}

    template <class Read>
    FieldEntry& Add(std::string key, Read read) {
        if (FindField(_fields, key)) throw std::logic_error("field '" + key + "' is registered twice");
        FieldEntry& entry = _fields.emplace_back();
        entry.key = std::move(key);
        // A setter that refuses its value (std::invalid_argument) fails the read with its reason,
        // so bad content gets the usual error naming the file and field.
        entry.read = [read = std::move(read)](FieldReader& reader, Trackable& object) {
            std::string refused;
            try {
                read(reader, static_cast<T&>(object));
            } catch (const std::invalid_argument& e) {
                refused = e.what();
            }
            if (!refused.empty()) reader.Fail(refused);
        };
        return entry;
    }

private:
    FieldSet& _fields;
};

}  // namespace Engine
