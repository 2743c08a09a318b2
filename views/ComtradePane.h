#pragma once
// CComtradePane: the current (CComtradeCurrent, view 40003) and voltage
// (CComtradeVoltage, view 40002) waveform panes. Each loads the viewer library,
// hosts one viewer with the phase strip in its toolbar and draws the opened record
// through CComtradePaneLogic. When the record shown goes from the folder, the pane
// says so in its place and draws it no more, until another record is chosen.

#include <memory>
#include <string>

#include <wx/gdicmn.h>

#include "views/EventView.h"
#include "views/DlgPanelLite.h"
#include "views/TracelumeProperty.h"
#include "views/data/ComtradePaneLogic.h"

class ITracelume;
class wxStaticText;
class wxWindowDestroyEvent;

class CComtradePane : public CEventView {
public:
    CComtradePane(unsigned templateId, const ComtradePaneKind& kind);
    ~CComtradePane() override;

    bool OnInitDialog() override;
    int OnUpdate(std::uint32_t event, std::uintptr_t param1, std::uintptr_t param2) override;
    // The record as shown, for the table export.
    int FillAttributes(ExportSource& out) override;

    ITracelume* GetViewer() const { return m_pViewer; }
    CDlgPanelLite& GetStrip() { return m_Strip; }
    CComtradePaneLogic& GetLogic() { return m_Logic; }
    // What the pane says in place of a record gone from the folder; empty while it
    // shows one or none.
    const std::wstring& GetGoneText() const { return m_GoneText; }

private:
    void ReleaseViewer();
    void OnWindowDestroy(wxWindowDestroyEvent& event);
    void Layout(int width, int height);
    // The record chosen went from the folder: the pane names it gone in place of the
    // viewer (a text); empty: the viewer is shown again.
    void ShowGone(const std::wstring& text);

    // Without an owner: the viewer's events have no effect in these panes.
    CtracelumeProperty m_Callback;
    ITracelume* m_pViewer = nullptr;
    // The pane's own window while it exists; the layer forgets it before it goes.
    wxWindow* m_pOwnWindow = nullptr;
    CDlgPanelLite m_Strip;
    CComtradePaneLogic m_Logic;
    bool m_Zoomed = false;
    std::wstring m_GoneText;
    wxStaticText* m_pGoneNotice = nullptr;
};

class CComtradeCurrent : public CComtradePane {
public:
    CComtradeCurrent() : CComtradePane(106, kCurrentPaneKind) {}
};

class CComtradeVoltage : public CComtradePane {
public:
    CComtradeVoltage() : CComtradePane(104, kVoltagePaneKind) {}
};
