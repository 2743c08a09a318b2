#include "ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <stdexcept>

#include "platform/base/Encoding.h"
#include "platform/gfx/FontConfig.h"
#include "report/RtfReportText.h"
#include "tests/support/ProgramFolderEnvironment.h"

namespace reporttest {

namespace {

// The language files, itemInfo.ini and fonts.conf come from the program folder; the
// report wording of the selected language is loaded once, as the main frame does, and
// the font mapping, as the program does at start.
[[maybe_unused]] ::testing::Environment* const g_environment =
    testsupport::AddProgramFolderEnvironment([](const std::filesystem::path& folder) {
        CRtfReportText::Instance().Load();
        ASSERT_TRUE(gfx::LoadFontConfig(folder)) << "fonts.conf missing in " << folder;
    });

}  // namespace

int FixedModel::GetSource(std::uint32_t* source)
{
    *source = m_Kind;
    return 1;
}

int FixedModel::QueryBasicInfo(BasicInfo* info)
{
    *info = m_Info;
    return 1;
}

int Reporter::Prepare(std::wstring subLogo, std::wstring mainLogo)
{
    if (throwInPrepare) {
        throw std::runtime_error("no canvas");
    }
    preparedSubLogo = std::move(subLogo);
    preparedMainLogo = std::move(mainLogo);
    return prepareResult;
}

std::string ShellQuoted(const std::filesystem::path& path)
{
    return "'" + platform::PathToUtf8(path) + "'";
}

std::wstring Squeezed(const std::wstring& text)
{
    std::wstring result;
    for (const wchar_t c : text) {
        if (!std::iswspace(c)) {
            result += c;
        }
    }
    return result;
}

}  // namespace reporttest
