#pragma once
// Every process-wide service gone, as at the application's exit, so that a test starts and ends
// with none of another test's state.
#include <gtest/gtest.h>

namespace TSLY::Test {

// Destroys every service in the application's shutdown order: cabling and rules, the components
// (queued garbage first) before the catalogue they point into, the settings (written back),
// messages and notes, and the log last. Services the application leaves to the process end go
// where their readers allow. Harmless when none exist.
void ResetServices();

// A fixture that resets every service before and after each test.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetServices(); }
    void TearDown() override { ResetServices(); }
};

} // namespace TSLY::Test
