// Which start of the program is the first: the named mutex of this user in this session, as the program
// opens it.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/Handles.h"
#include "platform/SingleInstance.h"

namespace veltra::platform {
namespace {

std::wstring TestName() { return L"VeltraInstanceTest-" + std::to_wstring(GetCurrentProcessId()); }

TEST(RunningInstance, TheFirstStartHoldsItAndLaterStartsSeeIt) {
    const std::wstring name = TestName();
    {
        const RunningInstance first(name);
        EXPECT_TRUE(first.First());
        const RunningInstance second(name);
        EXPECT_FALSE(second.First());
    }
    const RunningInstance afterBothEnded(name);
    EXPECT_TRUE(afterBothEnded.First());
}

// The mutex of a copy run as administrator refuses a copy run normally every access it asks for (its DACL
// grants administrators and the system, and its label is of high integrity): CreateMutexExW gives no handle
// and ERROR_ACCESS_DENIED. Wine has no integrity levels and does not check a mutex's DACL when it is opened,
// so the answer comes as Windows gives it. Such a start still sees another copy run; any other failure is no
// copy of this user's.
TEST(RunningInstance, AMutexThatRefusesAccessCountsAsAnotherCopy) {
    const struct {
        const char* name;
        RunningInstance::Opened (*open)(const std::wstring&);
        bool first;
    } cases[] = {
        {"refused: run as administrator",
         [](const std::wstring&) {
             return RunningInstance::Opened{nullptr, ERROR_ACCESS_DENIED};
         },
         false},
        {"cannot be made at all",
         [](const std::wstring&) {
             return RunningInstance::Opened{nullptr, ERROR_INVALID_HANDLE};
         },
         true},
    };
    for (const auto& c : cases) {
        const RunningInstance start(TestName(), c.open);
        EXPECT_EQ(start.First(), c.first) << c.name;
    }
}

}  // namespace
}  // namespace veltra::platform
