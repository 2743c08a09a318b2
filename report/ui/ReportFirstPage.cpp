/*
 * Does the work common to the first pages of the report wizards: it exchanges the shared fields,
 * loads schemes, checks the answers and has the output folder chosen. A configuration comes in
 * through ExchangeConfig and its pointer is kept for loading schemes and for the save at the end.
 * A derived page's OnInitDialog calls InitLevelAndScheme, InitRecordFields and ShowPresetAnswers
 * in that order. Finishing runs the checks of OnWizardNext, then the folder choice, then a saving
 * exchange in which WriteParts and StorePageTexts add the derived page's share.
 */
#include "report/ui/ReportFirstPage.h"

#include <cmath>

#include <wx/ctrlsub.h>
#include <wx/window.h>

#include "core/NumberHelpers.h"
#include "platform/base/Encoding.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WizardSheet.h"
#include "report/FilterLimits.h"
#include "report/ReportConfig.h"
#include "report/ReportWizardSettings.h"
#include "report/VoltageLevels.h"
#include "report/ui/ReportSheet.h"
#include "report/ui/ReportWizardMessages.h"

namespace {

constexpr unsigned kTextRangeJoin = 6221;
constexpr unsigned kTextSchemeFile = 6222;
constexpr unsigned kTextImported = 6223;
constexpr unsigned kTextImportFailed = 6224;
constexpr unsigned kTextBadFilter = 6225;
constexpr unsigned kTextLowNominal = 6228;
constexpr unsigned kTextChooseFolder = 6229;

}  // namespace

CReportFirstPage::CReportFirstPage(unsigned templateId) : ui::WizardPage(ReportSheetTemplate(templateId))
{
    OnMessage(kMsgChooseOutputFolder, [this](ui::WParam, ui::LParam) { return ChooseOutputFolder(); });
    OnMessage(kMsgExchangeConfig, [this](ui::WParam config, ui::LParam save) {
        return ExchangeConfig(reinterpret_cast<CReportConfig*>(config), static_cast<int>(save));
    });
    OnMessage(kMsgQueryState, [this](ui::WParam code, ui::LParam) { return QueryState(code); });
    OnCommand(kIdCustomTrend, [this] { OnCustomTrendCheck(); });
    OnCommand(kIdFilter, [this] { OnFilterCheck(); });
    // The call is virtual, so a page that overrides OnTrendCheck gets its own version here.
    OnCommand(kIdTrend, [this] { OnTrendCheck(); });
    OnCommand(kIdImportScheme, [this] { OnImportScheme(); });
    OnControlNotify(kIdLevel, static_cast<int>(ui::kNotifySelChange), [this] { OnVoltageLevelChange(); });
}

CReportFirstPage::~CReportFirstPage() = default;

void CReportFirstPage::DoDataExchange(ui::DataExchange& exchange)
{
    exchange.Text(kIdScheme, m_strScheme);
    exchange.Text(kIdOutputDir, m_strOutputDir);
    exchange.Check(kIdHarmTrend, m_bHarmTrend);
    exchange.Check(kIdTrend, m_bTrend);
    exchange.Text(kIdPlace, m_strPlace);
    exchange.Text(kIdOperator, m_strOperator);
    exchange.Text(kIdReporter, m_strReporter);
    exchange.Text(kIdDept, m_strDept);
}

void CReportFirstPage::OnTrendCheck()
{
    UpdateData(true);
    if (wxWindow* import = GetDlgItem(kIdImportScheme)) {
        import->Enable(m_bTrend != 0);
    }
    if (m_bTrend == 0) {
        CheckDlgButton(kIdCustomTrend, 0);
        // Called by hand after clearing the box, so that the harmonic trend box is disabled and
        // the wizard goes back to offering Finish.
        OnCustomTrendCheck();
    }
    if (wxWindow* custom = GetDlgItem(kIdCustomTrend)) {
        custom->Enable(m_bTrend != 0);
    }
}

