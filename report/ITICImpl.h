#pragma once
// CITICImpl: the ITIC (CBEMA) chart: the transient events of the COMTRADE records
// as points of duration (ms, logarithmic, 1 ms to 10^decades ms) against magnitude
// (% of the nominal voltage, 0 to 250 %) over the voltage-tolerance curve, with a
// legend counting all events and those above the upper curve. Events are kept one
// by one: two events of equal duration are two points and both are counted. Each is
// marked by its kind (a swell, a dip, an interruption, an event of unknown kind) with a shape
// 10 pixels across with its outline, filled in the colour of its region, and a key
// names the shapes. Events whose marks fall on one another exactly are drawn once,
// however many they are: a chart of tens of thousands of records stays small. An event without a usable duration (0 or less) or magnitude
// (not a number, as from a nominal voltage of 0) cannot be placed; it is left out of
// the chart and counted apart (GetLeftOutCount). The legend counts the events placed,
// those of them above the upper curve and, beside them, the events read but not
// placed: those left out and those its caller counts without handing them over
// (AddNotPlaced: events of a kind the chart does not place, as a current's). A record
// that could not be read holds no event the chart knows of and is never counted.
//
// The regions are closed at their limits: from 500 ms on the upper limit is 110 %,
// from 3 ms to below 500 ms 120 %, below 3 ms (10 - duration) x 20 %; the lower
// limit is 70 % from 20 ms to below 500 ms, 80 % from 500 ms to below 10 s and
// 90 % from 10 s on, as the curve is drawn.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Context.h"
#include "platform/gfx/Recording.h"

struct CIticEvent {
    // What the event did to the voltage: its mark on the chart. Other: a record's
    // event of no known kind (its side file missing or naming none).
    enum class Kind { Swell, Dip, Interruption, Other };

    std::int32_t duration = 0;  // ms
    float magnitude = 0.0f;     // % of nominal
    Kind kind = Kind::Other;
};

class CITICImpl {
public:
    enum class Region { Inside, Above, Below };

    static constexpr int kMinDecades = 4;
    // The width and height of an event's mark inside its outline, in the chart's pixels.
    static constexpr int kMarkSize = 9;

    // The axis caption of the time axis and of the magnitude axis, and the legend
    // words for the number of events and for those over the limit.
    CITICImpl(std::wstring xText, std::wstring yText, std::wstring eventNumText, std::wstring overText);

    // Mode 1: the number of events; mode 2: the number above the upper curve; any
    // other mode, or lists of other lengths, 0.
    int CountEvents(int mode, const std::vector<std::int32_t>& durations, const std::vector<float>& magnitudes) const;
    // Draws the chart into (0, 0, width, height) of the context, in its pixels; 1.
    int Draw(gfx::Context& dc, int width, int height);
    // The chart as a vector picture of width x height, for a report page.
    gfx::Recording DrawPicture(int width, int height);
    // A note in a band below a chart `width` wide (the records whose events the chart
    // lacks), wrapped at words in the legend's font on the chart's ground: the band's
    // height (0 for no note), and its drawing into the band from `top` down.
    static int NoteHeight(const std::wstring& note, int width);
    static void DrawNote(gfx::Context& dc, const std::wstring& note, int width, int top, int height);
    // Appends the events in order; true when the chart then holds at least one.
    bool AddEvents(const std::vector<CIticEvent>& events);
    // Whether an event can be placed: a duration above 0 and a finite magnitude.
    static bool CanPlace(const CIticEvent& event);
    // Counts events read that its caller does not hand over, the chart not placing
    // their kind (an inrush current is a current event).
    void AddNotPlaced(std::size_t count) { m_NotPlaced += count; }
    // The legend's words for the events read but not placed; without them the legend
    // counts the events placed alone.
    void SetNotPlacedText(std::wstring text) { m_NotPlacedText = std::move(text); }
    // The names of the kinds in the key of the marks, in the order of CIticEvent::Kind;
    // without them no key is drawn.
    void SetKindNames(std::array<std::wstring, 4> names) { m_KindNames = std::move(names); }
    // Widens the time axis so that the longest duration lies on it: 4 decades
    // (10 s) up to 10 s, and false; beyond, the decades up to the next power of
    // ten that reaches it, and true.
    bool GetDecade(std::int32_t longestDuration);
    void SetShowLabels(std::uint8_t flag) { m_ShowLabels = flag; }
    // Empties the event lists; 1.
    int Release();

    static Region Classify(std::int32_t duration, float magnitude);

    int GetDecades() const { return m_Decades; }
    const std::vector<std::int32_t>& GetDurations() const { return m_Durations; }
    const std::vector<float>& GetMagnitudes() const { return m_Magnitudes; }
    std::size_t GetLeftOutCount() const { return m_LeftOut; }
    const std::vector<CIticEvent::Kind>& GetKinds() const { return m_Kinds; }
    // The events read but not placed: those left out and those counted as not placed.
    std::size_t GetNotPlacedCount() const { return m_LeftOut + m_NotPlaced; }
    std::int32_t GetLongestDuration() const;
    // The plot area of a drawing of width x height, and where an event lands in it
    // (the centre of its mark; held to the plot area).
    static gfx::Rect PlotArea(int width, int height);
    gfx::Point EventPosition(const gfx::Rect& plot, std::int32_t duration, float magnitude) const;
    // The mark of an event of the kind centred at the point, filled with the colour.
    static void DrawMark(gfx::Context& dc, gfx::Point centre, CIticEvent::Kind kind, gfx::Color fill);
    std::wstring LegendText() const;

private:
    double TimeX(const gfx::Rect& plot, double duration) const;
    static double MagnitudeY(const gfx::Rect& plot, double magnitude);
    void DrawAxes(gfx::Context& dc, const gfx::Rect& plot);
    void DrawCurve(gfx::Context& dc, const gfx::Rect& plot);
    void DrawKey(gfx::Context& dc, const gfx::Rect& plot);
    // The events whose marks are seen, in the order they are drawn (the last event
    // first): of events whose marks are the same (one centre, shape and colour, drawn
    // without smoothing) only the one drawn last, which covers the others exactly.
    std::vector<std::size_t> MarksSeen(const gfx::Rect& plot) const;

    std::vector<std::int32_t> m_Durations;
    std::vector<float> m_Magnitudes;
    std::vector<CIticEvent::Kind> m_Kinds;
    int m_Decades = kMinDecades;
    std::uint8_t m_ShowLabels = 1;
    std::size_t m_LeftOut = 0;
    std::size_t m_NotPlaced = 0;
    std::array<std::wstring, 4> m_KindNames;
    std::wstring m_XText;
    std::wstring m_YText;
    std::wstring m_EventNumText;
    std::wstring m_OverText;
    std::wstring m_NotPlacedText;
};
