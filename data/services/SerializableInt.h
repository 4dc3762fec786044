#pragma once
// Integers stored as the bytes of the machine that wrote them plus that machine's byte order, so a
// value written on a little-endian machine reads back the same on a big-endian one.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace Kestra::Inspector {

template <class T>
class SerializableInt {
public:
    using Bytes = std::array<uint8_t, sizeof(T)>;

    SerializableInt(T value = 0) : _endianness(MachineIsLittleEndian()) { std::memcpy(_bytes.data(), &value, sizeof(T)); }
    // As stored: the bytes and whether their writer was little-endian.
    SerializableInt(Bytes bytes, bool littleEndian) : _bytes(bytes), _endianness(littleEndian) {}

    operator T() const {
        Bytes bytes = _bytes;
        if (_endianness != MachineIsLittleEndian()) std::reverse(bytes.begin(), bytes.end());
        T value;
        std::memcpy(&value, bytes.data(), sizeof(T));
        return value;
    }

    const Bytes& StoredBytes() const { return _bytes; }
    bool LittleEndian() const { return _endianness; }

private:
    static constexpr bool MachineIsLittleEndian() { return std::endian::native == std::endian::little; }

    Bytes _bytes{};
    bool _endianness;
};

using Int16S = SerializableInt<int16_t>;
using Int64S = SerializableInt<int64_t>;
using UInt16S = SerializableInt<uint16_t>;
using UInt32S = SerializableInt<uint32_t>;
using UInt64S = SerializableInt<uint64_t>;

}  // namespace Kestra::Inspector
