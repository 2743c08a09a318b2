#pragma once
// ImageReporter: the reporter that writes the report's charts as picture files into
// a folder: one PNG per trend chart, per harmonic trend chart and per harmonic bar
// chart, and "itic.png" with the ITIC chart of the transient events (and the
// records that could not be read, named below it). Each picture is drawn on a
// 1000 x 432 surface of its own (fonts sized as on the report pages, 1 pt = 4/3
// pixel) and written atomically; names are made safe and unique within the run
// (CPictureNames). ReportOutput returns 0, with the reason in the message
// text, when a picture could not be written.
//
// The main frame's report worker calls CheckReady, SetOptions and ReportOutput, in
// this order, after CBaseReporter::Init.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "report/BaseReporter.h"
#include "report/HarmTrendItem.h"
#include "report/ITICImpl.h"
#include "report/PicOutputDataMgr.h"
#include "report/PictureNames.h"
#include "report/PictureWriter.h"
#include "report/ReportTrendItem.h"
#include "report/ZVTrendPic.h"

class CZVHarmPic;

class ImageReporter : public CBaseReporter {
public:
    static constexpr int kSurfaceWidth = 1000;
    static constexpr int kSurfaceHeight = 432;
    static constexpr int kIticWidth = 700;
    static constexpr int kIticHeight = 500;

    // The five words of a statistic query: channel, statistic, order index, value kind, item code.
    struct StatRequest {
        std::uint32_t channel = 4;
        std::uint32_t statistic = 0;
        std::uint32_t order = 0;
        std::uint32_t valueKind = 0;
        std::uint32_t itemCode = 0;
    };

    ImageReporter();
    ~ImageReporter() override;

    int Prepare(std::wstring, std::wstring) override { return 1; }
    void Finish() override {}
    // Writes the chosen pictures into the folder (made with its parents when
    // missing); `share` is this reporter's part of the busy indicator. 1 when every
    // picture that was drawn was written.
    int ReportOutput(const std::wstring& outputPath, int share) override;
    int CheckReady() override { return 1; }
    void SetOptions(int trend, int histograms, int itic);

    // --- Trend pictures
    void BuildTrendPictures(const std::vector<CReportTrendItem>& items);
    int BuildStatTrendPicture(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                              const std::wstring& unit, std::uint32_t count);
    int BuildSignedTrendPicture(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                                const std::wstring& unit);
    int BuildPhaseTrendPicture(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                               const std::wstring& unit);
    int BuildEnergyTrendPicture(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                                const std::wstring& unit);
    // Entry kind and label of phase `phase` of an item of `count` phases (1, 3 or 4);
    // false, outputs untouched, for another count.
    bool GetPhaseLabel(std::uint32_t phase, std::uint32_t count, const std::wstring& name, std::int32_t& entryKind,
                       std::wstring& label) const;

    // --- Harmonic pictures
    void BuildHarmTrendPictures(const std::vector<CHarmTrendItem>& items);
    int BuildHarmTrendItem(const CHarmTrendItem& item, const CReportItemDef& def);
    int BuildHarmTrendPicture(const std::array<std::vector<std::int32_t>, 3>& lists, StatRequest request,
                              const std::wstring& name, const std::wstring& unit, std::uint32_t& chartNumber);
    void BuildHarmBarPictures();
    int BuildCurrentHarmBars(const std::wstring& phaseNumber, const std::wstring& unit, const std::wstring& label);
    int BuildVoltageHarmBars(const std::wstring& phaseNumber, const std::wstring& unit, const std::wstring& label);

    // --- ITIC picture: the COMTRADE records of the report's span, drawn and saved
    // as PNG at the path, 700 x 500; a band below names the records whose files
    // could not be read, their events missing from the chart (GetIticNote). 1 when
    // written.
    int BuildIticPicture(const std::wstring& path);
    // The words of that band; empty when every record was read and every event placed.
    const std::wstring& GetIticNote() const { return m_IticNote; }
    // The legend the picture drew over the chart.
    const std::wstring& GetIticLegend() const { return m_IticLegend; }
    // The transient events of the COMTRADE records of the report's span, in the
    // order of their files: the duration and the extreme voltage (highest of a
    // swell, lowest of a dip or an interruption) in % of the nominal voltage.
    std::vector<CIticEvent> CollectIticEvents();

