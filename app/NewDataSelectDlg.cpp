#include "app/NewDataSelectDlg.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include <wx/button.h>
#include <wx/window.h>

#include "app/AppText.h"
#include "controls/BusyJob.h"
#include "controls/ControlDrawing.h"
#include "core/TextJoin.h"
#include "core/ZVResourceManager.h"
#include "platform/base/MemoryStatus.h"
#include "platform/ui/MessageBox.h"
#include "report/CoverageText.h"
#include "terminal/SelectionReading.h"
#include "terminal/UnreadableFile.h"

namespace {

constexpr unsigned kStringDaySpan = 10283;
constexpr unsigned kStringSizeLabel = 10284;
constexpr unsigned kStringNotice = 10285;
constexpr unsigned kStringZeroSpan = 10287;
constexpr unsigned kStringSlowYes = 10288;
constexpr unsigned kStringSlowNo = 10289;
constexpr unsigned kStringSelectedDays = 10290;
constexpr unsigned kStringSelectedSpan = 10291;
constexpr unsigned kStringSelectedSize = 10292;
constexpr unsigned kStringMemoryNeeded = 10293;
constexpr unsigned kStringMemoryAvailable = 10294;
constexpr unsigned kStringMemoryShort = 10295;
constexpr unsigned kStringEmptyRange = 10296;
constexpr unsigned kStringNoRecordData = 10297;
constexpr unsigned kStringOpenAnyway = 10298;
constexpr unsigned kStringIndexResolution = 10430;
constexpr unsigned kStringComputerBusy = 10680;      // "…memory is %s %% in use…": the index files
constexpr unsigned kStringGroupBusy = 10681;
constexpr unsigned kStringAddressSpaceRefuses = 10682;
constexpr unsigned kStringGroupRefuses = 10683;
constexpr unsigned kStringAddressSpaceLeavesNone = 10684;
constexpr unsigned kStringGroupLeavesNone = 10685;
constexpr unsigned kStringIndexYes = 10686;          // Yes: open from the index files
constexpr unsigned kStringMissingStretches = 10405;
constexpr unsigned kStringUnreadableFile = 10568;  // "统计数据文件无法读取，数据不能打开：", then the file and why
constexpr unsigned kStringReadingTitle = 32772;  // "打开数据": the busy indicator's title while the folder is read
// The busy indicator's bar over the reading of the folder, the item files counted.
constexpr double kReadingProgress = 100.0;

constexpr std::int64_t kDay = 86400;
// The room the span and size label keeps beside and below its text.
constexpr int kSizeLabelMargin = 4;

constexpr std::uint32_t Rgb(unsigned red, unsigned green, unsigned blue) { return red | green << 8 | blue << 16; }
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kBlack = Rgb(0, 0, 0);
constexpr std::uint32_t kSizeLabelColor = Rgb(113, 169, 208);
constexpr std::uint32_t kMemoryLabelColor = Rgb(238, 138, 85);
constexpr std::uint32_t kColorKeyColor = Rgb(182, 194, 205);

using apptext::String;

// A span as the dialog shows it: with days from one day on.
std::wstring SpanText(std::int64_t seconds) {
    return FormatSpan(seconds >= kDay ? String(kStringDaySpan) : std::wstring(L"%H:%M:%S"), seconds);
}

using MemoryCheck = CDataSelection::MemoryVerdict;

// What the memory check says of the stretch, in one line beside its figures: empty
// when it is held whole.
std::wstring MemoryNotice(const CDataSelection::Figures& figures) {
    const bool group = figures.limit == platform::MemoryLimit::ControlGroup;
    switch (figures.verdict) {
    case MemoryCheck::Fits:
        return std::wstring();
    case MemoryCheck::FromIndexFiles:
        return String(kStringIndexResolution);
    case MemoryCheck::MachineBusy:
        return FillTextFields(String(figures.groupMemory ? kStringGroupBusy : kStringComputerBusy),
                              {std::to_wstring(figures.memoryInUsePercent)});
    case MemoryCheck::Short:
        return String(kStringMemoryShort);
    case MemoryCheck::AddressSpaceLimit:
    case MemoryCheck::GroupLimit:
        return String(group ? kStringGroupRefuses : kStringAddressSpaceRefuses);
    case MemoryCheck::NothingFits:
        return String(group ? kStringGroupLeavesNone : kStringAddressSpaceLeavesNone);
    }
    return std::wstring();
}

}  // namespace

CNewDataSelectDlg::CNewDataSelectDlg()
    : ui::Dialog(CZVResourceManager::GetResourceManager()->LoadDialogTemplate(kTemplateId)) {
    OnMessage(kMsgRangeChanged, [this](ui::WParam, ui::LParam) {
        OnSliderChanged();
        return 0;
    });
}

