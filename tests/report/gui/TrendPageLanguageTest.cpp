// The report wizard's trend table reads in the language of the program: its last
// column, all phases, is titled in the language pack's words, as the rest of the
// wizard is, and not in English whatever the language.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "platform/gfx/Recording.h"
#include "platform/gfx/VectorDrawing.h"
#include "report/TrendGridPainter.h"
#include "report/ui/TrendGridCtrl.h"
#include "report/ui/TrendPage.h"

namespace {

// The texts the table draws in its header row, left to right.
std::vector<std::u16string> HeaderTexts(const CTrendGridCtrl& control)
{
    gfx::Recording recording(600, 200);
    {
        const auto context = recording.NewContext();
        control.Draw(*context, 600, 200);
    }
    std::vector<std::u16string> texts;
    for (const gfx::VectorOp& op : recording.Vectors()->Ops()) {
        if (const auto* text = std::get_if<gfx::TextOp>(&op);
            text != nullptr && text->origin.y < CTrendGridPainter::kRowHeight) {
            texts.push_back(text->text);
        }
    }
    return texts;
}

TEST(TrendPageLanguage, TheTableHeaderReadsInTheProgramsLanguage)
{
    struct Case {
        const char* language;
        std::vector<std::u16string> header;
    };
    const Case cases[] = {
        {"Chinese", {u"L1", u"L2", u"L3", u"全部"}},
        {"English", {u"L1", u"L2", u"L3", u"All"}},
    };
    for (const Case& row : cases) {
        CZVResourceManager::SetResourceFile(platform::FromPath(platform::ProgramFolder() / "Language" / row.language /
                                                               "Ondrava.xml"));
        const CTrendPage page;
        EXPECT_EQ(HeaderTexts(*page.GetGridCtrl()), row.header) << row.language;
    }
    CZVResourceManager::SetResourceFile(L"");
}

}  // namespace
