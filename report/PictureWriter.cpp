/*
 * Passes pictures from the caller through a bounded queue to worker threads, which draw them if
 * needed, encode them as PNG and stage them in a batch. One mutex guards the queue, the results
 * and the spare surfaces, and one condition variable signals both new work and new room. Each
 * picture carries the index of its result, so outcomes keep the queue order whichever worker ends
 * first. Finish joins the workers before it commits the batch and reads the results; when no
 * thread could be started, the caller does the work itself.
 */
#include "report/PictureWriter.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <system_error>

#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/UsableCores.h"
#include "platform/gfx/ImageCodec.h"

namespace {

constexpr int kPictureCompression = 1;  // the fastest level
constexpr unsigned kFewestWorkers = 2;
constexpr unsigned kMostWorkers = 8;
// Pictures waiting for a worker, at most, for each worker.
constexpr std::size_t kPicturesWaitingAWorker = 2;

// What the workers of every writer have spent (CPictureWriter::SpentSoFar), in nanoseconds.
std::atomic<std::int64_t> g_DrawingSpent{0};
std::atomic<std::int64_t> g_EncodingSpent{0};
std::atomic<std::int64_t> g_StagingSpent{0};
std::atomic<std::size_t> g_PicturesEncoded{0};

// The processor time of the calling thread.
std::chrono::nanoseconds ThreadTime()
{
    // Counts the calling thread alone, so a difference is only meaningful between two readings on
    // one thread.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

CPictureWriter::CPictureWriter()
{
    // Set before any worker starts.
    const unsigned workers = Workers();
    m_QueueRoom = kPicturesWaitingAWorker * workers;
    // With four workers, 8 pictures may wait and 12 surfaces be kept: one for each waiting picture
    // and one for each in work.
    m_SpareRoom = m_QueueRoom + workers;
    // A failure part of the way leaves the threads already started in m_Workers, and the writer
    // goes on with those.
    try {
        for (unsigned i = 0; i < workers; ++i) {
            m_Workers.emplace_back([this] { Work(); });
        }
    } catch (const std::system_error&) {
        // Without a worker the pictures are written as they are queued.
    }
}

unsigned CPictureWriter::Workers()
{
    return std::clamp(platform::UsableCores(), kFewestWorkers, kMostWorkers);
}

std::string CPictureWriter::Encode(const gfx::Bitmap& picture)
{
    return gfx::EncodePng(picture, gfx::PngOptions{true, kPictureCompression});
}

CPictureWriter::Spent CPictureWriter::SpentSoFar()
{
    return {std::chrono::nanoseconds(g_DrawingSpent.load()), std::chrono::nanoseconds(g_EncodingSpent.load()),
            std::chrono::nanoseconds(g_StagingSpent.load()), g_PicturesEncoded.load()};
}

CPictureWriter::~CPictureWriter()
{
    Stop();
}

void CPictureWriter::Stop()
{
    {
        const std::lock_guard hold(m_Lock);
        // Set under the lock so that a worker between its test and its wait cannot miss the
        // wake-up.
        m_Stopping = true;
    }
    m_Changed.notify_all();
    for (std::thread& worker : m_Workers) {
        worker.join();
    }
    // Makes a second Stop, as from the destructor after Finish, join nothing.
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
    // A reused surface still holds the old picture; wiping it here, outside the lock, keeps other
    // threads from waiting.
    surface.Clear(gfx::Color{0, 0, 0, 0});
    return surface;
}

void CPictureWriter::Write(gfx::Bitmap picture, std::wstring file)
{
    Queue({0, std::move(picture), std::move(file), nullptr, 0, 0});
}

void CPictureWriter::Draw(int width, int height, Drawing drawing, std::wstring file)
{
    Queue({0, gfx::Bitmap(), std::move(file), std::move(drawing), width, height});
}

void CPictureWriter::Queue(Picture picture)
{
    std::unique_lock hold(m_Lock);
    m_Changed.wait(hold, [this] { return m_Workers.empty() || m_Queue.size() < m_QueueRoom; });
    m_Results.push_back({picture.file});
    picture.index = m_Results.size() - 1;
    if (m_Workers.empty()) {
        // WriteOne takes the lock itself, and std::mutex is not recursive.
        hold.unlock();
        WriteOne(picture);
        return;
    }
    m_Queue.push_back(std::move(picture));
    hold.unlock();
    m_Changed.notify_all();
}

void CPictureWriter::Work()
{
    std::unique_lock hold(m_Lock);
    for (;;) {
        m_Changed.wait(hold, [this] { return !m_Queue.empty() || m_Stopping; });
        // Stopping alone does not end a worker; what is queued is written first.
        if (m_Queue.empty()) {
            return;
        }
        Picture picture = std::move(m_Queue.front());
        m_Queue.pop_front();
        hold.unlock();
        m_Changed.notify_all();
        WriteOne(picture);
        hold.lock();
    }
}

void CPictureWriter::WriteOne(Picture& picture)
{
    int error = 0;
    std::optional<std::size_t> stage;
    try {
        const std::chrono::nanoseconds start = ThreadTime();
        if (picture.drawing) {
            picture.bitmap = Surface(picture.width, picture.height);
            if (!picture.bitmap.IsEmpty()) {
                picture.drawing(picture.bitmap);
            }
            picture.drawing = nullptr;  // what it held goes now
        }
        const std::chrono::nanoseconds drawn = ThreadTime();
        // No surface, no bytes: a picture without memory.
        const std::string bytes = Encode(picture.bitmap);
        g_DrawingSpent += (drawn - start).count();
        g_EncodingSpent += (ThreadTime() - drawn).count();
        ++g_PicturesEncoded;
        // Cleared so that a value found after a failed Stage is not left over from an earlier
        // call.
        errno = 0;
        const auto staging = std::chrono::steady_clock::now();
        if (bytes.empty()) {
            error = ENOMEM;
        } else if (stage = m_Batch.Stage(platform::ToPath(picture.file), bytes); !stage) {
            error = errno != 0 ? errno : EIO;
        }
        g_StagingSpent +=
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - staging).count();
    } catch (...) {
        // An exception leaving a thread's function would end the process, so one from a drawing
        // becomes this picture's error instead.
        platform::LogCaughtException(L"CPictureWriter::WriteOne");
        const int caught = platform::CaughtExceptionError();
        error = caught != 0 ? caught : EIO;
    }
    const std::lock_guard hold(m_Lock);
    if (m_Spare.size() < m_SpareRoom && !picture.bitmap.IsEmpty()) {
        m_Spare.push_back(std::move(picture.bitmap));
    }
    m_Results[picture.index].error = error;
    // The 0 for a picture without a stage is not used as a number, because Finish looks at the
    // error first.
    m_Results[picture.index].stage = stage.value_or(0);
}

CPictureWriter::Outcome CPictureWriter::Finish()
{
    Stop();
    Outcome outcome;
    const std::size_t placed = m_Batch.Commit();
    // Read before another call can change errno; it serves the pictures that were staged but not
    // placed.
    const int placeError = errno != 0 ? errno : EIO;
    for (const Result& result : m_Results) {
        // With 3 placed, stages 0 to 2 count as written; stage 3 is a failure although its own
        // error is 0.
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
