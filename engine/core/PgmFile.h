// Reading grey PGM pictures (P2 text or P5 binary, 8 or 16 bit): height maps and stamp textures.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

struct GreyImage {
    long width = 0, height = 0;
    std::vector<float> values; ///< 0..1, the file's first row (the picture's top) first
};

/// Reads `path`; `what` names the picture in the open error ("texture", "height map"). Sizes
/// outside [minSize, maxSize] on either side are refused. Throws std::runtime_error naming the file.
GreyImage readPgm(const std::string& path, const char* what, long minSize, long maxSize);
/// The same from the file's bytes (`path` only names it in errors). Nothing is allocated for
/// pixels the bytes cannot hold.
GreyImage parsePgm(std::string_view bytes, const std::string& path, long minSize, long maxSize);

/// readPgm, once per process for each path (the resolved one): a later read of the same file,
/// unchanged in size and modification time, shares the first read's picture. Callers copy the
/// values into what they own. Errors are readPgm's.
std::shared_ptr<const GreyImage> readPgmOnce(const std::string& path, const char* what, long minSize, long maxSize);
/// Files readPgmOnce has read so far (tests).
std::size_t pgmFileReads();

} // namespace sw
