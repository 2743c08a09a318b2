// The trend views of the waveform-record window's statistic area under a virtual
// display, on records made by our generator: each view opened on an analysed record
// shows its quantities, what its series hold and what its table says agree with the
// values the generator expects, and the views follow the channels, the selected
// range and the list pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <span>
#include <sstream>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/window.h>

#include "controls/CurrentViewList.h"
#include "core/ZVResourceManager.h"
#include "lib/viewer/data/LineStyleInfo.h"
#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/data/Tracelume.h"
#include "platform/base/Encoding.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFault.h"
#include "tests/ui/Clicks.h"
#include "tests/ui/EventPump.h"
#include "tests/ui/Modal.h"
#include "tests/waverecord/WaveRecordFixture.h"
#include "waverecord/WaveResultStore.h"
#include "waverecord/WaveSelection.h"
#include "waverecord/WaveText.h"
#include "waverecord/ui/WaveAnalysisSetupDlg.h"
#include "waverecord/ui/WaveCapacityAndEnergyStatisticView.h"
#include "waverecord/ui/WaveCurrentAndVoltageStatisticView.h"
#include "waverecord/ui/WaveFrequencyStatisticView.h"
#include "waverecord/ui/WaveImbalanceStatisticView.h"
#include "waverecord/ui/WaveMainView.h"
#include "waverecord/ui/WaveOrginalViewFrame.h"
#include "waverecord/ui/WavePaneLite.h"
#include "waverecord/ui/WaveStatisticMainFrame.h"
#include "waverecord/ui/WaveStatisticViews.h"
#include "waverecord/ui/WaveViewHost.h"
#include "waverecord/ui/WaveWaveAndFlickerStatisticView.h"

namespace {

// Kinds as the index that GetDescriptor takes. Choose and GetMasks speak of kinds as a bit mask
// instead, so the two must not be mixed: in the tables below 0x01 brings the _MAX columns, 0x04
// the _AVG and 0x20 the _RMS ones.
constexpr int kTrendAvg = CWaveResultStore::kAverage, kMax = CWaveResultStore::kMaximum,
              kRms = CWaveResultStore::kRms;

// A table as the export wrote it: its name, its columns and its rows of values.
struct Table {
    std::wstring name;
    // Value columns without the leading time column. ReadTable keeps a line only when its value
    // count equals this size, so a column's index here is valid in each of the rows, and times[i]
    // belongs to rows[i].
    std::vector<std::wstring> columns;
    std::vector<std::wstring> times;
    std::vector<std::vector<double>> rows;

    // Looks a value up by column name, so a test doesn't depend on the column order. A missing
    // column or row is recorded as a failure before NAN is returned; without that, a check that
    // expects an empty cell would pass on a misspelt column.
    double At(std::size_t row, const std::wstring& column) const
    {
        const auto found = std::find(columns.begin(), columns.end(), column);
        if (found == columns.end() || row >= rows.size()) {
            ADD_FAILURE() << "no " << platform::WideToUtf8(column) << " in row " << row;
            return NAN;
        }
        return rows[row][static_cast<std::size_t>(found - columns.begin())];
    }
};

// Lets the posted messages (list choices, refits, retitles) arrive.
void Pump()
{
    int rounds = 0;
    // The condition counts its own calls and turns true on the 31st, so this runs a fixed number
    // of rounds instead of waiting for a state. Tests that wait for something definite use
    // PumpUntil with that condition.
    uitest::PumpUntil([&rounds] { return ++rounds > 30; });
}

// Splits at every comma, with no regard to quotes, and trims spaces from both ends. An empty field
// between commas is kept as an empty string, but a comma at the very end adds none: "a, b," gives
// two fields.
std::vector<std::wstring> Fields(const std::wstring& line)
{
    std::vector<std::wstring> fields;
    std::wistringstream in(line);
    for (std::wstring field; std::getline(in, field, L',');) {
        const auto first = field.find_first_not_of(L' ');
        const auto last = field.find_last_not_of(L' ');
        fields.push_back(first == std::wstring::npos ? std::wstring() : field.substr(first, last - first + 1));
    }
    return fields;
}

// Expects the name on the first line, the header on the second and one line per row after that. On
// a missing or too short file it records a failure and returns an empty table, which callers catch
// by asserting that there are rows.
Table ReadTable(const std::wstring& file)
{
    Table table;
    const std::vector<std::wstring> lines = wavetest::CsvLines(platform::ToPath(file));
    if (lines.size() < 2) {
        ADD_FAILURE() << "no table in " << platform::WideToUtf8(file);
        return table;
    }
    table.name = lines[0];
    // The name line may be filled up with empty fields; they are cut off so that the name can be
    // compared as a whole.
    while (!table.name.empty() && table.name.back() == L',') {
        table.name.pop_back();
    }
    std::vector<std::wstring> header = Fields(lines[1]);
    // Drops the time column's heading. The min keeps the start within the vector when the header
    // line is empty, where begin() + 1 would be past the end.
    table.columns.assign(header.begin() + std::min<std::size_t>(1, header.size()), header.end());
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::wstring> fields = Fields(lines[i]);
        // A blank line yields no fields and is dropped here, as is any line with a different
        // number of cells. Such lines leave no trace in the table, so a test that cares about
        // completeness has to check rows.size().
        if (fields.size() != table.columns.size() + 1) {
            continue;
        }
        table.times.push_back(fields[0]);
        std::vector<double> values;
        // Field 0 is the time and was stored above. std::stod throws on text that is not a number,
        // so an unexpected cell ends the test instead of turning into a value.
        for (std::size_t k = 1; k < fields.size(); ++k) {
            // "-": a cell without value.
            values.push_back(fields[k] == L"-" ? NAN : std::stod(platform::WideToUtf8(fields[k])));
        }
        table.rows.push_back(values);
    }
    return table;
}

