/*
 * Turns the transient events read for a report into a filled ITIC chart in the report's language:
 * texts first, then the events and the count of those not placed, then the axis.
 */
#include "report/IticChart.h"

#include "core/OndravaLog.h"
#include "report/RtfReportText.h"

CITICImpl MakeIticChart(const CComtradeEvents& events)
{
    const CRtfReportText& texts = CRtfReportText::Instance();
    const auto text = [&texts](const char* key) { return texts.Text(RtfSection::ComtradeEvent, key); };
    CITICImpl chart(text("ITIC_X"), text("ITIC_Y"), text("ITIC_EventNum"), text("ITIC_Over"));
    chart.SetKindNames({text("VoltFlush"), text("VoldDip"), text("CurInt"), text("ITIC_Other")});
    chart.SetNotPlacedText(text("ITIC_NotPlaced"));
    chart.AddEvents(events.points);
    chart.AddNotPlaced(events.counts[kComtradeInrushRow]);
    if (chart.GetLeftOutCount() != 0) {
        COndravaLog::GetInstance()->Write(L"ITIC chart: " + std::to_wstring(chart.GetLeftOutCount()) +
                                          L" events without a usable duration or magnitude are not placed");
    }
    chart.SetShowLabels(1);
    // The result is dropped; the call stands after AddEvents because the longest duration comes
    // from the events added.
    chart.GetDecade(chart.GetLongestDuration());
    return chart;
}