platform::MemoryStatus CNewDataSelectDlg::QueryMemory() const { return platform::GetMemoryStatus(); }

bool CNewDataSelectDlg::SetDataPath(const std::wstring& path, wxWindow* owner) {
    m_DataDamaged = false;
    // The description, every item file's size and the block folders are read behind
    // the busy indicator: the window keeps answering however many files the folder
    // holds and however slow its drive. What the reading found is told here, after it.
    SelectionReading reading;
    const BusyJobResult job = RunBusyJob(owner, L"CNewDataSelectDlg::SetDataPath", String(kStringReadingTitle),
                                         [&reading, path] { reading = ReadForSelection(path, kReadingProgress); });
    if (!job.Done()) {
        ui::MessageBox(nullptr, job.Text(), String(kStringNotice), ui::kMbOk | ui::kMbIconExclamation);
        return false;
    }
    m_Record = std::move(reading.record);
    m_ReadsBlockFiles = reading.readsBlockFiles;
    switch (reading.description) {
    case CDataSelection::Description::Damaged:
        m_DataDamaged = true;
        return false;
    case CDataSelection::Description::NoBlocks:
        // Transient or alarm events may still be there.
        if (ui::MessageBox(nullptr, String(kStringNoRecordData) + String(kStringOpenAnyway), String(kStringNotice),
                           ui::kMbYesNo | ui::kMbIconQuestion) != ui::kIdYes) {
            return false;
        }
        break;
    case CDataSelection::Description::Usable:
        break;
    }
    if (reading.unreadable) {
        // A pipe would block the load and a device never end it; a file that cannot be
        // read would pass for a record of nothing: refused, by name and why.
        LogUnreadableFile(*reading.unreadable);
        ui::MessageBox(nullptr, String(kStringUnreadableFile) + L"\n" + UnreadableFileText(*reading.unreadable),
                       String(kStringNotice), ui::kMbOk | ui::kMbIconExclamation);
        return false;
    }
    std::tie(m_StartFrac, m_EndFrac) = m_Record.ProposedRange(QueryMemory(), m_ReadsBlockFiles);
    return true;
}

bool CNewDataSelectDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetDlgItemText(kStartText, FormatSelectionTime(m_Record.GetStartTime()));
    SetDlgItemText(kRecordSpan, SpanText(m_Record.GetEndTime() - m_Record.GetStartTime()));
    SetDlgItemText(kRecordSize, FormatDataSize(static_cast<double>(m_Record.GetTotalSize())));
    if (m_Slider.SubclassDlgItem(kSliderId, this)) {
        m_Slider.SetRange(0.0, 1.0);
        m_Slider.SetPosition(m_StartFrac, m_EndFrac);
    }
    if (m_SizeLabel.SubclassDlgItem(kSizeLabelId, this)) {
        m_SizeLabel.SetBkColor(kSizeLabelColor);
        m_SizeLabel.SetText(String(kStringSizeLabel), kWhite);
    }
    if (m_MemoryLabel.SubclassDlgItem(kMemoryLabelId, this)) {
        m_MemoryLabel.SetBkColor(kMemoryLabelColor);
        m_MemoryLabel.SetText(String(kStringNotice), kBlack);
    }
    if (m_ColorKey.SubclassDlgItem(kColorKeyId, this)) {
        m_ColorKey.SetBkColor(kColorKeyColor);
        m_ColorKey.SetText(L"", kBlack);
    }
    std::wstring damage;
    for (const std::wstring& line : DamageNotes()) {
        damage += (damage.empty() ? L"" : L"\n") + line;
    }
    for (const unsigned id : {kDamagedTailMark, kDamagedTailText}) {
        if (wxWindow* item = GetDlgItem(id)) {
            item->Show(!damage.empty());
        }
    }
    if (!damage.empty()) {
        SetDlgItemText(kDamagedTailText, damage);
    }
    for (const unsigned id : {static_cast<unsigned>(ui::kIdOk), static_cast<unsigned>(ui::kIdCancel)}) {
        if (wxWindow* button = GetDlgItem(id)) {
            button->SetBackgroundColour(wxColour(182, 194, 205));
        }
    }
    UpdateSelectionInfo();
    PlaceSizeLabel();
    return true;
}

std::vector<std::wstring> CNewDataSelectDlg::DamageNotes() const {
    std::vector<std::wstring> notes;
    // What the whole record lacks, each cause in the words and with the count the
    // reports give it.
    notes = LeftOutCauseTexts(m_Record.GetCoverage(0.0, 1.0));
    const auto& missing = m_Record.GetMissing();
    if (!missing.empty()) {
        std::wstring text = String(kStringMissingStretches);
        constexpr std::size_t kShown = 2;
        for (std::size_t i = 0; i < missing.size() && i < kShown; ++i) {
            const auto [first, end] = m_Record.StretchTimes(missing[i]);
            text += (i == 0 ? L"" : L", ") + FormatSelectionTime(first) + L" ~ " + FormatSelectionTime(end);
        }
        if (missing.size() > kShown) {
            text += L" …";
        }
        notes.push_back(text);
    }
    return notes;
}

