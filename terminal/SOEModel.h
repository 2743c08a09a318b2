#pragma once
// CSOEModel: the model behind the alarm-event panes. It finds the ".soe" file in a
// terminal folder's "SOE" sub-folder, hands the selection's time range to the SOE
// reader and tells the list and field-data views; the views pull blocks and field
// data through GetData. A file there that cannot be read (a folder or a pipe in its
// place, no permission to read it) is kept as that (GetUnreadableFile): the folder's
// alarms are then unknown, not none. One that a reading found damaged (cut short,
// overwritten) says why (GetDamage): its alarms before the damage are what was read
// of an incomplete file. Alarms dated where the recording cannot be (outside the
// period the terminal recorded, on a day that is not) are not listed but counted
// (GetMisdatedAlarms); those the selection leaves out are neither.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "terminal/BasicInfo.h"
#include "terminal/CtrlItem.h"
#include "terminal/DataModel.h"
#include "terminal/SOEDamage.h"
#include "terminal/SOEListItemsMgr.h"
#include "terminal/Subject.h"
#include "terminal/UnreadableFile.h"

class CSOEModel : public ISubject, public IDataModel {
public:
    CSOEModel() = default;
    ~CSOEModel() override;

    int CreateAnalysis(std::uint32_t flag) override;
    int GetSource(std::uint32_t* source) override;
    // The request handler; `request` is a CCtrlItem (0x004, 0x020, 0x200).
    int OpenData(void* request) override;
    // The IDataModel default: loads the file on first use, then asks the reader.
    int GetData(QueryWord w0, QueryWord w1, QueryWord w2, QueryWord w3, QueryWord w4, QueryWord w5) override;
    // The wiring of the folder (the reader has no basic info); the file stays as it is.
    int QueryBasicInfo(BasicInfo* info) override;

    const std::wstring& GetFilePath() const { return path; }
    // The folder's ".soe" file when a load could not read it, and why; nothing when it
    // was read, is not loaded yet or the folder has none.
    const std::optional<UnreadableFile>& GetUnreadableFile() const { return m_Unreadable; }
    // Why a reading of the loaded file stopped before its end; nothing while none did.
    std::optional<SOEDamage> GetDamage() const;
    // The period the terminal recorded, its first and last instant (calendar
    // seconds), for the opens of folders to come: what the open of a folder hands
    // its reader, against which the alarms' dates are weighed.
    void SetRecordingPeriod(std::int64_t start, std::int64_t end) { m_RecordingPeriod = {start, end}; }
    // The alarms the last reading of the loaded file found misdated and did not
    // list; 0 while nothing is loaded.
    std::uint32_t GetMisdatedAlarms() const;
    // Whether the folder's alarms are known whole: its file, when it has one, was read
    // and found sound.
    bool AlarmsKnown() const { return !m_Unreadable && !GetDamage(); }

    // The alarms as the list shows them: the blocks in the selection's range, and the
    // alarms they hold.
    struct ListedAlarms {
        CSOEListItemsMgr blocks;
        std::uint32_t count = 0;
    };
    // Reads the listed alarms now, opening the file when it is not open.
    ListedAlarms ReadListedAlarms();
    // Whether an open reads the listed alarms where it runs, before the views are
    // told: the program's load opens the folder on its worker, and the views, on
    // the window thread, take what it read (TakeListedAlarms) instead of reading the
    // file there. Without it the file is opened at its first reading (a view's, a
    // report's).
    void ReadAlarmsOnOpen(bool read) { m_ReadOnOpen = read; }
    // What the last open read for the views, handed over once; nothing when it read
    // nothing or it was taken.
    std::optional<ListedAlarms> TakeListedAlarms();

private:
    void OpenFolder(const CCtrlItem& request);
    std::array<std::uint32_t, 10> QueryWords() const;
    // Loads the file when it is not loaded; false when it cannot be.
    bool Load();

    BasicInfo m_RecordSet;
    std::optional<UnreadableFile> m_Unreadable;
    std::optional<std::pair<std::int64_t, std::int64_t>> m_RecordingPeriod;
    bool m_ReadOnOpen = false;
    // Written by the open before it tells the views, taken by them while it waits.
    std::optional<ListedAlarms> m_ReadOnOpenAlarms;
};

// What the alarm list, the box after the load and the report say of the misdated
// alarms: "Alarms dated outside the recording period or on a day that does not
// exist, not listed: N".
std::wstring MisdatedAlarmsText(std::uint32_t count);
