/*
 * Keeps one workbook in memory between OpenWorkbook and Quit, and turns every typed cell write
 * into a text write through SetCellText. SaveAs goes in stages: it claims an empty temporary file
 * beside the target, writes the workbook into it, then moves it to a free name. Failures are
 * returned as false, and those of the file system are also logged and kept in m_Error.
 */
#include "export/ExcelAutomation.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>

#include "core/OndravaLog.h"
#include "export/ExcelTemplate.h"
#include "export/ExcelWorkbook.h"
#include "platform/base/Encoding.h"
#include "platform/base/NoValueSign.h"
#include "platform/base/StagedPath.h"
#include "platform/base/StaleTemporaries.h"
#include "platform/base/UniqueName.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTemporaryAttempts = 100;

// The workbook index of a sheet number text ("1" is the first sheet).
std::optional<std::size_t> SheetIndex(const std::wstring& sheet, std::size_t count)
{
    std::size_t number = 0;
    for (const wchar_t c : sheet) {
        // Stopping once the number exceeds the count keeps a long digit string from overflowing.
        // With 6 sheets, "12" runs to 12 and is rejected after the loop; "123" is rejected at the
        // 3.
        if (c < L'0' || c > L'9' || number > count) {
            return std::nullopt;
        }
        number = number * 10 + static_cast<std::size_t>(c - L'0');
    }
    if (sheet.empty() || number < 1 || number > count) {
        return std::nullopt;
    }
    return number - 1;
}

// Workbooks of earlier reports into the folder that a kill left before they were
// put in place: stages of a file of the workbook's extension, whose file is not
// there yet.
void RemoveStaleWorkbooks(const fs::path& target)
{
    const std::string extension = platform::PathToUtf8(target.extension());
    platform::RemoveStaleStages(target.has_parent_path() ? target.parent_path() : fs::path("."),
                                [&extension](const platform::StageNameParts& stage, const fs::path&) {
                                    // The size test demands a name in front of the extension, so a
                                    // stage for a bare ".xlsx" is left alone.
                                    return stage.kind == platform::StageKind::Replacement &&
                                           stage.target.size() > extension.size() &&
                                           stage.target.ends_with(extension);
                                });
}

// A new, empty file beside `target` that nothing else uses; the workbook is written
// there first.
std::optional<std::string> ClaimTemporary(const fs::path& target)
{
    RemoveStaleWorkbooks(target);
    // Shared by all instances; being atomic, it gives two threads different numbers.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        const std::string name = platform::PathToUtf8(
            target.parent_path() / platform::MakeStageName(platform::StageKind::Replacement,
                                                           platform::PathToUtf8(target.filename()),
                                                           std::to_string(counter.fetch_add(1))));
        // O_EXCL makes the check and the creation one step, so two writers cannot claim the same
        // file. A taken name moves on to the next number, up to 100 tries; any other error ends
        // the search at once.
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            ::close(descriptor);
            return name;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

CExcelAutomation::CExcelAutomation() = default;

CExcelAutomation::~CExcelAutomation() = default;

bool CExcelAutomation::OpenWorkbook(const std::wstring& path)
{
    // Loaded into a new workbook first, so a failed load leaves the one already open untouched.
    auto workbook = std::make_unique<CExcelWorkbook>();
    if (!CExcelTemplate::Load(platform::ToPath(path), *workbook)) {
        return false;
    }
    m_Workbook = std::move(workbook);
    return true;
}

bool CExcelAutomation::SetCellText(const std::wstring& cell, const std::wstring& value, const std::wstring& sheet)
{
    if (m_Workbook == nullptr) {
        return false;
    }
    const std::optional<std::size_t> index = SheetIndex(sheet, m_Workbook->GetSheetCount());
    const std::optional<ExcelCellRef> at = ParseCellRef(cell);
    return index && at && m_Workbook->SetText(*index, *at, value);
}

bool CExcelAutomation::SetCellFloat(const std::wstring& cell, double value, const std::wstring& sheet)
{
    if (!std::isfinite(value)) {
        return SetCellText(cell, platform::kNoValueInSheet, sheet);
    }
    // The largest double has 309 digits before the point; with sign, point and six decimals it
    // still fits, so the conversion cannot run out of room. The decimal sign is a point in every
    // locale.
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return SetCellText(cell, platform::Utf8ToWide(std::string_view(buffer, written.ptr - buffer)), sheet);
}

bool CExcelAutomation::SetCellUInt(const std::wstring& cell, std::uint32_t value, const std::wstring& sheet)
{
    return SetCellText(cell, std::to_wstring(value), sheet);
}

bool CExcelAutomation::SaveAs(const std::wstring& path)
{
    m_Error = 0;
    if (m_Workbook == nullptr) {
        return false;
    }
    const fs::path target = platform::ToPath(path);
    // Removed by a process that ends before the workbook is in place.
    platform::StagedPath staged;
    std::optional<std::string> temporary;
    {
        // The claim and its entry in `staged` happen under one hold, as do the move and Forget
        // further down; keep each pair together.
        const platform::StagingHold hold;
        temporary = ClaimTemporary(target);
        if (temporary) {
            staged = platform::StagedPath(platform::ToPath(*temporary));
        }
    }
    if (!temporary) {
        m_Error = errno;
        COndravaLog::GetInstance()->Write(L"the spreadsheet report cannot be written beside " + path + L": " +
                                          platform::Utf8ToWide(std::strerror(m_Error)));
        return false;
    }
    std::string error;
    std::optional<fs::path> published;
    // What failed under the workbook's writer is the last system error it met.
    errno = 0;
    // `published` is set only when both the writing and the move succeed, so the one branch below
    // handles a failure of either.
    if (m_Workbook->Write(platform::ToPath(*temporary), error)) {
        const platform::StagingHold hold;
        published = platform::MoveToUniqueName(platform::ToPath(*temporary), target);
        if (published) {
            staged.Forget();
        }
    }
    if (!published) {
        m_Error = errno;
        if (!error.empty() || m_Error != 0) {
            // The writer's own text comes first and the system's reason after a colon; without a
            // writer's text the system's reason stands alone.
            error += error.empty() ? std::strerror(m_Error) : std::string(": ") + std::strerror(m_Error);
        }
        ::unlink(temporary->c_str());
        COndravaLog::GetInstance()->Write(L"the spreadsheet report " + path +
                                          L" cannot be saved: " + platform::Utf8ToWide(error));
        return false;
    }
    // This can differ from `path`, as the move may have added a number to the name.
    m_SavedPath = platform::FromPath(*published);
    return true;
}

void CExcelAutomation::Quit()
{
    // The saved path and the error number are kept, so they can still be read after closing.
    m_Workbook.reset();
}
