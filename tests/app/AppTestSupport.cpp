/*
 * Drives the program's own application object from the tests, in the place of its user. A command
 * that opens a modal window blocks until that window closes, so its answer, a responder or a
 * queued action, has to be set up before the command runs. Message boxes are recorded in one
 * shared object, which the fixture resets around each test. The fixture also keeps the settings
 * files and restarts the program, so a test does not inherit the frame of the one before.
 */
#include "AppTestSupport.h"

#include <array>
#include <memory>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include "app/MainFrame.h"
#include "app/OndravaApp.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/LocalTime.h"
#include "platform/base/ProgramFolder.h"
#include "platform/ui/DockingPaneManager.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Profile.h"
#include "report/ui/ReportSheet.h"
#include "terminal/CtrlItem.h"
#include "tests/support/TempDir.h"
#include "tests/ui/EventPump.h"
#include "tests/ui/Modal.h"
#include "tools/gen/StatisticFolder.h"

namespace apptest {

COndravaApp& App() { return static_cast<COndravaApp&>(*wxTheApp); }

CMainFrame& Frame() { return *App().GetMainFrame(); }

bool PumpUntil(const std::function<bool()>& condition) { return uitest::PumpUntil(condition); }

void Drain() {
    auto done = std::make_shared<bool>(false);
    // The marker is queued behind the work already waiting, so once it has run, that work has run
    // too. The flag is shared because the marker may still be queued when PumpUntil gives up and
    // this function's locals are gone.
    if (ui::PostToUiThread([done] { *done = true; })) {
        PumpUntil([done] { return *done; });
    }
    // Then the program is idle, as the user would see it: update handlers have run.
    wxTheApp->ProcessIdle();
}

MessageBoxes& Boxes() {
    static MessageBoxes boxes;
    return boxes;
}

void InstallResponder() {
    ui::SetMessageBoxResponder([](const ui::MessageBoxRequest& request) {
        Boxes().shown.push_back(request);
        // Works on a copy, so the callback may replace or clear whileShown while it runs. The
        // answer is read only afterwards, so the callback can still choose it for this very box.
        if (const auto whileShown = Boxes().whileShown) {
            whileShown(request);
        }
        return Boxes().answer;
    });
}

void Restart() {
    if (App().GetMainFrame() != nullptr && Frame().IsWindow()) {
        ui::SendMessage(&Frame(), ui::kMsgClose, kCloseReasonLanguageRestart, 0);
    }
    App().InitInstance();
    Drain();
}

std::filesystem::path ProgramFile(const std::string& relativeUtf8) {
    return platform::ProgramFolder() / platform::ToPath(std::string_view(relativeUtf8));
}

// No bytes means the file is to be absent, and removing one that isn't there is no error. A failed
// write ends only this helper; the test goes on with the failure recorded.
void WriteProgramFile(const std::string& relativeUtf8, const std::optional<std::string>& bytes) {
    const auto file = ProgramFile(relativeUtf8);
    std::error_code error;
    if (!bytes) {
        std::filesystem::remove(file, error);
        return;
    }
    std::filesystem::create_directories(file.parent_path(), error);
    ASSERT_TRUE(platform::AtomicWriteFile(file, *bytes)) << relativeUtf8;
}

std::string ReadProgramFile(const std::string& relativeUtf8) { return testsupport::ReadAll(ProgramFile(relativeUtf8)); }

namespace {

// Visits a child before its own children, depth first, so the searches below find the first match
// in that order. The visitor is copied at every level: results must go through captured
// references.
template <class Visit>
void ForEachChild(wxWindow& parent, Visit visit) {
    for (wxWindow* child : parent.GetChildren()) {
        visit(*child);
        ForEachChild(*child, visit);
    }
}

}  // namespace

void WhenModalOpens(std::function<void(wxDialog&)> action) { uitest::WhenModalOpens(std::move(action)); }

std::vector<std::wstring> StaticTexts(wxWindow& dialog) {
    std::vector<std::wstring> texts;
    ForEachChild(dialog, [&](wxWindow& child) {
        if (auto* text = dynamic_cast<wxStaticText*>(&child)) {
            texts.push_back(text->GetLabelText().ToStdWstring());
        }
    });
    return texts;
}

wxChoice* FindChoice(wxWindow& dialog) {
    wxChoice* found = nullptr;
    ForEachChild(dialog, [&](wxWindow& child) {
        if (found == nullptr) {
            found = dynamic_cast<wxChoice*>(&child);
        }
    });
    return found;
}

// The event is handled before this returns, even if the button is disabled, so a caller to whom
// that matters waits for it first. True means the button was found, not that a handler took the
// click.
bool ClickButton(wxWindow& dialog, const std::wstring& label) {
    wxButton* found = nullptr;
    ForEachChild(dialog, [&](wxWindow& child) {
        auto* button = dynamic_cast<wxButton*>(&child);
        if (found == nullptr && button != nullptr && button->GetLabelText().ToStdWstring() == label) {
            found = button;
        }
    });
    if (found == nullptr) {
        return false;
    }
    wxCommandEvent click(wxEVT_BUTTON, found->GetId());
    click.SetEventObject(found);
    found->ProcessWindowEvent(click);
    return true;
}

void OpenGeneratedStatisticFolder(const std::filesystem::path& parent) {
    gen::StatisticFolderOptions options;
    options.items = {1, 7, 25, 461};
    options.records = 30;
    ASSERT_TRUE(gen::WriteStatisticFolder(parent / "Board1", options));
    const std::int64_t end = *platform::FromLocalTime(2026, 3, 1, 0, 30, 0);
    // The 64-bit end time travels as two words, the low half at index 10 and the high half at
    // index 11. The request carries only the array's address, so the array has to outlive
    // OpenData.
    std::array<std::uint32_t, 14> query = {0, 0, 30, 0, 30, 0, 0, 0, 0, 0, static_cast<std::uint32_t>(end),
                                           static_cast<std::uint32_t>(static_cast<std::uint64_t>(end) >> 32), 0, 0};
    CCtrlItem request{ctrl::kOpenStatistic, reinterpret_cast<std::uintptr_t>(query.data()), 100,
                      platform::FromPath(parent / "Board1")};
    Frame().GetStatisticModel().OpenData(&request);
    Frame().SetStatisticPath(platform::FromPath(parent / "Board1"));
    Frame().SetStatisticLoaded(1);
}

FolderChoice::FolderChoice(const std::filesystem::path& folder) {
    ui::SetPickerResponder([path = platform::FromPath(folder)](const ui::PickerRequest&) { return path; });
}

FolderChoice::~FolderChoice() { ui::SetPickerResponder({}); }

void FinishWizardWhenItOpens(unsigned finishText, std::function<void(wxDialog&)> before) {
    WhenModalOpens([finishText, before = std::move(before)](wxDialog& dialog) {
        const std::wstring label = CZVResourceManager::GetResourceManager()->LoadString(finishText);
        wxButton* finish = nullptr;
        ForEachChild(dialog, [&](wxWindow& child) {
            auto* button = dynamic_cast<wxButton*>(&child);
            if (finish == nullptr && button != nullptr && button->GetLabel() == label) {
                finish = button;
            }
        });
        ASSERT_NE(finish, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return finish->IsEnabled(); }));
        if (before) {
            before(dialog);
        }
        EXPECT_TRUE(ClickButton(dialog, label));
        if (!PumpUntil([&dialog] { return !dialog.IsModal(); })) {
            ADD_FAILURE() << "the wizard stayed open after Finish; the last box: "
                          << (Boxes().shown.empty() ? std::string("none")
                                                    : platform::WideToUtf8(Boxes().shown.back().text));
            dialog.EndModal(static_cast<int>(ui::kIdCancel));
        }
    });
}

