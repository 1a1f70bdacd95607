#include "imaging/shrink_many.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "automation.h"
#include "imaging/image_encoder.h"
#include "imaging/shrink.h"
#include "jpeg_fixtures.h"
#include "test_images.h"

using namespace imagingtest;

namespace {

class ShrinkMany : public testing::Test {
  protected:
    std::wstring dir_ = kvtest::MakeTempDir(L"shrinkmany");
    std::wstring Path(const std::wstring& name) const { return dir_ + L"\\" + name; }

    // count photos of different sizes; every third one fits the budget of 20000 pixels, and the
    // fourth is a PNG file (the platform's decoder and encoder on the workers).
    std::vector<ShrinkFileJob> Photos(int count) const {
        std::vector<ShrinkFileJob> jobs;
        for (int i = 0; i < count; ++i) {
            const int width = i % 3 == 2 ? 160 : 480 + 16 * i, height = i % 3 == 2 ? 120 : 320;
            const Pixels pixels = PhotoLikePixels(width, height, unsigned(i));
            const std::wstring name = L"photo" + std::to_wstring(i) + (i == 3 ? L".png" : L".jpg");
            if (i == 3)
                SaveBitmapToFile(*BitmapFromPixels(pixels), Path(name));
            else
                WriteFileBytes(Path(name), MakeJpeg(pixels.bytes, width, height, {}));
            jobs.push_back({Path(name), Path(L"small" + std::to_wstring(i) + L".jpg")});
        }
        return jobs;
    }
};

// The same files as one ShrinkImageFile after the other, with the progress counted up to all.
TEST_F(ShrinkMany, WritesWhatSequentialShrinksWriteAndCountsFinishedPhotos) {
    const std::vector<ShrinkFileJob> jobs = Photos(7);
    std::vector<int> counts;
    const ShrinkManyResult result = ShrinkImageFiles(jobs, 20000, [&](int finished, int total) {
        EXPECT_EQ(total, 7);
        counts.push_back(finished);
    });
    EXPECT_EQ(result.firstFailed, -1);
    EXPECT_TRUE(result.anyShrunk);
    ASSERT_EQ(result.results.size(), 7u);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), 0);
    EXPECT_EQ(counts.back(), 7);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(i);
        const std::wstring alone = Path(L"alone" + std::to_wstring(i) + L".jpg");
        EXPECT_EQ(result.results[i], ShrinkImageFile(jobs[i].source, alone, 20000));
        EXPECT_EQ(result.results[i], i % 3 == 2 ? 0 : 1);
        EXPECT_EQ(ReadFileBytes(jobs[i].destination), ReadFileBytes(alone));
    }
}

TEST_F(ShrinkMany, ReportsTheFirstFailureInOrderAndStartsNoMore) {
    std::vector<ShrinkFileJob> jobs = Photos(6);
    jobs[2].source = Path(L"missing.jpg");
    jobs[4].source = Path(L"missing too.jpg");
    const ShrinkManyResult result = ShrinkImageFiles(jobs, 20000, nullptr);
    EXPECT_EQ(result.firstFailed, 2);
    EXPECT_EQ(result.results[0], 1);
    EXPECT_EQ(result.results[2], -1);
    // One worker per core may have taken the jobs after it before it failed; none beyond those.
    const int workers = int(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 2 + workers + 1; i < 6; ++i)
        EXPECT_EQ(result.results[std::size_t(i)], 2) << i;
}

TEST_F(ShrinkMany, NoPhotosIsNoWork) {
    int calls = 0;
    const ShrinkManyResult result = ShrinkImageFiles({}, 20000, [&](int, int) { ++calls; });
    EXPECT_EQ(result.firstFailed, -1);
    EXPECT_TRUE(result.results.empty());
    EXPECT_FALSE(result.anyShrunk);
}

} // namespace
