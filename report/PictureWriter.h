#pragma once
// CPictureWriter: a report's pictures encoded as PNG and written on worker threads
// while the next picture is made; a picture handed over as its drawing is drawn
// there too, on as many threads as the process has cores (at least two, at most
// eight). A picture is drawn on an opaque ground (a chart's white), so its colours
// alone are written, at the fastest level: the many pictures of a report need a
// fraction of the default's time so. Each goes to a stage beside its file, written
// and flushed to the disk by its worker (platform::AtomicWriteBatch); Finish waits for
// them all and puts them in place with one flush of their folder, so that no picture
// is ever half-written. At most a few pictures wait for a worker: the caller waits
// rather than holding every picture of a report in memory. The surfaces of pictures
// written serve the pictures drawn after them.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/AtomicWriteBatch.h"
#include "platform/gfx/Bitmap.h"

class CPictureWriter {
public:
    CPictureWriter();
    // Waits for the pictures queued; those not put in place by Finish are removed.
    ~CPictureWriter();
    CPictureWriter(const CPictureWriter&) = delete;
    CPictureWriter& operator=(const CPictureWriter&) = delete;

    // A surface for a picture, as a new one (every pixel transparent): that of a
    // picture written, when one of the size is spare, so that a report's pictures
    // take no fresh memory each; empty when the memory cannot be had.
    gfx::Bitmap Surface(int width, int height);
    // Queues the picture to be written to `file`; waits while the queue is full.
    void Write(gfx::Bitmap picture, std::wstring file);
    // What draws a picture on the surface it is given (as Surface gives it).
    using Drawing = std::function<void(gfx::Bitmap&)>;
    // Queues a picture of the size to be drawn and written as Write does; one whose
    // surface cannot be had fails as a write without memory.
    void Draw(int width, int height, Drawing drawing, std::wstring file);

    struct Outcome {
        std::vector<std::wstring> written;  // in the order queued
        std::wstring failed;                // the first that could not be written; empty when none
        int error = 0;                      // and why (errno)
    };
    // Waits for every picture queued and puts those written in place.
    Outcome Finish();

    // The picture's PNG bytes as a report writes them (empty without memory).
    static std::string Encode(const gfx::Bitmap& picture);
    // The workers a writer starts.
    static unsigned Workers();
    // The processor time the writers of this process have spent so far, added up over
    // their workers: drawing the pictures handed over as drawings, and encoding them all;
    // and the time (by the clock) the workers spent staging the pictures encoded, each
    // written and flushed to the disk.
    struct Spent {
        std::chrono::nanoseconds drawing{0};
        std::chrono::nanoseconds encoding{0};
        std::chrono::nanoseconds staging{0};
        std::size_t pictures = 0;
    };
    static Spent SpentSoFar();

private:
    struct Picture {
        std::size_t index = 0;
        gfx::Bitmap bitmap;  // drawn; or, with a drawing, made on the worker
        std::wstring file;
        Drawing drawing;
        int width = 0;
        int height = 0;
    };
    struct Result {
        std::wstring file;
        int error = -1;          // -1 while not written; 0 once staged
        std::size_t stage = 0;   // its number in the batch, once staged
    };
    void Queue(Picture picture);
    void Work();
    // Draws the picture when it comes as its drawing, encodes and stages it, and notes how.
    void WriteOne(Picture& picture);
    void Stop();

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::deque<Picture> m_Queue;
    std::vector<Result> m_Results;
    std::vector<gfx::Bitmap> m_Spare;  // surfaces of pictures written
    bool m_Stopping = false;
    std::size_t m_QueueRoom = 0;  // pictures that may wait for a worker
    std::size_t m_SpareRoom = 0;  // surfaces kept: as many as can be in use at once
    platform::AtomicWriteBatch m_Batch;
    std::vector<std::thread> m_Workers;
};
