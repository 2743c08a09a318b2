#include "platform/ui/FilePicker.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include "platform/base/Encoding.h"
#include "platform/base/UserFolders.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"

// GTK 3, which wx is built on and links: the chooser's own answer, as bytes.
extern "C" {
char* gtk_file_chooser_get_filename(GtkWidget* chooser);
void g_free(void* memory);
}

namespace ui {
namespace {

std::mutex g_filePickerResponderLock;
PickerResponder g_filePickerResponder;

PickerResponder CurrentFilePickerResponder() {
    std::lock_guard guard(g_filePickerResponderLock);
    return g_filePickerResponder;
}

bool IsFolder(const std::wstring& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(platform::ToPath(path), error);
}

wxWindow* Parent(Window* owner) {
    if (owner != nullptr && Window::SerialOf(owner) != 0 && owner->GetWx() != nullptr) {
        return owner->GetWx();
    }
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

// Where a dialog opens: the folder asked for, else the root folder, else the
// nearest folder above the path asked for that is still there (a remembered folder
// on a drive since pulled out, or the folder of a file asked for), else the home
// folder. Opened on no folder, the toolkit shows its list of recent files instead,
// where a folder typed in is not taken and nothing can be chosen.
std::wstring StartFolder(const PickerRequest& request) {
    if (IsFolder(request.initialFolder)) {
        return request.initialFolder;
    }
    if (IsFolder(request.rootFolder)) {
        return request.rootFolder;
    }
    if (!request.initialFolder.empty()) {
        std::filesystem::path above = platform::ToPath(request.initialFolder).lexically_normal();
        while (above.has_relative_path()) {
            above = above.parent_path();
            if (IsFolder(platform::FromPath(above))) {
                return platform::FromPath(above);
            }
        }
    }
    return platform::FromPath(platform::HomeFolder());
}

std::wstring ShowFolder(const PickerRequest& request, Window* owner) {
    const std::wstring start = StartFolder(request);
    wxDirDialog dialog(Parent(owner), wxString(request.title), wxString(start),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) {
        return {};
    }
    if (!dialog.GetPath().empty()) {
        return dialog.GetPath().ToStdWstring();
    }
    // A name that is not valid text comes back empty from the toolkit, as if the
    // user had cancelled: the chosen folder is returned with such bytes marked
    // (U+FFFD), so that the caller can say why it cannot be opened.
    std::wstring chosen;
    if (char* bytes = gtk_file_chooser_get_filename(dialog.GetHandle())) {
        chosen = platform::Utf8ToWide(bytes);
        g_free(bytes);
    }
    return chosen;
}

std::wstring ShowFile(const PickerRequest& request, Window* owner) {
    const bool save = request.kind == PickerRequest::Kind::SaveFile;
    const long style = save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    wxFileDialog dialog(Parent(owner), wxString(request.title), wxString(StartFolder(request)), wxString(),
                        wxString(ToWildcard(request.filter)), style);
    if (dialog.ShowModal() != wxID_OK) {
        return {};
    }
    const std::wstring path = dialog.GetPath().ToStdWstring();
    return save ? WithDefaultExtension(path, request.defaultExtension) : path;
}

std::wstring Pick(const PickerRequest& request, Window* owner) {
    std::wstring chosen;
    const auto answered = CallOnUiThread([&]() -> LResult {
        if (const PickerResponder responder = CurrentFilePickerResponder()) {
            chosen = responder(request);
        } else {
            chosen = request.kind == PickerRequest::Kind::Folder ? ShowFolder(request, owner) : ShowFile(request, owner);
        }
        return 1;
    });
    return answered ? chosen : std::wstring();
}

std::wstring PickFile(PickerRequest::Kind kind, Window* owner, const std::wstring& title, const std::wstring& filter,
                      const std::wstring& defaultExtension, const std::wstring& initialFolder) {
    PickerRequest request;
    request.kind = kind;
    request.title = title;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    request.initialFolder = initialFolder;
    return Pick(request, owner);
}

}  // namespace

void SetPickerResponder(PickerResponder responder) {
    std::lock_guard guard(g_filePickerResponderLock);
    g_filePickerResponder = std::move(responder);
}

std::wstring BrowseForFolder(const std::wstring& title, Window* owner, const std::wstring& initialFolder,
                             const std::wstring& rootFolder) {
    PickerRequest request;
    request.kind = PickerRequest::Kind::Folder;
    request.title = title;
    request.initialFolder = initialFolder;
    request.rootFolder = rootFolder;
    return Pick(request, owner);
}

std::wstring OpenFileDialog(Window* owner, const std::wstring& title, const std::wstring& filter,
                            const std::wstring& defaultExtension, const std::wstring& initialFolder) {
    return PickFile(PickerRequest::Kind::OpenFile, owner, title, filter, defaultExtension, initialFolder);
}

std::wstring SaveFileDialog(Window* owner, const std::wstring& title, const std::wstring& filter,
                            const std::wstring& defaultExtension, const std::wstring& initialFolder) {
    return PickFile(PickerRequest::Kind::SaveFile, owner, title, filter, defaultExtension, initialFolder);
}

std::wstring ToWildcard(const std::wstring& filter) {
    std::wstring result = filter;
    while (!result.empty() && result.back() == L'|') {
        result.pop_back();
    }
    return result;
}

std::wstring WithDefaultExtension(const std::wstring& path, const std::wstring& defaultExtension) {
    std::wstring extension = defaultExtension;
    if (extension.rfind(L"*.", 0) == 0) {
        extension.erase(0, 2);
    } else if (extension.rfind(L".", 0) == 0) {
        extension.erase(0, 1);
    }
    if (extension.empty() || extension.find_first_of(L"*?") != std::wstring::npos || path.empty()) {
        return path;
    }
    const auto slash = path.find_last_of(L'/');
    const auto dot = path.find_last_of(L'.');
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash + 1)) {
        return path;
    }
    return path + L"." + extension;
}

}  // namespace ui