// Making the record is shared by the whole suite, while the window, the main view and the output
// folder are new for each test. Tests run on real windows and messages: a choice or command goes
// in as a message, and the result is read from the view's host, its store or its exported table.
class WaveTrendViewsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_record = std::make_unique<wavetest::GeneratedRecord>(wavetest::ShortRecord()); }
    static void TearDownTestSuite() { s_record.reset(); }

    void SetUp() override
    {
        wavetest::SetWaveSystemIni("");
        // This and the responder below are global hooks that point into the fixture, so TearDown
        // has to take both back before the fixture is gone.
        platform::SetHourglaze(&m_indicator);
        // Answers No to each message box and notes its text, so a box can't hold up a test that
        // has no user to close it.
        ui::SetMessageBoxResponder([this](const ui::MessageBoxRequest& request) {
            m_boxes.push_back(request.text);
            return ui::kIdNo;
        });
        // The view kinds are registered before the main view exists, and so before anything can
        // ask for one of them.
        RegisterWaveTrendViews();
        ASSERT_TRUE(m_frame.Create(L"Ondrava"));
        m_frame.GetFrame()->SetSize(1400, 900);
        m_frame.ShowWindow(ui::kShow);
        m_view = std::make_unique<CWaveMainView>();
        ASSERT_TRUE(m_view->CreateChild(&m_frame.GetClientArea(), CWaveMainView::kControlId,
                                        ui::kStyleChild | ui::kStyleVisible, wxRect(0, 0, 1380, 860)));
        ASSERT_TRUE(m_view->Initialise());
        // The statistic frame appears only while messages are being handled. Area(), and with it
        // Find and Add, uses it without a null check, so no test may start before it is there.
        ASSERT_TRUE(uitest::PumpUntil([this] { return m_view->GetStatisticFrame() != nullptr; }));
    }

    void TearDown() override
    {
        // The view goes before the frame that is its parent, and both go while the responder and
        // the indicator are still installed, so anything they call on closing still finds them.
        m_view->DestroyWindow();
        m_view.reset();
        m_frame.DestroyWindow();
        ui::SetMessageBoxResponder({});
        platform::SetHourglaze(nullptr);
    }

    void Open(const wavetest::GeneratedRecord& record)
    {
        // The message carries the address of this local string. That works because SendMessage
        // returns only after the message was handled; a posted message would find the string gone.
        const std::wstring path = record.Folder();
        ASSERT_EQ(ui::SendMessage(m_view.get(), CWaveMainView::kMsgOpenRecord, reinterpret_cast<ui::WParam>(&path), 0),
                  1);
        // The loaded record asks for a voltage and current view.
        ASSERT_TRUE(uitest::PumpUntil([this] { return Find<CWaveCurrentAndVoltageStatisticView>() != nullptr; }));
        Pump();
    }

    CWaveStatisticMainFrame* Area() { return m_view->GetStatisticFrame(); }

    // Walks the panes in the manager's order until the id turns negative and returns the match
    // after skipping the given number, or null. The count goes down only for panes of the wanted
    // type, because && stops before skip-- on the others: Find<V>(1) is the second V, wherever
    // other views stand between.
    template <class View>
    View* Find(int skip = 0)
    {
        CWavePaneManager& panes = Area()->Panes();
        for (int id = panes.GetFirstPaneId(); id >= 0; id = panes.GetNextPaneId(id)) {
            if (auto* view = dynamic_cast<View*>(panes.GetView(id)); view && skip-- == 0) {
                return view;
            }
        }
        return nullptr;
    }

    // Asks the statistic area for a view of the class's kind and returns the last one of that
    // class in pane order, since an earlier one may still be open, as when a test opens a second
    // record. A refused request gives a failure and possibly null, so callers assert the pointer.
    template <class View>
    View* Add()
    {
        EXPECT_EQ(ui::SendMessage(Area(), CWaveStatisticMainFrame::kMsgAddView, View::kKind, 3), 1);
        Pump();
        View* last = nullptr;
        for (int k = 0; Find<View>(k); ++k) {
            last = Find<View>(k);
        }
        return last;
    }

    // What the list pane posts for a choice, handled.
    static void Choose(CWaveStatisticView* view, std::uint32_t item, std::uint32_t kinds)
    {
        // Posted, not sent, as the pane does it: the view changes only when the queue is worked
        // off, so the state may be read only after Pump.
        ui::PostMessage(view, kMsgViewListChoice, item, kinds);
        Pump();
    }

    // Writes the view's table into the test's folder and reads it back at once. After a failed
    // export the view's file name is empty, so ReadTable reports that too and returns a table
    // without rows.
    Table Export(CWaveStatisticView* view)
    {
        const std::wstring folder = platform::FromPath(m_out.Path());
        EXPECT_EQ(ui::SendMessage(view, CWaveStatisticView::kMsgExport, reinterpret_cast<ui::WParam>(&folder), 0), 1);
        return ReadTable(view->GetExportedFile());
    }

    // Reads the store behind the view directly, so a test can tell wrong results from wrong
    // export. Phase and kind are indexes, not masks, and what a position stands for depends on the
    // kind. A gap must read successfully as NAN; a failed read counts as a test failure.
    static float Value(CWaveStatisticView* view, int phase, int kind, std::int64_t position)
    {
        float value = NAN;
        if (!view->GetStore() || !view->GetStore()->GetDescriptor(phase, kind).ReadAt(position, &value)) {
            ADD_FAILURE() << "no value at " << position << " of phase " << phase << ", kind " << kind;
        }
        return value;
    }

    // Number of values the store holds for the series, 0 while the view has no store. The last
    // position is this minus one.
    static std::int64_t Count(CWaveStatisticView* view, int phase, int kind)
    {
        return view->GetStore() ? view->GetStore()->GetDescriptor(phase, kind).GetCount() : 0;
    }

    // Knows only the suite's shared record. A test that makes its own record has to ask that
    // record for its expected values.
    static double Expected(const std::string& name) { return s_record->Expected(name); }

    static std::unique_ptr<wavetest::GeneratedRecord> s_record;
    ui::BusyIndicator m_indicator;
    std::vector<std::wstring> m_boxes;
    ui::Frame m_frame;
    std::unique_ptr<CWaveMainView> m_view;
    testsupport::TempDir m_out;
};

std::unique_ptr<wavetest::GeneratedRecord> WaveTrendViewsTest::s_record;

// Builds the generator's key for a phase counted from 0: Phase(1, "voltageRms") is
// "phase1.voltageRms", the phase that the tables call L2.
std::string Phase(int p, const char* name) { return "phase" + std::to_string(p) + "." + name; }

