#include "bench/photos.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <vips/vips8>

namespace bench {

namespace {

using vips::VImage;

// A phone's quality; with the grain below a picture takes 4-5 MB, as a phone's 12-megapixel
// JPEG does.
constexpr int camera_quality = 92;
constexpr double grain_sigma = 6.0; // the sensor's noise, in levels of 255

// Noise of the given spread and bands at 1/scale of the picture's size, enlarged smoothly to
// the whole picture: blotches and shapes of about scale pixels, as a scene has.
VImage smooth_noise(int scale, double sigma, int seed, int bands = 1) {
    const int w = photo_width / scale + 2;
    const int h = photo_height / scale + 2;
    std::vector<VImage> noise;
    noise.reserve(bands);
    for (int b = 0; b < bands; ++b)
        noise.push_back(VImage::gaussnoise(
            w, h, VImage::option()->set("sigma", sigma)->set("mean", 0.0)->set("seed", seed + b)));
    return VImage::bandjoin(noise)
        .resize(scale, VImage::option()->set("kernel", VIPS_KERNEL_LINEAR))
        .extract_area(0, 0, photo_width, photo_height);
}

// One photograph: a light falling off across the frame, shapes at three sizes, colour that
// varies slowly over the scene and the sensor's fine grain, saved as a phone's camera saves
// it (quality 92, colour at half resolution).
void make_one(const std::string &path, int number) {
    const int seed = number * 16;
    const VImage xy = VImage::xyz(photo_width, photo_height);
    const VImage light = xy[0] * (40.0 / photo_width) - xy[1] * (60.0 / photo_height) + 120.0;
    const VImage grain = VImage::gaussnoise(
        photo_width, photo_height,
        VImage::option()->set("sigma", grain_sigma)->set("mean", 0.0)->set("seed", seed));
    const VImage luma = light + smooth_noise(200, 45.0, seed + 1) +
                        smooth_noise(25, 25.0, seed + 2) + smooth_noise(4, 12.0, seed + 3) + grain;
    VImage photo = (luma + smooth_noise(100, 20.0, seed + 4, 3))
                       .cast(VIPS_FORMAT_UCHAR)
                       .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    if (photo_turned(number)) photo.set("orientation", 6);
    photo.jpegsave(path.c_str(), VImage::option()
                                     ->set("Q", camera_quality)
                                     ->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_ON));
}

// One worker's share: the missing photographs whose numbers leave rest when divided by
// workers. Returns the exit status of the worker.
int make_share(const std::string &folder, int count, int workers, int rest, const char *argv0) {
    if (vips_init(argv0) != 0) return 1;
    vips_concurrency_set(1); // one process a core already
    try {
        for (int number = 1; number <= count; ++number) {
            if (number % workers != rest) continue;
            const std::string path = folder + "/" + photo_name(number);
            if (std::filesystem::exists(path)) continue;
            const std::string part = path + ".part";
            make_one(part, number);
            std::filesystem::rename(part, path);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "snapleaf benchmark: making photographs: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace

std::string photo_name(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "IMG_%04d.JPG", number);
    return name;
}

bool photo_turned(int number) {
    return number % 5 == 3;
}

std::string photo_folder() {
    const char *chosen = std::getenv("SNAPLEAF_BENCH_PHOTOS");
    if (chosen != nullptr && *chosen != '\0') return chosen;
    return (std::filesystem::temp_directory_path() / "snapleaf-bench-photos-1").string();
}

int photos_missing(const std::string &folder, int count) {
    int missing = 0;
    for (int number = 1; number <= count; ++number)
        if (!std::filesystem::exists(folder + "/" + photo_name(number))) ++missing;
    return missing;
}

void make_photos(const std::string &folder, int count) {
    if (photos_missing(folder, count) == 0) return;
    std::filesystem::create_directories(folder);
    const int workers = static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    std::vector<pid_t> pids;
    // The workers start libvips each, after the fork: this process never does, so that the
    // programs it measures later fork from a small process without threads.
    for (int rest = 0; rest < workers; ++rest) {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(make_share(folder, count, workers, rest, "snapleaf_bench_web"));
        if (pid < 0) {
            std::perror("snapleaf benchmark: fork");
            std::exit(1);
        }
        pids.push_back(pid);
    }
    bool whole = true;
    for (const pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        whole = whole && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!whole) {
        std::fprintf(stderr, "snapleaf benchmark: the photographs could not all be made in %s\n",
                     folder.c_str());
        std::exit(1);
    }
}

} // namespace bench
