// Images read by pixel on the CPU: rows from the bottom, the wrap modes, and the faults of a file.
#include "engine/render/cpu_image.h"

#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/render/image_io.h"

namespace {

constexpr const char* kTestMap = TARVOLT_SOURCE_DIR "/tests/game/scenery/data/textures/cloud_test_map.png";

TEST(CpuImage, ReadsPixelsFromTheBottomRowWithTheWrapOfTheImage) {
    const eng::CpuImage repeat = eng::CpuImage::load(kTestMap);
    const eng::CpuImage clamp = eng::CpuImage::load(kTestMap, eng::TextureWrap::Clamp);
    ASSERT_EQ(repeat.width(), 4);
    ASSERT_EQ(repeat.height(), 2);
    // Each case reads one coordinate under both wrap modes. With a width of 4, x = 5 repeats to
    // column 1 (191/255) but clamps to column 3 (1). At (-3, -1) repeat gives column 1 of the top
    // row, which is 0, while clamp gives the bottom left pixel, which is 1.
    struct Case {
        int x, y;
        float repeatGreen, clampGreen;
    };
    // Bottom row greens: 1, 0.749, 0.753, 1; top row: 0, 0, 0, 1.
    for (const Case c : {Case{0, 0, 1.0f, 1.0f}, Case{1, 0, 191 / 255.0f, 191 / 255.0f}, Case{0, 1, 0.0f, 0.0f},
                         Case{4, 0, 1.0f, 1.0f}, Case{5, 0, 191 / 255.0f, 1.0f}, Case{-1, 0, 1.0f, 1.0f},
                         Case{0, 2, 1.0f, 0.0f}, Case{-3, -1, 0.0f, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_FLOAT_EQ(repeat.pixel(c.x, c.y).g, c.repeatGreen);
        EXPECT_FLOAT_EQ(clamp.pixel(c.x, c.y).g, c.clampGreen);
    }
    EXPECT_FLOAT_EQ(repeat.pixel(0, 0).b, 51 / 255.0f);
}

TEST(CpuImage, AMissingCorruptOrOversizedImageIsAContentErrorNamingTheFile) {
    const std::string dir = TARVOLT_SOURCE_DIR "/tests/game/scenery/data/textures/";
    for (const std::string& path : {dir + "no_such_map.png", dir + "not_an_image.png"}) {
        SCOPED_TRACE(path);
        try {
            eng::CpuImage::load(path);
            // Reached only when load returns normally. An exception of another type passes the
            // catch below and fails the test too.
            ADD_FAILURE() << "no error";
        } catch (const eng::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    std::string error;
    // The map is 4 pixels wide, one over the limit of 3. This function reports through the string
    // instead of throwing.
    EXPECT_FALSE(eng::readImageFile(kTestMap, 3, error).valid());
    EXPECT_NE(error.find("larger than 3"), std::string::npos) << error;
    // The buffer has exactly the bytes this width needs, so only the side limit can cause the
    // throw.
    EXPECT_THROW(eng::CpuImage::fromRgba(eng::CpuImage::kMaxSide + 1, 1, std::vector<uint8_t>((eng::CpuImage::kMaxSide + 1) * 4)),
                 eng::ContentError);
    // A 2 by 2 RGBA image needs 16 bytes; 15 is one short.
    EXPECT_THROW(eng::CpuImage::fromRgba(2, 2, std::vector<uint8_t>(15)), eng::ContentError);
}

}  // namespace