// A failed export must leave an error code and no file name, and a later good one must clear the
// error. The message is sent directly here because Export() would count the refusal as a failure.
TEST_F(WaveTrendViewsTest, AViewTellsWhyItsTableWasNotWritten)
{
    Open(*s_record);
    auto* view = Find<CWaveCurrentAndVoltageStatisticView>();
    const std::wstring folder = platform::FromPath(m_out.Path());
    {
        // The fault lasts as long as this object. The inner block ends it before the second
        // export, which goes to the same folder and has to succeed.
        const testsupport::WriteFault full(m_out.Path(), testsupport::WriteFault::Kind::DiskFull);
        EXPECT_EQ(ui::SendMessage(view, CWaveStatisticView::kMsgExport, reinterpret_cast<ui::WParam>(&folder), 0), 0);
    }
    EXPECT_EQ(view->GetExportError(), ENOSPC);
    EXPECT_EQ(view->GetExportedFile(), L"");
    EXPECT_EQ(ui::SendMessage(view, CWaveStatisticView::kMsgExport, reinterpret_cast<ui::WParam>(&folder), 0), 1);
    EXPECT_EQ(view->GetExportError(), 0);
    EXPECT_NE(view->GetExportedFile(), L"");
}

// First checks the state in which the view opens by itself, then goes through quantities by list
// choice, comparing the store and the exported table with the generator for each.
TEST_F(WaveTrendViewsTest, TheVoltageAndCurrentViewShowsTheRecordsValues)
{
    Open(*s_record);
    auto* view = Find<CWaveCurrentAndVoltageStatisticView>();
    EXPECT_EQ(view->GetItemId(), 6014u);
    std::uint32_t phases = 0, kinds = 0;
    view->GetHost()->GetMasks(phases, kinds);
    // Bit n stands for phase n, so 0x0F is L1, L2, L3 and the neutral. With the single kind of
    // mask 0x04 that makes the 4 x 1 series counted below.
    EXPECT_EQ(phases, 0x0Fu) << "the checked channels";
    EXPECT_EQ(kinds, 0x04u) << "averages first";
    EXPECT_EQ(view->GetRow()->GetImpCount(), 4);
    ASSERT_NE(view->GetList(), nullptr);
    EXPECT_EQ(view->GetList()->GetSelectedItem(), 6014u) << "the list asked the view for its item";
    EXPECT_EQ(Area()->Panes().Docking().FindPane(static_cast<unsigned>(view->GetPaneId()))->GetTitle(),
              WaveText(6014));

    struct Case {
        std::uint32_t item;
        std::uint32_t kinds;
        const char* expected;  // per phase 0-3
        double tolerance;
        std::wstring unit;
    };
    // Only the first case has bit 0x01 (0x07 & 0x01 is 1, 0x04 & 0x01 is 0), so only it reaches
    // the check of the MAX and MIN columns at the end of the loop.
    const Case cases[] = {
        {6014, 0x07, "voltageRms", 0.05, L"V"},
        {6015, 0x04, "currentRms", 0.01, L"A"},
        {6020, 0x04, "voltageHarmonic1", 0.05, L"V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Choose(view, c.item, c.kinds);
        ASSERT_EQ(view->GetItemId(), c.item);
        const Table table = Export(view);
        EXPECT_EQ(table.name, WaveText(c.item) + WaveText(10105) + c.unit);
        ASSERT_FALSE(table.rows.empty());
        for (int p = 0; p < 4; ++p) {
            // For the voltages the neutral is expected at 0 without asking the generator; its
            // current does have an expected value, so phase 3 is looked up for currentRms only.
            const double expected = p < 3 || std::string(c.expected) == "currentRms" ? Expected(Phase(p, c.expected)) : 0.0;
            // Phases 0 to 2 give L1_AVG to L3_AVG, phase 3 gives LN_AVG.
            const std::wstring column = (p < 3 ? L"L" + std::to_wstring(p + 1) : std::wstring(L"LN")) + L"_AVG";
            // The store is read at its first position and the table at its last row. The signal is
            // steady, so both must show the same value, and the pair covers both ends of the
            // record.
            EXPECT_NEAR(Value(view, p, kTrendAvg, 0), expected, c.tolerance) << "phase " << p;
            EXPECT_NEAR(table.At(table.rows.size() - 1, column), expected, c.tolerance) << "phase " << p;
        }
        if ((c.kinds & 0x01) != 0) {
            // With a steady signal the largest and the smallest value of an interval are the RMS
            // value itself, within the same tolerance.
            EXPECT_NEAR(table.At(0, L"L2_MAX"), Expected(Phase(1, c.expected)), c.tolerance);
            EXPECT_NEAR(table.At(0, L"L2_MIN"), Expected(Phase(1, c.expected)), c.tolerance);
        }
    }
    // The half-cycle RMS is exported under its own title, one row per half cycle.
    Choose(view, 6026, 0x20);
    const Table halfCycles = Export(view);
    // An empty text on both sides would let the name comparison below pass without a title, so the
    // text is first shown to exist.
    ASSERT_FALSE(WaveText(10115).empty());
    EXPECT_EQ(halfCycles.name, WaveText(10115) + WaveText(10105) + L"V");
    // 50 cycles a second for two seconds are 100 cycles, or 200 half cycles.
    EXPECT_EQ(halfCycles.rows.size(), 200u) << "two seconds of 50 Hz";
    EXPECT_NEAR(halfCycles.At(100, L"L2_RMS"), Expected(Phase(1, "voltageRms")), 0.05);
    // Rows step by 10 ms from the start of the record.
    EXPECT_NE(halfCycles.times[0].find(L"07:08:09.010"), std::wstring::npos) << platform::WideToUtf8(halfCycles.times[0]);
    EXPECT_NE(halfCycles.times[1].find(L"07:08:09.020"), std::wstring::npos) << platform::WideToUtf8(halfCycles.times[1]);
}

// Phase 3 means the total in this view, not the neutral: its series and columns are called ALL.
// The numbers are checked against the generator in plain W and Wh, so a result scaled to kilo
// units would fail by a factor of 1000.
TEST_F(WaveTrendViewsTest, PowerAndEnergyAreInWattsAndWattHoursEverywhere)
{
    Open(*s_record);
    auto* view = Add<CWaveCapacityAndEnergyStatisticView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetHost()->GetViewer(), nullptr);
    EXPECT_EQ(view->GetItemId(), 6030u);
    Pump();
    // Titled by the name that carries the unit of the numbers shown.
    EXPECT_EQ(Area()->Panes().Docking().FindPane(static_cast<unsigned>(view->GetPaneId()))->GetTitle(),
              WaveText(10084));
    // Series of the total named "ALL".
    EXPECT_EQ(view->GetHost()->SeriesName(3, kTrendAvg), L"ALL " + WaveText(10109));

    // The title's text number is given apart from the item, as the two differ here. A null
    // totalValue leaves out the check of the total, as for the power factor.
    struct Case {
        std::uint32_t item;
        const char* phaseValue;
        const char* totalValue;
        double relative;
        std::wstring unit;
        unsigned title;
    };
    const Case cases[] = {
        {6030, "activePower", "total.activePower", 3e-3, L"W", 10084},
        {6031, "apparentPower", "total.apparentPower", 3e-3, L"VA", 10085},
        {6032, "reactivePower", "total.reactivePower", 1e-2, L"VAR", 10086},
        {6033, "powerFactor", nullptr, 3e-3, WaveText(10106), 10087},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Choose(view, c.item, 0x04);
        const Table table = Export(view);
        EXPECT_EQ(table.name, WaveText(c.title) + WaveText(10105) + c.unit);
        EXPECT_EQ(table.columns, (std::vector<std::wstring>{L"L1_AVG", L"L2_AVG", L"L3_AVG", L"ALL_AVG"}));
        ASSERT_FALSE(table.rows.empty());
        const std::size_t last = table.rows.size() - 1;
        for (int p = 0; p < 3; ++p) {
            const double expected = Expected(Phase(p, c.phaseValue));
            // The error of a power grows with the apparent power, so that sets the scale even
            // where the active or reactive part is small. For the power factor (6033) the factor 0
            // removes it; a factor of 0.8 then has scale 0.8, raised to 1.0 below, which gives a
            // tolerance of 0.003.
            const double scale = std::max(std::fabs(expected), Expected(Phase(p, "apparentPower")) * (c.item == 6033 ? 0 : 1));
            const double tolerance = c.relative * std::max(scale, 1.0);
            EXPECT_NEAR(Value(view, p, kTrendAvg, 0), expected, tolerance) << "phase " << p;
            EXPECT_NEAR(table.At(last, L"L" + std::to_wstring(p + 1) + L"_AVG"), expected, tolerance) << "phase " << p;
        }
        if (c.totalValue) {
            const double total = Expected(c.totalValue);
            // For the same reason the total's tolerance is a share of the total apparent power,
            // not of the value checked.
            const double tolerance = c.relative * Expected("total.apparentPower");
            EXPECT_NEAR(Value(view, 3, kTrendAvg, 0), total, tolerance);
            EXPECT_NEAR(table.At(last, L"ALL_AVG"), total, tolerance);
        }
    }
    // Energies: summed from the record's start, in Wh.
    struct Energy {
        std::uint32_t item;
        const char* expected;
        std::wstring unit;
        unsigned title;
    };
    // Energies are chosen with the mask 0x20, so their running sums stand in the _RMS columns
    // although they are no RMS values.
    for (const Energy& e : {Energy{6035, "activeEnergy", L"Wh", 10090}, Energy{6036, "apparentEnergy", L"VAh", 10091}}) {
        SCOPED_TRACE(e.item);
        Choose(view, e.item, 0x20);
        const Table table = Export(view);
        EXPECT_EQ(table.name, WaveText(e.title) + WaveText(10105) + e.unit);
        ASSERT_FALSE(table.rows.empty());
        const std::size_t last = table.rows.size() - 1;
        for (int p = 0; p < 4; ++p) {
            const std::string name = p < 3 ? Phase(p, e.expected) : std::string("total.") + e.expected;
            const double expected = Expected(name);
            const std::wstring column = (p < 3 ? L"L" + std::to_wstring(p + 1) : std::wstring(L"ALL")) + L"_RMS";
            // Only the last row and the last stored value hold the energy of the whole record;
            // earlier ones are partial sums. The tolerance is 0.5 % of the expected energy.
            EXPECT_NEAR(table.At(last, column), expected, 5e-3 * expected) << name;
            EXPECT_NEAR(Value(view, p, kRms, Count(view, p, kRms) - 1), expected, 5e-3 * expected) << name;
        }
    }
}

