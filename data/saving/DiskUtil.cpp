/*
 * Sorts a failure by its result code to pick the advice that is logged. An exception that is not
 * an Engine::IoError fails the cast and so gets the contact-support text.
 */
#include "data/saving/DiskUtil.h"

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"

namespace Kestra::SaveLoad {

bool DiskUtil::IsDiskFull(const std::exception& failure) {
    const auto* io = dynamic_cast<const Engine::IoError*>(&failure);
    return io && (io->ResultCode() == 0x80070070 || io->ResultCode() == 0x80070027);
}

void DiskUtil::LogAdvice(const std::exception& failure, std::string_view action) {
    if (IsDiskFull(failure))
        Engine::Log::Error("Cannot {0} because of full disk. Please clean up storage!", action);
    else
        Engine::Log::Error("Cannot {0}. Please contact us for support!", action);
}

}  // namespace Kestra::SaveLoad
