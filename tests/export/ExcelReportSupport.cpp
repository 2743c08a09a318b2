/*
 * Switches the program's language for a test, compares cells read back from a workbook, and serves
 * the reporter series that a test computes. SeriesModel publishes its reader through the inherited
 * analysis pointer, and a GetItemData call on it fills the requests from the test's function. The
 * language selection is shared by the whole program, so a scope has to be in place before code
 * that reads texts or templates. The cell checks compare the stored type as well as the value.
 */
#include "ExcelReportSupport.h"

#include <gtest/gtest.h>

#include <charconv>

#include "core/ZVLanguageList.h"
#include "core/ZVResourceManager.h"
#include "export/ExcelWorkbook.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "report/RtfReportText.h"

namespace exporttest {

class SeriesModel::Reader : public IDevFileAnalysis {
public:
    Reader(SeriesModel& model, Source source) : m_Model(model), m_Source(std::move(source)) {}
    int LoadFile(std::wstring, std::uint32_t) override { return 1; }
    int ReleaseFile() override { return 1; }
    int GetBasicInfo(BasicInfo* info) override
    {
        *info = BasicInfo();
        return 1;
    }
    int GetData(QueryWord, QueryWord, QueryWord, QueryWord, QueryWord, QueryWord) override { return 1; }
    int GetItemData(std::vector<ItemRequest*>& requests) override
    {
        ++m_Model.readerCalls;
        for (ItemRequest* request : requests) {
            // The test's function gets these four as item, channel, statistic and order index, in
            // that order.
            request->values = m_Source(request->viewId, request->phase, request->blockType, request->order);
        }
        // Read at call time, so a test may set it after construction. The values are filled in
        // even when it reports a failure.
        return m_Model.readerResult;
    }
    int SetQueryParams(const std::array<std::uint32_t, 10>&) override { return 1; }
    int SetOption(std::uint32_t) override { return 1; }

private:
    SeriesModel& m_Model;
    Source m_Source;
};

SeriesModel::SeriesModel(Source source) : m_Reader(std::make_unique<Reader>(*this, std::move(source)))
{
    analysis = m_Reader.get();
}

SeriesModel::~SeriesModel()
{
    analysis = nullptr;  // the reader goes with this model, before the base would release it
}

int SeriesModel::GetSource(std::uint32_t* source)
{
    *source = 1;
    return 1;
}

int SeriesModel::QueryBasicInfo(BasicInfo* info)
{
    *info = BasicInfo();
    info->recordCount = 20;
    return 1;
}

LanguageScope::LanguageScope(int id)
{
    Select(id);
}

LanguageScope::~LanguageScope()
{
    // Selects 0 and not the language found at the start, so scopes of different languages must not
    // be nested.
    Select(0);
}

void LanguageScope::Select(int id)
{
    // A failed ASSERT returns from Select alone: the constructor still finishes and the test runs
    // on with the failure recorded.
    ASSERT_TRUE(CZVLanguageList::SaveSelectedId(id));
    const std::filesystem::path folder = platform::ToPath(CZVLanguageList::GetLanguageDir());
    ASSERT_TRUE(CZVResourceManager::SetResourceFile(platform::FromPath(folder / "Ondrava.xml")));
    ASSERT_EQ(CRtfReportText::Instance().LoadFile(folder / "RtfReport.xml"), 1);
}

std::vector<std::uint32_t> ReportItems()
{
    std::vector<std::uint32_t> items = {1, 7, 14, 15, 16, 17, 23};
    // Order n of a family is its first id plus n - 1, so the family at 160 ends with 184 for order
    // 25.
    for (const std::uint32_t first : {25u, 160u, 212u, 347u}) {
        for (std::uint32_t order = 0; order < 25; ++order) {
            items.push_back(first + order);
        }
    }
    items.insert(items.end(), {449, 450, 461});
    return items;
}

void ExpectFloatCell(const XlsxSheet& sheet, const std::string& ref, double value, const std::string& what)
{
    // Room for the longest "%f" of a finite double, which has over 300 digits.
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    // 0.9f is 0.89999998 as a double; printed as 0.900000 and parsed again it becomes 0.9, which
    // is compared exactly.
    EXPECT_EQ(sheet.At(ref), XlsxValue(std::stod(text)))
        << platform::WideToUtf8(sheet.name) << " " << ref << " (" << what << "): " << Describe(sheet.At(ref));
}

void ExpectCountCell(const XlsxSheet& sheet, const std::string& ref, std::uint32_t value, const std::string& what)
{
    EXPECT_EQ(sheet.At(ref), XlsxValue(static_cast<double>(value)))
        << platform::WideToUtf8(sheet.name) << " " << ref << " (" << what << "): " << Describe(sheet.At(ref));
}

void ExpectTypedCell(const XlsxSheet& sheet, const std::string& ref, const std::wstring& text, const std::string& what)
{
    const std::optional<double> number = ParseCellNumber(text);
    const XlsxValue expected = number ? XlsxValue(*number) : XlsxValue(text);
    EXPECT_EQ(sheet.At(ref), expected) << platform::WideToUtf8(sheet.name) << " " << ref << " (" << what
                                       << "): " << Describe(sheet.At(ref));
}

void ExpectPlaceholder(const XlsxSheet& sheet, const std::string& ref, const std::string& what)
{
    EXPECT_EQ(sheet.At(ref), XlsxValue(std::wstring(L"——")))
        << platform::WideToUtf8(sheet.name) << " " << ref << " (" << what << "): " << Describe(sheet.At(ref));
}

std::string Ref(const char* column, int row)
{
    return column + std::to_string(row);
}

}  // namespace exporttest
