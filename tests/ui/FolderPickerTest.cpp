// The toolkit's folder and file dialogs as the user meets them: each opens in a
// folder, never in the toolkit's recent files; a folder whose name holds bytes that
// are not text is still what the user chose, and comes back marked, not as the
// empty answer of a cancel.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>
#include <string>

#include "platform/ui/FilePicker.h"
#include "tests/ui/NativeDialog.h"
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

using InTheDialog = uitest::InNativeDialog;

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

// The folder a dialog opens in, as the chooser tells it; it is then cancelled.
std::string OpenedFolder(const std::function<void()>& show)
{
    const auto current = Gtk<char* (*)(GtkWidget*)>("gtk_file_chooser_get_current_folder");
    const auto respond = Gtk<void (*)(GtkWidget*, int)>("gtk_dialog_response");
    const auto release = Gtk<void (*)(void*)>("g_free");
    if (current == nullptr || respond == nullptr || release == nullptr) {
        ADD_FAILURE() << "no file chooser functions";
        return {};
    }
    std::string opened;
    const InTheDialog user({[&](GtkWidget* chooser) {
        if (char* folder = current(chooser)) {
            opened = folder;
            release(folder);
        }
        respond(chooser, kGtkResponseCancel);
    }});
    show();
    return opened;
}

// A remembered folder that has gone (its drive pulled out) opens the dialog on the
// nearest folder above it that is still there: opened on no folder, the toolkit
// shows its recent files, where a folder the user types in is not taken.
TEST(FolderPicker, AFolderThatWentOpensTheDialogOnTheNearestFolderStillThere) {
    testsupport::TempDir dir;
    const std::filesystem::path gone = dir.Path() / "gone" / "deeper";
    EXPECT_EQ(OpenedFolder([&] { EXPECT_EQ(ui::BrowseForFolder(L"folder", nullptr, gone.wstring(), L""), L""); }),
              dir.Path().string());
}

// The home folder for the test's run.
class HomeFolder {
public:
    explicit HomeFolder(const std::filesystem::path& home)
    {
        if (const char* before = std::getenv("HOME")) {
            m_before = before;
        }
        setenv("HOME", home.c_str(), 1);
    }
    ~HomeFolder()
    {
        if (m_before) {
            setenv("HOME", m_before->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }

private:
    std::optional<std::string> m_before;
};

// A dialog with nothing remembered (a fresh program folder) opens in the home
// folder, and one asked to open on a file opens in the file's folder: on no folder
// the toolkit shows its recent files, where a folder typed in and Return are not
// taken and Open stays grey.
TEST(FolderPicker, EveryDialogOpensInAFolderWhenNoneIsRemembered) {
    testsupport::TempDir home;
    testsupport::TempDir files;
    const HomeFolder user(home.Path());
    std::ofstream(files.Path() / "logo.jpg") << "picture";
    const std::wstring file = (files.Path() / "logo.jpg").wstring();
    struct Case {
        const char* row;
        std::function<void()> show;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"folder, nothing remembered", [] { ui::BrowseForFolder(L"folder", nullptr, L"", L""); }, home.Path()},
        {"open, nothing remembered", [] { ui::OpenFileDialog(nullptr, L"open", L"*.*|*.*||", L"", L""); },
         home.Path()},
        {"save, nothing remembered", [] { ui::SaveFileDialog(nullptr, L"save", L"*.rcg|*.rcg||", L"rcg", L""); },
         home.Path()},
        {"open on a file", [&] { ui::OpenFileDialog(nullptr, L"open", L"*.jpg|*.jpg||", L"jpg", file); },
         files.Path()},
        {"save on a folder gone", [&] {
             ui::SaveFileDialog(nullptr, L"save", L"*.rcg|*.rcg||", L"rcg", (files.Path() / "gone").wstring());
         },
         files.Path()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenedFolder(c.show), c.expected.string()) << c.row;
    }
}

}  // namespace
