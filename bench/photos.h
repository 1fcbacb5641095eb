// Camera-sized photographs for the web benchmark: 4000x3000 JPEGs of 4-5 MB that compress as
// photographs do, every fifth one turned by its EXIF orientation (6, as a camera held
// upright writes it), kept in a folder between runs of the benchmark.
#pragma once

#include <string>

namespace bench {

/// Width and height of every photograph, as a 12-megapixel camera writes them.
inline constexpr int photo_width = 4000;
inline constexpr int photo_height = 3000;

/// The file name of photograph number (1-based): IMG_0001.JPG.
std::string photo_name(int number);

/// Whether photograph number carries EXIF orientation 6 (a portrait, stored on its side).
bool photo_turned(int number);

/// The folder the photographs are kept in: $SNAPLEAF_BENCH_PHOTOS when set, else a folder of
/// fixed name under the temporary folder, so that later runs of the benchmark find them.
std::string photo_folder();

/// How many of the photographs 1..count are not in folder yet.
int photos_missing(const std::string &folder, int count);

/// Makes the photographs 1..count that folder lacks, in one process a core, each written
/// under a temporary name and renamed when whole; ends the benchmark when one cannot be made.
void make_photos(const std::string &folder, int count);

} // namespace bench
