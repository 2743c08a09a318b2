/*
 * Opens the event file of a record folder and answers queries on it. OpenData passes an open
 * request to OpenFolder, which drops the former state, picks the file and hands the query and
 * options to the analysis. The file itself is read later, when the first GetData calls Load,
 * unless m_ReadOnOpen asks for the alarms at once. GetDamage and GetMisdatedAlarms report on a
 * loaded file only, so they have nothing to tell before that.
 */
#include "terminal/SOEModel.h"

#include <cstring>

#include "core/TextJoin.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "terminal/FolderDescription.h"
#include "terminal/K7700SOEAnalysis.h"
#include "terminal/TerminalTexts.h"
#include "terminal/Wiring.h"

CSOEModel::~CSOEModel()
{
    if (analysis != nullptr) {
        analysis->ReleaseFile();
        delete analysis;
        analysis = nullptr;
    }
}

int CSOEModel::CreateAnalysis(std::uint32_t)
{
    if (analysis == nullptr) {
        analysis = new CK7700SOEAnalysis();
    }
    return 1;
}

int CSOEModel::GetSource(std::uint32_t*)
{
    return 0;
}

// Returns 0 only for a null item; a code without a case is ignored and still returns 1.
int CSOEModel::OpenData(void* item)
{
    if (item == nullptr) {
        return 0;
    }
    const CCtrlItem& request = *static_cast<CCtrlItem*>(item);
    switch (request.code) {
    case ctrl::kOpenSoe:
        OpenFolder(request);
        break;
    case ctrl::kSoeEvent:
        Notify(ctrl::kSoeEvent, request.param1, request.param2);
        break;
    case ctrl::kCloseAll:
        Release();
        path.clear();
        m_Unreadable.reset();
        m_ReadOnOpenAlarms.reset();
        Notify(ctrl::kCloseAll, request.param1, request.param2);
        break;
    default:
        break;
    }
    return 1;
}

// Packs twelve query words into ten by leaving out entries 6 and 7: query[8] lands in words[6] and
// query[11] in words[9].
std::array<std::uint32_t, 10> CSOEModel::QueryWords() const
{
    std::array<std::uint32_t, 10> words{};
    std::copy(query.begin(), query.begin() + 6, words.begin());
    std::copy(query.begin() + 8, query.begin() + 12, words.begin() + 6);
    return words;
}

void CSOEModel::OpenFolder(const CCtrlItem& request)
{
    // An analysis that already exists is kept, so the options below are set anew at each opening.
    CreateAnalysis(0);
    Release();
    path.clear();
    m_Unreadable.reset();
    m_ReadOnOpenAlarms.reset();
    const std::filesystem::path folder = platform::ToPath(request.text);
    // The first "*.soe" file of the "SOE" sub-folder; other files there are not events.
    // Without a file, what stands under such a name (a folder, a pipe, a link to
    // nothing) is taken all the same, so that its load names it rather than the
    // folder passing for one without alarms.
    if (const auto soe = platform::FindNoCase(folder, L"SOE")) {
        std::wstring other;
        for (const auto& entry : platform::ListSorted(*soe)) {
            std::error_code error;
            const std::wstring name = platform::FromPath(entry.path().filename());
            // A name of four characters or fewer has nothing before the extension; skipping it
            // also keeps the start of the substring from wrapping below zero.
            if (name.size() <= 4 ||
                !platform::NamesEqualNoCase(std::wstring_view(name).substr(name.size() - 4), L".soe")) {
                continue;
            }
            if (entry.is_regular_file(error)) {
                path = platform::FromPath(entry.path());
                break;
            }
            if (other.empty()) {
                other = platform::FromPath(entry.path());
            }
        }
        if (path.empty()) {
            path = other;
        }
    }
    // param1 carries the address of the caller's query words, as many as query holds; 0 keeps the
    // former query. Unlike in QueryWords, the first six words passed on here stay 0.
    if (request.param1 != 0) {
        std::memcpy(query.data(), reinterpret_cast<const void*>(request.param1), sizeof(std::uint32_t) * query.size());
        std::array<std::uint32_t, 10> words{};
        std::copy(query.begin() + 8, query.begin() + 12, words.begin() + 6);
        analysis->SetQueryParams(words);
    }
    analysis->SetOption(static_cast<std::uint32_t>(request.param2));
    if (auto* reader = dynamic_cast<CK7700SOEAnalysis*>(analysis)) {
        reader->SetRecordingPeriod(m_RecordingPeriod);
    }
    const std::wstring recordSet = TerminalFile(folder, L"recordset.ini");
    ReadSysInfor(recordSet, m_RecordSet);
    ReadWiring(recordSet, m_RecordSet);
    // Reading comes after the query, options and recording period are set, since it loads the file
    // through GetData.
    if (m_ReadOnOpen) {
        m_ReadOnOpenAlarms = ReadListedAlarms();
    }
    // Comes last, so that a receiver finds the path, the record set and any alarms read in advance
    // already in place.
    Notify(ctrl::kOpenSoe, request.param1, request.param2);
}

