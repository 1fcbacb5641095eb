#include "web/copyplan.h"

#include <algorithm>
#include <cmath>

namespace web {

namespace {

// The size libjpeg gives at 1/shrink: every partial block still makes a pixel.
int scaled(int length, int shrink) {
    return (length + shrink - 1) / shrink;
}

// The size of a picture fitted within the box, rounded as a resample rounds it; at least one
// pixel each way.
struct Fitted {
    int width;
    int height;
    bool smaller; // the box is smaller than the picture
};

Fitted fitted(int width, int height, int box_width, int box_height) {
    const double fit = std::min(
        {1.0, static_cast<double>(box_width) / width, static_cast<double>(box_height) / height});
    return {std::max(1, static_cast<int>(std::lround(width * fit))),
            std::max(1, static_cast<int>(std::lround(height * fit))), fit < 1.0};
}

} // namespace

CopyPlan plan_resample(int width, int height, int box_width, int box_height) {
    const Fitted f = fitted(width, height, box_width, box_height);
    return {1, f.width, f.height, f.smaller};
}

CopyPlan plan_copy(int width, int height, int box_width, int box_height) {
    const Fitted f = fitted(width, height, box_width, box_height);
    const int fitted_width = f.width;
    const int fitted_height = f.height;
    if (!f.smaller) return {1, width, height, false};
    constexpr int scales[] = {8, 4, 2};
    for (const int s : scales) {
        const int w = scaled(width, s);
        const int h = scaled(height, s);
        if (w <= box_width && h <= box_height && w * 10 >= fitted_width * 9 &&
            h * 10 >= fitted_height * 9)
            return {s, w, h, false};
    }
    for (const int s : scales)
        if (scaled(width, s) >= fitted_width && scaled(height, s) >= fitted_height)
            return {s, fitted_width, fitted_height, true};
    return {1, fitted_width, fitted_height, true};
}

long long decode_memory(int width, int height, int components, bool progressive,
                        const CopyPlan &plan) {
    constexpr long long passes = 5;        // decoded, turned, resampled, in memory, encoded
    constexpr long long coefficient = 2;   // bytes of one DCT coefficient
    constexpr long long fixed = 8LL << 20; // the decoder's and encoder's own buffers
    const long long decoded = static_cast<long long>(scaled(width, plan.shrink)) *
                              scaled(height, plan.shrink) * std::max(components, 3);
    const long long coefficients =
        progressive ? static_cast<long long>(width) * height * components * coefficient : 0;
    return fixed + passes * decoded + coefficients;
}

} // namespace web
