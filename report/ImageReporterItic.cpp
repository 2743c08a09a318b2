// The ITIC picture of ImageReporter: the transient events of the COMTRADE records
// within the report's span, placed by duration and magnitude over the tolerance curve,
// and below it the records that could not be read.

#include <cerrno>
#include <string>
#include <vector>

#include "core/OndravaLog.h"
#include "platform/base/Encoding.h"
#include "report/ComtradeEvents.h"
#include "report/ITICImpl.h"
#include "report/ImageReporter.h"
#include "report/RtfReportText.h"
#include "report/SaveImageByExtension.h"
#include "report/UnreadableEventNote.h"

std::vector<CIticEvent> ImageReporter::CollectIticEvents()
{
    CComtradeEvents events;
    CollectComtradeEvents(*this, events);
    return std::move(events.points);
}

int ImageReporter::BuildIticPicture(const std::wstring& path)
{
    const CRtfReportText& texts = CRtfReportText::Instance();
    CITICImpl chart(texts.Text(RtfSection::ComtradeEvent, "ITIC_X"), texts.Text(RtfSection::ComtradeEvent, "ITIC_Y"),
                    texts.Text(RtfSection::ComtradeEvent, "ITIC_EventNum"),
                    texts.Text(RtfSection::ComtradeEvent, "ITIC_Over"));
    CComtradeEvents events;
    CollectComtradeEvents(*this, events);
    chart.AddEvents(events.points);
    if (chart.GetLeftOutCount() != 0) {
        COndravaLog::GetInstance()->Write(L"ITIC chart: " + std::to_wstring(chart.GetLeftOutCount()) +
                                          L" events without a usable duration or magnitude left out");
    }
    chart.SetShowLabels(1);
    chart.GetDecade(chart.GetLongestDuration());
    // Records that could not be read are named below the chart: the picture goes
    // where its reader never sees this report's other words.
    m_IticNote = UnreadableEventNote(texts.Text(RtfSection::ComtradeEvent, "Unreadable"), events.unreadable,
                                     platform::ToPath(GetDataPath()));
    const int noteHeight = CITICImpl::NoteHeight(m_IticNote, kIticWidth);
    const int height = kIticHeight + noteHeight;
    gfx::Bitmap bitmap(kIticWidth, height);
    {
        gfx::Context dc(bitmap);
        chart.Draw(dc, kIticWidth, kIticHeight);
        if (noteHeight != 0) {
            CITICImpl::DrawNote(dc, m_IticNote, kIticWidth, kIticHeight, noteHeight);
        }
    }
    if (!SaveImageByExtension(bitmap, kIticWidth, height, L"png", nullptr, path)) {
        NoteWriteFailure(path, errno);
        return 0;
    }
    m_Written.push_back(path);
    return 1;
}
