// A terminal folder's description file that the open cannot use is named with the
// key, its value and why, for every key the data selection and the readers check;
// the words name the data's file as the data's and the program's own as the
// program's, in both languages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "terminal/DescriptionCheck.h"
#include "terminal/DescriptionFaultText.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tools/gen/DescriptionFiles.h"

namespace {

namespace fs = std::filesystem;
using convertix::DescriptionFault;
using convertix::FaultReason;

// The numeric order is used as an index: WriteEditedDescription picks
// documents[static_cast<int>(file)], so these names must stand in the order in which that array is
// built (record info, record set, statistic). A new file needs its entry at the same place in
// both.
enum class DescribedFile { RecordInfo, RecordSet, Statistic };

// One change to an otherwise whole description. An empty value is not the same edit as null: null
// takes the key out, L"" leaves the key with no text. The PT and CT rows use one each and both
// expect Missing.
struct DescriptionEdit {
    DescribedFile file;
    // The section is not part of the edit; WriteEditedDescription derives it from the file.
    const wchar_t* key;
    const wchar_t* value;  // null: the key removed
};

// A whole description of a record from 2026-03-01 00:00, with the edits applied.
fs::path WriteEditedDescription(const testsupport::TempDir& dir, const std::vector<DescriptionEdit>& edits)
{
    // What is not set below stays at the generator's defaults, which the "whole" row requires to
    // be free of faults.
    gen::DescriptionFiles files;
    files.recordInfo.start = {2026, 3, 1, 0, 0, 0, 0};
    // The end lies one day after the start, so changing only its month to 2 gives 2026-02-02
    // 00:00:00, before 2026-03-01. The "end before the start" row rests on this.
    files.recordInfo.end = gen::DateTime{2026, 3, 2, 0, 0, 0, 0};
    files.statistic.blockSize = 400;
    files.statistic.blockCount = 1440;
    // Built from the values above before the edits are applied; the edits then change only these
    // documents, not files.
    gen::IniDocument documents[] = {gen::RecordInfoDocument(files.recordInfo), gen::RecordSetDocument(files.recordSet),
                                    gen::StatisticCfgDocument(files.statistic)};
    for (const DescriptionEdit& edit : edits) {
        gen::IniDocument& document = documents[static_cast<int>(edit.file)];
        // Two of the three files keep their keys under cfg; only the record set uses SysInfor.
        const wchar_t* section = edit.file == DescribedFile::RecordSet ? L"SysInfor" : L"cfg";
        if (edit.value == nullptr) {
            document.Remove(section, edit.key);
        } else {
            document.Set(section, edit.key, edit.value);
        }
    }
    // This goes first because it writes the unedited description; the three writes after it
    // replace those files with the edited documents. The other way round, the edits would be lost.
    // The checks are EXPECT and not ASSERT because a fatal gtest assertion can only be used in a
    // function returning void.
    EXPECT_TRUE(gen::WriteDescriptionFiles(dir.Path(), files));
    EXPECT_TRUE(documents[0].Write(gen::RecordInfoPath(dir.Path()), {}));
    EXPECT_TRUE(documents[1].Write(gen::RecordSetPath(dir.Path()), {}));
    EXPECT_TRUE(documents[2].Write(gen::StatisticCfgPath(dir.Path()), {}));
    return dir.Path();
}

TEST(DescriptionCheck, NamesTheKeyValueAndWhyOfEveryKeyTheOpenChecks)
{
    // Times are compared and printed by the check, so the zone is pinned and the expected texts do
    // not hang on the machine's own.
    const testsupport::ScopedEnvironment zone("TZ", "UTC");
    // One expected outcome. For a row with a null file the loop stops after seeing that no fault
    // came back, so its remaining fields, the reason Missing among them, are filler and are not
    // compared.
    struct Case {
        const char* row;
        std::vector<DescriptionEdit> edits;
        const char* file;  // null: nothing wrong
        const wchar_t* section;
        // Usually the key as it stands in the file. An end before the start is a fault of the
        // whole time and not of one field, so the key is then EndTime and the value is the
        // composed date and time.
        const wchar_t* key;
        // The text as written in the file, or empty when the key is missing.
        const wchar_t* value;
        FaultReason reason;
        // Filled for OutOfRange and zero for the other reasons. The low bound itself is allowed:
        // BlockCount 0 passes, while -1 is reported with low 0.
        std::int64_t low, high;
        // The second thing the reason needs: the start's time for an end before the start, or the
        // id that has no view. For "1,,7" that id is 0, the number an empty piece is read as; for
        // "1,7,999" it is 999.
        const wchar_t* detail;
    };
    // The largest 32-bit signed integer, used as the upper bound of the counts. BlockSize has a
    // tighter one: 2147483647 would fit an int but is above 16 * 1024 * 1024 = 16777216, so it is
    // refused.
    constexpr std::int64_t kInt = 2147483647;
    // Most rows spoil one key. The two impossible dates keep each field inside its own range
    // (month 2 with day 30, month 4 with day 31), so only a check of the date as a whole finds
    // them, and the day is blamed. An end year of -1 marks a record not ended and is no fault,
    // though 2101 is. BlockTypeCount has a minimum of 3: 2 and -3 are reported, 4 passes.
    const Case cases[] = {
        {"whole", {}, nullptr, L"", L"", L"", FaultReason::Missing, 0, 0, L""},
        {"not ended (-1)",
         {{DescribedFile::RecordInfo, L"EndTimeYear", L"-1"}},
         nullptr, L"", L"", L"", FaultReason::Missing, 0, 0, L""},
        {"start year 99999", {{DescribedFile::RecordInfo, L"StartTimeYear", L"99999"}}, "recordinfo.cfg", L"cfg",
         L"StartTimeYear", L"99999", FaultReason::OutOfRange, 1970, 2100, L""},
        {"start month 13", {{DescribedFile::RecordInfo, L"StartTimeMonth", L"13"}}, "recordinfo.cfg", L"cfg",
         L"StartTimeMonth", L"13", FaultReason::OutOfRange, 1, 12, L""},
        {"start day 32", {{DescribedFile::RecordInfo, L"StartTimeDay", L"32"}}, "recordinfo.cfg", L"cfg", L"StartTimeDay",
         L"32", FaultReason::OutOfRange, 1, 31, L""},
        {"start hour 24", {{DescribedFile::RecordInfo, L"StartTimeHour", L"24"}}, "recordinfo.cfg", L"cfg", L"StartTimeHour",
         L"24", FaultReason::OutOfRange, 0, 23, L""},
        {"no start minute", {{DescribedFile::RecordInfo, L"StartTimeMinute", nullptr}}, "recordinfo.cfg", L"cfg",
         L"StartTimeMinute", L"", FaultReason::Missing, 0, 0, L""},
        {"start second 60", {{DescribedFile::RecordInfo, L"StartTimeSecond", L"60"}}, "recordinfo.cfg", L"cfg",
         L"StartTimeSecond", L"60", FaultReason::OutOfRange, 0, 59, L""},
        {"no start millisecond", {{DescribedFile::RecordInfo, L"StartTimeMilliSecond", nullptr}}, "recordinfo.cfg", L"cfg",
         L"StartTimeMilliSecond", L"", FaultReason::Missing, 0, 0, L""},
        {"start millisecond 1000", {{DescribedFile::RecordInfo, L"StartTimeMilliSecond", L"1000"}}, "recordinfo.cfg", L"cfg",
         L"StartTimeMilliSecond", L"1000", FaultReason::OutOfRange, 0, 999, L""},
        {"start on 30 February",
         {{DescribedFile::RecordInfo, L"StartTimeMonth", L"2"}, {DescribedFile::RecordInfo, L"StartTimeDay", L"30"}},
         "recordinfo.cfg", L"cfg", L"StartTimeDay", L"30", FaultReason::NoSuchDate, 0, 0, L""},
        {"end year 2101", {{DescribedFile::RecordInfo, L"EndTimeYear", L"2101"}}, "recordinfo.cfg", L"cfg", L"EndTimeYear",
         L"2101", FaultReason::OutOfRange, 1970, 2100, L""},
        {"end month 0", {{DescribedFile::RecordInfo, L"EndTimeMonth", L"0"}}, "recordinfo.cfg", L"cfg", L"EndTimeMonth", L"0",
         FaultReason::OutOfRange, 1, 12, L""},
        {"end minute 61", {{DescribedFile::RecordInfo, L"EndTimeMinute", L"61"}}, "recordinfo.cfg", L"cfg", L"EndTimeMinute",
         L"61", FaultReason::OutOfRange, 0, 59, L""},
        {"end on 31 April",
         {{DescribedFile::RecordInfo, L"EndTimeMonth", L"4"}, {DescribedFile::RecordInfo, L"EndTimeDay", L"31"}},
         "recordinfo.cfg", L"cfg", L"EndTimeDay", L"31", FaultReason::NoSuchDate, 0, 0, L""},
        {"end before the start", {{DescribedFile::RecordInfo, L"EndTimeMonth", L"2"}}, "recordinfo.cfg", L"cfg", L"EndTime",
         L"2026-02-02 00:00:00", FaultReason::EndBeforeStart, 0, 0, L"2026-03-01 00:00:00"},
        {"no PT text", {{DescribedFile::RecordSet, L"PT", nullptr}}, "recordset.ini", L"SysInfor", L"PT", L"",
         FaultReason::Missing, 0, 0, L""},
        {"no CT text", {{DescribedFile::RecordSet, L"CT", L""}}, "recordset.ini", L"SysInfor", L"CT", L"", FaultReason::Missing,
         0, 0, L""},
        {"no MVA text", {{DescribedFile::RecordSet, L"MVA", nullptr}}, "recordset.ini", L"SysInfor", L"MVA", L"",
         FaultReason::Missing, 0, 0, L""},
        {"BlockSize of 2 GB", {{DescribedFile::Statistic, L"BlockSize", L"2147483647"}}, "statistic.cfg", L"cfg",
         L"BlockSize", L"2147483647", FaultReason::OutOfRange, 1, 16 * 1024 * 1024, L""},
        {"no BlockSize", {{DescribedFile::Statistic, L"BlockSize", nullptr}}, "statistic.cfg", L"cfg", L"BlockSize", L"",
         FaultReason::Missing, 0, 0, L""},
        {"TimePlot 0", {{DescribedFile::Statistic, L"TimePlot", L"0"}}, "statistic.cfg", L"cfg", L"TimePlot", L"0",
         FaultReason::OutOfRange, 1, kInt, L""},
        {"BlockTypeCount -3", {{DescribedFile::Statistic, L"BlockTypeCount", L"-3"}}, "statistic.cfg", L"cfg",
         L"BlockTypeCount", L"-3", FaultReason::OutOfRange, 3, kInt, L""},
        {"records without an average", {{DescribedFile::Statistic, L"BlockTypeCount", L"2"}}, "statistic.cfg", L"cfg",
         L"BlockTypeCount", L"2", FaultReason::OutOfRange, 3, kInt, L""},
        {"records of four blocks", {{DescribedFile::Statistic, L"BlockTypeCount", L"4"}}, nullptr, L"", L"", L"",
         FaultReason::Missing, 0, 0, L""},
        {"no BlockTypeCount", {{DescribedFile::Statistic, L"BlockTypeCount", nullptr}}, "statistic.cfg", L"cfg",
         L"BlockTypeCount", L"", FaultReason::Missing, 0, 0, L""},
        {"BlockCount -1", {{DescribedFile::Statistic, L"BlockCount", L"-1"}}, "statistic.cfg", L"cfg", L"BlockCount", L"-1",
         FaultReason::OutOfRange, 0, kInt, L""},
        {"BlockCount 0: no records", {{DescribedFile::Statistic, L"BlockCount", L"0"}}, nullptr, L"", L"", L"",
         FaultReason::Missing, 0, 0, L""},
        {"no BlockCount", {{DescribedFile::Statistic, L"BlockCount", nullptr}}, "statistic.cfg", L"cfg", L"BlockCount",
         L"", FaultReason::Missing, 0, 0, L""},
        {"no Item", {{DescribedFile::Statistic, L"Item", nullptr}}, "statistic.cfg", L"cfg", L"Item", L"",
         FaultReason::Missing, 0, 0, L""},
        {"Item ***", {{DescribedFile::Statistic, L"Item", L"***"}}, "statistic.cfg", L"cfg", L"Item", L"***",
         FaultReason::NoItems, 0, 0, L""},
        {"an empty Item piece", {{DescribedFile::Statistic, L"Item", L"1,,7"}}, "statistic.cfg", L"cfg", L"Item", L"1,,7",
         FaultReason::UnknownItem, 0, 0, L"0"},
        {"an id without a view", {{DescribedFile::Statistic, L"Item", L"1,7,999"}}, "statistic.cfg", L"cfg", L"Item",
         L"1,7,999", FaultReason::UnknownItem, 0, 0, L"999"},
    };
    for (const Case& row : cases) {
        // A new folder for each row, so that no file of the row before can take part.
        testsupport::TempDir dir;
        const std::optional<DescriptionFault> fault = CheckDescriptionFiles(WriteEditedDescription(dir, row.edits));
        // Fatal on purpose: past this line the fault is present exactly when row.file is not null,
        // so the lines below neither read an empty optional nor compare with a null name.
        ASSERT_EQ(fault.has_value(), row.file != nullptr) << row.row;
        if (!fault) {
            continue;
        }
        // Only the name is compared, since the folder differs from row to row; the next check
        // covers the rest of the path.
        EXPECT_EQ(fault->file.filename(), row.file) << row.row;
        EXPECT_TRUE(fs::exists(fault->file)) << row.row << ": the file as it lies in the folder";
        EXPECT_EQ(fault->section, row.section) << row.row;
        EXPECT_EQ(fault->key, row.key) << row.row;
        EXPECT_EQ(fault->value, row.value) << row.row;
        EXPECT_EQ(fault->reason, row.reason) << row.row;
        EXPECT_EQ(fault->low, row.low) << row.row;
        EXPECT_EQ(fault->high, row.high) << row.row;
        EXPECT_EQ(fault->detail, row.detail) << row.row;
        // The three files edited here belong to the recording, so none of their faults may carry
        // the program's mark.
        EXPECT_FALSE(fault->programFile) << row.row;
    }
}

// The words of a fault, in each language: the file, the key, its value and the
// range; the program's own file named as the program's, with what may mend it, and
// the data's never so.
TEST(DescriptionCheck, TheWordsNameTheFileKeyValueAndWhoseFileItIs)
{
    // Both faults are filled in by hand, which tests the wording apart from the check that finds
    // faults. programFile is left at its default here, and the text must then read as the data's.
    DescriptionFault data;
    data.file = "/media/card/K7700_0301/recordinfo.cfg";
    data.section = L"cfg";
    data.key = L"StartTimeMonth";
    data.value = L"13";
    data.reason = FaultReason::OutOfRange;
    data.low = 1;
    data.high = 12;
    DescriptionFault program;
    program.file = "/opt/ondrava/itemInfo.ini";
    program.section = L"ESIN_V_HARM_1";
    program.key = L"Channel";
    // A missing key has neither value nor range, so those fields stay unset.
    program.reason = FaultReason::Missing;
    program.programFile = true;
    struct Case {
        // Also the name of the folder under Language from which the resource file is loaded.
        const char* language;
        const wchar_t* programWords;
        const wchar_t* reinstall;
    };
    const Case cases[] = {
        {"Chinese", L"程序自带的文件", L"重新安装程序"},
        {"English", L"The program's own file", L"Reinstalling the program"},
    };
    for (const Case& row : cases) {
        // The language must be switched before the texts are made, because they are worded from
        // the resource file in force. A failed load ends the test, since the words would otherwise
        // be sought in the wrong language.
        ASSERT_TRUE(CZVResourceManager::SetResourceFile(
            platform::FromPath(platform::ProgramFolder() / "Language" / row.language / "Ondrava.xml")));
        const std::wstring dataText = DescriptionFaultText(data);
        const std::wstring programText = DescriptionFaultText(program);
        // Each part is sought on its own, so a translation is free to put them in another order.
        for (const wchar_t* part : {L"/media/card/K7700_0301/recordinfo.cfg", L"[cfg]", L"StartTimeMonth", L"13",
                                    L"1", L"12"}) {
            EXPECT_NE(dataText.find(part), std::wstring::npos) << row.language << ": " << platform::WideToUtf8(part);
        }
        for (const wchar_t* part : {L"/opt/ondrava/itemInfo.ini", L"[ESIN_V_HARM_1]", L"Channel", row.programWords,
                                    row.reinstall}) {
            EXPECT_NE(programText.find(part), std::wstring::npos) << row.language << ": " << platform::WideToUtf8(part);
        }
        // The reverse of the check above: a fault in the recording must not be blamed on the
        // program, nor send the user to reinstall it.
        EXPECT_EQ(dataText.find(row.programWords), std::wstring::npos) << row.language;
        EXPECT_EQ(dataText.find(row.reinstall), std::wstring::npos) << row.language;
        // A %s left over would be a placeholder that got no argument; joining the texts tests both
        // at once.
        EXPECT_EQ((dataText + programText).find(L"%s"), std::wstring::npos) << row.language;
    }
    // The resource file is set through a static call and outlasts this test, so Chinese is put
    // back for whatever runs next in the process.
    CZVResourceManager::SetResourceFile(platform::FromPath(platform::ProgramFolder() / "Language/Chinese/Ondrava.xml"));
}

}  // namespace
