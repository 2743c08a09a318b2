#include "app/PaneObserver.h"

#include <utility>

#include "platform/base/Hourglaze.h"
#include "terminal/CtrlItem.h"

CPaneObserver::CPaneObserver(std::function<bool()> inFront) : m_InFront(std::move(inFront)) {}

void CPaneObserver::Bind() {
    m_pView->m_pDataModel = m_pDataModel;
    m_pView->m_pSecondDataModel = m_pSecondDataModel;
    m_pView->m_pController = m_pController;
}

int CPaneObserver::OnUpdate(std::uint32_t event, std::uintptr_t param1, std::uintptr_t param2) {
    if (event == ctrl::kOpenStatistic && (m_pView == nullptr || !m_InFront())) {
        m_Stale = true;
        // The load's share of the progress is counted all the same.
        IncreaseHourglaze(static_cast<double>(static_cast<std::uint32_t>(param2)));
        return 0;
    }
    if (event == ctrl::kOpenStatistic || event == ctrl::kCloseAll) {
        m_Stale = false;
    }
    if (m_pView == nullptr) {
        return 0;
    }
    Bind();
    return m_pView->OnUpdate(event, param1, param2);
}

void CPaneObserver::SetView(IObserverViewBase* view) {
    m_pView = view;
    if (m_pView != nullptr) {
        Bind();
    }
}

void CPaneObserver::CatchUp() {
    if (!m_Stale || m_pView == nullptr) {
        return;
    }
    m_Stale = false;
    Bind();
    // The load is over: its words are gone, and nothing of it moves the indicator now.
    const platform::HourglazeSilence silence;
    m_pView->OnUpdate(ctrl::kOpenStatistic, 0, 0);
}
