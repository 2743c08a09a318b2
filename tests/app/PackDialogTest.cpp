// Dialogs the program builds from its language pack: the resource manager's
// template, handed to the window layer, gives the dialog the pack describes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/ui/Dialog.h"
#include "tests/support/TempDir.h"
#include "tests/ui/DialogFixtures.h"

namespace {

TEST(PackDialog, TextsComeFromTheLanguagePack) {
    testsupport::TempDir dir;
    const auto pack = dir.Write("Ondrava.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<resource LANGID="2052">
  <dialog id="700" style="0x80C800C0" position="0, 0, 120, 50" fontface="MS Sans Serif" fontsize="8" caption="选择">
    <control class="STATIC" style="0x50020000" position="7, 7, 100, 8" caption="请选择数据文件夹"/>
    <control class="BUTTON" id="1" style="0x50030001" position="63, 30, 50, 14" caption="确定"/>
  </dialog>
</resource>)");
    ASSERT_TRUE(CZVResourceManager::SetResourceFile(platform::FromPath(pack)));
    {
        ui::Dialog dialog(CZVResourceManager::GetResourceManager()->LoadDialogTemplate(700));
        ASSERT_TRUE(dialog.Create(nullptr));
        EXPECT_EQ(dialog.GetWindowText(), L"选择");
        EXPECT_EQ(dialog.GetDlgItemText(1), L"确定");
        EXPECT_EQ(dialog.GetDlgCtrlID(), 700u);
    }
    CZVResourceManager::SetResourceFile(L"");
}

// The dialog of every class as a language pack writes it.
std::string PackOf(const DialogTemplateInfo& info) {
    auto hex = [](std::uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", value);
        return std::string(text);
    };
    auto position = [](int x, int y, int cx, int cy) {
        return std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(cx) + ", " + std::to_string(cy);
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resource LANGID=\"2052\">\n  <dialog id=\"" +
                      std::to_string(info.helpId) + "\" style=\"" + hex(info.style) + "\" position=\"" +
                      position(info.x, info.y, info.cx, info.cy) + "\" fontface=\"" +
                      platform::WideToUtf8(info.fontFace) + "\" fontsize=\"" + std::to_string(info.fontSize) +
                      "\" caption=\"" + platform::WideToUtf8(info.caption) + "\">\n";
    for (const auto& item : info.items) {
        xml += "    <control class=\"" + platform::WideToUtf8(item.className) + "\" id=\"" + std::to_string(item.id) +
               "\" style=\"" + hex(item.style) + "\" position=\"" + position(item.x, item.y, item.cx, item.cy) +
               "\" caption=\"" + platform::WideToUtf8(item.caption) + "\"/>\n";
    }
    return xml + "  </dialog>\n</resource>\n";
}

TEST(PackDialog, EveryClassFromThePackSitsAsItsTemplateSaysWithThePacksTexts) {
    const DialogTemplateInfo every = uitest::EveryClass();
    testsupport::TempDir dir;
    ASSERT_TRUE(CZVResourceManager::SetResourceFile(platform::FromPath(dir.Write("Ondrava.xml", PackOf(every)))));
    {
        ui::Dialog fromPack(CZVResourceManager::GetResourceManager()->LoadDialogTemplate(every.helpId));
        ui::Dialog direct(every);
        ASSERT_TRUE(fromPack.Create(nullptr));
        ASSERT_TRUE(direct.Create(nullptr));
        EXPECT_EQ(fromPack.GetWindowText(), L"全部控件");
        EXPECT_EQ(fromPack.GetLayoutUnits().baseX, direct.GetLayoutUnits().baseX);
        EXPECT_EQ(fromPack.GetLayoutUnits().baseY, direct.GetLayoutUnits().baseY);
        EXPECT_EQ(fromPack.GetWx()->GetClientSize(), direct.GetWx()->GetClientSize());
        // The layout of the directly built dialog is checked by hand above (positions,
        // growth, no overlap, no clipping); the pack's dialog must be the same.
        for (const auto& item : every.items) {
            ASSERT_NE(fromPack.GetDlgItem(item.id), nullptr) << "control " << item.id;
            EXPECT_EQ(fromPack.GetItemKind(item.id), direct.GetItemKind(item.id)) << "control " << item.id;
            EXPECT_EQ(fromPack.GetDlgItem(item.id)->GetRect(), direct.GetDlgItem(item.id)->GetRect())
                << "control " << item.id;
            if (!item.caption.empty()) {
                EXPECT_EQ(fromPack.GetDlgItemText(item.id), item.caption) << "control " << item.id;
            }
        }
    }
    CZVResourceManager::SetResourceFile(L"");
}

// Whether a line may end between these two characters of a text: at a blank, or
// between two Chinese characters or punctuation marks; never inside a word or a
// value ("3天 00:00:00", "10/12").
bool MayBreakBetween(wchar_t before, wchar_t after) {
    const auto chinese = [](wchar_t c) {
        return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
    };
    return before == L' ' || after == L' ' || (chinese(before) && chinese(after));
}

// The breaks the dialog put into the caption to show it (`shown`) that fall inside a
// word or a value, as the text around them.
std::vector<std::string> BreaksInsideWords(const std::wstring& caption, const std::wstring& shown) {
    std::vector<std::string> faults;
    std::size_t at = 0;
    for (std::size_t i = 0; i < shown.size() && at <= caption.size(); ++i) {
        if (shown[i] == L'\n' && (at == caption.size() || caption[at] != L'\n')) {
            if (at > 0 && at < caption.size() && !MayBreakBetween(caption[at - 1], caption[at])) {
                faults.push_back(platform::WideToUtf8(caption.substr(at > 8 ? at - 8 : 0, 16)));
            }
            if (at < caption.size() && caption[at] == L' ') {
                ++at;  // the blank the line ended at is not shown
            }
            continue;
        }
        ++at;
    }
    return faults;
}

// Every dialog of each language pack, built as the program builds it, fits the
// smallest laptop's screen (1280 x 720) with the window manager's frame around it; a
// page or panel, which its sheet or view scrolls up and down, fits across. The
// report wizard's first page once ran past the screen's width in English. Every text
// of a dialog is shown whole in its box, its lines broken between words only.
class PackDialogsOnASmallScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(PackDialogsOnASmallScreen, EveryDialogFitsTheScreen) {
    constexpr int kScreenWidth = 1280;
    constexpr int kScreenHeight = 720;
    // The window manager's frame and title bar around a dialog's client area; a page
    // has its sheet's margins and scroll bar beside it too.
    constexpr int kFrameWidth = 16;
    constexpr int kFrameHeight = 48;
    constexpr int kSheetAround = 40;
    const std::filesystem::path pack =
        std::filesystem::path(ONDRAVA_BUILD_PROGRAM_DIR) / "Language" / GetParam() / "Ondrava.xml";
    std::ifstream in(pack, std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(xml.empty()) << pack;
    ASSERT_TRUE(CZVResourceManager::SetResourceFile(platform::FromPath(pack)));
    const std::regex dialogId("<dialog id=\"([0-9]+)\"");
    int built = 0;
    for (auto found = std::sregex_iterator(xml.begin(), xml.end(), dialogId); found != std::sregex_iterator();
         ++found) {
        const unsigned id = static_cast<unsigned>(std::stoul((*found)[1].str()));
        const DialogTemplateInfo* info = CZVResourceManager::GetResourceManager()->LoadDialogTemplate(id);
        ASSERT_NE(info, nullptr) << "dialog " << id;
        ui::Dialog dialog(info);
        ASSERT_TRUE(dialog.Create(nullptr)) << "dialog " << id;
        const wxSize size = dialog.GetWx()->GetClientSize();
        const bool page = (info->style & ui::kStyleChild) != 0;
        EXPECT_LE(size.x + kFrameWidth + (page ? kSheetAround : 0), kScreenWidth)
            << "dialog " << id << " is " << size.x << " wide";
        if (!page) {
            EXPECT_LE(size.y + kFrameHeight, kScreenHeight) << "dialog " << id << " is " << size.y << " high";
        }
        for (std::size_t i = 0; i < info->items.size(); ++i) {
            const DialogItemTemplateInfo& item = info->items[i];
            auto* text = dynamic_cast<wxStaticText*>(dialog.GetItemAt(i));
            if (text == nullptr || item.caption.empty() || (item.style & ui::kStyleVisible) == 0) {
                continue;
            }
            const std::wstring shown = text->GetLabel().ToStdWstring();
            const std::string what = "dialog " + std::to_string(id) + ": \"" + platform::WideToUtf8(item.caption) + "\"";
            EXPECT_EQ(BreaksInsideWords(item.caption, shown), std::vector<std::string>{}) << what << " broken inside a word";
            wxClientDC dc(text);
            dc.SetFont(text->GetFont());
            wxCoord width = 0;
            wxCoord height = 0;
            dc.GetMultiLineTextExtent(wxString(shown), &width, &height);
            EXPECT_LE(width, text->GetSize().x) << what << " is wider than its box";
            EXPECT_LE(height, text->GetSize().y) << what << " is taller than its box";
        }
        dialog.DestroyWindow();
        ++built;
    }
    EXPECT_GT(built, 20) << "the pack's dialogs";
    CZVResourceManager::SetResourceFile(L"");
}

INSTANTIATE_TEST_SUITE_P(Languages, PackDialogsOnASmallScreen, ::testing::Values("Chinese", "English"));

// The client sizes of every dialog of a pack, by id, built as the program builds them.
std::map<unsigned, wxSize> DialogSizes(const char* language) {
    const std::filesystem::path pack =
        std::filesystem::path(ONDRAVA_BUILD_PROGRAM_DIR) / "Language" / language / "Ondrava.xml";
    std::ifstream in(pack, std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<unsigned, wxSize> sizes;
    if (!CZVResourceManager::SetResourceFile(platform::FromPath(pack))) {
        return sizes;
    }
    const std::regex dialogId("<dialog id=\"([0-9]+)\"");
    for (auto found = std::sregex_iterator(xml.begin(), xml.end(), dialogId); found != std::sregex_iterator();
         ++found) {
        const unsigned id = static_cast<unsigned>(std::stoul((*found)[1].str()));
        ui::Dialog dialog(CZVResourceManager::GetResourceManager()->LoadDialogTemplate(id));
        if (dialog.Create(nullptr)) {
            sizes[id] = dialog.GetWx()->GetClientSize();
            dialog.DestroyWindow();
        }
    }
    CZVResourceManager::SetResourceFile(L"");
    return sizes;
}

// A dialog in English is laid out for its longer words: its texts do not stretch it
// (and every control in it with them) far beyond its Chinese size. The record
// analysis settings were once half again as tall in English, their spin boxes and
// buttons 48 pixels high.
TEST(PackDialogs, EnglishTextsDoNotStretchADialogBeyondItsChineseSize) {
    const std::map<unsigned, wxSize> chinese = DialogSizes("Chinese");
    const std::map<unsigned, wxSize> english = DialogSizes("English");
    ASSERT_GT(chinese.size(), 20u);
    for (const auto& [id, size] : english) {
        const auto other = chinese.find(id);
        if (other == chinese.end()) {
            continue;
        }
        EXPECT_LE(size.y, other->second.y * 5 / 4) << "dialog " << id << " is " << size.y << " high in English, "
                                                   << other->second.y << " in Chinese";
    }
}

}  // namespace
