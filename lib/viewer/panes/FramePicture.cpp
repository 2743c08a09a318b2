#include "lib/viewer/panes/FramePicture.h"

#include <algorithm>

namespace tracelume {

namespace {

struct SharedMemory {
    gfx::Bitmap pixels;
    CFramePicture* holder = nullptr;
    int controls = 0;
};

// Never destroyed: a control may outlive the library's static objects at exit. Its
// pixels go with the last control.
SharedMemory& Shared() {
    static auto* shared = new SharedMemory;
    return *shared;
}

}  // namespace

CFramePicture::CFramePicture() { ++Shared().controls; }

CFramePicture::~CFramePicture() {
    SharedMemory& shared = Shared();
    if (shared.holder == this) {
        shared.holder = nullptr;
    }
    if (--shared.controls == 0) {
        shared.pixels = {};
    }
}

gfx::Bitmap& CFramePicture::Take(int width, int height, bool& holdsLastFrame) {
    SharedMemory& shared = Shared();
    holdsLastFrame = shared.holder == this && !m_picture.IsEmpty() && m_picture.Width() == width &&
                     m_picture.Height() == height;
    if (holdsLastFrame) {
        return m_picture;
    }
    // The holder's part goes first, so that memory made anew replaces the old.
    if (shared.holder != nullptr) {
        shared.holder->m_picture = {};
        shared.holder = nullptr;
    }
    if (width <= 0 || height <= 0) {
        return m_picture;
    }
    if (shared.pixels.Width() < width || shared.pixels.Height() < height) {
        const int wider = std::max(width, shared.pixels.Width());
        const int higher = std::max(height, shared.pixels.Height());
        shared.pixels = {};
        shared.pixels = gfx::Bitmap(wider, higher);
    }
    m_picture = gfx::Bitmap::SharingPixelsOf(shared.pixels, width, height);
    shared.holder = m_picture.IsEmpty() ? nullptr : this;
    return m_picture;
}

}  // namespace tracelume
