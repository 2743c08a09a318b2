/*
 * Writes series of analysis results as one table into a CSV file. Export derives the column names
 * and the series from the same two masks and hands both lists to ExportColumns, which views with
 * columns of their own call directly. There the rows are collected until a series ends, and then
 * the table is saved. Name, series and value of a column are tied together only by their index.
 * Both functions clear `written` first, so an early failure leaves an empty path and error 0.
 */
#include "waverecord/WaveTableExport.h"

#include <cmath>
#include <memory>

#include "core/TextJoin.h"
#include "lib/tables/Tabulist.h"
#include "platform/base/Hourglaze.h"
#include "waverecord/WaveExportFolder.h"
#include "waverecord/WaveText.h"

namespace {

struct PhaseColumn {
    std::uint32_t bit;
    int phase;
    const wchar_t* prefix;  // null: the request's fourth prefix
};

// The order of this table and of kKindColumns is the order of the columns in the file.
constexpr PhaseColumn kPhaseColumns[] = {
    {0x01, 0, L"L1"}, {0x02, 1, L"L2"}, {0x04, 2, L"L3"}, {0x08, 3, nullptr}, {0x10, 4, L"DEFAULT"},
};

struct KindColumn {
    std::uint32_t bit;
    int kind;
    const wchar_t* suffix;
};

constexpr KindColumn kKindColumns[] = {
    {0x01, CWaveResultStore::kMaximum, L"_MAX"},
    {0x02, CWaveResultStore::kMinimum, L"_MIN"},
    {0x04, CWaveResultStore::kAverage, L"_AVG"},
    {0x20, CWaveResultStore::kRms, L"_RMS"},
};

// Tabulist objects are given back through Release, so the smart pointers need these deleters
// instead of delete.
struct TableDeleter {
    void operator()(ITable* table) const { table->Release(); }
};
struct TabulistDeleter {
    void operator()(ITabulist* set) const { set->Release(); }
};

}  // namespace

// Phases 0x09 and kinds 0x05 with the prefix "LN" give L1_MAX, L1_AVG, LN_MAX, LN_AVG.
std::vector<std::wstring> CWaveTableExport::Columns(std::uint32_t phaseMask, std::uint32_t kindMask,
                                                    const std::wstring& fourthPrefix)
{
    std::vector<std::wstring> columns;
    for (const PhaseColumn& phase : kPhaseColumns) {
        if ((phaseMask & phase.bit) == 0) {
            continue;
        }
        for (const KindColumn& kind : kKindColumns) {
            if ((kindMask & kind.bit) != 0) {
                // The conditional yields a std::wstring because one branch is one, which makes the
                // + below join strings.
                columns.push_back((phase.prefix != nullptr ? phase.prefix : fourthPrefix) + kind.suffix);
            }
        }
    }
    return columns;
}

std::wstring CWaveTableExport::TableName(const std::wstring& title, const std::wstring& unit)
{
    return unit.empty() ? NoUnitCaption(UnitCaptionForm::WaveTable, title)
                        : UnitCaption(UnitCaptionForm::WaveTable, title, unit);
}

// Returns 0 for a step that cannot be used, which ExportColumns refuses. 1/120 s is 8333333 ns and
// becomes 8333000; anything under a microsecond also becomes 0.
std::int64_t CWaveTableExport::StepFromSeconds(double secondsPerSample)
{
    const double ns = secondsPerSample * 1e9;
    // The upper bound keeps the cast below within 64 bits.
    if (!std::isfinite(ns) || ns <= 0.0 || ns > 9e18) {
        return 0;
    }
    return static_cast<std::int64_t>(ns) / 1000 * 1000;
}

bool CWaveTableExport::Export(const WaveTableRequest& request, CWaveResultStore* store, WaveTableWritten* written)
{
    if (written != nullptr) {
        *written = {};
    }
    const std::vector<std::wstring> columns = Columns(request.phaseMask, request.kindMask, request.fourthPrefix);
    if (store == nullptr) {
        NotifyHourglaze((JoinWords(WaveText(kTextExporting), request.title) + L"......").c_str());
        return false;
    }
    std::vector<CWaveSeriesDescriptor> series;
    // These loops must match those in Columns. The size check in ExportColumns notices a differing
    // count, but not a differing order, which would put values under the wrong names.
    for (const PhaseColumn& phase : kPhaseColumns) {
        if ((request.phaseMask & phase.bit) == 0) {
            continue;
        }
        for (const KindColumn& kind : kKindColumns) {
            if ((request.kindMask & kind.bit) != 0) {
                series.push_back(store->GetDescriptor(phase.phase, kind.kind));
            }
        }
    }
    return ExportColumns(request, columns, series, written);
}

bool CWaveTableExport::ExportColumns(const WaveTableRequest& request, const std::vector<std::wstring>& columns,
                                     const std::vector<CWaveSeriesDescriptor>& series, WaveTableWritten* written)
{
    if (written != nullptr) {
        *written = {};
    }
    NotifyHourglaze((JoinWords(WaveText(kTextExporting), request.title) + L"......").c_str());
    // Without columns readRow would succeed for every row and the loop below would never end, so
    // an empty list has to stop here.
    if (columns.empty() || columns.size() != series.size() || request.stepNs <= 0) {
        return false;
    }
    const std::unique_ptr<ITabulist, TabulistDeleter> tables(Tabulist_CreateTabulist());
    if (!tables) {
        return false;
    }
    // Declared after `tables`, so it is released before it; both live until the save is done.
    const std::unique_ptr<ITable, TableDeleter> table(
        Tabulist_CreateTable(request.tableName.empty() ? TableName(request.title, request.unit) : request.tableName,
                             columns));
    if (!table) {
        return false;
    }
    // One buffer serves all rows; readRow overwrites every cell before a row is added.
    std::vector<float> values(series.size());
    // The shortest series ends the table; a row some column cannot be read for is left
    // out. A value without value (a flicker minute the meter did not measure) is
    // written as a cell without value.
    const auto readRow = [&](std::int64_t row) {
        for (std::size_t i = 0; i < series.size(); ++i) {
            if (!series[i].ReadAt(row, &values[i])) {
                return false;
            }
            if (!std::isfinite(values[i])) {
                values[i] = kTabulistEmptyCell;
            }
        }
        return true;
    };
    const std::int64_t start = request.startMs * 1000000;
    // Times are nanoseconds since 1970. If row 0 cannot be read, no row is added, yet the table
    // still goes on to be saved.
    for (std::int64_t row = 0; readRow(row); ++row) {
        table->AddRow(start + row * request.stepNs, values);
    }
    const std::wstring path = request.folder + L'/' + SanitizeWaveFileName(request.title);
    if (!tables->AddTable(table.get())) {
        return false;
    }
    const bool saved = tables->Save(path, kTabulistCsv);
    // The path is asked from Tabulist after the save, since the name passed in need not be the
    // final one.
    if (written != nullptr) {
        *written = {saved ? tables->GetSavedPath() : std::wstring(), saved ? 0 : tables->GetSaveError()};
    }
    return saved;
}
