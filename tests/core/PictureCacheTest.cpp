// Textures, height maps and the pictures scene data names are read from their file once per
// process: a reload shares the first read until the file changes, and every texture still has
// pixels of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/PgmFile.h"
#include "engine/core/PictureFile.h"
#include "engine/render/Texture.h"
#include "engine/terrain/TerrainData.h"

using namespace sw;

namespace {

class PictureCache : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sitework-picture-cache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "textures");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::filesystem::path dir;
};

TEST_F(PictureCache, ATextureIsReadOnceAndEachLoadHasItsOwnPixels) {
    write("textures/stamp.pgm", "P2 2 2 255 0 64 128 255\n");
    size_t before = pgmFileReads();
    auto first = Texture::load(dir.string(), "stamp.pgm");
    auto second = Texture::load(dir.string(), "stamp.pgm");
    EXPECT_EQ(pgmFileReads(), before + 1);
    EXPECT_EQ(second->getPixel(0, 0).a, first->getPixel(0, 0).a);
    first->setPixel(0, 0, Color::black()); // one texture's change is not another's
    EXPECT_NE(second->getPixel(0, 0).a, first->getPixel(0, 0).a);
    EXPECT_EQ(Texture::load(dir.string(), "stamp.pgm")->getPixel(0, 0).a, second->getPixel(0, 0).a);
}

TEST_F(PictureCache, AHeightMapIsReadOnceAndAChangedFileIsReadAgain) {
    write("ground.pgm", "P2 2 2 100 0 0 0 0\n");
    const json desc = {{"resolution", 3}, {"size", {10, 10, 10}}, {"heightmap", "ground.pgm"}};
    size_t before = pgmFileReads();
    EXPECT_FLOAT_EQ(TerrainData::fromJson(desc, dir.string())->getHeight(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(TerrainData::fromJson(desc, dir.string())->getHeight(1, 1), 0.0f);
    EXPECT_EQ(pgmFileReads(), before + 1);
    write("ground.pgm", "P2 2 2 100 100 100 100 100\n"); // new contents, new size
    EXPECT_FLOAT_EQ(TerrainData::fromJson(desc, dir.string())->getHeight(1, 1), 1.0f);
    EXPECT_EQ(pgmFileReads(), before + 2);
}

TEST_F(PictureCache, APictureNamedByDataIsCheckedOnceUntilItChanges) {
    write("textures/icon.pgm", "P2 1 1 255 7\n");
    size_t before = pictureFileReads();
    EXPECT_EQ(checkPictureName(dir.string(), "icon"), "");
    EXPECT_EQ(checkPictureName(dir.string(), "icon"), "");
    EXPECT_EQ(pictureFileReads(), before + 1);
    write("textures/icon.pgm", "not a picture at all\n");
    EXPECT_NE(checkPictureName(dir.string(), "icon"), "");
    EXPECT_EQ(pictureFileReads(), before + 2);
}

TEST_F(PictureCache, AReaderWithNarrowerSizesStillGetsItsError) {
    write("textures/one.pgm", "P2 1 1 255 7\n");
    EXPECT_NO_THROW(Texture::load(dir.string(), "one.pgm")); // a 1 x 1 texture is fine
    EXPECT_THROW(TerrainData::fromJson({{"resolution", 3}, {"size", {10, 10, 10}}, {"heightmap", "textures/one.pgm"}},
                                       dir.string()),
                 std::exception); // a height map needs 2 x 2 at least
}

// A PNG made of chunks: each given as its type and body, with its length written first (the
// checksum is left zero; the decoder does not read it).
std::string png(std::initializer_list<std::pair<std::string, std::string>> chunks, long lengthOverride = -1) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    for (const auto& [type, body] : chunks) {
        unsigned long n = type == "IDAT" && lengthOverride >= 0 ? static_cast<unsigned long>(lengthOverride) : body.size();
        for (int shift : {24, 16, 8, 0}) out += static_cast<char>((n >> shift) & 0xff);
        out += type + body + std::string(4, '\0');
    }
    return out;
}

// One grey pixel of 0x7f: IHDR 1 x 1, 8-bit grey; IDAT one stored deflate block.
const std::string kHeader("\0\0\0\1\0\0\0\1\x08\0\0\0\0", 13);
const std::string kPixel("\x78\x01\x01\x02\0\xfd\xff\0\x7f\0\x81\0\x80", 13);

TEST(PictureCheck, AChunkLongerThanTheFileIsRefusedBeforeTheDecoderSizesABufferFromIt) {
    EXPECT_EQ(checkPictureBytes(png({{"IHDR", kHeader}, {"IDAT", kPixel}, {"IEND", ""}}), "ok.png"), "");
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        // Two gigabytes claimed by a file of a few dozen bytes: the decoder would allocate them first.
        {"huge IDAT", png({{"IHDR", kHeader}, {"IDAT", kPixel}, {"IEND", ""}}, 0x7fff0000L)},
        {"IDAT one byte too long", png({{"IHDR", kHeader}, {"IDAT", kPixel}, {"IEND", ""}}, 13 + 4 + 12 - 4 + 1)},
        {"cut inside IDAT", png({{"IHDR", kHeader}, {"IDAT", kPixel}}).substr(0, 8 + 25 + 8 + 5)},
    };
    for (const Case& c : cases) {
        std::string why = checkPictureBytes(c.bytes, "bad.png");
        EXPECT_NE(why.find("bad.png: PNG chunk 'IDAT' at byte 33 claims"), std::string::npos) << c.name << ": " << why;
    }
}

TEST(PictureCheck, AJpegIsRefusedWithoutBeingDecoded) {
    // A Huffman table of 16 x 255 codes: the packaged JPEG reader would write past its tables.
    std::string jpeg("\xff\xd8\xff\xc4\x01\x13\x00", 7);
    jpeg += std::string(16, '\xff') + std::string(255 * 16, '\x01');
    EXPECT_EQ(checkPictureBytes(jpeg, "bad.jpg"), "bad.jpg: not a PNG or PGM picture (unknown image type)");
}

} // namespace
