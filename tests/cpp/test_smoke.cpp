/*
 * Plans a length-1 DCT-II in double and checks the plan's length.
 */
#include <gtest/gtest.h>

#include "planners.hpp"

TEST(Smoke, IdentityPlan) {
    auto plan = velta::plan_transform<double>(velta::TransformType::Dct2, 1, velta::Scaling::None);
    ASSERT_TRUE(plan);
    EXPECT_EQ((*plan)->length(), 1u);
}
