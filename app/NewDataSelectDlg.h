#pragma once
// CNewDataSelectDlg: the modal dialog (template 127) shown before statistic data is
// loaded. SetDataPath reads the folder's time range and block description and asks
// the readers how many blocks are really there, behind the busy indicator, then
// proposes a stretch that fits the memory; the dialog then shows the record, lets the
// user narrow the stretch with a two-thumb slider while it shows the chosen span, size
// and memory need, and GetSelection hands the chosen stretch to the load. OK closes
// only on a stretch of some length, after asking when it is not held whole, and never
// on one the process's limits leave no room for.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/CustomStatic.h"
#include "controls/RangeSlider.h"
#include "platform/base/MemoryStatus.h"
#include "platform/ui/Dialog.h"
#include "terminal/DataSelectInfo.h"
#include "terminal/DataSelection.h"

class CNewDataSelectDlg : public ui::Dialog {
public:
    CNewDataSelectDlg();

    // False ends the open: the record is damaged (IsDataDamaged), holds no statistic
    // data and the user declined to open it anyway, a data file cannot be read, or the
    // reading could not run (the last two told in a box). The folder is read on a
    // worker while the busy indicator shows over `owner` (null: the top window); the
    // questions and boxes come after it, on the window thread.
    bool SetDataPath(const std::wstring& path, wxWindow* owner = nullptr);
    bool IsDataDamaged() const { return m_DataDamaged; }
    DataSelectInfo GetSelection() const { return m_Record.GetSelection(m_StartFrac, m_EndFrac); }
    // What the chosen stretch covers of the recorded records, for the reports.
    RecordCoverage GetCoverage() const { return m_Record.GetCoverage(m_StartFrac, m_EndFrac); }

    bool OnInitDialog() override;
    void OnOK() override;
    // What the record lacks, a line each, as the dialog names it: each cause of records
    // left out with its count (a missing block folder, the folders after it, an end
    // before the recording's), stretches without values.
    std::vector<std::wstring> DamageNotes() const;

    // The stretch chosen, as fractions of the record.
    double GetStartFrac() const { return m_StartFrac; }
    double GetEndFrac() const { return m_EndFrac; }
    const CDataSelection& GetRecord() const { return m_Record; }
    CRangeSlider& GetSlider() { return m_Slider; }
    const CCustomStatic& GetSizeLabel() const { return m_SizeLabel; }
    const CCustomStatic& GetMemoryLabel() const { return m_MemoryLabel; }
    // The label's text over the slider for a stretch of `span` seconds and `bytes`.
    static std::wstring SizeLabelText(std::int64_t span, double bytes);

    static constexpr unsigned kTemplateId = 127;
    static constexpr unsigned kStartText = 9541;
    static constexpr unsigned kRecordSpan = 9542;
    static constexpr unsigned kRecordSize = 6882;
    static constexpr unsigned kShownSpan = 6883;
    static constexpr unsigned kSliderId = 32920;
    static constexpr unsigned kSizeLabelId = 9540;
    static constexpr unsigned kMemoryLabelId = 6884;
    static constexpr unsigned kColorKeyId = 6885;
    static constexpr unsigned kSelectedStart = 6869;
    static constexpr unsigned kSelectedEnd = 6870;
    static constexpr unsigned kDamagedTailText = 6888;
    static constexpr unsigned kDamagedTailMark = 6889;

protected:
    // The system's memory figures the dialog weighs the stretch against (tests give
    // their own).
    virtual platform::MemoryStatus QueryMemory() const;

private:
    void OnSliderChanged();
    void UpdateSelectionInfo();
    void PlaceSizeLabel();

    CDataSelection m_Record;
    CRangeSlider m_Slider;
    double m_StartFrac = 0.0;
    double m_EndFrac = 1.0;
    CCustomStatic m_SizeLabel;
    CCustomStatic m_MemoryLabel;
    CCustomStatic m_ColorKey;
    // How the memory check went for the stretch, and what it says of it (empty when
    // the stretch is held whole): OK asks before a stretch that is not held whole
    // opens, and stays where the process's limits leave no room for it.
    CDataSelection::MemoryVerdict m_Verdict = CDataSelection::MemoryVerdict::Fits;
    std::wstring m_Notice;
    bool m_DataDamaged = false;
    bool m_ReadsBlockFiles = true;
};