int CReportFirstPage::ExchangeConfig(CReportConfig* config, int save)
{
    if (save != 0) {
        // A page without a window has no controls to read; its members are then saved as they
        // stand and m_answers keeps its earlier values.
        if (IsWindow()) {
            UpdateData(true);
            m_answers = ui::ReadControlValues(*this);
        }
        // Comes before the null test, so the report parts reach the settings even when there is no
        // configuration to fill.
        WriteParts();
        if (config == nullptr) {
            return 0;
        }
        // Works on a copy of the present information, so that fields this page does not set keep
        // their values.
        CReportBasicInfo info = config->GetBasicInfo();
        info.place = platform::WideToUtf8(m_strPlace);
        info.operatorName = platform::WideToUtf8(m_strOperator);
        info.reporter = platform::WideToUtf8(m_strReporter);
        info.department = platform::WideToUtf8(m_strDept);
        // Each text is stored twice, as UTF-8 above and wide here. Both must be set together,
        // because ShowStoredTexts reads the UTF-8 ones back.
        info.placeText = m_strPlace;
        info.operatorText = m_strOperator;
        info.reporterText = m_strReporter;
        info.departmentText = m_strDept;
        StorePageTexts(info);
        config->SetBasicInfo(info);
        return 1;
    }
    // The pointer itself is kept and used later by LoadScheme and OnWizardFinish, so the
    // configuration has to live as long as the page may use it.
    m_pConfig = config;
    if (config != nullptr) {
        if (IsWindow()) {
            // Brings the controls' other values into the members first; without this the
            // UpdateData(false) below would undo entries not yet read, such as a typed output
            // folder.
            UpdateData(true);
        }
        ShowStoredTexts(config->GetBasicInfo());
        if (IsWindow()) {
            UpdateData(false);
        }
    }
    return 1;
}

void CReportFirstPage::ShowStoredTexts(const CReportBasicInfo& info)
{
    m_strPlace = platform::Utf8ToWide(info.place);
    m_strOperator = platform::Utf8ToWide(info.operatorName);
    m_strReporter = platform::Utf8ToWide(info.reporter);
    m_strDept = platform::Utf8ToWide(info.department);
}

void CReportFirstPage::InitLevelAndScheme()
{
    SetDlgItemText(kIdDataRange, m_rowInfo.startText + WizardText(kTextRangeJoin) + m_rowInfo.endText);

    // The proposed level, or the first when the nominal voltage says nothing: the
    // level used is the one the list shows.
    const auto proposal = ProposeVoltageLevel(m_rowInfo.voltageText, NominalKindOfWiring(m_rowInfo.phaseMask));
    m_nVoltageLevel = proposal ? proposal->code : VoltageLevels().front().code;
    // The control is reached through its item container interface, so the code does not depend on
    // the exact list class; a missing control gives null and is skipped.
    if (auto* list = dynamic_cast<wxItemContainer*>(GetDlgItem(kIdLevel))) {
        list->Clear();
        for (const VoltageLevel& level : VoltageLevels()) {
            list->Append(VoltageLevelText(level.voltage));
        }
        if (auto* withSelection = dynamic_cast<wxItemContainerImmutable*>(list)) {
            // Level codes count from 1 in list order, so code 3 selects entry 2.
            // OnVoltageLevelChange and OnWizardNext add the 1 back, and a table with gaps or
            // another order in its codes would break all three.
            withSelection->SetSelection(m_nVoltageLevel - 1);
        }
    }
    if (const VoltageLevel* level = FindVoltageLevel(m_nVoltageLevel)) {
        m_fBaseCapacity = level->baseCapacity;
    }

    const std::wstring scheme = CReportWizardSettings::SchemePath();
    // Preset answers take the place of the remembered scheme, so it is not loaded when they exist.
    // The path is shown only if the file could be loaded and the pages refreshed.
    if (!m_preset && LoadScheme(scheme) != 0) {
        m_strScheme = scheme;
    }
    m_strOutputDir = CReportWizardSettings::ReadOutputFolder();
}

void CReportFirstPage::InitRecordFields()
{
    SetDlgItemText(kIdDeviceName, m_rowInfo.userName);
    SetDlgItemText(kIdSite, m_rowInfo.place);
    SetDlgItemText(kIdNominal, m_rowInfo.voltageText);
    SetDlgItemText(kIdPt, m_rowInfo.ptRatioText);
    SetDlgItemText(kIdCt, m_rowInfo.ctRatioText);
    SetDlgItemText(kIdMinCapacity, m_rowInfo.mvaText);
    SetDlgItemText(kIdDeviceType, m_rowInfo.deviceType);
    SetDlgItemText(kIdWiring, m_rowInfo.wiringName);
    // Relies on InitLevelAndScheme having set m_fBaseCapacity from the proposed level.
    SetDlgItemText(kIdBaseCapacity, FormatFixed(m_fBaseCapacity, 0));
    const FilterTexts filter = DefaultFilterTexts(m_rowInfo.voltageText);
    SetDlgItemText(kIdFilterUpper, filter.upper);
    SetDlgItemText(kIdFilterLower, filter.lower);
}

