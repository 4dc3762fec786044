#pragma once
// Checks that the executables' command lines share.
#include <CLI/CLI.hpp>

namespace Engine {

// A positive, finite number. CLI::PositiveNumber lets NaN and infinity through, and a time limit or
// an interval of either never ends or fires every frame.
CLI::Validator PositiveFinite();

// Whether `text` is a finite number ("nan", "inf" and junk are not).
bool IsFiniteNumber(const std::string& text);

}  // namespace Engine
