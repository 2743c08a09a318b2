// The trend pictures of a report, drawn on the picture writer's threads: each one
// equal, pixel for pixel, to the same picture drawn alone on a thread of its own,
// though the pictures before it on its thread stamped their grid into it, its surface
// served another picture first and the curves it was made from went long before.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Encoding.h"
#include "report/PictureWriter.h"
#include "report/TrendPictureJob.h"
#include "tests/gfx/PixelAssert.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 432;
constexpr float kNoValue = -5368709.0f;

// Picture `number`: noisy curves of its own with a gap, three kinds; every fourth with
// a title so long that the legend goes under it (the plot then stands lower) and a
// fifth curve.
std::shared_ptr<const CTrendPictureJob> MakeJob(int number)
{
    std::deque<CZVTrendCurve> curves;
    const int curveCount = number % 4 == 3 ? 5 : 3;
    const std::size_t samples = 300 + static_cast<std::size_t>(number) * 97;
    for (int c = 0; c < curveCount; ++c) {
        std::vector<float> values(samples);
        for (std::size_t i = 0; i < samples; ++i) {
            const double t = static_cast<double>(i);
            values[i] = static_cast<float>(230.0 + 10.0 * c + 4.0 * std::sin(t / (20.0 + number)) +
                                           std::fmod(t * 7.31 * (c + 1), 3.0));
        }
        for (std::size_t i = samples / 3; i < samples / 3 + 5; ++i) {
            values[i] = kNoValue;
        }
        const std::uint32_t kind = c % 3 == 0 ? CZVTrendCurve::kMaximum
                                   : c % 3 == 1 ? CZVTrendCurve::kAverage
                                                : CZVTrendCurve::kValues;
        curves.emplace_back(L"L" + std::to_wstring(c + 1), 0x0000FFu << (8 * (c % 3)), 1.0f, kind)
            .SetValues(values, 0.0f);
    }
    const std::wstring title = number % 4 == 3 ? L"站点-电压有效值-一个很长很长的标题，图例放不下-" + std::to_wstring(number)
                                               : L"站点-电压-" + std::to_wstring(number);
    CZVTrendPic picture(title, L"[V]", 1772323200, 1772323200 + 60 * static_cast<std::int64_t>(samples), 60.0);
    for (const CZVTrendCurve& curve : curves) {
        picture.UpdateSummary(curve);
    }
    // The curves go with this scope: the job holds its own.
    return std::make_shared<const CTrendPictureJob>(
        picture, number % 2, CTrendPictureTexts{L"最大值", L"最小值", L"平均值", L"95%概率值", L"最大值时间", L"1分钟"});
}

TEST(TrendPictureJob, PicturesDrawnOnTheWritersThreadsEqualEachDrawnAlone)
{
    testsupport::TempDir dir;
    constexpr int kPictures = 24;
    std::vector<std::shared_ptr<const CTrendPictureJob>> jobs;
    std::vector<std::wstring> files;
    {
        CPictureWriter writer;
        for (int i = 0; i < kPictures; ++i) {
            jobs.push_back(MakeJob(i));
            files.push_back(platform::FromPath(dir / ("trend" + std::to_string(i) + ".png")));
            writer.Draw(kWidth, kHeight, [job = jobs.back()](gfx::Bitmap& surface) { job->Draw(surface); },
                        files.back());
        }
        const CPictureWriter::Outcome outcome = writer.Finish();
        ASSERT_TRUE(outcome.failed.empty());
        ASSERT_EQ(outcome.written, files);
    }
    for (int i = 0; i < kPictures; ++i) {
        SCOPED_TRACE(i);
        // A thread of its own: its grid drawn anew, nothing stamped.
        gfx::Bitmap alone(kWidth, kHeight);
        std::thread([&] { jobs[i]->Draw(alone); }).join();
        EXPECT_TRUE(gfxtest::ReadsBackOpaqueAsStored(alone, gfx::Bitmap::LoadPng(platform::ToPath(files[i]))));
    }
}

}  // namespace
