/*
 * Routes requests from the user interface: data requests go to the model they concern, pane
 * requests to the pane manager. A pane that is shown gets this controller and its model, and is
 * attached to the model's subject with the event mask for its id, so later notifications reach it
 * directly. Panes and models may be missing, and each step then skips what is not there. Pane ids
 * are consecutive, and several range checks rely on their order.
 */
#include "terminal/ZVController.h"

#include "terminal/ObserverViewBase.h"
#include "terminal/PaneManager.h"

namespace {

constexpr std::uint32_t kTransientList = 40001;
constexpr std::uint32_t kVoltageWave = 40002;
constexpr std::uint32_t kCurrentWave = 40003;
constexpr std::uint32_t kAlarmList = 40004;
constexpr std::uint32_t kFieldData = 40005;
constexpr std::uint32_t kFirstTrend = 40006;
constexpr std::uint32_t kLastPane = 40012;

}  // namespace

// The result is the mask given to Attach, so its bits decide which events the pane sees. Event
// 0x20 reaches 40005 (0x220) but not 40004 (0x204), while 0x200 reaches both. An id that is no
// pane gets 0.
std::uint32_t CZVController::PaneMask(std::uint32_t id)
{
    switch (id) {
    case kTransientList:
        return 0x242 | ctrl::kComtradeListFollowed;
    case kVoltageWave:
    case kCurrentWave:
        return 0x212 | ctrl::kComtradeRecordGone;
    case kAlarmList:
        return 0x204;
    case kFieldData:
        return 0x220;
    default:
        return id >= kFirstTrend && id <= kLastPane ? 0x288 : 0;
    }
}

const CZVController::ModelRef& CZVController::PaneModel(std::uint32_t id) const
{
    // The tests run upwards and rely on the id order: 40003 stops here, 40005 at the next test,
    // and 40006 falls through to the statistic model. The lower and upper ends are not checked, so
    // the caller does that first, as BindView does.
    if (id <= kCurrentWave) {
        return m_Comtrade;
    }
    if (id <= kFieldData) {
        return m_SOE;
    }
    return m_Statistic;
}

void CZVController::Open(const ModelRef& model, CCtrlItem* request)
{
    if (model.data != nullptr) {
        model.data->OpenData(request);
    }
}

// Returns 0 on every path, so the result does not tell whether a request was handled.
std::uint32_t CZVController::Notify(CCtrlItem* request)
{
    if (request == nullptr) {
        return 0;
    }
    switch (request->code) {
    case ctrl::kPane:
        return HandlePaneRequest(*request);
    case ctrl::kOpenComtrade:
    case ctrl::kComtradeRecord:
    case ctrl::kComtradeListReady:
        Open(m_Comtrade, request);
        break;
    case ctrl::kOpenSoe:
    case ctrl::kSoeEvent:
        Open(m_SOE, request);
        break;
    case ctrl::kOpenStatistic:
    case ctrl::kStatisticRefresh:
        Open(m_Statistic, request);
        break;
    case ctrl::kSecondStatistic: {
        // While the first model holds full-resolution data the second has nothing to add.
        std::uint32_t state = 0;
        if (m_Statistic.data != nullptr) {
            m_Statistic.data->GetSource(&state);
        }
        if (state == 1) {
            if (m_SecondStatistic.data != nullptr) {
                m_SecondStatistic.data->Release();
            }
        } else {
            Open(m_SecondStatistic, request);
        }
        break;
    }
    // The request itself is passed on to the three models, which can tell from its code that they
    // are to close. The second statistic model is not among them.
    case ctrl::kCloseAll:
        Open(m_Statistic, request);
        Open(m_SOE, request);
        Open(m_Comtrade, request);
        break;
    default:
        break;
    }
    return 0;
}

// Accepts the null that showing a pane may give. The view is attached before its pointers are set,
// and a view with an id outside the pane range gets the controller alone.
void CZVController::BindView(IObserverViewBase* view, std::uint32_t id)
{
    if (view == nullptr) {
        return;
    }
    if (id >= kTransientList && id <= kLastPane) {
        const ModelRef& model = PaneModel(id);
        if (model.subject != nullptr) {
            model.subject->Attach(view, PaneMask(id));
        }
        view->m_pController = this;
        view->m_pDataModel = model.data;
        // Trend panes, 40006 to 40012, also get the second model's data, but are attached to the
        // first model's subject alone.
        if (id >= kFirstTrend) {
            view->m_pSecondDataModel = m_SecondStatistic.data;
        }
        return;
    }
    view->m_pController = this;
}

// Serves the panes that open along with another one. It uses the pane manager unchecked, so it may
// be called only after HandlePaneRequest has tested it.
void CZVController::ShowAndAttach(std::uint32_t id, const ModelRef& model, std::uint32_t mask)
{
    IObserverViewBase* view = m_PaneManager->ShowPane(id);
    if (view == nullptr) {
        return;
    }
    if (model.subject != nullptr) {
        model.subject->Attach(view, mask);
    }
    view->m_pDataModel = model.data;
    view->m_pController = this;
}

std::uint32_t CZVController::HandlePaneRequest(CCtrlItem request)
{
    if (m_PaneManager == nullptr) {
        return 0;
    }
    const auto id = static_cast<std::uint32_t>(request.param1);
    // A non-zero second parameter means close. Dependent panes go with their list: closing 40001
    // also closes 40002 and 40003, and closing 40004 closes 40005.
    if (request.param2 != 0) {
        m_PaneManager->ClosePane(id);
        if (id == kTransientList) {
            m_PaneManager->ClosePane(kVoltageWave);
            m_PaneManager->ClosePane(kCurrentWave);
        } else if (id == kAlarmList) {
            m_PaneManager->ClosePane(kFieldData);
        }
        return 0;
    }
    BindView(m_PaneManager->ShowPane(id), id);
    switch (id) {
    case kTransientList:
        ShowAndAttach(kVoltageWave, m_Comtrade, PaneMask(kVoltageWave));
        ShowAndAttach(kCurrentWave, m_Comtrade, PaneMask(kCurrentWave));
        // Selected last, after the two wave panes have been shown, so that the list is the pane
        // chosen in the end.
        m_PaneManager->SelectPane(kTransientList);
        break;
    case kVoltageWave:
        m_PaneManager->SelectPane(kTransientList);
        break;
    case kAlarmList:
        ShowAndAttach(kFieldData, m_SOE, 0x220);
        // The exact text "FALSE" opens both panes without selecting the list; any other text, an
        // empty one included, selects it.
        if (request.text != L"FALSE") {
            m_PaneManager->SelectPane(kAlarmList);
        }
        break;
    case kFieldData:
        m_PaneManager->SelectPane(kAlarmList);
        break;
    default:
        break;
    }
    return 0;
}
