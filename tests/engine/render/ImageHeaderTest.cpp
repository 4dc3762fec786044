/*
 * Checks how images are refused or accepted by their header alone, and when their pixels are
 * decoded. PngHeader makes files that declare a size but hold no pixels, which lets the tests
 * claim huge images cheaply and tell a header check from a failed decode. The fixture's log shows
 * at which moment a problem is reported. The last test fills the texture memory shared by all live
 * textures, then frees it.
 */
#include "engine/render/ImageHeader.h"
#include "engine/render/TextureLoader.h"
#include "tests/common/EngineFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The signature and IHDR chunk of a PNG that declares `width` x `height`; no pixels follow.
std::vector<std::byte> PngHeader(uint32_t width, uint32_t height) {
    // Eight signature bytes, then the chunk's length, 13, and its type. With the two sizes the
    // result is 24 bytes, so the chunk itself is cut short as well.
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores numbers with the highest byte first: 30000 is 0x7530 and becomes 0, 0, 0x75,
    // 0x30.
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
    // Twenty bytes end right after the width, so the height cannot be read.
    truncated.resize(20);
    // Side and area are limited separately: 8193x1 fails on its side alone, while 8192x8192 fails
    // although 8192 is an allowed side, as 8192x2048 shows.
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
        // Accepted cases need an exact comparison, because searching for an empty string succeeds
        // in any message.
        if (*c.problem == '\0') EXPECT_EQ(problem, "");
        else EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

class ImageDecodeTest : public Testing::EngineFixture {};

TEST_F(ImageDecodeTest, RefusesAHugeImageBeforeReadingItsPixels) {
    EXPECT_EQ(Engine::DecodeTexture(PngHeader(30000, 30000), "huge.png"), nullptr);
    EXPECT_TRUE(log.Contains("Cannot load image huge.png: 30000x30000 pixels is larger", Engine::LogLevel::Error));
}

// A file's pixels are decoded when first used, from the bytes read at load; one whose pixels do
// not decode loads, logs when it is first drawn and stays clear.
TEST_F(ImageDecodeTest, AFileDecodesOnFirstUseFromTheBytesReadAtLoad) {
    // The process id keeps test runs that go on at the same time out of each other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("quill-image-decode-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto good = folder / "good.png", broken = folder / "broken.png";
    // The source path is relative, so the test has to run from the folder that holds content.
    std::filesystem::copy_file("content/sprites/ui/circle.png", good, std::filesystem::copy_options::overwrite_existing);
    {
        std::ofstream out(broken, std::ios::binary);
        for (std::byte b : PngHeader(8, 4)) out.put(static_cast<char>(b));
        out << "no pixels here";
    }
    auto circle = Engine::LoadTexture(good.string());
    auto damaged = Engine::LoadTexture(broken.string());
    // With the files gone before any pixel is read, the decoding below can only use bytes kept in
    // memory.
    std::filesystem::remove_all(folder);
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->Width(), 8);
    EXPECT_EQ(damaged->Height(), 4);
    EXPECT_FALSE(log.Contains("Cannot load image")) << "nothing is decoded before it is used";

    // GetPixel is the first use and triggers the decoding; Width and Height, answered above, did
    // not.
    EXPECT_GT(circle->GetPixel(circle->Width() / 2, circle->Height() / 2).a, 0.9f) << "decoded from the bytes read";
    EXPECT_EQ(damaged->GetPixel(2, 2).a, 0.0f);
    // The failed image still has a full buffer of 8 x 4 pixels at 4 bytes, 128 in all, so code
    // that reads its pixels stays in bounds.
    EXPECT_EQ(damaged->Pixels().size(), 8u * 4u * 4u);
    EXPECT_TRUE(log.Contains("Cannot load image " + broken.string(), Engine::LogLevel::Error));
}

// Images are counted at load by the size their header declares, decoded or not, so many large
// ones are refused before they could take the memory; the room comes back as they go.
TEST_F(ImageDecodeTest, LoadedImagesTogetherStayWithinTheTextureMemory) {
    const auto file = std::filesystem::temp_directory_path() / ("quill-image-budget-" + std::to_string(::getpid()) + ".png");
    {
        std::ofstream out(file, std::ios::binary);
        for (std::byte b : PngHeader(4096, 4096)) out.put(static_cast<char>(b));
    }
    // Each image counts as 67,108,864 bytes, or 64 MB. Within the 1024 MB named in the message 16
    // fit, and the loop tries one more than that.
    const uint64_t each = 4096ull * 4096ull * 4ull;
    std::vector<std::shared_ptr<Engine::Texture>> loaded;
    for (uint64_t i = 0; i <= Engine::kMaxTextureBytes / each; ++i)
        if (auto texture = Engine::LoadTexture(file.string())) loaded.push_back(texture);
    EXPECT_LT(loaded.size() * each, Engine::kMaxTextureBytes + 1);
    // The one image of slack allows for other textures that are already alive.
    EXPECT_GE(loaded.size(), Engine::kMaxTextureBytes / each - 1) << "only the images beyond the limit are refused";
    EXPECT_LE(Engine::Texture::LiveBytes(), Engine::kMaxTextureBytes);
    EXPECT_TRUE(log.Contains("Cannot load image " + file.string() + ": with the images already loaded it would take more than 1024 MB",
                             Engine::LogLevel::Error));

    // These are the only owners the test holds, so clearing them must free the textures; a loader
    // that kept its own reference would make the next load fail.
    loaded.clear();
    EXPECT_NE(Engine::LoadTexture(file.string()), nullptr) << "the room comes back when the textures go";
    std::filesystem::remove(file);
}

}  // namespace
