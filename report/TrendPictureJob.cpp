/*
 * Copies the curves a picture points to when the job is made, then paints the whole chart from
 * those copies onto the surface it is given.
 */
#include "report/TrendPictureJob.h"

#include "platform/gfx/Context.h"
#include "report/ReportCanvas.h"
#include "report/TrendGridStamp.h"

CTrendPictureJob::CTrendPictureJob(const CZVTrendPic& picture, int style, CTrendPictureTexts texts)
    : m_Picture(picture), m_Style(style), m_Texts(std::move(texts))
{
    for (const CZVTrendCurve*& curve : m_Picture.curves) {
        if (curve != nullptr) {
            // A deque leaves its elements in place while it grows at the end, so pointers set for
            // earlier curves stay valid; null entries stay null.
            curve = &m_Curves.emplace_back(*curve);
        }
    }
}

void CTrendPictureJob::Draw(gfx::Bitmap& surface) const
{
    thread_local CTrendGridStamp gridStamp;
    gfx::Context graphics(surface);
    graphics.FillRect(gfx::Rect{0, 0, static_cast<double>(surface.Width()), static_cast<double>(surface.Height())},
                      gfx::Color{255, 255, 255, 255});
    CReportCanvas canvas(graphics, -10, 1, 992, 332, m_Texts.maxCaption, m_Texts.minCaption, m_Texts.avgCaption,
                         m_Texts.c95Caption, m_Texts.maxTimeCaption);
    canvas.SetStyle(1);
    canvas.SetText(m_Texts.periodLabel);
    canvas.SetRect(15, 8, 8, 10);
    canvas.StampGridWith(gridStamp, surface);
    canvas.DrawTrendChart(m_Picture, m_Style);
}
