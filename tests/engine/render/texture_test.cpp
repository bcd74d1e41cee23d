/*
 * Checks generated textures and image files down to single pixels, read through the helper pixel.
 * Generated pictures are compared with colours worked out by hand. The file tests put a picture in
 * the temporary folder or use a bad path, then look at both the result and the log: a failed load
 * gives one logged error and a checker texture, and a failed write gives false and an error.
 */
#include "engine/render/image_io.h"
#include "engine/render/procedural_texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Reads four bytes at row y, column x, with rows stored one after another and row 0 first. The
// coordinates must lie inside the texture, as nothing here checks them.
glm::ivec4 pixel(const eng::TextureData& t, int x, int y) {
    const uint8_t* p = &t.rgba[(size_t(y) * t.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(ProceduralTexture, CheckerAlternatesCells) {
    const eng::TextureData t = eng::makeCheckerTexture(16, 4, {1, 0, 0, 1}, {0, 0, 1, 1});
    ASSERT_TRUE(t.valid());
    EXPECT_EQ(pixel(t, 0, 0), glm::ivec4(255, 0, 0, 255));
    // Cells are 4 pixels wide, so x 4 starts the next cell and the colour changes. Going one cell
    // along y as well, to (4, 4), changes it back.
    EXPECT_EQ(pixel(t, 4, 0), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(pixel(t, 4, 4), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(pixel(t, 15, 3), glm::ivec4(0, 0, 255, 255));
}

TEST(ProceduralTexture, RoadHasKerbsEdgeLinesAndDashedLaneLines) {
    eng::RoadTextureDef d;
    // With no grain the asphalt is one flat colour and can be compared exactly.
    d.grain = 0.0f;
    const eng::TextureData t = eng::makeRoadTexture(d);
    ASSERT_TRUE(t.valid());
    const glm::ivec4 asphalt(59, 61, 71, 255);
    const glm::ivec4 line(245, 245, 235, 255);
    const int w = t.width;
    EXPECT_EQ(pixel(t, w / 4, 10), asphalt) << "inside a lane";
    const int centre = w / 2;
    int painted = 0;
    // Each match adds 1, so this counts the painted rows in the centre column. The check below
    // allows 2 rows of rounding at the ends of the dashes.
    for (int y = 0; y < t.height; ++y) painted += pixel(t, centre, y) == line;
    EXPECT_NEAR(painted, t.height / 2, 2) << "the lane line is dashed at half the period";
    const glm::ivec4 kerbTop = pixel(t, 1, 1);
    EXPECT_EQ(kerbTop, pixel(t, w - 2, 1)) << "both kerbs match";
    EXPECT_NE(kerbTop, pixel(t, 1, t.height / 4 + 1)) << "kerb blocks alternate along the road";
    // The kerb and line widths are fractions of the texture's width, so the column follows from
    // the definition and not from a fixed pixel.
    const int edgeLine = int(w * (d.kerbWidth + d.lineWidth)) ;
    EXPECT_EQ(pixel(t, edgeLine, 5), line);
}

TEST(ProceduralTexture, StripesAndGradient) {
    const eng::TextureData s = eng::makeStripeTexture(8, 2, {1, 1, 1, 1}, {0, 0, 0, 1});
    EXPECT_EQ(pixel(s, 0, 0), glm::ivec4(255));
    // Stripes are 2 pixels wide, so column 2 is dark and column 4 light again. The light pixel at
    // (4, 7) shows that they run the full height.
    EXPECT_EQ(pixel(s, 2, 0), glm::ivec4(0, 0, 0, 255));
    EXPECT_EQ(pixel(s, 4, 7), glm::ivec4(255));
    const eng::TextureData g = eng::makeGradientTexture(3, {1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_EQ(pixel(g, 0, 0), glm::ivec4(255, 0, 0, 255));
    // The middle of three rows is an even mix: half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(pixel(g, 0, 1), glm::ivec4(128, 0, 128, 255));
    EXPECT_EQ(pixel(g, 0, 2), glm::ivec4(0, 0, 255, 255));
}

TEST(ImageIo, PngRoundTripKeepsPixelsAndFlipsBottomUpRows) {
    eng::Log log;
    log.setEchoToStderr(false);
    const std::string path = testing::TempDir() + "render_round_trip.png";
    // Two rows: red on the bottom, green on top, in GL's bottom-up order.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    // The true marks the rows as bottom-up, so the writer turns them over. The green row, second
    // in the buffer, must come back as row 0.
    ASSERT_TRUE(eng::writePng(path, 2, 2, rgba, true, log));
    const eng::TextureData t = eng::loadImageFile(path, log);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
    ASSERT_EQ(t.width, 2);
    EXPECT_EQ(pixel(t, 0, 0), glm::ivec4(0, 255, 0, 255)) << "top row first once written";
    EXPECT_EQ(pixel(t, 1, 1), glm::ivec4(255, 0, 0, 255));
    std::remove(path.c_str());
}

TEST(ImageIo, UnreadableFilesGiveOneErrorAndAChecker) {
    eng::Log log;
    log.setEchoToStderr(false);
    const std::string garbage = testing::TempDir() + "render_not_an_image.png";
    std::FILE* f = std::fopen(garbage.c_str(), "wb");
    std::fputs("not a png", f);
    std::fclose(f);
    for (const std::string& path : {std::string("/no/such/dir/paint.png"), garbage}) {
        // Emptied for each path, so the count below belongs to this load alone.
        log.clear();
        const eng::TextureData t = eng::loadImageFile(path, log);
        EXPECT_EQ(log.count(eng::LogLevel::Error), 1) << path;
        EXPECT_TRUE(log.contains(path));
        EXPECT_TRUE(t.valid());
        // An eighth of the width away lies a cell of the other colour, which tells the checker
        // from a flat fill.
        EXPECT_NE(pixel(t, 0, 0), pixel(t, t.width / 8, 0)) << "checker cells";
    }
    std::remove(garbage.c_str());
}

// A picture whose header claims more pixels than a texture may hold is refused before its pixels
// are read (stb would allocate them, 1 GB for this one, short of its own limit).
TEST(ImageIo, PicturesLargerThanATextureAreRefusedUnread) {
    eng::Log log;
    log.setEchoToStderr(false);
    const std::string path = testing::TempDir() + "render_huge_header.png";
    // The signature and an IHDR chunk of 16000 x 16000 RGBA pixels, and nothing after it.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 0x3e, 0x80, 0, 0, 0x3e, 0x80, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(png, 1, sizeof png, f);
    std::fclose(f);
    const eng::TextureData t = eng::loadImageFile(path, log);
    // The size comes from the header bytes: 0x3e80 is 62 * 256 + 128 = 16000. The file ends after
    // that header, so the refusal can rest on nothing but the claimed size.
    EXPECT_EQ(log.count(eng::LogLevel::Error, "16000x16000 pixels is larger than 8192 on a side"), 1) << log.lines().back();
    EXPECT_TRUE(t.valid());
    EXPECT_LE(t.width, eng::kMaxImageSide);
    std::remove(path.c_str());
}

TEST(ImageIo, UnwritablePathsAndShortBuffersAreReported) {
    eng::Log log;
    log.setEchoToStderr(false);
    // 16 bytes hold exactly 2 x 2 RGBA pixels, so the first write fails only for its path. The
    // second asks for 4 x 4, which needs 64 bytes, so it fails for its buffer. Each failure must
    // log one error.
    const std::vector<uint8_t> rgba(16, 255);
    EXPECT_FALSE(eng::writePng("/no/such/dir/shot.png", 2, 2, rgba, false, log));
    EXPECT_FALSE(eng::writePng(testing::TempDir() + "short.png", 4, 4, rgba, false, log));
    EXPECT_EQ(log.count(eng::LogLevel::Error), 2);
}

}  // namespace
