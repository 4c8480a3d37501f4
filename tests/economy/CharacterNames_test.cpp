/*
 * Checks the fixed list of names, its size, ends and order of first and last, and then that random
 * draws stay within it.
 */
#include "economy/CharacterNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/Random.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

TEST(CharacterNames, The91NamesOfTheListInItsOrderNoneEmpty) {
    const std::vector<std::string>& names = CharacterNames();
    ASSERT_EQ(names.size(), 91u);
    EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](auto& n) { return n.empty(); }));
    EXPECT_EQ(names.front(), "Henry");
    EXPECT_EQ(names.back(), "Whitney");
    // The same address on a second call means the list is built once and references to it can be
    // kept.
    EXPECT_EQ(&CharacterNames(), &names) << "split once";
}

class GetRdNameTest : public HeadlessFixture {};

TEST_F(GetRdNameTest, ADrawnNameIsOneOfTheListAndTheDrawsReachBothEnds) {
    const std::vector<std::string>& names = CharacterNames();
    // A fixed seed makes the draws repeatable.
    Random::InitState(7);
    std::set<std::string> drawn;
    // With 91 names, 3000 even draws give each about 33 hits, so missing either end would point to
    // a wrong range.
    for (int i = 0; i < 3000; ++i) drawn.insert(GetRdName());
    for (const std::string& name : drawn) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    EXPECT_TRUE(drawn.count("Henry"));
    EXPECT_TRUE(drawn.count("Whitney"));
}

}  // namespace
}  // namespace hideout::test
