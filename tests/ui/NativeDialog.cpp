/*
 * Drives native dialogs through GTK functions looked up by name in the running process, so no GTK
 * header is needed. The modal hook tells when a dialog opens, and a one-shot timer then runs one
 * step per tick inside that dialog's own loop. The free functions are what steps use to read the
 * widget tree or to answer.
 */
#include "tests/ui/NativeDialog.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <wx/dialog.h>

namespace uitest {
namespace {

using GType = unsigned long;
// Laid out field for field like GLib's list node, because the lists GTK returns are read through
// it; the order of the members must stay.
struct GList {
    void* data;
    GList* next;
    GList* prev;
};

template <class Function>
Function Gtk(const char* name)
{
    auto* function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    if (function == nullptr) {
        ADD_FAILURE() << "GTK has no " << name;
    }
    // Null is still returned after the failure is recorded, so a caller can test the result before
    // calling it.
    return function;
}

bool IsA(void* widget, const char* typeFunction)
{
    const auto type = Gtk<GType (*)()>(typeFunction);
    const auto check = Gtk<int (*)(void*, GType)>("g_type_check_instance_is_a");
    return type != nullptr && check != nullptr && check(widget, type()) != 0;
}

// The labels inside the widget, in tree order.
void CollectLabels(void* widget, std::string& text)
{
    if (IsA(widget, "gtk_label_get_type")) {
        if (const char* label = Gtk<const char* (*)(void*)>("gtk_label_get_text")(widget)) {
            text += label;
        }
    }
    if (IsA(widget, "gtk_container_get_type")) {
        GList* children = Gtk<GList* (*)(void*)>("gtk_container_get_children")(widget);
        for (GList* child = children; child != nullptr; child = child->next) {
            CollectLabels(child->data, text);
        }
        // Frees only the list nodes; the widgets they point to still belong to the container.
        Gtk<void (*)(GList*)>("g_list_free")(children);
    }
}

void CollectButtons(void* widget, std::vector<std::string>& texts)
{
    if (IsA(widget, "gtk_button_get_type")) {
        std::string text;
        CollectLabels(widget, text);
        texts.push_back(text);
        // A button's labels are joined into one entry and the walk stops there; a button without a
        // label gives an empty string.
        return;
    }
    if (IsA(widget, "gtk_container_get_type")) {
        GList* children = Gtk<GList* (*)(void*)>("gtk_container_get_children")(widget);
        for (GList* child = children; child != nullptr; child = child->next) {
            CollectButtons(child->data, texts);
        }
        Gtk<void (*)(GList*)>("g_list_free")(children);
    }
}

}  // namespace

InNativeDialog::InNativeDialog(std::vector<std::function<void(GtkWidget*)>> steps, std::chrono::milliseconds apart)
    : m_steps(std::move(steps)), m_apart(apart)
{
    Register();
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (m_dialog != nullptr && m_next < m_steps.size()) {
            // The index moves on before the step runs, so a step is never repeated. The timer is
            // started once more even after the last step, and that tick finds nothing to do and
            // ends the chain.
            m_steps[m_next++](m_dialog->GetHandle());
            m_timer.StartOnce(static_cast<int>(m_apart.count()));
        }
    });
}

InNativeDialog::~InNativeDialog()
{
    Unregister();
    EXPECT_EQ(m_next, m_steps.size()) << "the dialog did not run every step";
}

int InNativeDialog::Enter(wxDialog* dialog)
{
    // The step index is not reset here: if step 0 closes one dialog, the next dialog shown
    // continues with step 1.
    m_dialog = dialog;
    m_timer.StartOnce(static_cast<int>(m_apart.count()));
    // wxID_NONE lets the dialog open as usual; another value would be taken as its answer without
    // showing it.
    return wxID_NONE;
}

std::vector<std::string> ButtonTexts(GtkWidget* dialog)
{
    std::vector<std::string> texts;
    CollectButtons(dialog, texts);
    return texts;
}

std::string WindowTitle(GtkWidget* dialog)
{
    const char* title = Gtk<const char* (*)(void*)>("gtk_window_get_title")(dialog);
    // GTK gives null for a window without a title, which a std::string must not be built from.
    return title != nullptr ? title : "";
}

int ShownWidth(GtkWidget* dialog)
{
    const auto width = Gtk<int (*)(void*)>("gtk_widget_get_allocated_width");
    return width != nullptr ? width(dialog) : 0;
}

void Respond(GtkWidget* dialog, int response)
{
    if (!IsA(dialog, "gtk_dialog_get_type")) {
        // A box of the program's own is closed as through the window manager.
        if (const auto close = Gtk<void (*)(GtkWidget*)>("gtk_window_close")) {
            close(dialog);
        }
        return;
    }
    if (const auto respond = Gtk<void (*)(GtkWidget*, int)>("gtk_dialog_response")) {
        respond(dialog, response);
    }
}

}  // namespace uitest
