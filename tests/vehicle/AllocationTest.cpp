// The vehicle's physics step allocates nothing once running.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "VehicleTestUtil.h"

using namespace sw;

namespace {

class VehicleStepAllocations : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { freshVehicleState(); }
    World world{{SW_DATA_DIR}};
};

TEST_P(VehicleStepAllocations, NonePerStepOnceRunning) {
    TestTruck t(world);
    world.tick(0.02f); // first frame: start
    t.car->awd = GetParam();
    t.car->axleInfos[1].motor = true; // two powered axles: the split has work to do
    t.forwardDrive();
    t.left(0).set(120.0f, true);
    t.right(0).set(80.0f, true);
    t.left(1).set(100.0f, true);
    t.right(1).set(90.0f, false);
    t.step(); // sizes what the step keeps
    startCountingAllocations();
    for (int i = 0; i < 50; ++i) t.step();
    EXPECT_EQ(stopCountingAllocations(), 0u);
    EXPECT_NE(t.car->axleInfos[0].torque, 0.0f); // the steps did drive
}

INSTANTIATE_TEST_SUITE_P(Split, VehicleStepAllocations, ::testing::Values(true, false),
                         [](const auto& param) { return param.param ? "AllWheelDrive" : "EvenSplit"; });

} // namespace
