/*
 * Makes a report as a folder of PNG pictures: trends, harmonic trends, harmonic bars and the ITIC
 * chart, as chosen with SetOptions. NewChartSurface and SavePng share one current surface, which a
 * picture takes with it when it is saved. While ReportOutput runs, pictures are queued on m_Writer
 * and their failures come to light in FinishPictures; without that writer each is written at once.
 */
#include "report/ImageReporter.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/OndravaLog.h"
#include "core/SystemErrorText.h"
#include "core/TextJoin.h"
#include "core/ZVResourceManager.h"
#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/StagedPath.h"
#include "report/ReportConfig.h"
#include "report/ReportTexts.h"
#include "report/RtfReportText.h"
#include "report/SeriesStatistics.h"
#include "terminal/DataModel.h"
#include "terminal/HarmHistDataManager.h"

namespace {

constexpr unsigned kPictureWriteFailed = 6620;  // "图片文件无法写入：%s"
constexpr unsigned kBarsNotMade = 10884;         // "以下柱状图未生成，数据中没有其谐波子组：%s"

std::wstring JoinedNames(const std::vector<std::wstring>& names)
{
    std::wstring joined;
    for (const std::wstring& name : names) {
        joined += (joined.empty() ? L"" : L", ") + name;
    }
    return joined;
}

}  // namespace

ImageReporter::ImageReporter() = default;

ImageReporter::~ImageReporter() = default;

void ImageReporter::SetOptions(int trend, int histograms, int itic)
{
    m_Trend = trend;
    m_Histograms = histograms;
    m_Itic = itic;
}

int ImageReporter::ReportOutput(const std::wstring& outputPath, int share)
{
    try {
        m_StartPos = static_cast<float>(GetPosHourglaze());
        m_Share = static_cast<float>(static_cast<std::uint32_t>(share));
        m_Folder = outputPath;
        m_FailedFile.clear();
        m_FailedError = 0;
        m_BarsNotMade.clear();
        SetLeftOut({});
        if (FailsOnLostData()) {
            return 0;
        }
        ComputeItemStats(2);
        const CReportConfig* config = GetModel();
        // Without a configuration both lists are empty, and the parts that do not need them still
        // run.
        const std::vector<CReportTrendItem> trendItems = config != nullptr ? config->GetTrendPart()
                                                                           : std::vector<CReportTrendItem>();
        const std::vector<CHarmTrendItem> harmItems =
            config != nullptr ? config->GetHarmPart().GetTrendItems() : std::vector<CHarmTrendItem>();
        platform::MakeWorkFolder(platform::ToPath(m_Folder));
        // Each picture is written while the next is drawn.
        m_Writer = std::make_unique<CPictureWriter>();

        if (m_Trend != 0) {
            BuildTrendPictures(trendItems);
            // Set to a fixed mark because ProgressStep adds 1 per call, so the sum depends on how
            // many steps were made.
            m_Progress = 35.0f;
            BuildHarmTrendPictures(harmItems);
            m_Progress = 60.0f;
        }
        if (m_Histograms != 0) {
            BuildHarmBarPictures();
            // Asked for and not made: said with the report's success, by name and why.
            if (!m_BarsNotMade.empty()) {
                SetLeftOut(FillTextFields(CZVResourceManager::GetResourceManager()->LoadString(kBarsNotMade),
                                          {JoinedNames(m_BarsNotMade)}));
            }
        }
        if (m_Itic != 0 && m_FailedFile.empty()) {
            const std::wstring name = m_Names.Reserve(L"itic", L"itic");
            BuildIticPicture(platform::FromPath(platform::ToPath(m_Folder) / platform::ToPath(name + L".png")));
        }
        // This has to come before the checks below: only now does m_Written name the files for
        // RemoveWrittenFiles, and m_FailedFile a write that failed in the queue.
        FinishPictures();
        UpdateHourglaze(m_Share / 100.0f * 100.0f + m_StartPos);
        // Pictures drawn from a file that was lost meanwhile are no report: none stays.
        if (FailsOnLostData()) {
            RemoveWrittenFiles();
            return 0;
        }
        // Pictures already written stay in this case, unlike after lost data. The message names
        // the first file that failed and the system's reason.
        if (!m_FailedFile.empty()) {
            SetReportName(FillTextFields(CZVResourceManager::GetResourceManager()->LoadString(kPictureWriteFailed),
                                         {m_FailedFile}) +
                          L"\n\n" + SystemErrorText(m_FailedError));
            return 0;
        }
        return 1;
    } catch (...) {
        platform::LogCaughtException(L"ImageReporter::ReportOutput");
        SetReportName(CZVResourceManager::GetResourceManager()->LoadString(reporttext::kGeneralError));
        // The context goes before the surface it draws on. Dropping m_Writer sends later pictures
        // back to being written at once.
        m_Graphics.reset();
        m_Surface = gfx::Bitmap();
        m_Writer.reset();
        return 0;
    }
}

void ImageReporter::ProgressStep()
{
    // The bar shows the value from before the step: at 35, with a share of 50 and a start of 0, it
    // goes to 17.5 while m_Progress becomes 36.
    const float before = m_Progress;
    m_Progress += 1.0f;
    UpdateHourglaze(m_Share / 100.0f * before + m_StartPos);
}

bool ImageReporter::Query(const StatRequest& request, CPicOutputDataMgr& sink) const
{
    // Emptied first, so that values of an earlier query are not taken for an answer to this one.
    sink.Clear();
    IDataModel* model = GetCurrentModel();
    if (model == nullptr) {
        return false;
    }
    const int result = model->GetData(request.channel, request.statistic, request.order, request.valueKind,
                                      request.itemCode, reinterpret_cast<QueryWord>(&sink));
    // An answer of 1 that left no values in the sink counts as a failure too.
    return result == 1 && !sink.GetValues().empty();
}