// Covers the views whose quantities belong to the whole system, kept as phase 4 (mask 0x10) in a
// column named DEFAULT, and the flicker view, which goes by phase.
TEST_F(WaveTrendViewsTest, UnbalanceFrequencyAndFluctuationMatchTheSignal)
{
    Open(*s_record);
    auto* unbalance = Add<CWaveImbalanceStatisticView>();
    auto* frequency = Add<CWaveFrequencyStatisticView>();
    auto* flicker = Add<CWaveWaveAndFlickerStatisticView>();
    ASSERT_TRUE(unbalance && frequency && flicker);
    EXPECT_EQ(frequency->GetList(), nullptr) << "the frequency view has no list";

    struct Case {
        std::uint32_t item;
        const char* expected;
        double tolerance;
        std::wstring unit;
    };
    const Case cases[] = {
        {6046, "voltage.positive", 0.5, L"V"},          {6047, "voltage.negative", 0.05, L"V"},
        {6049, "current.positive", 0.02, L"A"},         {6068, "voltage.negativeUnbalance", 0.02, L"％"},
        {6071, "current.zeroUnbalance", 0.05, L"％"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Choose(unbalance, c.item, 0x04);
        std::uint32_t phases = 0, kinds = 0;
        unbalance->GetHost()->GetMasks(phases, kinds);
        EXPECT_EQ(phases, 0x10u) << "always the whole system";
        const Table table = Export(unbalance);
        EXPECT_EQ(table.name, WaveText(c.item) + WaveText(10105) + c.unit);
        EXPECT_EQ(table.columns, std::vector<std::wstring>{L"DEFAULT_AVG"});
        ASSERT_FALSE(table.rows.empty());
        EXPECT_NEAR(table.At(table.rows.size() - 1, L"DEFAULT_AVG"), Expected(c.expected), c.tolerance);
        EXPECT_NEAR(Value(unbalance, 4, kTrendAvg, 0), Expected(c.expected), c.tolerance);
    }

    const Table hertz = Export(frequency);
    // The frequency table's name is made of two texts of its own, without the joining text 10105
    // that the other tables use.
    EXPECT_EQ(hertz.name, WaveText(9999) + WaveText(10118));
    EXPECT_EQ(hertz.columns, std::vector<std::wstring>{L"DEFAULT_RMS"}) << "only the RMS kind is shown";
    ASSERT_FALSE(hertz.rows.empty());
    for (std::size_t row = 0; row < hertz.rows.size(); ++row) {
        EXPECT_NEAR(hertz.rows[row][0], Expected("frequency"), 0.01) << row;
    }
    EXPECT_EQ(frequency->GetRow()->GetImpCount(), 1);
    // The store must put its own text in place of the name handed in; "x" is there to show that it
    // doesn't come back.
    EXPECT_EQ(frequency->GetStore()->SwapName(4, kRms, L"x"), WaveText(10117));
    // Missing texts would make both sides of the comparisons above empty and equal, so both must
    // exist.
    EXPECT_FALSE(WaveText(10117).empty() || WaveText(10118).empty());

    // The record starts away from the fluctuation measure's 230 V reference only in
    // L2 (225 V): the first block's Dmax is that step, and L1 and L3 stay at 0.
    EXPECT_EQ(flicker->GetItemId(), 6040u);
    Choose(flicker, 6041, 0x01);
    const Table dmax = Export(flicker);
    EXPECT_EQ(dmax.name, WaveText(6041) + WaveText(10105) + L"％");
    ASSERT_FALSE(dmax.rows.empty());
    for (int p = 0; p < 3; ++p) {
        // The step is given in percent of the reference: for L2 it is (230 - 225) / 230, about
        // 2.17 %.
        const double expected = Expected(Phase(p, "startFluctuation"));
        EXPECT_NEAR(dmax.At(0, L"L" + std::to_wstring(p + 1) + L"_MAX"), expected, 0.02) << p;
        EXPECT_NEAR(Value(flicker, p, kMax, 0), expected, 0.02) << p;
    }
    // Makes sure that the generator really expects a step in L2. If it expected 0 for all three
    // phases, the loop above would also pass on a measure that never moves.
    EXPECT_GT(Expected(Phase(1, "startFluctuation")), 2.0);
    Choose(flicker, 6042, 0x04);
    EXPECT_EQ(Export(flicker).name, WaveText(6042) + WaveText(10105) + L"s");
}

// In English the tables are named as English reads: the unit in "(Unit: …)", none
// where the quantity has no unit; the Chinese names keep their own form.
TEST_F(WaveTrendViewsTest, TablesAreNamedAsEachLanguageReads)
{
    const auto pack = [](const char* language) {
        return platform::FromPath(std::filesystem::path(ONDRAVA_BUILD_PROGRAM_DIR) / "Language" / language /
                                  "Ondrava.xml");
    };
    // The names are written out here because WaveText reads from the language file under test and
    // would agree with itself whatever that file says.
    struct Case {
        std::uint32_t item;
        const wchar_t* chinese;
        const wchar_t* english;
    };
    const Case voltage[] = {
        {6014, L"电压有效值U rms 单位V", L"Voltage RMS U rms (Unit: V)"},
        {6026, L"电压半波有效值 单位V", L"Voltage half-cycle RMS (Unit: V)"},
    };
    const Case power[] = {
        {6030, L"有功功率P(W) 单位W", L"Active power P(W) (Unit: W)"},
        {6033, L"功率因数 单位无", L"Power factor"},
    };
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        const bool english = std::string(language) == "English";
        // The language is set before the record is opened, so the views added in this round take
        // their texts from the new file.
        ASSERT_TRUE(CZVResourceManager::SetResourceFile(pack(language)));
        Open(*s_record);
        auto* voltageView = Find<CWaveCurrentAndVoltageStatisticView>();
        auto* powerView = Add<CWaveCapacityAndEnergyStatisticView>();
        auto* frequencyView = Add<CWaveFrequencyStatisticView>();
        ASSERT_TRUE(voltageView && powerView && frequencyView);
        // Both pairs need one common type for the list: the views are cast to their base class,
        // and std::span takes the array's length into its type. The voltage and power arrays must
        // therefore have equally many cases, or this line no longer compiles.
        for (const auto& [view, cases] : {std::pair{static_cast<CWaveStatisticView*>(voltageView), std::span(voltage)},
                                          std::pair{static_cast<CWaveStatisticView*>(powerView), std::span(power)}}) {
            for (const Case& c : cases) {
                // The half-cycle RMS (6026) is chosen with the RMS kind, the other quantities with
                // averages.
                Choose(view, c.item, c.item == 6026 ? 0x20 : 0x04);
                EXPECT_EQ(Export(view).name, english ? c.english : c.chinese) << c.item;
            }
        }
        EXPECT_EQ(Export(frequencyView).name, english ? L"Frequency (Unit: Hz)" : L"频率单位:HZ");
    }
    // The resource file is set through a static function and outlives the fixture, so the last
    // language of the loop is not left to the tests that follow.
    CZVResourceManager::SetResourceFile(L"");
}

