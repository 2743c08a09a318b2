#include "app/PaneObserver.h"

#include <utility>

#include "platform/base/Hourglaze.h"
#include "terminal/CtrlItem.h"
#include "views/LoadInSteps.h"

CPaneObserver::CPaneObserver(std::function<bool()> inFront) : m_InFront(std::move(inFront)) {}

void CPaneObserver::Bind() {
    m_pView->m_pDataModel = m_pDataModel;
    m_pView->m_pSecondDataModel = m_pSecondDataModel;
    m_pView->m_pController = m_pController;
}

int CPaneObserver::OnUpdate(std::uint32_t event, std::uintptr_t param1, std::uintptr_t param2) {
    if (event == ctrl::kOpenStatistic || event == ctrl::kCloseAll) {
        // The view starts anew at either: what it took of an earlier load is gone.
        m_InPieces = false;
    }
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
    m_InPieces = false;
    if (m_pView != nullptr) {
        Bind();
    }
}

void CPaneObserver::CatchUp() {
    if (!m_Stale || m_pView == nullptr) {
        return;
    }
    if (m_InPieces) {
        if (auto* pieces = dynamic_cast<ILoadInSteps*>(m_pView)) {
            Bind();
            pieces->PutWorkBehindFirst();
        }
        while (CatchUpStep()) {
        }
        return;
    }
    m_Stale = false;
    Bind();
    // The load is over: its words are gone, and nothing of it moves the indicator now.
    const platform::HourglazeSilence silence;
    m_pView->OnUpdate(ctrl::kOpenStatistic, 0, 0);
}

void CPaneObserver::StartWorkBehind() {
    const auto* pieces = dynamic_cast<const ILoadInSteps*>(m_pView);
    if (!m_Stale || m_InPieces || pieces == nullptr || !pieces->WorksBehind()) {
        return;
    }
    // The first piece lists what the view shows, the second sets the work off.
    if (CatchUpStep()) {
        CatchUpStep();
    }
}

bool CPaneObserver::SetWorkBehindOff() {
    auto* pieces = dynamic_cast<ILoadInSteps*>(m_pView);
    if (!m_Stale || !m_InPieces || pieces == nullptr) {
        return false;
    }
    Bind();
    return pieces->SetWorkBehindOff();
}

bool CPaneObserver::CatchUpStep() {
    auto* pieces = dynamic_cast<ILoadInSteps*>(m_pView);
    if (!m_Stale || pieces == nullptr) {
        CatchUp();
        return false;
    }
    Bind();
    const platform::HourglazeSilence silence;
    const bool more = m_InPieces ? pieces->NextLoadStep() : pieces->BeginLoadInSteps();
    m_InPieces = more;
    m_Stale = more;
    return more;
}
