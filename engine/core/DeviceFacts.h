#pragma once
// Facts about the machine the game runs on, read from the operating system at each call.
#include <cstdint>
#include <string>

namespace Engine {

class DeviceFacts {
public:
    // Physical memory in megabytes (rounded down); 0 when the system does not tell.
    static int64_t SystemMemoryMb();
    // The operating system: "Linux", "Windows", "macOS" or "Unknown".
    static std::string Platform();
    // The installation's machine identifier ("" when there is none). Other programs see the same
    // value: hash it with the application's identifier before handing it out.
    static std::string MachineId();
    // The user's locale name as the environment gives it ("en_GB.UTF-8"; "C" when unset).
    static std::string LocaleName();
};

}  // namespace Engine