CSOEModel::ListedAlarms CSOEModel::ReadListedAlarms()
{
    ListedAlarms alarms;
    // The target travels as a plain integer that carries no type, hence the cast to the base class
    // before it. The fifth word chooses the answer: 0 fills the blocks, 3 gives a count that comes
    // back as the parameter of the manager. When the load fails, both keep their initial state.
    GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(static_cast<IZVDataManager*>(&alarms.blocks)));
    IZVDataManager count;
    GetData(0, 0, 0, 0, 3, reinterpret_cast<QueryWord>(&count));
    alarms.count = count.GetParam();
    return alarms;
}

std::optional<CSOEModel::ListedAlarms> CSOEModel::TakeListedAlarms()
{
    // Hands the alarms over once: a second call gets an empty optional until another opening reads
    // them again.
    return std::exchange(m_ReadOnOpenAlarms, std::nullopt);
}

// Success is remembered in loaded, failure is not, so each later query tries the file again.
bool CSOEModel::Load()
{
    if (loaded != 0) {
        return true;
    }
    loaded = analysis->LoadFile(path, 0) != 0 ? 1 : 0;
    if (loaded != 0) {
        m_Unreadable.reset();
        return true;
    }
    const auto* reader = dynamic_cast<const CK7700SOEAnalysis*>(analysis);
    // An empty path means that the folder had no event file, which is not reported as an
    // unreadable one.
    if (!path.empty() && reader != nullptr && reader->GetOpenError() != 0) {
        m_Unreadable = UnreadableFile{platform::ToPath(path), reader->GetOpenError()};
    }
    analysis->ReleaseFile();
    return false;
}

std::optional<SOEDamage> CSOEModel::GetDamage() const
{
    const auto* reader = dynamic_cast<const CK7700SOEAnalysis*>(analysis);
    // The cast yields null for a null analysis as well, so asking before anything was opened is
    // allowed.
    return loaded != 0 && reader != nullptr ? reader->GetDamage() : std::nullopt;
}

std::uint32_t CSOEModel::GetMisdatedAlarms() const
{
    const auto* reader = dynamic_cast<const CK7700SOEAnalysis*>(analysis);
    return loaded != 0 && reader != nullptr ? reader->GetMisdatedCount() : 0;
}

int CSOEModel::GetData(QueryWord w0, QueryWord w1, QueryWord w2, QueryWord w3, QueryWord w4, QueryWord w5)
{
    if (analysis == nullptr || !Load()) {
        return 0;
    }
    return analysis->GetData(w0, w1, w2, w3, w4, w5);
}

int CSOEModel::QueryBasicInfo(BasicInfo* info)
{
    if (info == nullptr || analysis == nullptr) {
        return 0;
    }
    // The reader has no basic info of its own: nothing of the file is needed here.
    analysis->SetQueryParams(QueryWords());
    analysis->GetBasicInfo(info);
    // Set after GetBasicInfo, so the values from recordset.ini stand whatever the analysis put
    // there.
    info->wiringName = m_RecordSet.wiringName;
    info->phaseMask = m_RecordSet.phaseMask;
    return 1;
}

// Builds a sentence for a count of 0 too; leaving it out then is up to the caller.
std::wstring MisdatedAlarmsText(std::uint32_t count)
{
    constexpr unsigned kMisdatedAlarmsText = 10790;  // "%s条告警的时间在记录时段之外或不是有效日期，未列出"
    return FillTextFields(TerminalText(kMisdatedAlarmsText), {std::to_wstring(count)});
}
