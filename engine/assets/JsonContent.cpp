/*
 * Reads parsed JSON into registered fields. ParseJson makes the tree, ReadFields matches each key
 * to its field entry, and a JsonFieldReader over that key's value converts it to the type the
 * field asks for. Problems are thrown as ContentError, with a location text that grows on the way
 * down. References to objects are not resolved here but queued in the caller's list.
 */
#include "engine/assets/JsonContent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace Engine {
using nlohmann::json;

namespace {

size_t LineOf(std::string_view text, size_t byte) {
    byte = std::min(byte, text.size());
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(byte), '\n'));
}

// nlohmann's message without its "[json.exception...] parse error at line 1, column 2: " prefix.
std::string ParseProblem(const json::exception& error) {
    std::string_view message = error.what();
    // Cuts at the first ": " only, so later colons survive, and a message without one is kept
    // whole.
    size_t colon = message.find(": ");
    return std::string(colon == std::string_view::npos ? message : message.substr(colon + 2));
}

std::string WithArticle(std::string_view kind) {
    bool vowel = !kind.empty() && std::string_view("aeiou").find(kind.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(kind);
}

// Reads one JSON value, which it refers to without owning, so the parsed tree must outlive the
// reader. The location text goes in front of its errors; the list of pending references may be
// null where objects can't be referenced.
class JsonFieldReader final : public FieldReader {
public:
    JsonFieldReader(const json& value, std::string where, PendingReferences* references)
        : _value(value), _where(std::move(where)), _references(references) {}

    void Read(bool& value) override { value = Expect(_value.is_boolean(), "boolean").get<bool>(); }
    void Read(int64_t& value) override {
        // Stricter than the double overload: 3.0 is refused here, while 3 is accepted by both.
        Expect(_value.is_number_integer(), "integer");
        // The library stores non-negative numbers as unsigned, and one above INT64_MAX would turn
        // negative in the conversion below. 9223372036854775808 is the first to fail.
        if (_value.is_number_unsigned() && _value.get<uint64_t>() > uint64_t(INT64_MAX))
            Fail("the number is out of range");
        value = _value.get<int64_t>();
    }
    void Read(double& value) override { value = Expect(_value.is_number(), "number").get<double>(); }
    void Read(std::string& value) override { value = Expect(_value.is_string(), "string").get<std::string>(); }
    void Read(Vec2& value) override {
        auto n = Numbers(2, 2, "[x, y]");
        value = {n[0], n[1]};
    }
    void Read(Vec3& value) override {
        auto n = Numbers(2, 3, "[x, y] or [x, y, z]");
        value = {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
    }
    void Read(Color& value) override {
        if (_value.is_string()) {
            value = Hex(_value.get<std::string>());
            return;
        }
        auto n = Numbers(3, 4, "[r, g, b], [r, g, b, a] or \"#rrggbb[aa]\"");
        value = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
    }
    void ReadList(const std::function<void(size_t)>& resize,
                  const std::function<void(size_t, FieldReader&)>& element) override {
        Expect(_value.is_array(), "list");
        // Sizing comes first because the element callback writes by index, and a queued reference
        // keeps the address of its element until it is bound.
        resize(_value.size());
        for (size_t i = 0; i < _value.size(); ++i) {
            // The index joins the location, as in "field 'buttons'[2]", and the list of references
            // is passed on so that lists of references work.
            JsonFieldReader reader(_value[i], _where + "[" + std::to_string(i) + "]", _references);
            element(i, reader);
        }
    }
    void ReadReference(std::string_view target, std::function<bool(GameObject&)> bind) override {
        // Checked before null, so even an empty reference is refused where there is no list to
        // queue it in.
        if (!_references) Fail("references to objects are read only in templates and scenes");
        if (_value.is_null()) return;
        Expect(_value.is_string(), "path");
        // Only the path is checked now. The location is stored too, since this reader is gone by
        // the time the reference is bound.
        _references->push_back({_value.get<std::string>(), std::string(target), std::move(bind), _where});
    }
    [[noreturn]] void Fail(std::string_view message) override {
        throw ContentError(_where + ": " + std::string(message));
    }

private:
    // Returns the value so a caller can chain the conversion; it doesn't return at all when the
    // check fails.
    const json& Expect(bool ok, std::string_view kind) {
        if (!ok) ThrowWrongKind(_where, WithArticle(kind), _value);
        return _value;
    }
    std::vector<float> Numbers(size_t min, size_t max, std::string_view form) {
        bool ok = _value.is_array() && _value.size() >= min && _value.size() <= max &&
                  std::all_of(_value.begin(), _value.end(), [](const json& n) { return n.is_number(); });
        if (!ok) Fail("expected " + std::string(form) + ", found " + _value.dump());
        std::vector<float> numbers;
        for (const json& n : _value) numbers.push_back(n.get<float>());
        return numbers;
    }
    Color Hex(const std::string& text) {
        unsigned r = 0, g = 0, b = 0, a = 255;
        int read = 0;
        // The digits are checked first because %x alone would also take signs and spaces. %n
        // stores the 7 characters consumed and isn't counted in the result, hence 3; the alpha
        // pair is read from there. "#ff800080" gives 255, 128, 0 and 128, so about 1, 0.5, 0 and
        // 0.5. Without the pair, alpha stays 255.
        bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                  std::all_of(text.begin() + 1, text.end(),
                              [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }) &&
                  std::sscanf(text.c_str(), "#%2x%2x%2x%n", &r, &g, &b, &read) == 3 &&
                  (text.size() == 7 || std::sscanf(text.c_str() + read, "%2x", &a) == 1);
        if (!ok) Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + text + "\"");
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    const json& _value;
    std::string _where;
    PendingReferences* _references;
};

}  // namespace

json ParseJson(std::string_view text) {
    try {
        // The arguments after the text mean no callback, errors thrown as exceptions, and comments
        // in the JSON skipped.
        return json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::parse_error& e) {
        // The library counts bytes from one, so one is taken off to count only newlines before the
        // failing byte; zero is kept as it is, as the subtraction would wrap round.
        throw ContentError("line " + std::to_string(LineOf(text, e.byte == 0 ? 0 : e.byte - 1)) +
                           ": malformed JSON: " + ParseProblem(e));
    } catch (const json::exception& e) {
        // The parser throws out_of_range for a number too large for a double.
        throw ContentError("malformed JSON: " + ParseProblem(e));
    }
}

void ThrowWrongKind(const std::string& where, std::string_view expected, const json& found) {
    throw ContentError(where + ": expected " + std::string(expected) + ", found " + WithArticle(found.type_name()));
}

void ReadJsonValue(const json& value, const std::string& where, const std::function<void(FieldReader&)>& read) {
    JsonFieldReader reader(value, where, nullptr);
    read(reader);
}

// The target must be an object of the class the fields were registered for, since the entries cast
// to it unchecked. Keys are visited in the sorted order of the JSON object, not in file or
// registration order, so setters can't rely on either. A failure leaves the earlier fields already
// written.
void ReadFields(const json& object, const FieldSet& fields, Trackable& target, const std::string& where,
                PendingReferences* references) {
    if (!object.is_object()) ThrowWrongKind(where, "an object of fields", object);
    for (const auto& [key, value] : object.items()) {
        const FieldEntry* field = FindField(fields, key);
        // An unknown key is an error, so a misspelt field name can't pass for one left at its
        // default.
        if (!field) throw ContentError(where + ": unknown field '" + key + "'");
        JsonFieldReader reader(value, where + ", field '" + key + "'", references);
        field->read(reader, target);
    }
}

}  // namespace Engine