TEST_F(WaveTrendViewsTest, ViewsFollowChannelsAndTheSelectedRange)
{
    Open(*s_record);
    auto* voltage = Find<CWaveCurrentAndVoltageStatisticView>();
    auto* power = Add<CWaveCapacityAndEnergyStatisticView>();
    auto* unbalance = Add<CWaveImbalanceStatisticView>();
    auto* frequency = Add<CWaveFrequencyStatisticView>();
    auto* flicker = Add<CWaveWaveAndFlickerStatisticView>();
    ASSERT_TRUE(voltage && power && unbalance && frequency && flicker);
    CWaveOrginalViewFrame* raw = m_view->GetRawFrame();

    // Unchecking L3 in the raw-waveform pane.
    auto* box = dynamic_cast<wxCheckBox*>(raw->GetChannels()->GetDlgItem(9503));
    ASSERT_NE(box, nullptr);
    // SetValue changes the box without sending an event in wxWidgets, so the click is built and
    // handed to the handler by hand; otherwise the views would not hear of the change.
    box->SetValue(false);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(click);
    Pump();
    struct Shown {
        CWaveStatisticView* view;
        std::uint32_t phases;
        int series;
    };
    // L3 is phase 2, bit 0x04. Taking it from 0x0F leaves 0x0B and three series; the flicker view
    // has no fourth phase, so its 0x07 becomes 0x03 with two. The two system-wide views keep 0x10
    // and their one series.
    for (const Shown& s : {Shown{voltage, 0x0B, 3}, Shown{power, 0x0B, 3}, Shown{unbalance, 0x10, 1},
                           Shown{frequency, 0x10, 1}, Shown{flicker, 0x03, 2}}) {
        std::uint32_t phases = 0, kinds = 0;
        s.view->GetHost()->GetMasks(phases, kinds);
        EXPECT_EQ(phases, s.phases) << s.view->GetPaneId();
        EXPECT_EQ(s.view->GetRow()->GetImpCount(), s.series) << s.view->GetPaneId();
    }
    // A choice in the list keeps L3 off; checking it again brings it back.
    Choose(voltage, 6015, 0x04);
    EXPECT_EQ(voltage->GetRow()->GetImpCount(), 3);
    box->SetValue(true);
    wxCommandEvent again(wxEVT_CHECKBOX, box->GetId());
    again.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(again);
    Pump();
    EXPECT_EQ(voltage->GetRow()->GetImpCount(), 4);

    // The second second of the record: every view's series start there and its table
    // starts at that time.
    raw->GetHost()->ViewerCommand(tracelume::kCommandSelectRegion, 12800, 25599);
    Pump();
    struct Range {
        CWaveStatisticView* view;
        std::int64_t count;  // values in one second
    };
    // Five values a second means one for every 200 ms, or ten cycles at 50 Hz.
    for (const Range& r : {Range{voltage, 5}, Range{power, 5}, Range{unbalance, 5}, Range{frequency, 5},
                           Range{flicker, 5}}) {
        SCOPED_TRACE(r.view->GetPaneId());
        const Table table = Export(r.view);
        EXPECT_EQ(static_cast<std::int64_t>(table.rows.size()), r.count);
        ASSERT_FALSE(table.times.empty());
        // The half-cycle test finds the record's first row at 07:08:09.010; one second later is
        // 07:08:10.010.
        EXPECT_NE(table.times[0].find(L"07:08:10.010"), std::wstring::npos) << platform::WideToUtf8(table.times[0]);
    }
}

