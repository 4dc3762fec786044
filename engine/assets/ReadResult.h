#pragma once
// The outcome of reading content from outside the program: a value, or a message a person can act
// on (naming the file and, where there is one, the key or the line). Bad content is never thrown
// at the caller.
#include <string>
#include <utility>

namespace Engine {

template <class T>
struct ReadResult {
    T value{};          // set when Ok()
    std::string error;  // empty when Ok()

    bool Ok() const { return error.empty(); }

    static ReadResult Success(T value) { return {std::move(value), {}}; }
    static ReadResult Failure(std::string error) { return {T{}, std::move(error)}; }
};

}  // namespace Engine
