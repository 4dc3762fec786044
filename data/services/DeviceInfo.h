#pragma once
// Device classes by system memory, quality presets by memory threshold and texture quality, and
// the device's identifier and country code. Nothing in the game chooses its quality by them yet.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kestra::Devices {

enum class DeviceClass : int32_t { LowEnd = 0, MidEnd = 1, HighEnd = 2 };

// The fraction of texture resolution.
enum class TextureQuality : int32_t { Full = 0, Half = 1, Quater = 2, OneEighth = 3, OneSixteenth = 4 };

class DeviceInfo {
public:
    static constexpr int64_t LowEndMemoryMb = 1024;
    static constexpr int64_t MidEndMemoryMb = 2048;

    // `memoryMb` reads the system memory in megabytes; tests pass their own.
    explicit DeviceInfo(std::function<int64_t()> memoryMb = nullptr);

    // Fixed when the object is made.
    DeviceClass Class() const { return _deviceClass; }
    // Read from the system at each access.
    int64_t SystemMemorySize() const { return _memoryMb(); }
    std::string RuntimePlatform() const;

    static DeviceClass ClassOf(int64_t memoryMb);

private:
    std::function<int64_t()> _memoryMb;
    DeviceClass _deviceClass;
};

// The preset classes stop where choosing a preset would begin: constructors take their values and
// keep none, SetMemoryThreshold only checks the sign, and auto-detection has no effect. How presets
// are matched to memory and applied is for the game that first needs it to decide.
class DeviceProfile {
public:
    DeviceProfile(const std::string& platform, int32_t performanceLevel);
    const std::string& Platform() const { return _platform; }
    int32_t PerformanceLevel() const { return _performanceLevel; }

private:
    std::string _platform;
    int32_t _performanceLevel = 0;
};

class QualityPreset {
public:
    explicit QualityPreset(const std::string& name);
    const std::string& Name() const { return _name; }
    int32_t MemoryThreshold() const { return _memoryThreshold; }  // megabytes
    void SetMemoryThreshold(int32_t memoryMb);
    // The property's setter, which stores the value (SetMemoryThreshold does not).
    void MemoryThreshold(int32_t memoryMb) { _memoryThreshold = memoryMb; }
    TextureQuality TextureQualityLevel() const { return _textureQualityLevel; }
    void TextureQualityLevel(TextureQuality quality) { _textureQualityLevel = quality; }

private:
    std::string _name;
    int32_t _memoryThreshold = 0;
    TextureQuality _textureQualityLevel = TextureQuality::Full;
};

class QualityController {
public:
    // Appends the preset unless that very object is listed already.
    void AddQualityPreset(std::shared_ptr<QualityPreset> preset);
    const std::vector<std::shared_ptr<QualityPreset>>& QualityPresets() const { return _qualityPresets; }
    // Reads the system memory and looks at each neighbouring pair of presets, choosing nothing.
    void AutoDetectQualityPreset() const;

private:
    std::vector<std::shared_ptr<QualityPreset>> _qualityPresets;
};

}  // namespace Kestra::Devices