// The list and the viewer share the client width, so each change of the list's width must show up
// in the viewer's. The second toggle has to restore the first layout exactly.
TEST_F(WaveTrendViewsTest, TheListPaneCollapsesAndTheViewerTakesItsPlace)
{
    Open(*s_record);
    auto* view = Find<CWaveCurrentAndVoltageStatisticView>();
    wxWindow* viewer = view->GetHost()->GetViewerWindow();
    ASSERT_NE(viewer, nullptr);
    const int width = view->GetClientSize().x;
    EXPECT_EQ(view->GetList()->GetWindowRect().GetWidth(), CWaveStatisticView::kListWidth);
    EXPECT_EQ(viewer->GetSize().x, width - CWaveStatisticView::kListWidth);
    // Sent and not posted, so the new layout is in place when the call returns and is measured
    // without pumping.
    ui::SendMessage(view, CWaveStatisticView::kMsgToggleList, 1, 0);
    EXPECT_TRUE(view->IsListCollapsed());
    EXPECT_EQ(view->GetList()->GetWindowRect().GetWidth(), CWaveStatisticView::kCollapsedListWidth);
    EXPECT_EQ(viewer->GetSize().x, width - CWaveStatisticView::kCollapsedListWidth);
    ui::SendMessage(view, CWaveStatisticView::kMsgToggleList, 1, 0);
    EXPECT_EQ(viewer->GetSize().x, width - CWaveStatisticView::kListWidth);

    auto* frequency = Add<CWaveFrequencyStatisticView>();
    Pump();
    EXPECT_EQ(frequency->GetHost()->GetViewerWindow()->GetSize().x, frequency->GetClientSize().x)
        << "the frequency view's viewer fills it";
}

}  // namespace

