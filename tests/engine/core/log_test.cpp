#include "engine/core/log.h"

#include <gtest/gtest.h>

TEST(Log, MemorySinkCountsByLevelAndText) {
    eng::Log log;
    log.setEchoToStderr(false);
    log.info("scene loaded");
    log.error("Coin: missing tag");
    log.error("Coin: missing tag again");
    EXPECT_EQ(log.count(eng::LogLevel::Error, "missing tag"), 2);
    EXPECT_EQ(log.count(eng::LogLevel::Info), 1);
    EXPECT_TRUE(log.contains("scene loaded"));
}
