/*
 * Checks that integers stored as bytes read back unchanged on a machine of either byte order.
 */
#include "data/services/SerializableInt.h"

#include <gtest/gtest.h>

namespace {

using namespace Kestra::Inspector;

// Reverses the stored bytes and passes the opposite order flag, as if the other kind of machine
// had written them. On a little-endian machine 0xA1B2C3D4 is stored as D4 C3 B2 A1 and becomes A1
// B2 C3 D4 with the flag false.
template <class S, class T>
S StoredOnTheOtherByteOrder(T value) {
    auto bytes = S(value).StoredBytes();
    std::reverse(bytes.begin(), bytes.end());
    return S(bytes, std::endian::native != std::endian::little);
}

TEST(SerializableIntTest, ValuesReadBackOnEitherByteOrder) {
    EXPECT_EQ(static_cast<int16_t>(Int16S(-1234)), -1234);
    EXPECT_EQ(static_cast<uint64_t>(UInt64S()), 0u);
    EXPECT_EQ(static_cast<int16_t>(StoredOnTheOtherByteOrder<Int16S>(int16_t{-1234})), -1234);
    EXPECT_EQ(static_cast<uint32_t>(StoredOnTheOtherByteOrder<UInt32S>(0xA1B2C3D4u)), 0xA1B2C3D4u);
    EXPECT_EQ(static_cast<int64_t>(StoredOnTheOtherByteOrder<Int64S>(int64_t{-9'000'000'000})), -9'000'000'000);
    const UInt16S stored = uint16_t{0x0102};
    EXPECT_EQ(stored.LittleEndian(), std::endian::native == std::endian::little);
}

}  // namespace