void CReportFirstPage::ShowPresetAnswers()
{
    if (!m_preset) {
        return;
    }
    ui::ShowControlValues(*this, *m_preset);
    // The restored values are in the controls alone until this reads them; a later
    // UpdateData(false) would otherwise overwrite them with the old members.
    UpdateData(true);
    if (auto* list = dynamic_cast<wxItemContainerImmutable*>(GetDlgItem(kIdLevel)); list && list->GetSelection() >= 0) {
        m_nVoltageLevel = list->GetSelection() + 1;
    }
    // The three handlers bring the enabled states and the wizard buttons in line with the restored
    // boxes.
    OnCustomTrendCheck();
    OnTrendCheck();
    OnFilterCheck();
}

bool CReportFirstPage::OnInitDialog()
{
    ui::WizardPage::OnInitDialog();
    return true;
}

bool CReportFirstPage::OnSetActive()
{
    if (ui::WizardSheet* sheet = GetSheet()) {
        sheet->SetTitle(WizardTitle());
    }
    // Posts the remembered buttons again, so coming back from another page restores the Next or
    // Finish that belongs to this one.
    PostWizardButtons(m_nWizButtons);
    return true;
}

void CReportFirstPage::PostWizardButtons(unsigned buttons)
{
    // The request is queued for the sheet, so of several posted in a row the last one decides what
    // the user sees.
    ui::PostMessage(GetSheet(), ui::kMsgSetWizardButtons, 0, static_cast<ui::LParam>(buttons));
}

void CReportFirstPage::OnCustomTrendCheck()
{
    const bool custom = IsDlgButtonChecked(kIdCustomTrend) == 1;
    // Custom trends are set up on further pages, hence Next; otherwise this page is the last. The
    // choice is remembered for OnSetActive.
    m_nWizButtons = custom ? ui::kWizardNext : ui::kWizardFinish;
    if (wxWindow* harm = GetDlgItem(kIdHarmTrend)) {
        harm->Enable(custom);
    }
    PostWizardButtons(m_nWizButtons);
}

void CReportFirstPage::OnFilterCheck()
{
    const bool on = IsDlgButtonChecked(kIdFilter) == 1;
    for (const unsigned id : {kIdFilterUpper, kIdFilterLower}) {
        if (wxWindow* edit = GetDlgItem(id)) {
            edit->Enable(on);
        }
    }
}

void CReportFirstPage::OnVoltageLevelChange()
{
    auto* list = dynamic_cast<wxItemContainerImmutable*>(GetDlgItem(kIdLevel));
    if (list == nullptr || list->GetSelection() < 0) {
        return;
    }
    m_nVoltageLevel = list->GetSelection() + 1;
    if (const VoltageLevel* level = FindVoltageLevel(m_nVoltageLevel)) {
        SetDlgItemText(kIdBaseCapacity, FormatFixed(level->baseCapacity, 2));
    }
}

void CReportFirstPage::OnImportScheme()
{
    const std::wstring filter = WizardText(kTextSchemeFile) + L"(*.rcg)|*.rcg|";
    const std::wstring path = ui::OpenFileDialog(this, WizardText(kTextSchemeFile), filter, L"rcg", m_strScheme);
    if (path.empty()) {
        return;
    }
    if (LoadScheme(path) != 0) {
        // The members are refreshed before the new path is set; the other way round, this read
        // would put the old path back from its edit. A file that failed to load never gets here,
        // so it does not become the remembered scheme.
        UpdateData(true);
        CReportWizardSettings::WriteSchemePath(path);
        m_strScheme = path;
        UpdateData(false);
        ui::MessageBox(this, WizardText(kTextImported), WizardText(kTextPrompt), ui::kMbIconInformation);
    } else {
        ui::MessageBox(this, WizardText(kTextImportFailed), WizardText(kTextPrompt), ui::kMbIconExclamation);
    }
}