    // --- The drawing surface of one picture
    int NewChartSurface();
    gfx::Context* GetSurfaceGraphics() { return m_Graphics.get(); }
    // Writes the surface to path + ".png" and ends it; 0 without a surface or when
    // the file could not be written (errno tells why). While a report is made, the
    // picture is written behind the next one's drawing, and a failure is told at its end.
    int SavePng(const std::wstring& path);

    // The files written, in order (full paths).
    const std::vector<std::wstring>& GetWrittenFiles() const { return m_Written; }
    float GetProgressCounter() const { return m_Progress; }

protected:
    // Draws the trend picture on a new surface and saves it under a name made of
    // `text` (the item's key, `fallback`, when the text is missing); while a report is
    // made, the picture (with copies of its curves) is drawn on the writer's threads
    // as the next one is read. Every trend picture goes to its file through here.
    virtual bool DrawTrendAndSave(const CZVTrendPic& picture, int style, const std::wstring& text,
                                  const std::wstring& fallback);
    // The same for a harmonic bar picture; a non-zero percent flag fixes its axis to 0-120.
    virtual bool DrawHarmBarsAndSave(const CZVHarmPic& picture, int percent, const std::wstring& text,
                                     const std::wstring& fallback);

private:
    bool Query(const StatRequest& request, CPicOutputDataMgr& sink) const;
    std::optional<float> QuerySummary(const StatRequest& request) const;
    void ProgressStep();
    // A picture's title: the monitoring place (the first header text) and the
    // parts, joined by "-" as far as they are there.
    std::wstring PictureTitle(std::initializer_list<std::wstring> parts) const;
    // The title of a trend picture of the quantity `name` and the phase's label (empty
    // for a quantity without phases); the total's label alone, which names the quantity.
    std::wstring TrendTitle(const std::wstring& name, const std::wstring& label, std::uint32_t phase) const;
    // The picture's path in the report's folder, without its extension: its name made
    // of `text` (`fallback` when the text is missing), safe and unique within the run.
    std::wstring PicturePath(const std::wstring& text, const std::wstring& fallback);
    bool SavePicture(const std::wstring& text, const std::wstring& fallback);
    int BuildStatCurves(const CReportTrendItem& item, std::uint32_t id, const std::wstring& name,
                        const std::wstring& unit, std::uint32_t count, bool signedMaximum);
    int BuildHarmBars(bool current, const std::wstring& phaseNumber, const std::wstring& unit,
                      const std::wstring& label);
    CZVTrendPic NewPicture(const std::wstring& title, const std::wstring& unit, std::uint32_t id) const;
    std::wstring GraphText(const char* key) const;
    // The first picture that could not be written, and why (errno).
    void NoteWriteFailure(const std::wstring& file, int error);
    // Hands a picture to the writer that `queue` is given (CPictureWriter): the report's,
    // to be written behind the next, while a report is made; else one that writes it
    // at once. False when it could not be written.
    bool QueuePicture(const std::function<void(CPictureWriter&)>& queue);
    // Waits for the pictures queued and puts them in place.
    void FinishPictures();
    // Removes the pictures this run wrote.
    void RemoveWrittenFiles();

    gfx::Bitmap m_Surface;
    std::unique_ptr<gfx::Context> m_Graphics;
    std::unique_ptr<CPictureWriter> m_Writer;  // while a report is made
    std::wstring m_Folder;
    float m_Share = 0.0f;
    float m_StartPos = 0.0f;
    float m_Progress = 0.0f;
    std::int32_t m_Trend = 0;
    std::int32_t m_Histograms = 0;
    std::int32_t m_Itic = 0;
    CPictureNames m_Names;
    std::vector<std::wstring> m_Written;
    std::wstring m_IticNote;
    std::wstring m_IticLegend;
    std::wstring m_ItemKey;     // the key of the item being drawn, for names the wording lacks
    std::wstring m_FailedFile;  // the first picture that could not be written
    std::vector<std::wstring> m_BarsNotMade;  // the bar charts the data hold no subgroups for
    int m_FailedError = 0;      // and why (errno)
};
