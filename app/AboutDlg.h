#pragma once
// CAboutDlg: the modal about box (dialog 100 of the language resources). It shows
// the product title and, in control 9513, the version as the start page gives it
// (ProgramVersionText: "V" and the version of "Ondrava.ini", else the build's). The
// version ends the title's line, right after its last letter, whatever the language's title
// and the version's length: the box widens where the two need it.

#include "platform/ui/Dialog.h"

class CAboutDlg : public ui::Dialog {
public:
    CAboutDlg();

    bool OnInitDialog() override;

    static constexpr unsigned kTemplateId = 100;
    static constexpr unsigned kVersionControl = 9513;

private:
    void PlaceVersionAfterTitle();
};
