#pragma once
// Layer masks: one bit per layer, 32 layers; a layer number wraps modulo 32.
#include <cstdint>

namespace Kestra::LayerMaskExtension {

constexpr uint32_t Bit(int layer) { return uint32_t{1} << (static_cast<unsigned>(layer) & 31u); }

constexpr int32_t AddLayer(int32_t mask, int layer) { return static_cast<int32_t>(static_cast<uint32_t>(mask) | Bit(layer)); }
constexpr int32_t RemoveLayer(int32_t mask, int layer) {
    return static_cast<int32_t>(static_cast<uint32_t>(mask) & ~Bit(layer));
}
constexpr bool Contains(int32_t mask, int layer) { return (static_cast<uint32_t>(mask) & Bit(layer)) != 0; }

}  // namespace Kestra::LayerMaskExtension
