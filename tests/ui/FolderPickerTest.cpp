// The toolkit's folder dialog as the user answers it: a folder whose name holds
// bytes that are not text is still what the user chose, and comes back marked, not
// as the empty answer of a cancel.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>
#include <string>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include "platform/ui/FilePicker.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kGtkResponseAccept = -3;
constexpr int kGtkResponseCancel = -6;

// GTK 3, which wx is built on and loads: the chooser set and answered as by the user.
template <class Function>
Function Gtk(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

// Acts in the folder dialog while it runs, as a user does, a step at a time: the
// toolkit tells of the modal dialog it shows (its native ones are no top-level
// windows of its list), and the loop the dialog runs takes each step a moment after
// the one before, so that the chooser has read the folder meanwhile.
class InTheDialog : public wxModalDialogHook {
public:
    explicit InTheDialog(std::vector<std::function<void(GtkWidget*)>> steps) : m_steps(std::move(steps))
    {
        Register();
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (m_dialog != nullptr && m_next < m_steps.size()) {
                m_steps[m_next++](m_dialog->GetHandle());
                m_timer.StartOnce(kStepMs);
            }
        });
    }
    ~InTheDialog() override
    {
        Unregister();
        EXPECT_EQ(m_next, m_steps.size()) << "the folder dialog did not run every step";
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_dialog = dialog;
        m_timer.StartOnce(kStepMs);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { m_dialog = nullptr; }

private:
    static constexpr int kStepMs = 500;
    std::vector<std::function<void(GtkWidget*)>> m_steps;
    std::size_t m_next = 0;
    wxTimer m_timer;
    wxDialog* m_dialog = nullptr;
};

TEST(FolderPicker, AChosenFolderWhoseNameIsNoTextComesBackMarked) {
    testsupport::TempDir dir;
    struct Case {
        const char* row;
        std::string name;  // bytes
        std::wstring chosen;
    };
    const Case cases[] = {
        {"a name of text", "数据", L"数据"},
        {"a byte that is no UTF-8", std::string("bad\xFF"), std::wstring(L"bad") + wchar_t(0xFFFD)},
    };
    for (const Case& c : cases) {
        const std::string folder = dir.Path().string() + "/" + c.name;
        std::filesystem::create_directory(std::filesystem::path(folder));
        // The folder selected in its parent's list, then the chooser's accept button.
        const auto select = Gtk<int (*)(GtkWidget*, const char*)>("gtk_file_chooser_set_filename");
        const auto respond = Gtk<void (*)(GtkWidget*, int)>("gtk_dialog_response");
        ASSERT_TRUE(select != nullptr && respond != nullptr);
        const InTheDialog user({[&](GtkWidget* chooser) { select(chooser, folder.c_str()); },
                                [&](GtkWidget* chooser) { respond(chooser, kGtkResponseAccept); }});
        const std::wstring chosen = ui::BrowseForFolder(L"folder", nullptr, L"", L"");
        const std::wstring expected = std::filesystem::path(dir.Path()).wstring() + L"/" + c.chosen;
        EXPECT_EQ(chosen, expected) << c.row;
    }
}

// A remembered folder that has gone (its drive pulled out) opens the dialog on the
// nearest folder above it that is still there: opened on no folder, the toolkit
// shows its recent files, where a folder the user types in is not taken.
TEST(FolderPicker, AFolderThatWentOpensTheDialogOnTheNearestFolderStillThere) {
    testsupport::TempDir dir;
    const auto current = Gtk<char* (*)(GtkWidget*)>("gtk_file_chooser_get_current_folder");
    const auto respond = Gtk<void (*)(GtkWidget*, int)>("gtk_dialog_response");
    const auto release = Gtk<void (*)(void*)>("g_free");
    ASSERT_TRUE(current != nullptr && respond != nullptr && release != nullptr);
    std::string opened;
    {
        const InTheDialog user({[&](GtkWidget* chooser) {
            if (char* folder = current(chooser)) {
                opened = folder;
                release(folder);
            }
            respond(chooser, kGtkResponseCancel);
        }});
        const std::filesystem::path gone = dir.Path() / "gone" / "deeper";
        EXPECT_EQ(ui::BrowseForFolder(L"folder", nullptr, gone.wstring(), L""), L"");
    }
    EXPECT_EQ(opened, dir.Path().string());
}

}  // namespace
