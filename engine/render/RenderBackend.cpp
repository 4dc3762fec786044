/*
 * Holds the backend parts that need no drawing surface: key names, a default wait that simply
 * sleeps, and the null backend's screenshot refusal.
 */
#include "engine/render/RenderBackend.h"

#include "engine/core/Log.h"

#include <chrono>
#include <thread>

namespace Engine {

std::string_view KeyName(Key key) {
    static constexpr std::string_view digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // DigitOf gives 0 for other keys, which then fall to the switch; Digit3 gives 3 and so
    // digits[2], "3".
    if (int digit = DigitOf(key)) return digits[digit - 1];
    switch (key) {
        case Key::Backspace:
            return "Backspace";
        case Key::Enter:
            return "Enter";
        default:
            return "Escape";
    }
}

// No platform input to wake for.
void IRenderBackend::WaitForInput(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool NullRenderBackend::SaveScreenshot(const std::string& path) const {
    Log::Error("Cannot save screenshot {0}: the null renderer keeps no pixels", path);
    return false;
}

}  // namespace Engine