void CNewDataSelectDlg::OnSliderChanged() {
    if (m_Slider.IsInverted()) {
        m_StartFrac = -m_Slider.GetSelHigh();
        m_EndFrac = -m_Slider.GetSelLow();
    } else {
        m_StartFrac = m_Slider.GetSelLow();
        m_EndFrac = m_Slider.GetSelHigh();
    }
    UpdateSelectionInfo();
    PlaceSizeLabel();
}

std::wstring CNewDataSelectDlg::SizeLabelText(std::int64_t span, double bytes) {
    return FormatSpan(String(span >= kDay ? kStringSelectedDays : kStringSelectedSpan), span) +
           String(kStringSelectedSize) + FormatDataSize(bytes);
}

void CNewDataSelectDlg::UpdateSelectionInfo() {
    const CDataSelection::Figures figures =
        m_Record.Describe(m_StartFrac, m_EndFrac, QueryMemory(), m_ReadsBlockFiles);
    SetDlgItemText(kSelectedStart, L"[" + FormatSelectionTime(figures.start));
    SetDlgItemText(kSelectedEnd, FormatSelectionTime(figures.end) + L"]");

    m_SizeLabel.SetText(SizeLabelText(figures.end - figures.start, figures.selectedBytes), kWhite);

    m_Verdict = figures.verdict;
    m_Notice = MemoryNotice(figures);
    std::wstring memoryText = String(kStringMemoryNeeded) + FormatDataSize(figures.neededBytes) +
                              String(kStringMemoryAvailable) + FormatDataSize(figures.availableBytes);
    if (!m_Notice.empty()) {
        memoryText += L"\n" + m_Notice;
    }
    SetDlgItemText(kShownSpan, SpanText(figures.shownSpan));

    if (wxWindow* ok = GetDlgItem(ui::kIdOk)) {
        ok->Enable(figures.canOpen);
    }
    m_MemoryLabel.SetText(figures.canOpen ? memoryText : String(kStringEmptyRange), kBlack);
}

void CNewDataSelectDlg::PlaceSizeLabel() {
    if (!m_SizeLabel.IsWindow() || !m_Slider.IsWindow()) {
        return;
    }
    const wxRect slider = m_Slider.GetWx()->GetRect();
    const wxRect box = GetItemTemplateRect(kSizeLabelId).value_or(m_SizeLabel.GetWx()->GetRect());
    // As wide and as high as its lines take, none of them wrapped, and never less
    // than its box; a taller label grows upwards, clear of the slider.
    const gfx::Size text = controls::TextLabelExtent(m_SizeLabel.GetText());
    wxRect label = box;
    label.width = std::min(std::max(box.width, static_cast<int>(std::ceil(text.width)) + kSizeLabelMargin),
                           slider.width);
    label.height = std::max(box.height, static_cast<int>(std::ceil(text.height)) + kSizeLabelMargin);
    label.y = box.GetBottom() + 1 - label.height;
    label.x = SelectionLabelLeft(slider.x, slider.width, m_StartFrac, m_EndFrac, label.width);
    m_SizeLabel.GetWx()->SetSize(label);
}

void CNewDataSelectDlg::OnOK() {
    const auto [start, end] = m_Record.SelectedTimes(m_StartFrac, m_EndFrac);
    if (start == end) {
        // Nothing to choose between: a notice, and the dialog stays.
        ui::MessageBox(this, String(kStringZeroSpan), String(kStringNotice), ui::kMbOk | ui::kMbIconExclamation);
        return;
    }
    switch (m_Verdict) {
    case MemoryCheck::Fits:
        break;
    case MemoryCheck::AddressSpaceLimit:
    case MemoryCheck::GroupLimit:
    case MemoryCheck::NothingFits:
        // The process's limits leave no room for it: opened, it would end the program.
        ui::MessageBox(this, m_Notice, String(kStringNotice), ui::kMbOk | ui::kMbIconExclamation);
        return;
    case MemoryCheck::FromIndexFiles:
    case MemoryCheck::MachineBusy:
    case MemoryCheck::Short: {
        // Opened at a tenth of its resolution, or slowly: only when the user says so.
        const unsigned yes = m_Verdict == MemoryCheck::Short ? kStringSlowYes : kStringIndexYes;
        if (ui::MessageBox(this, m_Notice + L"\n\n" + String(yes) + String(kStringSlowNo), String(kStringNotice),
                           ui::kMbYesNo | ui::kMbIconQuestion) != ui::kIdYes) {
            return;
        }
        break;
    }
    }
    EndDialog(ui::kIdOk);
}
