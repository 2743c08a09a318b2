/*
 * Lets the user edit three analysis windows and stores them together. The constructor works out
 * the limits for the record, and OnInitDialog fills each row with the stored value corrected to
 * them. From then on each edit posts its row's message, whose handler runs Check and updates the
 * labels, the entry state and the value. OnOK goes through Refusal, which checks the rows once
 * more, and writes the values only when it comes back empty.
 */
#include "waverecord/ui/WaveAnalysisSetupDlg.h"

#include <cwctype>
#include <optional>

#include <wx/window.h>

#include "core/ZVResourceManager.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/SpinArrows.h"
#include "waverecord/WaveText.h"

namespace {

// Row n uses this number plus n, so 0x7E9 to 0x7EB are taken by the three rows.
constexpr unsigned kMsgCheckFirst = 0x7E9;
constexpr unsigned kCycleLabel = 6931;
constexpr unsigned kOk = 6907;
constexpr unsigned kCancel = 6908;
constexpr unsigned kSpins[3] = {6936, 9543, 32944};
constexpr unsigned kRangeTexts[3] = {10094, 10095, 10096};
// Indexed by the number of an Entry, so the order must follow that enum; slot 0 belongs to Valid
// and is not looked up.
constexpr unsigned kErrorTexts[5] = {0, 10100, 10101, 10102, 10103};
constexpr WaveSetting kSettings[3] = {WaveSetting::Rms, WaveSetting::Harm, WaveSetting::Pst};
constexpr unsigned kRowNames[3] = {10331, 10332, 10333};
constexpr unsigned kTextRefused = 10330;
constexpr unsigned kTextNotSaved = 10334;
constexpr unsigned kTextNotice = 10231;
constexpr unsigned kOneCycle = 10521;   // "%g cycle"
constexpr unsigned kOneMinute = 10522;  // "%d minute"

constexpr gfx::Color kRed{255, 0, 0};
constexpr gfx::Color kBlack{0, 0, 0};
constexpr gfx::Color kBlue{0, 0, 255};
constexpr gfx::Color kGrey{125, 125, 125};

// A whole number as typed (an optional sign and digits, blanks around); nothing
// otherwise or when it does not fit.
std::optional<std::int64_t> ReadWhole(const std::wstring& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::iswspace(text[at])) {
        ++at;
    }
    std::size_t end = text.size();
    while (end > at && std::iswspace(text[end - 1])) {
        --end;
    }
    const std::wstring body = text.substr(at, end - at);
    // Twelve characters, sign included, keep the sum below far inside 64 bits; the largest is
    // 999999999999. Leading zeros count towards the limit too.
    if (body.empty() || body.size() > 12) {
        return std::nullopt;
    }
    // Index of the first digit: 1 after a sign, else 0. A sign alone leaves nothing to read and is
    // refused.
    std::size_t digits = (body[0] == L'-' || body[0] == L'+') ? 1 : 0;
    if (digits == body.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (std::size_t i = digits; i < body.size(); ++i) {
        if (body[i] < L'0' || body[i] > L'9') {
            return std::nullopt;
        }
        value = value * 10 + (body[i] - L'0');
    }
    return body[0] == L'-' ? -value : value;
}

// Cuts the six decimals of to_wstring down to those that matter: 2.500000 becomes 2.5, and
// 10.000000 loses its zeros and then its point to become 10.
std::wstring Decimal(double value)
{
    std::wstring text = std::to_wstring(value);
    while (!text.empty() && text.back() == L'0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == L'.') {
        text.pop_back();
    }
    return text;
}

}  // namespace

CWaveAnalysisSetupDlg::CWaveAnalysisSetupDlg(std::int64_t intervals, double nominalFrequency)
    : ui::Dialog(CZVResourceManager::GetResourceManager()->LoadDialogTemplate(kTemplateId)),
      m_bounds(WaveSettingBounds::For(intervals, nominalFrequency))
{
}

bool CWaveAnalysisSetupDlg::OnInitDialog()
{
    SetDlgItemText(kCycleLabel, WaveFillField(WaveText(10299), std::to_wstring(m_bounds.cyclesPerInterval)));
    const WaveAnalysisSettings stored = CWaveSettings::Instance().Stored();
    const std::int64_t values[3] = {stored.rms, stored.harm, stored.pst};
    const std::int64_t maxima[3] = {m_bounds.rmsMax, m_bounds.harmMax, m_bounds.pstMax};
    for (int row = 0; row < 3; ++row) {
        // A stored value may come from a record with other limits, so it is corrected for this one
        // before it is shown.
        m_values[row] = m_bounds.Correct(kSettings[row], values[row]);
        SetDlgItemText(kEdits[row], std::to_wstring(m_values[row]));
        if (auto* spin = GetItem<ui::SpinArrows>(kSpins[row])) {
            // The arrows get the whole int range, so they do not enforce the record's limits;
            // Check does. The lowest value is written as a subtraction because 2147483648 does not
            // fit an int.
            spin->SetRange(-2147483647 - 1, 2147483647);
            spin->SetValue(static_cast<int>(m_values[row]));
        }
        SetDlgItemText(kRangeLabels[row], WaveFillField(WaveText(kRangeTexts[row]), std::to_wstring(maxima[row])));
        const unsigned message = kMsgCheckFirst + static_cast<unsigned>(row);
        // The check is posted rather than called, so it runs after the edit's own notification has
        // returned.
        OnControlNotify(kEdits[row], static_cast<int>(ui::kNotifyEditChange),
                        [this, message] { ui::PostMessage(this, message, 0, 0); });
        OnMessage(message, [this, row](ui::WParam, ui::LParam) {
            Check(row);
            return 0;
        });
        // The text was set before the handler was registered, so the first check has to be called
        // directly.
        Check(row);
    }
    OnCommand(kOk, [this] { OnOK(); });
    OnCommand(kCancel, [this] { OnCancel(); });
    return ui::Dialog::OnInitDialog();
}

