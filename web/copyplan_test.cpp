#include "web/copyplan.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(CopyPlan, TheDecodersScaleAloneServesWhenItLandsWithinTheBox) {
    const struct {
        int width, height;
        web::CopyPlan plan;
    } cases[] = {
        // A 12-megapixel camera: 1/4 gives 1000x750, nine tenths of 760 or more.
        {4000, 3000, {4, 1000, 750, false}},
        {3000, 4000, {4, 570, 760, true}},
        // 1/8 would give 625 rows, fewer than nine tenths: 1/4 and a resample.
        {6000, 5000, {4, 912, 760, true}},
        // 24 megapixels: 1/8 too small, 1/4 too large.
        {6000, 4000, {4, 1140, 760, true}},
        // Partial blocks count: 1/2 of 1519 rows is 760.
        {1519, 1519, {2, 760, 760, false}},
        // Wide: the width limits.
        {6080, 1000, {4, 1520, 250, false}},
        {2000, 1000, {1, 1520, 760, true}},
        // Within the box already: never enlarged, never resampled.
        {640, 480, {1, 640, 480, false}},
        {1520, 760, {1, 1520, 760, false}},
        {1, 1, {1, 1, 1, false}},
    };
    for (const auto &c : cases) {
        const web::CopyPlan plan = web::plan_copy(c.width, c.height, 1520, 760);
        EXPECT_EQ(plan.shrink, c.plan.shrink) << c.width << "x" << c.height;
        EXPECT_EQ(plan.width, c.plan.width) << c.width << "x" << c.height;
        EXPECT_EQ(plan.height, c.plan.height) << c.width << "x" << c.height;
        EXPECT_EQ(plan.resample, c.plan.resample) << c.width << "x" << c.height;
    }
}

// A picture decoded only whole is resampled whenever it is larger than the box, even where
// a JPEG decoder's scale would have served.
TEST(CopyPlan, APictureWithoutDecoderScalesIsResampledToTheBox) {
    const struct {
        int width, height;
        web::CopyPlan plan;
    } cases[] = {
        {4000, 3000, {1, 1013, 760, true}},
        {3040, 1520, {1, 1520, 760, true}},
        {640, 480, {1, 640, 480, false}},
    };
    for (const auto &c : cases) {
        const web::CopyPlan plan = web::plan_resample(c.width, c.height, 1520, 760);
        EXPECT_EQ(plan.shrink, c.plan.shrink) << c.width << "x" << c.height;
        EXPECT_EQ(std::pair(plan.width, plan.height), std::pair(c.plan.width, c.plan.height))
            << c.width << "x" << c.height;
        EXPECT_EQ(plan.resample, c.plan.resample) << c.width << "x" << c.height;
    }
}

// A progressive picture holds its whole coefficients however small its copy; a baseline
// one only its decoded rows.
TEST(CopyPlan, MemoryFollowsTheCopyExceptForAProgressivePicture) {
    const web::CopyPlan plan = web::plan_copy(8000, 6000, 1520, 760);
    const long long baseline = web::decode_memory(8000, 6000, 3, false, plan);
    const long long progressive = web::decode_memory(8000, 6000, 3, true, plan);
    EXPECT_LT(baseline, 64LL << 20);
    EXPECT_GE(progressive - baseline, 8000LL * 6000 * 3 * 2);
}

} // namespace
