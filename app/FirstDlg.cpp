/*
 * Builds the start page from one table, kEntries, whose rows give each button its text, look,
 * place and command. The constructor registers the click handlers from it, and OnInitDialog
 * attaches a CFirstButton to each control, then sets its caption, style and size. Row i of the
 * table belongs to m_Buttons[i] throughout. Clicks with a command are sent on to the main window,
 * while the home page link goes through the page's own document launcher.
 */
#include "app/FirstDlg.h"

#include <algorithm>

#include <wx/window.h>

#include "app/CommandIds.h"
#include "app/ModuleDirectory.h"
#include "app/ProgramVersion.h"
#include "core/Ini.h"
#include "app/AppText.h"
#include "core/ZVResourceManager.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/PictureStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageQueue.h"

namespace {

constexpr int kBackgroundPicture = 4135;
constexpr int kPageWidth = 657;
constexpr int kCaptionMargin = 4;

// One row per button. The table has 11 rows and m_Buttons has 11 elements; a row added to one
// needs an element added to the other, or OnInitDialog would index past the array.
struct ButtonEntry {
    unsigned id;
    unsigned caption;  // language string
    // The horizontal alignment stands first here, the reverse of the order SetCaption takes.
    int align;
    int lineAlign;
    int style;
    unsigned command;         // sent to the main window on a click; 0 for none
    int x, y, width, height;  // client pixels of the page
};

constexpr int kNear = CFirstButton::kNear;
constexpr int kCentre = CFirstButton::kCentre;
constexpr int kFar = CFirstButton::kFar;

// The data column on the left, the program column on the right.
constexpr ButtonEntry kEntries[] = {
    {CFirstDlg::kStatisticLocal, 32782, kCentre, kCentre, 0, kCmdOpenLocal, 28, 147, 98, 40},
    {CFirstDlg::kStatisticDevice, 32820, kCentre, kCentre, 0, kCmdOpenDevice, 136, 147, 98, 40},
    {CFirstDlg::kWaveLocal, 32782, kCentre, kCentre, 0, kCmdOpenWaveLocal, 28, 244, 98, 40},
    {CFirstDlg::kWaveDevice, 32820, kCentre, kCentre, 0, kCmdOpenWaveDevice, 136, 244, 98, 40},
    {CFirstDlg::kHelp, 22802, kNear, kNear, 1, kCmdHelpDocument, 303, 266, 92, 18},
    {CFirstDlg::kHomePage, 6183, kNear, kNear, 1, 0, 434, 266, 90, 18},
    {CFirstDlg::kStatisticHeading, 32761, kNear, kNear, 2, 0, 30, 127, 100, 18},
    {CFirstDlg::kWaveHeading, 32763, kNear, kNear, 2, 0, 30, 224, 105, 18},
    {CFirstDlg::kAboutHeading, 6184, kNear, kNear, 2, 0, 265, 127, 100, 18},
    {CFirstDlg::kAbout, 10064, kNear, kNear, 3, 0, 265, 153, 380, 99},
    {CFirstDlg::kVersion, 6185, kFar, kNear, 4, 0, 229, 305, 411, 20},
};

using apptext::String;

// The file name is appended directly, so the directory text has to bring its own trailing
// separator.
CIni Settings() { return CIni(GetModuleDirectory() + L"Ondrava.ini"); }

}  // namespace

CFirstDlg::CFirstDlg() : ui::Dialog(CZVResourceManager::GetResourceManager()->LoadDialogTemplate(kTemplateId)) {
    for (const ButtonEntry& entry : kEntries) {
        if (entry.command != 0) {
            // The handler gets its own copy of the number, as it runs long after this loop has
            // ended.
            const unsigned command = entry.command;
            OnCommand(entry.id, [command] {
                auto* application = dynamic_cast<ui::Application*>(wxTheApp);
                // The main window is looked up at the click, not when the page is built; if there
                // is none, the click does nothing.
                if (ui::Window* main = application != nullptr ? application->GetMainWindow() : nullptr) {
                    ui::SendMessage(main, ui::kMsgCommand, ui::MakeWParam(command, ui::kNotifyClicked), 0);
                }
            });
        }
    }
    // This link's row has command 0, so the loop above gives it no handler.
    OnCommand(kHomePage, [this] { OnHomePage(); });
}

// Destroying the page also destroys m_Launcher, which may hold up the thread for some seconds
// while it waits for a viewer it has ended.
CFirstDlg::~CFirstDlg() = default;

bool CFirstDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    const std::wstring version = ProgramVersionText();
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        const ButtonEntry& entry = kEntries[i];
        CFirstButton& button = m_Buttons[i];
        // A control missing from the template leaves its CFirstButton without a window, and GetWx
        // below would then return null; the other rows still go ahead.
        if (!button.SubclassDlgItem(entry.id, *this)) {
            continue;
        }
        std::wstring caption = String(entry.caption);
        if (entry.id == kVersion) {
            caption += L": " + version;
        }
        button.SetCaption(caption, entry.lineAlign, entry.align);
        button.SetStyle(entry.style);
        // A one-line caption longer than its box (a language with longer words)
        // widens the box to its right, within the page, rather than being cut.
        int width = entry.width;
        if (entry.style == 1 || entry.style == 2) {
            // The limit is what is left of the page to the right of the box. For the home page
            // link at x 434 that is 657 - 434 = 223: a caption measured at 110 gives a width of
            // 114, one at 300 is held to 223, and one at 60 keeps the table's 90.
            width = std::max(width, std::min(CFirstButton::CaptionWidth(caption, entry.style) + kCaptionMargin,
                                             kPageWidth - entry.x));
        }
        // The position and size come from the table for every button, replacing those it had from
        // the template.
        button.GetWx()->SetSize(entry.x, entry.y, width, entry.height);
    }
    // The background picture stretched over the whole page.
    m_Background = gfx::LoadPicture(kBackgroundPicture);
    SetPaintHandler([this](cairo_t* target, int width, int height) {
        const gfx::Bitmap& picture = m_Background;
        gfx::Context context(target);
        // Without a picture the page gets the same colour that CFirstButton fills behind links,
        // headings and paragraphs, so their boxes do not stand out.
        if (picture.IsEmpty()) {
            context.FillRect(gfx::Rect::FromSize(0, 0, width, height), gfx::Brush(gfx::Color{232, 242, 247}));
            return;
        }
        context.DrawBitmap(picture, gfx::Rect::FromSize(0, 0, picture.Width(), picture.Height()),
                           gfx::Rect::FromSize(0, 0, width, height));
    });
    return true;
}

// Returns a pointer into m_Buttons, valid as long as the page; null for an id that is not in the
// table. A button whose control was missing is still returned, with an empty caption.
const CFirstButton* CFirstDlg::GetButton(unsigned id) const {
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        if (kEntries[i].id == id) {
            return &m_Buttons[i];
        }
    }
    return nullptr;
}

void CFirstDlg::OnHomePage() {
    // The address is read anew at each click. OpenWebPage checks it and tells the user about a bad
    // one, so the result needs no handling here.
    m_Launcher.OpenWebPage(Settings().GetString(L"Ondrava", L"Homepage", kDefaultHomePage));
}
