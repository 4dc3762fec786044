#include "engine/render/ImageHeader.h"
#include "engine/render/TextureLoader.h"
#include "tests/common/EngineFixture.h"

#include <vector>

namespace {

// The signature and IHDR chunk of a PNG that declares `width` x `height`; no pixels follow.
std::vector<std::byte> PngHeader(uint32_t width, uint32_t height) {
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
    std::vector<std::byte> header(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) header[i] = std::byte{bytes[i]};
    return header;
}

TEST(ImageHeaderTest, RefusesWhatIsNotASmallEnoughPng) {
    struct Case {
        std::vector<std::byte> header;
        const char* problem;  // empty when accepted
    };
    std::vector<std::byte> jpeg = PngHeader(16, 16);
    jpeg[1] = std::byte{0xd8};
    std::vector<std::byte> truncated = PngHeader(16, 16);
    truncated.resize(20);
    const Case cases[] = {
        {PngHeader(16, 16), ""},
        {PngHeader(8192, 2048), ""},
        {PngHeader(30000, 30000), "30000x30000 pixels is larger than the limit"},
        {PngHeader(8193, 1), "larger than the limit"},
        {PngHeader(8192, 8192), "larger than the limit"},
        {PngHeader(0, 5), "empty"},
        {jpeg, "not a PNG"},
        {truncated, "not a PNG"},
    };
    for (const Case& c : cases) {
        const std::string problem = Engine::CheckImageHeader(c.header);
        if (*c.problem == '\0') EXPECT_EQ(problem, "");
        else EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

class ImageDecodeTest : public Testing::EngineFixture {};

TEST_F(ImageDecodeTest, RefusesAHugeImageBeforeReadingItsPixels) {
    EXPECT_EQ(Engine::DecodeTexture(PngHeader(30000, 30000), "huge.png"), nullptr);
    EXPECT_TRUE(log.Contains("Cannot load image huge.png: 30000x30000 pixels is larger", Engine::LogLevel::Error));
}

}  // namespace