int CReportFirstPage::LoadScheme(const std::wstring& path)
{
    auto* sheet = dynamic_cast<CReportSheet*>(GetSheet());
    // The order matters: the sheet is looked up and tested before Load, so the configuration is
    // not changed when there are no pages to refresh.
    if (m_pConfig == nullptr || sheet == nullptr || m_pConfig->Load(path) == 0) {
        return 0;
    }
    return sheet->RefreshPages(m_pConfig);
}

int CReportFirstPage::ChooseOutputFolder()
{
    // Once a folder has been accepted the question is not asked again, whether the call comes from
    // the message or from OnWizardFinish.
    if (m_bOutputChosen == 0) {
        UpdateData(true);
        const std::wstring folder = ui::BrowseForFolder(WizardText(kTextChooseFolder), this, m_strOutputDir, L"");
        if (!folder.empty()) {
            m_strOutputDir = folder;
            UpdateData(false);
            // A refused folder leaves the flag at 0 but stays in m_strOutputDir, so the next
            // attempt asks again and starts from it.
            m_bOutputChosen = MakeChosenFolder() ? 1 : 0;
        }
    }
    return m_bOutputChosen;
}

bool CReportFirstPage::MakeChosenFolder()
{
    // A folder typed into the chooser that does not exist yet is made with its
    // parents, as the table export makes its own; one that cannot be is told here,
    // and the wizard stays open with everything the user set.
    if (const std::optional<std::wstring> failure = CReportWizardSettings::TakeOutputFolder(m_strOutputDir)) {
        ui::MessageBox(this, *failure, WizardText(kTextPrompt), ui::kMbIconExclamation);
        return false;
    }
    return true;
}

bool CReportFirstPage::ValidateCommon()
{
    UpdateData(true);
    // Reset first, so that a filter accepted on an earlier attempt does not stay on after its box
    // was cleared. The limits keep their old values then and count only while m_bFilter is 1.
    m_bFilter = 0;
    if (IsDlgButtonChecked(kIdFilter) == 1) {
        const auto limits = ParseFilterLimits(GetDlgItemText(kIdFilterUpper), GetDlgItemText(kIdFilterLower));
        if (!limits) {
            ui::MessageBox(this, WizardText(kTextBadFilter), WizardText(kTextPrompt), ui::kMbIconExclamation);
            return false;
        }
        m_bFilter = 1;
        m_fFilterUpper = limits->upper;
        m_fFilterLower = limits->lower;
    }
    return true;
}

ui::LResult CReportFirstPage::OnWizardNext()
{
    // ValidateCommon must run first, since it reads the controls into the members that
    // CheckPictures may look at; its failure also keeps a second message from appearing.
    if (!ValidateCommon() || !CheckPictures()) {
        return -1;
    }
    const double capacity = ParseLeadingDouble(GetDlgItemText(kIdMinCapacity));
    const double nominal = ParseLeadingDouble(GetDlgItemText(kIdNominal));
    // The user may go on with a low nominal voltage after confirming. A value of 0.38 or exactly 1
    // asks, 10 does not, and the negated comparison makes a NaN ask too.
    if (!(nominal > 1.0) && ui::MessageBox(this, WizardText(kTextLowNominal), WizardText(kTextPrompt),
                                           ui::kMbYesNo | ui::kMbIconQuestion) != ui::kIdYes) {
        return -1;
    }
    auto* list = dynamic_cast<wxItemContainerImmutable*>(GetDlgItem(kIdLevel));
    if (list == nullptr || list->GetSelection() < 0) {
        return -1;
    }
    m_nVoltageLevel = list->GetSelection() + 1;
    // A capacity that is infinite or NaN is stored as zero, so the text holds an ordinary number.
    m_strMinCapacity = FormatFixed(std::isfinite(capacity) ? capacity : 0.0, 3);
    return 0;
}

bool CReportFirstPage::OnWizardFinish()
{
    // Finish makes the same checks as Next, and the folder is asked for after they pass; a
    // cancelled or refused folder keeps the wizard open.
    if (OnWizardNext() == -1 || ChooseOutputFolder() == 0) {
        return false;
    }
    // Saving comes last, because it reads the controls once more and so includes the folder just
    // chosen in the remembered answers.
    ExchangeConfig(m_pConfig, 1);
    return true;
}
