// The device dialog's connection and folder listing run behind the busy indicator:
// what their worker sends to the user-interface thread is served, also while another
// indicator runs (its Start returns at once), and a listing that throws is reported,
// not hung on, with why it failed.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <new>

#include "controls/BusyJob.h"
#include "core/SystemErrorText.h"
#include "device/CommunicationBase.h"
#include "device/ui/FolderListingJob.h"
#include "platform/ui/MessageQueue.h"

namespace {

using namespace std::chrono_literals;

// Lists one folder after asking the user-interface thread, as a send does. It waits
// a bounded time, so a job that does not serve it fails the test rather than hang it.
class AskingTransport : public ICommunicationBase {
public:
    explicit AskingTransport(bool throws) : m_throws(throws) {}

    int Connect() override { return 1; }

    int ListFolders(std::vector<ZVFolderInfo>& folders) override {
        auto answer = std::make_shared<std::promise<void>>();
        std::future<void> answered = answer->get_future();
        ui::PostToUiThread([answer] { answer->set_value(); });
        served = answered.wait_for(20s) == std::future_status::ready;
        if (m_throws) {
            throw std::bad_alloc();
        }
        folders.emplace_back(L"EXPORT/20260301_080000", 4096);
        return 1;
    }

    bool served = false;

private:
    bool m_throws;
};

TEST(FolderListingJob, ServesTheWorkersSendsAndReportsAFailure) {
    struct Case {
        const char* name;
        bool behindAnotherIndicator;
        bool throws;
    };
    const Case cases[] = {
        {"alone", false, false},
        {"behind another indicator", true, false},
        {"a listing that throws, behind another indicator", true, true},
    };
    for (const Case& c : cases) {
        AskingTransport transport(c.throws);
        FolderListing listing;
        const auto list = [&] { listing = ConnectAndListBehindIndicator(nullptr, transport, L""); };
        if (c.behindAnotherIndicator) {
            // The other job asks the user-interface thread to list while it runs.
            RunBusyJob(nullptr, L"other", L"Other", [&] {
                ui::CallOnUiThread([&] {
                    list();
                    return ui::LResult{0};
                });
            });
        } else {
            list();
        }
        EXPECT_TRUE(transport.served) << c.name;
        if (c.throws) {
            EXPECT_TRUE(listing.folders.empty()) << c.name;
            EXPECT_EQ(listing.failure, SystemErrorText(ENOMEM)) << c.name << ": memory that ran out is told as that";
        } else {
            ASSERT_EQ(listing.folders.size(), 1u) << c.name;
            EXPECT_EQ(listing.locked, std::vector<bool>{false}) << c.name;
            EXPECT_TRUE(listing.failure.empty()) << c.name;
        }
    }
}

}  // namespace
