/*
 * Checks the PNG writer and reader against each other in a temporary folder: a picture must
 * survive the round trip unchanged, and a call that cannot work must return false, with WritePng
 * also giving a reason.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../engine/TempDir.h"
#include "engine/backends/sdl/PngFile.h"

using namespace vornith::engine::sdl;

namespace {

TEST(PngFileTest, WritesAndReadsBackTheSamePixels) {
    TempDir dir;
    RgbaImage image;
    image.width = 3;
    image.height = 2;
    // Six RGBA pixels, 3 * 2 * 4 = 24 bytes. The two with alpha 128 and 0 would show up a round
    // trip that drops or premultiplies alpha.
    image.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 40, 50, 60, 128, 0, 0, 0, 0};
    const std::string path = (dir.path() / "a.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(path, image, error)) << error;
    RgbaImage back;
    ASSERT_TRUE(ReadPng(path, back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
}

TEST(PngFileTest, FailuresSayWhyAndLeaveNoFile) {
    TempDir dir;
    RgbaImage image;
    std::string error;
    EXPECT_FALSE(WritePng((dir.path() / "empty.png").string(), image, error)) << "no pixels";
    EXPECT_FALSE(error.empty());
    image.width = image.height = 1;
    image.pixels = {1, 2, 3, 4};
    const auto missing = dir.path() / "missing" / "a.png";
    // Cleared so that the next check cannot pass on the text of the first failure.
    error.clear();
    EXPECT_FALSE(WritePng(missing.string(), image, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(missing));
    RgbaImage read;
    EXPECT_FALSE(ReadPng((dir.path() / "none.png").string(), read, error));
}

}  // namespace