WizardsBackCancelled::WizardsBackCancelled() {
    // The cast is tested first, so other dialogs leave the counter alone. With three wizards
    // opened, the first sees 0 and runs, the next two see 1 and 2 and are cancelled, and Count
    // gives 2. The responder holds this object's address, so the destructor must take it out.
    ui::SetDialogResponder([this](ui::Dialog& dialog) {
        return dynamic_cast<CReportSheet*>(&dialog) != nullptr && m_opened++ > 0;
    });
}

WizardsBackCancelled::~WizardsBackCancelled() { ui::SetDialogResponder(nullptr); }

void NotingIndicator::Update(double percent) {
    {
        // The lock is released before the callback and the shown indicator run, so a callback that
        // sends a note itself does not deadlock.
        std::lock_guard lock(m_lock);
        positions.push_back(percent);
    }
    if (onUpdate) {
        onUpdate();
    }
    m_shown.Update(percent);
}

void NotingIndicator::Notify(const std::wstring& text) {
    {
        std::lock_guard lock(m_lock);
        notes.push_back(text);
    }
    m_shown.Notify(text);
}

void AppTest::SetUp() {
    const auto keep = [](const std::string& name) -> std::optional<std::string> {
        return platform::ReadFileBytes(ProgramFile(name));
    };
    m_languageList = keep("Language/Language.xml");
    m_settings = keep("Ondrava.ini");
    Boxes().Clear();
    Boxes().answer = ui::kIdOk;
    Boxes().whileShown = {};
    // A command that opens a folder or file picker finds the user cancelling it,
    // unless the test answers otherwise.
    ui::SetPickerResponder([](const ui::PickerRequest&) { return std::wstring(); });
    // No theme or pane layout of an earlier test comes back (closing saves them).
    if (App().GetMainFrame() != nullptr && Frame().IsWindow()) {
        // Restart would close the frame as well, but only after the profile's removal below, and
        // closing would write the profile again.
        ui::SendMessage(&Frame(), ui::kMsgClose, kCloseReasonLanguageRestart, 0);
    }
    std::error_code ignored;
    std::filesystem::remove(ui::ProfileFile(), ignored);
    Restart();
}

