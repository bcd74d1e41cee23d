// The desktop's background tasks: a thread runs the steps until the work says it is done, finish()
// waits for that, and a stop (or the owner going) lets no further step begin.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/platform/task_runner.h"

namespace {

TEST(BackgroundTask, RunsItsStepsUntilDoneAndFinishWaitsForThem) {
    std::atomic<int> steps{0};
    eng::BackgroundTask task([&] { return ++steps == 50; });
    EXPECT_TRUE(task.started());
    task.finish();
    EXPECT_TRUE(task.finished());
    EXPECT_EQ(steps, 50);
    eng::runBackgroundSlices(0.01);  // nothing is left to slice on the desktop
    EXPECT_EQ(steps, 50);
}

TEST(BackgroundTask, AStopOrTheOwnerGoingLetsNoFurtherStepBegin) {
    std::atomic<int> steps{0};
    std::atomic<bool> inStep{false};
    {
        eng::BackgroundTask endless([&] {
            inStep = true;
            ++steps;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            inStep = false;
            return false;
        });
        while (steps < 3) std::this_thread::yield();
        endless.stop();
        EXPECT_TRUE(endless.finished());
        EXPECT_FALSE(inStep) << "stop() returns after the running step";
        const int atStop = steps;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(steps, atStop);
    }
    std::atomic<int> more{0};
    {
        eng::BackgroundTask owned([&] {
            ++more;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        });
        while (more < 2) std::this_thread::yield();
    }  // the destructor stops and waits
    const int atEnd = more;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(more, atEnd);
    eng::BackgroundTask none;
    EXPECT_FALSE(none.started());
    EXPECT_TRUE(none.finished());
    none.finish();
}

}  // namespace
