// The sentences with a count that the reports and the open's boxes build, with a count
// of one and of three: the English words agree with the count, the Chinese have one
// form; and the records a report leaves out, each cause with its own count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/TextJoin.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "report/CoverageText.h"
#include "report/RtfReportText.h"
#include "terminal/ComtradeRecordStatus.h"
#include "terminal/SOEDamage.h"
#include "tests/support/ProgramFolderFixture.h"

namespace {

// The report's and the program's texts of one language for the test's span.
class InLanguage {
public:
    // Both texts belong to the whole process, so one language can be in force at a time. If the
    // report texts fail to load, the second file is not tried and loaded stays false; callers must
    // check it before comparing sentences.
    explicit InLanguage(const std::string& language)
    {
        const std::filesystem::path folder = testsupport::BuildProgramFolder() / "Language" / language;
        loaded = CRtfReportText::Instance().LoadFile(folder / "RtfReport.xml") == 1 &&
                 CZVResourceManager::SetResourceFile(platform::FromPath(folder / "Ondrava.xml"));
    }
    // Replaces both texts again, so that the chosen language does not carry over into later tests.
    // For the same reason two of these objects must not overlap: the first one destroyed would
    // take the texts from the other.
    ~InLanguage()
    {
        CRtfReportText::Instance().Load();
        CZVResourceManager::SetResourceFile(L"");
    }
    bool loaded = false;
};

// Keeps covered and never written records adding up to the 100 recorded, so the sentence has one
// cause to name. The argument must not exceed 100, as the unsigned subtraction would wrap around.
RecordCoverage EndsEarly(std::uint64_t neverWritten)
{
    RecordCoverage coverage;
    coverage.recordedCount = 100;
    coverage.coveredCount = 100 - neverWritten;
    coverage.neverWritten = neverWritten;
    return coverage;
}

TEST(CountedSentences, AgreeWithTheirCountInBothLanguages)
{
    const std::filesystem::path soe = "/card/SOE/K7700.soe";
    const std::filesystem::path cfg = "/card/COMTRADE/001/TR.CFG";
    const auto configurationEnds = [&cfg](std::int64_t lines) {
        return ComtradeRecordStatusText(ComtradeRecordStatus::Damaged(cfg, ComtradeDamage::ConfigurationEnds, lines));
    };
    // The count goes in twice: as a number, which selects the wording, and as text, which fills
    // the sentence together with the codes.
    const auto unknownCodes = [](std::uint64_t count, const wchar_t* codes) {
        return FillCountedText(CRtfReportText::Instance().Text(RtfSection::SoeEvent, "UnknownCodes"), count,
                               {std::to_wstring(count), codes});
    };
    struct Case {
        const char* sentence;
        // A function and not a finished string, because the sentence has to be built while the
        // language under test is loaded; the table itself is filled before any language is.
        std::function<std::wstring()> make;
        const wchar_t* chinese;
        const wchar_t* english;
    };
    // With a count of one and of three the English rows differ in more than the noun: "alarm is"
    // and "it is counted" become "alarms are" and "they are counted". The word "code" stays
    // singular even before a list of three.
    const Case cases[] = {
        {"records left out, 1", [] { return LeftOutText(EndsEarly(1)); }, L"1条记录：数据文件在记录结束之前终止",
         L"1 record: the data files end before the recording did"},
        {"records left out, 3", [] { return LeftOutText(EndsEarly(3)); }, L"3条记录：数据文件在记录结束之前终止",
         L"3 records: the data files end before the recording did"},
        {"alarms of unknown kinds, 1", [&] { return unknownCodes(1, L"999"); },
         L"1条告警的类型本程序未知（代码 999），按未知类型计数。",
         L"1 alarm is of a kind this program does not know (code 999); it is counted as of unknown kind."},
        {"alarms of unknown kinds, 3", [&] { return unknownCodes(3, L"-5, 999, 65536"); },
         L"3条告警的类型本程序未知（代码 -5, 999, 65536），按未知类型计数。",
         L"3 alarms are of a kind this program does not know (code -5, 999, 65536); they are counted as of unknown "
         L"kind."},
        {"alarm file cut, 1 block", [&] { return SOEDamageText(soe, {SOEDamage::Kind::Cut, 1, 0}); },
         L"/card/SOE/K7700.soe 已损坏：在 1 个数据块之后被截断", L"/card/SOE/K7700.soe is damaged: cut after 1 block"},
        {"alarm file cut, 3 blocks", [&] { return SOEDamageText(soe, {SOEDamage::Kind::Cut, 3, 0}); },
         L"/card/SOE/K7700.soe 已损坏：在 3 个数据块之后被截断", L"/card/SOE/K7700.soe is damaged: cut after 3 blocks"},
        {"configuration ends, 1 line", [&] { return configurationEnds(1); },
         L"/card/COMTRADE/001/TR.CFG 已损坏：配置文件只有1行，记录未描述完整",
         L"/card/COMTRADE/001/TR.CFG is damaged: the configuration ends after 1 line, before the record is described "
         L"whole"},
        {"configuration ends, 3 lines", [&] { return configurationEnds(3); },
         L"/card/COMTRADE/001/TR.CFG 已损坏：配置文件只有3行，记录未描述完整",
         L"/card/COMTRADE/001/TR.CFG is damaged: the configuration ends after 3 lines, before the record is described "
         L"whole"},
    };
    for (const std::string language : {"Chinese", "English"}) {
        // Lives for one pass of the loop, so its destructor runs before the texts of the next
        // language are loaded.
        const InLanguage texts(language);
        ASSERT_TRUE(texts.loaded) << language;
        for (const Case& c : cases) {
            EXPECT_EQ(c.make(), language == "English" ? c.english : c.chinese) << language << ": " << c.sentence;
        }
    }
}

// A BlockCount of 3500 over 2880 records written, 300 a block file and two files a
// block folder, and folder 003 gone: 1200 read, 600 were in 003, 1080 sit in 004 and
// 005 unread and 620 were never written. The report counts each cause apart, and the
// open names each on its own with its count.
TEST(CountedSentences, EachCauseOfRecordsLeftOutIsCountedApart)
{
    // A full folder holds 2 * 300 = 600 records, so 001 and 002 give the 1200 read. Of the 2880
    // written, 2880 - 1200 - 600 = 1080 lie behind the gap, and 3500 - 2880 = 620 never existed.
    // The four parts must add up to the recorded count: 1200 + 600 + 1080 + 620 = 3500.
    RecordCoverage coverage;
    coverage.recordedCount = 3500;
    coverage.coveredCount = 1200;
    coverage.missingFolder = L"003";
    coverage.inMissingFolder = 600;
    coverage.afterMissingFolder = 1080;
    coverage.neverWritten = 620;
    struct Case {
        const char* language;
        const wchar_t* report;
        // Compared as a whole, so the order counts as well: the missing folder, then what follows
        // it, then what was never written.
        std::vector<std::wstring> causes;
    };
    const Case cases[] = {
        {"Chinese",
         L"2300条记录：600条在缺失的记录数据文件夹 003 中；1080条在记录数据文件夹 003 之后的文件夹中，未读取；620条从未写入：数据"
         L"文件在记录结束之前终止",
         {L"600条记录：记录数据文件夹 003 缺失", L"1080条记录：记录数据文件夹 003 缺失，其后的数据未读取",
          L"620条记录：数据文件在记录结束之前终止"}},
        {"English",
         L"2300 records: 600 in the record data folder 003, which is missing; 1080 in the record data folders after 003, "
         L"which are not read; 620 never written: the data files end before the recording did",
         {L"600 records: the record data folder 003 is missing",
          L"1080 records: the record data folder 003 is missing and the data after it are not read",
          L"620 records: the data files end before the recording did"}},
    };
    for (const Case& c : cases) {
        const InLanguage texts(c.language);
        ASSERT_TRUE(texts.loaded) << c.language;
        // The report puts the total of 3500 - 1200 = 2300 in front and lists the causes within one
        // sentence; the other call returns one complete sentence per cause and no total.
        EXPECT_EQ(LeftOutText(coverage), c.report) << c.language;
        EXPECT_EQ(LeftOutCauseTexts(coverage), c.causes) << c.language;
        RecordCoverage narrowed = coverage;
        // Moves 200 records from covered to not selected, which keeps the sum at 3500 and adds a
        // fourth cause to the three.
        narrowed.coveredCount = 1000;
        narrowed.notSelected = 200;
        EXPECT_EQ(LeftOutCauseTexts(narrowed).size(), 4u) << c.language << ": the part not selected too";
    }
}

}  // namespace