// Judges one row and shows the outcome. m_values changes only for a valid entry, so after a wrong
// one it still holds the last good number; callers must look at m_entries before using it.
void CWaveAnalysisSetupDlg::Check(int row)
{
    const std::wstring text = GetDlgItemText(kEdits[row]);
    const std::optional<std::int64_t> value = ReadWhole(text);
    Entry entry = Entry::Valid;
    if (!value) {
        // Only a truly empty field counts as Empty; one with just blanks is NotANumber.
        entry = text.empty() ? Entry::Empty : Entry::NotANumber;
    } else {
        // The cast relies on the bounds using the same numbers as Entry for valid, too small and
        // too large.
        entry = static_cast<Entry>(m_bounds.Check(kSettings[row], *value));
    }
    m_entries[static_cast<std::size_t>(row)] = entry;
    const bool wrong = entry != Entry::Valid;
    if (!wrong) {
        m_values[row] = *value;
        std::wstring shown;
        switch (row) {
        // One cycle and one minute read in the singular where the language has one.
        case 0:
            // The value is in half cycles: 2 takes the one-cycle text, and 5 is shown as 2.5.
            shown = WaveFillField(WaveText(*value == 2 ? kOneCycle : 10097), Decimal(static_cast<double>(*value) * 0.5));
            break;
        case 1:
            // Intervals are shown as cycles: at 10 cycles per interval, an entry of 3 reads 30.
            shown = WaveFillField(WaveText(10098), std::to_wstring(*value * m_bounds.cyclesPerInterval));
            break;
        default: shown = WaveFillField(WaveText(*value == 1 ? kOneMinute : 10099), std::to_wstring(*value)); break;
        }
        SetDlgItemText(kValueLabels[row], shown);
    } else {
        SetDlgItemText(kValueLabels[row], WaveText(kErrorTexts[static_cast<int>(entry)]));
    }
    SetItemTextColor(kValueLabels[row], wrong ? kRed : kBlack);
    SetItemTextColor(kRangeLabels[row], wrong ? kBlue : kGrey);
}

std::wstring CWaveAnalysisSetupDlg::Refusal()
{
    std::wstring lines;
    for (int row = 0; row < 3; ++row) {
        // Checked again because a posted check may still be waiting when OK is pressed.
        Check(row);
        const Entry entry = m_entries[static_cast<std::size_t>(row)];
        if (entry != Entry::Valid) {
            lines += L"\n" + WaveText(kRowNames[row]) + L": " + WaveText(kErrorTexts[static_cast<int>(entry)]) + L"  " +
                     GetDlgItemText(kRangeLabels[row]);
        }
    }
    return lines.empty() ? lines : WaveText(kTextRefused) + lines;
}

void CWaveAnalysisSetupDlg::OnOK()
{
    // A value outside its range is not stored, and the user hears why: the dialog
    // stays open with the entry to correct.
    if (const std::wstring refusal = Refusal(); !refusal.empty()) {
        ui::MessageBox(this, refusal, WaveText(kTextNotice), ui::kMbOk | ui::kMbIconExclamation);
        for (int row = 0; row < 3; ++row) {
            // The focus goes to the first wrong row, from the top, and the search stops there.
            if (m_entries[static_cast<std::size_t>(row)] != Entry::Valid) {
                if (wxWindow* edit = GetDlgItem(kEdits[row])) {
                    edit->SetFocus();
                }
                break;
            }
        }
        return;
    }
    // When writing fails, the message names the file's path and the dialog stays open with the
    // entries kept. EndDialog is reached only after a successful write.
    if (!CWaveSettings::Instance().Write(m_values[0], m_values[1], m_values[2])) {
        ui::MessageBox(this, WaveFillField(WaveText(kTextNotSaved), CWaveSettings::Instance().Path()),
                       WaveText(kTextNotice), ui::kMbOk | ui::kMbIconExclamation);
        return;
    }
    EndDialog(ui::kIdOk);
}