namespace {

// Pst has one value per minute the flicker meter measured. The meter settles during
// the record's first minute: that minute has no value (a gap in the view, "-" in the
// table), and a last minute cut short is never closed. The time axis spans the record,
// each minute's value drawn across its minute.
TEST_F(WaveTrendViewsTest, TheFlickerViewShowsPstOnlyForMinutesTheMeterMeasured)
{
    // A record of 70 s closes one minute and leaves 10 s over, so no measured value remains; 130 s
    // close two, of which the second is measured.
    struct Case {
        double seconds;
        std::size_t minutes;  // closed, the first of them unmeasured
    };
    for (const Case& c : {Case{70.0, 1}, Case{130.0, 2}}) {
        SCOPED_TRACE(c.seconds);
        // 1 % modulation at 10 Hz: a steady flicker the generator knows the Pst of.
        const wavetest::GeneratedRecord modulated(gen::ThreePhaseWaveRecord(6400, c.seconds, 0.005));
        // Makes sure that the flicker is strong. With a Pst near 0, a missing value and a measured
        // one would be hard to tell apart, and a tolerance relative to it would mean little.
        ASSERT_GT(modulated.Expected(Phase(0, "pst")), 1.0);
        Open(modulated);
        auto* flicker = Add<CWaveWaveAndFlickerStatisticView>();
        ASSERT_NE(flicker, nullptr);
        Choose(flicker, 6043, 0x07);
        CWaveViewHost* host = flicker->GetHost();
        const double shownSeconds = static_cast<double>(host->GetViewer()->GetDataLength()) * host->SampleToTime(1.0);
        EXPECT_NEAR(shownSeconds, c.seconds, 0.2) << "the time axis spans the record";
        // The viewer's positions are steps of its time axis, many to a minute, while the store's
        // positions for Pst count minutes. Value(..., 1) below therefore means the same minute as
        // a whole range of positions here.
        const std::int64_t positionsPerMinute = std::llround(60.0 / host->SampleToTime(1.0));

        // What the viewer draws: nothing in the first minute and after the last closed
        // one, each phase's value across the minutes between.
        IRowItem* row = flicker->GetRow();
        // Mask 0x07 asks for three kinds, for each of three phases.
        ASSERT_EQ(row->GetImpCount(), 9) << "three phases, three statistics";
        for (int i = 0; i < row->GetImpCount(); ++i) {
            std::wstring text;
            // Runs one minute past the closed ones on purpose, to see that the cut-off minute
            // draws nothing. For 130 s the minutes 0, 1 and 2 must give 0, 1 and 0; for 70 s both
            // minutes give 0.
            for (std::size_t minute = 0; minute <= c.minutes; ++minute) {
                // The first, middle and last position of a minute: the outer two would show a
                // value that starts or ends one position off.
                for (const std::int64_t at : {std::int64_t{0}, positionsPerMinute / 2, positionsPerMinute - 1}) {
                    const std::int64_t position = static_cast<std::int64_t>(minute) * positionsPerMinute + at;
                    const bool measured = minute >= 1 && minute < c.minutes;
                    EXPECT_EQ(row->GetImp(i)->GetValueAt(row, position, nullptr, nullptr, &text), measured ? 1 : 0)
                        << "series " << i << " at " << position;
                }
            }
        }

        const Table table = Export(flicker);
        EXPECT_EQ(table.name, WaveText(6043) + WaveText(10105) + WaveText(10106));
        EXPECT_EQ(table.columns.size(), 9u) << "Pst has no fourth phase";
        // The unmeasured first minute keeps its row, with cells that have no value, so later rows
        // stay at the index of their minute.
        ASSERT_EQ(table.rows.size(), c.minutes) << "one row a closed minute";
        for (int p = 0; p < 3; ++p) {
            const std::wstring column = L"L" + std::to_wstring(p + 1) + L"_AVG";
            EXPECT_TRUE(std::isnan(table.At(0, column))) << "the first minute has no value: " << p;
            // The gap is a stored NAN, not a missing position: Value would report a failure if the
            // read itself did not succeed.
            EXPECT_TRUE(std::isnan(Value(flicker, p, kTrendAvg, 0))) << p;
            if (c.minutes > 1) {
                // The second minute: the meter has settled.
                const double expected = modulated.Expected(Phase(p, "pst"));
                EXPECT_NEAR(table.At(1, column), expected, 0.1 * expected) << p;
                EXPECT_NEAR(Value(flicker, p, kTrendAvg, 1), expected, 0.1 * expected) << p;
            }
        }
        if (c.minutes > 1) {
            // Row 1 is stamped with the start of its minute, 60 s after the record's start at
            // 07:08:09.
            EXPECT_NE(table.times[1].find(L"07:09:09"), std::wstring::npos) << platform::WideToUtf8(table.times[1]);
        }
    }
}

TEST_F(WaveTrendViewsTest, AColourSchemeChangeAndAReanalysisRedrawTheViews)
{
    Open(*s_record);
    auto* view = Find<CWaveCurrentAndVoltageStatisticView>();
    // 0x05 is the maximum and the average; for four phases that makes the eight series expected
    // below.
    Choose(view, 6014, 0x05);
    ASSERT_EQ(view->GetRow()->GetImpCount(), 8);
    // Every series is named by phase and kind and coloured from the page, when shown
    // and after the scheme changed.
    const auto checkSeries = [view](const char* when) {
        for (int i = 0; i < view->GetRow()->GetImpCount(); ++i) {
            CLineStyleInfo style;
            view->GetRow()->GetImpStyle(view->GetRow()->GetImp(i), &style);
            EXPECT_EQ(style.m_lineColor, view->GetHost()->SeriesColour(style.m_phase, style.m_kindIndex))
                << when << ' ' << i;
            EXPECT_EQ(style.m_name, view->GetHost()->SeriesName(style.m_phase, style.m_kindIndex)) << when << ' ' << i;
            EXPECT_FALSE(style.m_name.empty()) << when << ' ' << i;
        }
    };
    checkSeries("shown");
    // No pumping follows: the series must have their new colours when this call returns.
    m_view->BroadcastRefresh();
    checkSeries("recoloured");
    // A re-analysis (the settings' OK) builds the same display again from new results.
    WavePaneCommand settings{CWaveStatisticView::kSettingsOpened, 0, 0, 4};
    EXPECT_EQ(ui::SendMessage(view, CWaveStatisticView::kMsgPaneCommand, reinterpret_cast<ui::WParam>(&settings), 0),
              -1);
    // The view drops its lines as soon as the settings open and shows none until it hears of the
    // new results. Without this check, the eight lines at the end could simply be the old ones.
    EXPECT_EQ(view->GetRow()->GetImpCount(), 0);
    WavePaneCommand reanalysed{CWaveStatisticView::kReanalysed, 0, 0, 4};
    EXPECT_EQ(ui::SendMessage(view, CWaveStatisticView::kMsgPaneCommand, reinterpret_cast<ui::WParam>(&reanalysed), 0),
              -1);
    Pump();
    EXPECT_EQ(view->GetRow()->GetImpCount(), 8);
    std::uint32_t phases = 0, kinds = 0;
    view->GetHost()->GetMasks(phases, kinds);
    // The chosen kinds must outlast the time without lines; a view that fell back to its opening
    // state would show 0x04.
    EXPECT_EQ(kinds, 0x05u);
    EXPECT_NEAR(Value(view, 0, kMax, 0), Expected(Phase(0, "voltageRms")), 0.05);
}

// The settings dialog as a user closes it: Cancel leaves every view's lines as they
// were; OK analyses the record again and the lines come back from the new results.
TEST_F(WaveTrendViewsTest, TheSettingsDialogsCancelLeavesTheViewsAlone)
{
    Open(*s_record);
    auto* view = Find<CWaveCurrentAndVoltageStatisticView>();
    ASSERT_EQ(view->GetRow()->GetImpCount(), 4);
    struct Case {
        const char* name;
        unsigned button;
        bool reanalysed;
    };
    // Cancel comes first, while the view still shows the first analysis, so its check can't be met
    // by lines that a re-analysis has just drawn.
    const Case cases[] = {{"Cancel", 6908, false}, {"OK", 6907, true}};
    for (const Case& c : cases) {
        // Set up before the dialog is opened, because OnAnalysisSetup returns only when the dialog
        // has closed. That is also why the case may be captured by reference. The button is found
        // by the caption that the dialog's template gives for its number, so no text is written
        // out here.
        uitest::WhenModalOpens([&c](wxDialog& dialog) {
            wxButton* button =
                uitest::FindButton(dialog, wavetest::TemplateCaption(CWaveAnalysisSetupDlg::kTemplateId, c.button));
            ASSERT_NE(button, nullptr) << c.name;
            uitest::PressButton(button);
        });
        EXPECT_EQ(m_view->OnAnalysisSetup(), c.reanalysed) << c.name;
        Pump();
        EXPECT_EQ(view->GetRow()->GetImpCount(), 4) << c.name << ": the lines are still drawn";
        EXPECT_NEAR(Value(view, 0, kTrendAvg, 0), Expected(Phase(0, "voltageRms")), 0.05) << c.name;
    }
}

// The value axis of one viewer row as the channel tree draws it: every series asks
// for the scale, and every label names its unit and fits the room the tree leaves
// it beside the ticks.
void ExpectValueAxis(const char* name, IRowItem* row, wxWindow* viewer, const std::wstring& unit)
{
    ASSERT_NE(row, nullptr) << name;
    ASSERT_GT(row->GetImpCount(), 0) << name;
    for (int i = 0; i < row->GetImpCount(); ++i) {
        CLineStyleInfo style;
        row->GetImpStyle(row->GetImp(i), &style);
        EXPECT_NE(style.m_showScale, 0) << name << " series " << i;
    }
    // With a null parent, FindWindowByName would search the windows of the whole program and might
    // find another pane's tree. A missing viewer therefore gives null here and a failure with the
    // case's name.
    wxWindow* tree = viewer ? wxWindow::FindWindowByName("CTracelumeTreeCtrl", viewer) : nullptr;
    ASSERT_NE(tree, nullptr) << name;
    // The tree's width less 10 pixels for the ticks is what a label may fill.
    const int room = tree->GetClientSize().x - 10;
    // Passed by address, so the row may put its own number of divisions in place of 4; the loop
    // below goes by what comes back.
    int count = 4;
    row->SetScaleDivisions(&count);
    // Nothing is drawn on this bitmap. It only gives the context something to measure text on, so
    // its size doesn't matter, whereas the font set below decides the widths.
    gfx::Bitmap scratch(1, 1);
    gfx::Context dc(scratch);
    dc.SetFont({L"Arial", 10});
    int labels = 0;
    double position = 0;
    std::wstring text;
    // A scale of n divisions has n + 1 marks, hence <=: up to five labels for four divisions. The
    // loop stops early at the first mark for which the row gives no label.
    for (int k = 0; k <= count && row->GetScaleLabel(k, &position, &text) != 0; ++k, ++labels) {
        // The label must be longer than its unit, so a bare "V" without a number fails.
        EXPECT_TRUE(text.size() > unit.size() && text.compare(text.size() - unit.size(), unit.size(), unit) == 0)
            << name << ": " << platform::WideToUtf8(text);
        EXPECT_LE(dc.TextExtent(text).width, room) << name << ": " << platform::WideToUtf8(text);
    }
    // With no labels the loop would check nothing and pass; two are the least from which a scale
    // can be read.
    EXPECT_GE(labels, 2) << name;
}

// A quantity that cannot be negative reads its value axis from 0 up, even with a
// phase at 0 (the neutral's voltage) among those shown.
TEST_F(WaveTrendViewsTest, AxesOfQuantitiesThatCannotBeNegativeReadFromZero)
{
    Open(*s_record);
    auto* voltage = Find<CWaveCurrentAndVoltageStatisticView>();
    ASSERT_NE(voltage, nullptr);
    for (const std::uint32_t item : {6014u, 6015u}) {
        SCOPED_TRACE(item);
        Choose(voltage, item, 0x04);
        IRowItem* row = voltage->GetRow();
        ASSERT_NE(row, nullptr);
        int count = 4;
        row->SetScaleDivisions(&count);
        double position = 0.0;
        std::wstring text;
        int labels = 0;
        for (int k = 0; k <= count && row->GetScaleLabel(k, &position, &text) != 0; ++k, ++labels) {
            // Any minus sign in a label counts, so the check needs no parsing of numbers and
            // units.
            EXPECT_EQ(text.find(L'-'), std::wstring::npos) << "a label below 0: " << platform::WideToUtf8(text);
        }
        // Keeps the test from passing on an axis without labels.
        EXPECT_GE(labels, 2);
    }
}

// Every pane that draws analog values shows its scale: numbers and units beside
// the curves, in the raw-waveform pane as in the statistic views.
TEST_F(WaveTrendViewsTest, EveryPaneDrawingValuesShowsItsScale)
{
    Open(*s_record);
    CWaveOrginalViewFrame* raw = m_view->GetRawFrame();
    auto* voltage = Find<CWaveCurrentAndVoltageStatisticView>();
    auto* power = Add<CWaveCapacityAndEnergyStatisticView>();
    auto* unbalance = Add<CWaveImbalanceStatisticView>();
    auto* frequency = Add<CWaveFrequencyStatisticView>();
    ASSERT_TRUE(voltage && power && unbalance && frequency);
    // Changed before the table of cases is built, so the rows and units there belong to these
    // quantities and not to those with which the views open.
    Choose(power, 6032, 0x04);
    Choose(unbalance, 6068, 0x04);
    struct Case {
        const char* name;
        IRowItem* row;
        CWaveViewHost* host;
        std::wstring unit;
    };
    // These are the units as the axes write them, which differ from the tables' in places: "%"
    // here against the full-width sign in the unbalance table's name. The two raw rows share one
    // host and so are measured against the same tree.
    const Case cases[] = {
        {"raw voltage", raw->GetVoltageRow(), raw->GetHost(), L"V"},
        {"raw current", raw->GetCurrentRow(), raw->GetHost(), L"A"},
        {"voltage RMS", voltage->GetRow(), voltage->GetHost(), L"V"},
        {"reactive power", power->GetRow(), power->GetHost(), L"VAR"},
        {"voltage unbalance", unbalance->GetRow(), unbalance->GetHost(), L"%"},
        {"frequency", frequency->GetRow(), frequency->GetHost(), L"HZ"},
    };
    for (const Case& c : cases) {
        ExpectValueAxis(c.name, c.row, c.host->GetViewerWindow(), c.unit);
    }
}

}  // namespace
