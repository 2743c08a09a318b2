/*
 * Puts a recording layer between the analysis manager and the real record-analysis pool, and gives
 * the tests generated records, settings files and readers for exported results. A RecordingPools
 * object has to exist before a test fetches the manager, since the factory it installs is what
 * brings a RecordingPool into play. From then on the manager's data sets come back wrapped, and a
 * test asks Last() for the pool and Watched() for the same wrapper the manager wrote to. The live
 * count, the last pool and the pending throw are static, so they are shared by the pools of the
 * process.
 */
#include "tests/waverecord/WaveRecordFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/ProgramFolder.h"
#include "tests/support/ProgramFolderEnvironment.h"
#include "waverecord/WaveItemTable.h"
#include "waverecord/WaveSettings.h"

namespace wavetest {

namespace {

// The language texts come from the program folder.
[[maybe_unused]] ::testing::Environment* const g_environment = testsupport::AddProgramFolderEnvironment();

}  // namespace

int RecordingPool::s_live = 0;
RecordingPool* RecordingPool::s_last = nullptr;
bool RecordingPool::s_throw = false;

RecordingPool::RecordingPool(ISampolyxDataPool* inner) : m_inner(inner)
{
    ++s_live;
    s_last = this;
}

RecordingPool::~RecordingPool()
{
    // The wrappers hold plain pointers to the inner pool's data sets, so they go before that pool
    // is released.
    m_wrapped.clear();
    m_inner->Release();
    --s_live;
    // With pools A and then B alive, destroying A leaves Last() at B; destroying B gives null even
    // if A still lives.
    if (s_last == this) {
        s_last = nullptr;
    }
}

bool RecordingPool::Analyse(const std::wstring& folder)
{
    // The flag is cleared before the throw, so the next call analyses normally. Wrappers made
    // earlier survive the failed call.
    if (s_throw) {
        s_throw = false;
        throw std::runtime_error("analysis failed");
    }
    // Wrappers are keyed by address. Kept across an analysis, one could hand its old step, flag
    // and mode to a new data set at the same address. Pointers from Watched() have to be fetched
    // again afterwards.
    m_wrapped.clear();
    return m_inner->Analyse(folder);
}

bool RecordingPool::Close()
{
    m_wrapped.clear();
    return m_inner->Close();
}

RecordingDataSet* RecordingPool::Wrap(IDataSetManager* inner)
{
    if (!inner) {
        return nullptr;
    }
    // The first request creates an empty entry and fills it; later requests for the same inner
    // data set get the same wrapper with its recorded values.
    std::unique_ptr<RecordingDataSet>& wrapped = m_wrapped[inner];
    if (!wrapped) {
        wrapped = std::make_unique<RecordingDataSet>(inner);
    }
    return wrapped.get();
}

RecordingDataSet* RecordingPool::Watched(int kind, int index, int subIndex)
{
    return Wrap(m_inner->FindDataSet(kind, index, subIndex));
}

RecordingDataSet* RecordingPool::WatchedChannel(int channel)
{
    return Wrap(m_inner->GetDataSet(channel));
}

RecordingPools::RecordingPools()
{
    // A manager left from an earlier test may already hold a plain pool, so it goes before the
    // factory is set.
    CWaveAnalysisManager::DestroyInstance();
    CWaveAnalysisManager::SetPoolFactory([]() -> ISampolyxDataPool* {
        ISampolyxDataPool* inner = Sampolyx_CreateDataPool();
        return inner ? new RecordingPool(inner) : nullptr;
    });
}

RecordingPools::~RecordingPools()
{
    CWaveAnalysisManager::DestroyInstance();
    CWaveAnalysisManager::SetPoolFactory(nullptr);
}

GeneratedRecord::GeneratedRecord(const gen::WaveRecordOptions& recordOptions) : options(recordOptions)
{
    // ASSERT macros return a value-less return and cannot stand in a constructor, so a failed
    // write is reported and construction goes on.
    EXPECT_TRUE(gen::WriteWaveRecord(dir.Path(), options));
    expected = gen::ParseWaveExpected(testsupport::ReadAll(dir / (options.baseName + ".expected")));
}

double GeneratedRecord::Expected(const std::string& name) const
{
    const auto found = expected.find(name);
    EXPECT_NE(found, expected.end()) << name;
    // A missing name has already failed the test; 0.0 avoids reading through the end iterator.
    return found != expected.end() ? found->second : 0.0;
}

std::wstring GeneratedRecord::Folder() const
{
    return platform::FromPath(dir.Path());
}

gen::WaveRecordOptions ShortRecord(std::int32_t wiring)
{
    gen::WaveRecordOptions options = gen::ThreePhaseWaveRecord(12800, 2.0);
    options.wiring = wiring;
    return options;
}

bool OpenAndDispatchAll(CWaveAnalysisManager& manager, const GeneratedRecord& record, IWaveViewHost* host)
{
    if (!manager.OpenRecord(record.Folder())) {
        return false;
    }
    for (const WaveDispatchRow& row : WaveDispatchRows()) {
        manager.Dispatch(row.item, host);
    }
    return true;
}

void SetWaveSystemIni(const std::string& text)
{
    const std::filesystem::path file = platform::ProgramFolder() / "WaveSystem.ini";
    if (text.empty()) {
        std::filesystem::remove(file);
    } else {
        // A failed write leaves this function before the reload, but the calling test goes on.
        ASSERT_TRUE(platform::AtomicWriteFile(file, text));
    }
    CWaveSettings::Instance().Reload();
}

std::vector<std::wstring> CsvLines(const std::filesystem::path& file)
{
    std::wistringstream text(platform::GbkToWide(testsupport::ReadAll(file)));
    std::vector<std::wstring> lines;
    for (std::wstring line; std::getline(text, line);) {
        if (!line.empty() && line.back() == L'\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::wstring TemplateCaption(unsigned dialog, unsigned control)
{
    const DialogTemplateInfo* info = CZVResourceManager::GetResourceManager()->LoadDialogTemplate(dialog);
    // An unknown dialog gives a null template, and the loop then runs over an empty list, so the
    // caption comes back empty.
    for (const DialogItemTemplateInfo& item : info ? info->items : std::vector<DialogItemTemplateInfo>{}) {
        if (item.id == control) {
            return item.caption;
        }
    }
    return {};
}

}  // namespace wavetest
