#pragma once
// CRecordAttribDlg: the window of a statistic record frame's attribute panel, a
// modeless child dialog made from the frame's template. It shows the state of its
// CRecordAttribPanel (item list, check boxes) and hands the user's selections,
// clicks and the collapse strip's click to it; the collapse strip keeps the
// dialog's left edge at its full height.

#include <functional>

#include "platform/ui/Dialog.h"
#include "views/PanelStrip.h"
#include "views/RecordAttribPanel.h"

class CRecordAttribDlg : public ui::Dialog {
public:
    // The collapse strip of every panel template.
    static constexpr unsigned kStripId = 6840;

    CRecordAttribDlg(const DialogTemplateInfo* info, CRecordAttribPanel& panel);
    ~CRecordAttribDlg() override;

    bool OnInitDialog() override;
    // Shows the panel's state.
    void Sync();
    // Told after each Sync (its list may hold other entries now).
    void SetSyncListener(std::function<void()> listener) { m_Synced = std::move(listener); }

private:
    CRecordAttribPanel& m_Panel;
    CPanelStrip m_Strip;
    bool m_Syncing = false;
    std::function<void()> m_Synced;
};
