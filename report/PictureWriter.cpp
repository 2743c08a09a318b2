#include "report/PictureWriter.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/gfx/ImageCodec.h"

namespace {

constexpr int kPictureCompression = 1;  // the fastest level
constexpr unsigned kPictureWorkers = 2;
// Pictures drawn and waiting for a worker, at most.
constexpr std::size_t kPicturesWaiting = 4;
// Surfaces kept for the pictures to come: as many as can be in use at once.
constexpr std::size_t kSpareSurfaces = kPicturesWaiting + kPictureWorkers;

}  // namespace

CPictureWriter::CPictureWriter()
{
    try {
        for (unsigned i = 0; i < kPictureWorkers; ++i) {
            m_Workers.emplace_back([this] { Work(); });
        }
    } catch (const std::system_error&) {
        // Without a worker the pictures are written as they are queued.
    }
}

CPictureWriter::~CPictureWriter()
{
    Stop();
}

void CPictureWriter::Stop()
{
    {
        const std::lock_guard hold(m_Lock);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    for (std::thread& worker : m_Workers) {
        worker.join();
    }
    m_Workers.clear();
}

gfx::Bitmap CPictureWriter::Surface(int width, int height)
{
    gfx::Bitmap surface;
    {
        const std::lock_guard hold(m_Lock);
        const auto spare = std::find_if(m_Spare.begin(), m_Spare.end(), [&](const gfx::Bitmap& bitmap) {
            return bitmap.Width() == width && bitmap.Height() == height;
        });
        if (spare != m_Spare.end()) {
            surface = std::move(*spare);
            m_Spare.erase(spare);
        }
    }
    if (surface.IsEmpty()) {
        return gfx::Bitmap(width, height);
    }
    surface.Clear(gfx::Color{0, 0, 0, 0});
    return surface;
}

void CPictureWriter::Write(gfx::Bitmap picture, std::wstring file)
{
    std::unique_lock hold(m_Lock);
    m_Changed.wait(hold, [this] { return m_Queue.size() < kPicturesWaiting || m_Workers.empty(); });
    m_Results.push_back({file});
    m_Queue.push_back({m_Results.size() - 1, std::move(picture), std::move(file)});
    hold.unlock();
    m_Changed.notify_all();
    if (m_Workers.empty()) {
        Work();
    }
}

void CPictureWriter::Work()
{
    std::unique_lock hold(m_Lock);
    for (;;) {
        m_Changed.wait(hold, [this] { return !m_Queue.empty() || m_Stopping || m_Workers.empty(); });
        if (m_Queue.empty()) {
            return;
        }
        Picture picture = std::move(m_Queue.front());
        m_Queue.pop_front();
        hold.unlock();
        m_Changed.notify_all();
        int error = 0;
        std::optional<std::size_t> stage;
        try {
            const std::string bytes = gfx::EncodePng(picture.bitmap, gfx::PngOptions{true, kPictureCompression});
            errno = 0;
            if (bytes.empty()) {
                error = ENOMEM;
            } else if (stage = m_Batch.Stage(platform::ToPath(picture.file), bytes); !stage) {
                error = errno != 0 ? errno : EIO;
            }
        } catch (...) {
            platform::LogCaughtException(L"CPictureWriter::Work");
            const int caught = platform::CaughtExceptionError();
            error = caught != 0 ? caught : EIO;
        }
        hold.lock();
        if (m_Spare.size() < kSpareSurfaces) {
            m_Spare.push_back(std::move(picture.bitmap));
        }
        m_Results[picture.index].error = error;
        m_Results[picture.index].stage = stage.value_or(0);
    }
}

CPictureWriter::Outcome CPictureWriter::Finish()
{
    Stop();
    Outcome outcome;
    const std::size_t placed = m_Batch.Commit();
    const int placeError = errno != 0 ? errno : EIO;
    for (const Result& result : m_Results) {
        if (result.error == 0 && result.stage < placed) {
            outcome.written.push_back(result.file);
        } else if (outcome.failed.empty()) {
            outcome.failed = result.file;
            outcome.error = result.error > 0 ? result.error : placeError;
        }
    }
    m_Results.clear();
    return outcome;
}
