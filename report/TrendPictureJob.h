#pragma once
// CTrendPictureJob: one trend picture of the picture reporter, whole in itself: the
// picture with copies of its curves and the texts its chart prints, so that it can be
// drawn on any thread while the reporter goes on to the next one. Drawn on a surface
// of the reporter's picture size, white first, as the chart of a report page is laid
// out (CReportCanvas). The grid lines come from a stamp of the drawing thread's own
// (CTrendGridStamp): the pictures one thread draws after each other share it.

#include <deque>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "report/ZVTrendPic.h"

// The words a trend picture's chart prints beside its values.
struct CTrendPictureTexts {
    std::wstring maxCaption;
    std::wstring minCaption;
    std::wstring avgCaption;
    std::wstring c95Caption;
    std::wstring maxTimeCaption;
    std::wstring periodLabel;  // the note beside the title
};

class CTrendPictureJob {
public:
    CTrendPictureJob(const CZVTrendPic& picture, int style, CTrendPictureTexts texts);
    // The picture points to the job's own curves: a job stays where it was made.
    CTrendPictureJob(const CTrendPictureJob&) = delete;
    CTrendPictureJob& operator=(const CTrendPictureJob&) = delete;

    void Draw(gfx::Bitmap& surface) const;

private:
    std::deque<CZVTrendCurve> m_Curves;
    CZVTrendPic m_Picture;
    int m_Style;
    CTrendPictureTexts m_Texts;
};
