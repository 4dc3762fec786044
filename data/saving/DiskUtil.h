#pragma once
#include <exception>
#include <string_view>

namespace Kestra::SaveLoad {

class DiskUtil {
public:
    // True for an input/output failure whose result code is the disk-full one (0x80070070) or
    // the quota one (0x80070027).
    static bool IsDiskFull(const std::exception& failure);
    // Logs the error "Cannot <action> because of full disk. Please clean up storage!" for a full
    // disk, else "Cannot <action>. Please contact us for support!".
    static void LogAdvice(const std::exception& failure, std::string_view action);
};

}  // namespace Kestra::SaveLoad
