/*
 * Compares a stored trace with a new one, line by line and then value by value, and describes the
 * first place where they part. The comparison yields a path into the JSON, and the message looks
 * up that same path in both lines to show the two values. Lines are paired by position, so an
 * extra event in one trace shows up as a mismatch at its place or, at the end, as a difference in
 * length.
 */
#include "game/authoring/Transcript.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Game::Authoring {
namespace {

using Json = nlohmann::ordered_json;

std::optional<Json> Parse(const std::string& line) {
    Json parsed = Json::parse(line, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

bool NumbersMatch(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// Where `expected` and `actual` part, as a path below the line ("options[1]", "x"), or none.
std::optional<std::string> FirstMismatch(const Json& expected, const Json& actual, double tolerance,
                                         const std::string& path) {
    // Numbers come before the type test because the library gives integers and floats different
    // types, and 3 must match 3.0.
    if (expected.is_number() && actual.is_number())
        return NumbersMatch(expected.get<double>(), actual.get<double>(), tolerance) ? std::nullopt
                                                                                     : std::optional(path);
    if (expected.type() != actual.type()) return path;
    if (expected.is_array()) {
        // Arrays of different lengths are reported as a whole, without looking for the element
        // that was added or lost.
        if (expected.size() != actual.size()) return path;
        for (size_t i = 0; i < expected.size(); ++i)
            if (auto inner = FirstMismatch(expected[i], actual[i], tolerance, fmt::format("{}[{}]", path, i)))
                return inner;
        return std::nullopt;
    }
    if (expected.is_object()) {
        // Fields are matched by key, so their order does not matter. The expected fields are gone
        // through first, so a missing or changed field is reported ahead of one that only the
        // actual line has.
        for (const auto& [key, value] : expected.items()) {
            const std::string inner = path.empty() ? key : path + "." + key;
            // Must precede the lookup below: indexing a const object with an absent key is not
            // allowed.
            if (!actual.contains(key)) return inner;
            if (auto mismatch = FirstMismatch(value, actual[key], tolerance, inner)) return mismatch;
        }
        for (const auto& [key, value] : actual.items())
            if (!expected.contains(key)) return path.empty() ? key : path + "." + key;
        return std::nullopt;
    }
    return expected == actual ? std::nullopt : std::optional(path);
}

// The value at a dotted path with indices, or null when the line lacks it.
Json At(const Json& line, const std::string& path) {
    const Json* node = &line;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find_first_of(".[", start);
        std::string key = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The key is empty between two indices, as in "a[0][1]", where the second bracket follows
        // directly; the node then stays as it is.
        if (!key.empty()) {
            if (!node->is_object() || !node->contains(key)) return nullptr;
            node = &(*node)[key];
        }
        if (end == std::string::npos) break;
        if (path[end] == '[') {
            size_t close = path.find(']', end);
            size_t index = std::stoul(path.substr(end + 1, close - end - 1));
            if (!node->is_array() || index >= node->size()) return nullptr;
            node = &(*node)[index];
            end = close + 1;
            if (end < path.size() && path[end] == '.') ++end;
        } else {
            ++end;
        }
        start = end;
    }
    return *node;
}

std::string Show(const Json& value) {
    // Both an absent field and a JSON null read as "nothing". Bytes that are not valid UTF-8 are
    // replaced, since dump would otherwise throw while a message is being built.
    return value.is_null() ? "nothing" : value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Context(const std::vector<std::string>& lines, size_t index) {
    return index == 0 ? "" : fmt::format("\n  after: {}", lines[index - 1]);
}

// The index is the length of the shorter trace and the lengths differ, so exactly one of the two
// has a line there.
TranscriptDifference LengthDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                                      size_t index) {
    if (index < expected.size())
        return {index + 1, fmt::format("line {}: the run ended, the transcript goes on with\n  expected: {}{}",
                                       index + 1, expected[index], Context(expected, index))};
    return {index + 1, fmt::format("line {}: the transcript ended, the run goes on with\n  actual:   {}{}", index + 1,
                                   actual[index], Context(actual, index))};
}

}  // namespace

std::vector<std::string> ReadTraceLines(std::istream& in) {
    std::vector<std::string> lines;
    // Dropped lines do not count, so later line numbers refer to the lines kept, not to those of
    // the file.
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(line);
    return lines;
}

std::optional<TranscriptDifference> CompareTranscripts(const std::vector<std::string>& expected,
                                                       const std::vector<std::string>& actual, double tolerance) {
    const size_t common = std::min(expected.size(), actual.size());
    for (size_t i = 0; i < common; ++i) {
        std::optional<Json> want = Parse(expected[i]);
        std::optional<Json> got = Parse(actual[i]);
        if (!want) return TranscriptDifference{i + 1, fmt::format("line {}: the transcript's line is not a JSON object: {}", i + 1, expected[i])};
        if (!got) return TranscriptDifference{i + 1, fmt::format("line {}: the run's line is not a JSON object: {}", i + 1, actual[i])};
        std::optional<std::string> path = FirstMismatch(*want, *got, tolerance, "");
        if (!path) continue;
        return TranscriptDifference{
            i + 1, fmt::format("line {}: event \"{}\" at t={}: \"{}\" is {}, the transcript has {}\n  expected: {}\n  "
                               "actual:   {}{}",
                               i + 1, want->value("event", std::string("?")), Show(At(*want, "t")), *path,
                               Show(At(*got, *path)), Show(At(*want, *path)), expected[i], actual[i],
                               Context(expected, i))};
    }
    // Looked at only once all shared lines match, so a changed event is reported in preference to
    // the missing tail it may have caused.
    if (expected.size() != actual.size()) return LengthDifference(expected, actual, common);
    return std::nullopt;
}

}  // namespace Game::Authoring
