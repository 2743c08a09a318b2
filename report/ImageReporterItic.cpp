// The ITIC picture of ImageReporter: the transient events of the COMTRADE records
// within the report's span, placed by duration and magnitude over the tolerance curve,
// and below it how many of the records were read, those that could not be read, those
// read with samples not measured and the events read but not placed.

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Encoding.h"
#include "report/ComtradeEvents.h"
#include "report/ITICImpl.h"
#include "report/ImageReporter.h"
#include "report/IticChart.h"
#include "report/TransientRecordsNote.h"

std::vector<CIticEvent> ImageReporter::CollectIticEvents()
{
    CComtradeEvents events;
    CollectComtradeEvents(*this, events);
    return std::move(events.points);
}

int ImageReporter::BuildIticPicture(const std::wstring& path)
{
    CComtradeEvents events;
    CollectComtradeEvents(*this, events);
    SetTransientRecordsRead({events.ReadCount(), events.listed});
    CITICImpl chart = MakeIticChart(events);
    m_IticLegend = chart.LegendText();
    // Records that could not be read and events not placed are named below the chart:
    // the picture goes where its reader never sees this report's other words.
    m_IticNote = TransientRecordsNote(events, platform::ToPath(GetDataPath()), TransientNoteKind::RecordsReadAndPlaced);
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
    return QueuePicture([&](CPictureWriter& writer) { writer.Write(std::move(bitmap), path); }) ? 1 : 0;
}
