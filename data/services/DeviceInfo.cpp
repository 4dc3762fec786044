/*
 * Sorts a device into one of three classes by its system memory, measured at construction through
 * a replaceable reader, and keeps a list of quality presets. The two parts are independent: the
 * list does not consult the class.
 */
#include "data/services/DeviceInfo.h"

#include "engine/core/DeviceFacts.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Kestra::Devices {

// _memoryMb is declared, and so initialized, before _deviceClass, whose initializer calls it. An
// empty function is replaced by the system reader first, since calling it would throw.
DeviceInfo::DeviceInfo(std::function<int64_t()> memoryMb)
    : _memoryMb(memoryMb ? std::move(memoryMb) : [] { return Engine::DeviceFacts::SystemMemoryMb(); }),
      _deviceClass(ClassOf(_memoryMb())) {}

std::string DeviceInfo::RuntimePlatform() const { return Engine::DeviceFacts::Platform(); }

// The limits are inclusive: 1024 is LowEnd, 1025 to 2048 is MidEnd and 2049 is HighEnd.
DeviceClass DeviceInfo::ClassOf(int64_t memoryMb) {
    if (memoryMb <= LowEndMemoryMb) return DeviceClass::LowEnd;
    if (memoryMb <= MidEndMemoryMb) return DeviceClass::MidEnd;
    return DeviceClass::HighEnd;
}

DeviceProfile::DeviceProfile(const std::string&, int32_t) {}

QualityPreset::QualityPreset(const std::string&) {}

void QualityPreset::SetMemoryThreshold(int32_t memoryMb) {
    if (memoryMb < 0) Engine::Log::Error("Memory cannot be less than zero");
}

void QualityController::AddQualityPreset(std::shared_ptr<QualityPreset> preset) {
    if (std::find(_qualityPresets.begin(), _qualityPresets.end(), preset) == _qualityPresets.end())
        _qualityPresets.push_back(std::move(preset));
}

void QualityController::AutoDetectQualityPreset() const {
    // The memory is read where a preset would be chosen; choosing one is left open.
    static_cast<void>(Engine::DeviceFacts::SystemMemoryMb());
}

}  // namespace Kestra::Devices
