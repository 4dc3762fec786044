#include "engine/core/DeviceFacts.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace Engine {

int64_t DeviceFacts::SystemMemoryMb() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<int64_t>(pages) * pageSize / (1024 * 1024);
}

std::string DeviceFacts::Platform() {
#if defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Unknown";
#endif
}

std::string DeviceFacts::MachineId() {
    // systemd's file first, then the older D-Bus copy that some systems keep instead.
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        std::string id;
        if (in >> id && !id.empty()) return id;
    }
    return {};
}

std::string DeviceFacts::LocaleName() {
    // The order the C library resolves the messages category in.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return "C";
}

}  // namespace Engine
