// How a JPEG is decoded into its web copy: at which of the decoder's own scales, whether the
// pixels it gives are then resampled, and the memory that takes. Plain arithmetic, so that
// the rule is tested without a picture.
#pragma once

namespace web {

/// The decoder's scale and what follows it, for one picture.
struct CopyPlan {
    int shrink = 1;        ///< the decoder's scale: 1, 2, 4 or 8 (a picture 1/shrink as wide)
    int width = 0;         ///< the copy's size, upright
    int height = 0;        ///< the copy's size, upright
    bool resample = false; ///< the decoded pixels are resampled to width by height
};

/// The plan for a picture of width by height pixels upright: fitted within box_width by
/// box_height, never enlarged. The decoder's scale alone makes the copy when it gives one
/// within the box and at least nine tenths of the fitted size (the 750 rows of a
/// 4000x3000 picture decoded at 1/4 serve a box 760 high); otherwise the picture is decoded
/// at the largest scale still at least the fitted size and resampled to it. width and
/// height are positive. No error.
CopyPlan plan_copy(int width, int height, int box_width, int box_height);

/// The plan for a picture of width by height pixels that a decoder gives only at full size
/// (a GIF, a BMP): fitted within box_width by box_height, never enlarged, resampled when that
/// changes its size; shrink is 1. width and height are positive. No error.
CopyPlan plan_resample(int width, int height, int box_width, int box_height);

/// The memory that decoding by plan takes, in bytes, for a picture stored width by height
/// with components colour components: the decoded pixels a few times over (the copy, its
/// turn, its resample and its encoding), and for a progressive picture the decoder's
/// coefficients of the whole picture at full size, which it holds until the last scan.
/// No error.
long long decode_memory(int width, int height, int components, bool progressive,
                        const CopyPlan &plan);

} // namespace web