std::optional<float> ImageReporter::QuerySummary(const StatRequest& request) const
{
    IDataModel* model = GetCurrentModel();
    if (model == nullptr) {
        return std::nullopt;
    }
    CHarmHistDataManager manager;
    // The manager's address travels as an integer argument. Only 0 is a refusal here, whereas
    // Query insists on 1.
    if (model->GetData(request.channel, request.statistic, request.order, request.valueKind, request.itemCode,
                       reinterpret_cast<QueryWord>(&manager)) == 0) {
        return std::nullopt;
    }
    // A reader that summarises hands over the value alone; the 95 % value comes as
    // its position and value; otherwise the manager holds the statistic's series.
    const std::vector<double>& series = manager.GetSeries();
    if (request.statistic == 3) {
        float value = 0.0f;
        if (manager.GetSecondValue(&value) != 0) {
            return value;
        }
        // A series of one entry is taken as the value itself; a longer one gives no result, since
        // no 95 % value is worked out here.
        return series.size() == 1 && HasValue(static_cast<float>(series.front())) ? std::optional<float>(series.front())
                                                                                  : std::nullopt;
    }
    std::vector<float> values(series.begin(), series.end());
    if (SeriesCount(values) == 0) {
        return std::nullopt;
    }
    switch (request.statistic) {
        case 0: return SeriesMax(values);
        case 1: return SeriesMin(values);
        default: return SeriesMean(values);
    }
}

int ImageReporter::NewChartSurface()
{
    // The old context still refers to m_Surface, so it is destroyed before the surface is
    // replaced.
    m_Graphics.reset();
    // While a report is made, the surfaces of the pictures written serve again.
    m_Surface = m_Writer ? m_Writer->Surface(kSurfaceWidth, kSurfaceHeight) : gfx::Bitmap(kSurfaceWidth, kSurfaceHeight);
    if (m_Surface.IsEmpty()) {
        return 0;
    }
    m_Graphics = std::make_unique<gfx::Context>(m_Surface);
    m_Graphics->FillRect(gfx::Rect{0, 0, kSurfaceWidth, kSurfaceHeight}, gfx::Color{255, 255, 255, 255});
    return 1;
}

int ImageReporter::SavePng(const std::wstring& path)
{
    if (m_Surface.IsEmpty()) {
        return 0;
    }
    // The report made its folder at its start. One gone since (the stage of a run whose
    // process ends now) is not made again: the picture fails as any other write.
    m_Graphics.reset();
    // The exchange leaves m_Surface empty, so saving again without a new surface returns 0.
    gfx::Bitmap picture = std::exchange(m_Surface, gfx::Bitmap());
    // During a report 1 means only that the picture was queued. The extension is added here, so
    // callers pass the path without it.
    return QueuePicture([&](CPictureWriter& writer) { writer.Write(std::move(picture), path + L".png"); }) ? 1 : 0;
}

bool ImageReporter::QueuePicture(const std::function<void(CPictureWriter&)>& queue)
{
    if (m_Writer) {
        queue(*m_Writer);
        return true;
    }
    // A writer of its own, finished right away, makes the outcome known on return.
    CPictureWriter now;
    queue(now);
    const CPictureWriter::Outcome outcome = now.Finish();
    m_Written.insert(m_Written.end(), outcome.written.begin(), outcome.written.end());
    if (!outcome.failed.empty()) {
        NoteWriteFailure(outcome.failed, outcome.error);
        return false;
    }
    return true;
}

void ImageReporter::FinishPictures()
{
    if (!m_Writer) {
        return;
    }
    CPictureWriter::Outcome outcome = m_Writer->Finish();
    // Once the writer is dropped, a second call returns at the top and cannot add its files twice.
    m_Writer.reset();
    m_Written.insert(m_Written.end(), outcome.written.begin(), outcome.written.end());
    if (!outcome.failed.empty()) {
        NoteWriteFailure(outcome.failed, outcome.error);
    }
}

void ImageReporter::NoteWriteFailure(const std::wstring& file, int error)
{
    COndravaLog::GetInstance()->Write(L"ImageReporter: the picture could not be written: " + file);
    // The first failure is kept for the message; later ones only reach the log.
    if (m_FailedFile.empty()) {
        m_FailedFile = file;
        m_FailedError = error;
    }
}

void ImageReporter::RemoveWrittenFiles()
{
    for (const std::wstring& file : m_Written) {
        std::error_code ignored;
        // The error code keeps remove from throwing, so one file that cannot be deleted does not
        // stop the rest.
        std::filesystem::remove(platform::ToPath(file), ignored);
    }
    m_Written.clear();
}

std::wstring ImageReporter::PicturePath(const std::wstring& text, const std::wstring& fallback)
{
    const std::wstring name = m_Names.Reserve(text, fallback);
    return platform::FromPath(platform::ToPath(m_Folder) / platform::ToPath(name));
}

bool ImageReporter::SavePicture(const std::wstring& text, const std::wstring& fallback)
{
    return SavePng(PicturePath(text, fallback)) == 1;
}

std::wstring ImageReporter::PictureTitle(std::initializer_list<std::wstring> parts) const
{
    std::wstring title = GetHeaderText1();
    for (const std::wstring& part : parts) {
        if (!part.empty()) {
            // Empty parts leave no stray hyphen: the header "A" with the parts "" and "B" gives
            // "A-B", and without a header the title is "B".
            title += (title.empty() ? L"" : L"-") + part;
        }
    }
    return title;
}

std::wstring ImageReporter::GraphText(const char* key) const
{
    return CRtfReportText::Instance().Text(RtfSection::TrendGraph, key);
}
