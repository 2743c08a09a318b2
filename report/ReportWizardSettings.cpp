/*
 * Reads and writes the report wizard's choices in one settings file, which is the only state the
 * methods share. Each call opens the file anew, so a value written by one call is there for the
 * next. Two of the readers also write: ReadOutputFolder and ReadLogoPath store the default they
 * fall back on, while SchemePath leaves the file alone.
 */
#include "report/ReportWizardSettings.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "core/Ini.h"
#include "core/ProgramPaths.h"
#include "core/TypedFolder.h"
#include "platform/base/Encoding.h"
#include "platform/base/UserFolders.h"
#include "report/ReportConfig.h"

namespace {

const wchar_t* const kPosition = L"Position";
const wchar_t* const kRtfReport = L"RtfReport";
const wchar_t* const kReport = L"Report";
const wchar_t* const kOutputKey = L"ReportLocal";
// The key spellings here and in LogoKey must stay as they are, or paths already stored under them
// would no longer be found.
const wchar_t* const kSchemeKey = L"ReportCfgLoacl";
const wchar_t* const kDefaultScheme = L"ReportConfig.rcg";
constexpr unsigned kTextSaveFailed = 10456;  // "The report could not be saved.", then why

const wchar_t* LogoKey(int which)
{
    // Every number but 1 counts as the second logo, here and in DefaultLogo.
    return which == 1 ? L"Logo1Loacl" : L"Logo2Loacl";
}

const wchar_t* DefaultLogo(int which)
{
    return which == 1 ? L"jmrmain.jpg" : L"jmr.jpg";
}

// As the settings file keeps a flag.
std::wstring Flag(int value)
{
    return value != 0 ? L"1" : L"0";
}

bool IsFile(const std::wstring& path)
{
    // With the error code a path that cannot be examined counts as no file instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(platform::ToPath(path), error);
}

}  // namespace

std::wstring CReportWizardSettings::Path()
{
    // Joined without a separator, so the directory has to end with one.
    return GetExeDirectory() + L"Ondrava.ini";
}

RtfReportParts CReportWizardSettings::ReadRtfParts()
{
    const CIni ini(Path());
    RtfReportParts parts;
    parts.event = ini.GetBool(kRtfReport, L"IsEvent", 0);
    parts.trend = ini.GetBool(kRtfReport, L"IsTrend", 0);
    return parts;
}

bool CReportWizardSettings::ReadPngPages()
{
    std::wstring format = CIni(Path()).GetString(kRtfReport, L"PagePictures", L"");
    // Upper-cased first, so "png" typed by hand matches too; a missing key gives an empty text and
    // so false.
    std::transform(format.begin(), format.end(), format.begin(), [](wchar_t c) { return std::towupper(c); });
    return format == L"PNG";
}

void CReportWizardSettings::WriteRtfParts(const RtfReportParts& parts)
{
    CIni(Path()).WriteStrings({{kRtfReport, L"IsEvent", Flag(parts.event)}, {kRtfReport, L"IsTrend", Flag(parts.trend)}});
}

ExcelReportParts CReportWizardSettings::ReadExcelParts()
{
    const CIni ini(Path());
    ExcelReportParts parts;
    // These fallbacks repeat the initialisers of ExcelReportParts; change both together.
    parts.workbook = ini.GetBool(kReport, L"IsExcel", 1);
    parts.trend = ini.GetBool(kReport, L"IsTrend", 1);
    parts.histograms = ini.GetBool(kReport, L"IsHistograms", 1);
    parts.itic = ini.GetBool(kReport, L"IsITIC", 0);
    return parts;
}

void CReportWizardSettings::WriteExcelParts(const ExcelReportParts& parts)
{
    CIni(Path()).WriteStrings({{kReport, L"IsExcel", Flag(parts.workbook)},
                               {kReport, L"IsTrend", Flag(parts.trend)},
                               {kReport, L"IsHistograms", Flag(parts.histograms)},
                               {kReport, L"IsITIC", Flag(parts.itic)}});
}

std::wstring CReportWizardSettings::ReadOutputFolder()
{
    std::wstring folder = CIni(Path()).GetString(kPosition, kOutputKey, L"");
    if (folder.empty()) {
        // When there is no documents folder either, the result is empty and nothing is stored, so
        // the next call looks again.
        const std::filesystem::path documents = platform::DocumentsFolder();
        if (!documents.empty()) {
            folder = platform::FromPath(documents) + static_cast<wchar_t>(std::filesystem::path::preferred_separator);
            WriteOutputFolder(folder);
        }
    }
    return folder;
}

void CReportWizardSettings::WriteOutputFolder(const std::wstring& folder)
{
    CIni(Path()).WriteString(kPosition, kOutputKey, folder.c_str());
}

std::optional<std::wstring> CReportWizardSettings::TakeOutputFolder(const std::wstring& folder)
{
    std::optional<std::wstring> failure = MakeTypedFolder(folder, kTextSaveFailed);
    // A folder that could not be made is not stored; the one from last time stays.
    if (!failure) {
        WriteOutputFolder(folder);
    }
    return failure;
}

std::wstring CReportWizardSettings::SchemePath()
{
    const std::wstring stored = CIni(Path()).GetString(kPosition, kSchemeKey, L"");
    CReportConfig probe;
    // The probe is loaded only to see whether the scheme is still usable, then dropped. A stored
    // path that fails stays in the file and is used again once it loads. The default below is
    // returned without such a test, so the caller must still expect its load to fail.
    if (!stored.empty() && probe.Load(stored) != 0) {
        return stored;
    }
    return GetExeDirectory() + kDefaultScheme;
}

void CReportWizardSettings::WriteSchemePath(const std::wstring& path)
{
    CIni(Path()).WriteString(kPosition, kSchemeKey, path.c_str());
}

std::wstring CReportWizardSettings::ReadLogoPath(int which)
{
    const std::wstring stored = CIni(Path()).GetString(kPosition, LogoKey(which), L"");
    if (IsFile(stored)) {
        return stored;
    }
    const std::wstring shipped = GetExeDirectory() + DefaultLogo(which);
    // Without the shipped picture the stored path is left as it was, so a logo that is only out of
    // reach for now is found again later.
    if (!IsFile(shipped)) {
        return L"";
    }
    // This replaces a stored path whose file is gone, so that picture is not taken up again if it
    // returns.
    WriteLogoPath(which, shipped);
    return shipped;
}

void CReportWizardSettings::WriteLogoPath(int which, const std::wstring& path)
{
    CIni(Path()).WriteString(kPosition, LogoKey(which), path.c_str());
}