// A file kept as no value is removed again, so one a test created does not reach the next test.
// The frame stays as the test left it until the next SetUp closes it.
void AppTest::TearDown() {
    WriteProgramFile("Language/Language.xml", m_languageList);
    WriteProgramFile("Ondrava.ini", m_settings);
    Boxes().Clear();
    Boxes().answer = ui::kIdOk;
    Boxes().whileShown = {};
}

std::wstring String(unsigned id) { return CZVResourceManager::GetResourceManager()->LoadString(id); }

wxAuiTabCtrl* TabRowOf(std::uint32_t paneId) {
    const ui::DockingPane* pane = Frame().GetPaneManager().GetManager().FindPane(paneId);
    const wxAuiNotebook* book = pane != nullptr && pane->GetGroup() != nullptr ? pane->GetGroup()->book : nullptr;
    if (book == nullptr) {
        return nullptr;
    }
    for (wxWindow* child : book->GetChildren()) {
        if (auto* tabs = dynamic_cast<wxAuiTabCtrl*>(child)) {
            return tabs;
        }
    }
    return nullptr;
}

TabsInView DrawnTabs(std::uint32_t paneId) {
    TabsInView drawn;
    wxAuiTabCtrl* tabs = TabRowOf(paneId);
    if (tabs == nullptr || tabs->GetPageCount() == 0) {
        return drawn;
    }
    // Each tab drawn sets its place anew, empty when out of view.
    const wxRect unset(-1, -1, 1, 1);
    // The mark is not empty, so it differs both from a drawn tab's place and from the empty one of
    // a tab out of view. Waiting on page 0 therefore works even when that tab is scrolled away.
    for (std::size_t page = 0; page < tabs->GetPageCount(); ++page) {
        tabs->GetPage(page).rect = unset;
    }
    tabs->Refresh();
    PumpUntil([&] { return tabs->GetPage(0).rect != unset; });
    const ui::DockingPaneManager& manager = Frame().GetPaneManager().GetManager();
    for (std::size_t page = 0; page < tabs->GetPageCount(); ++page) {
        const wxAuiNotebookPage& tab = tabs->GetPage(page);
        if (tab.rect.IsEmpty()) {
            continue;
        }
        drawn.shown.push_back(page);
        const std::wstring caption = tab.caption.ToStdWstring();
        // GetRight is the last column inside the tab: in a row 200 wide, a tab at 150 of width 50
        // ends at 199 and is whole, while width 51 ends at 200 and counts as cut.
        if (tab.rect.width < manager.TabRowWidth({caption}) || tab.rect.GetRight() >= tabs->GetClientSize().x) {
            drawn.cut.push_back(caption);
        }
    }
    return drawn;
}

}  // namespace apptest
