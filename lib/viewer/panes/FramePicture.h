#pragma once
// CFramePicture: the picture a waveform control draws its frames into, kept from
// paint to paint. The controls of the process share one picture's memory: a
// window-sized picture of memory new to the process costs a page fault for every
// 4 KB at its first drawing, tens of milliseconds on the first paint of every tab
// of trend views, while only the control in front paints. A control that paints
// takes the memory (warm from the control before it, made larger when it is too
// small); one whose memory another took draws its frame again at its next paint.
// User-interface thread only.

#include "platform/gfx/Bitmap.h"

namespace tracelume {

class CFramePicture {
public:
    CFramePicture();
    ~CFramePicture();
    CFramePicture(const CFramePicture&) = delete;
    CFramePicture& operator=(const CFramePicture&) = delete;

    // The picture for a frame of that size (empty without a size). `holdsLastFrame`
    // tells whether it still holds what this control drew last; when false, the
    // frame has to be drawn into it.
    gfx::Bitmap& Take(int width, int height, bool& holdsLastFrame);

private:
    gfx::Bitmap m_picture;  // the shared memory's top-left part while this control holds it
};

}  // namespace tracelume
