/*
 * Checks the built-in name list and the helper that sets a layer on a whole object tree. The names
 * are split at commas and counted, which pins the total, the repeated entries and both ends. The
 * layer test builds a tree with an inactive branch and one unrelated object, then changes the
 * whole tree and afterwards only a part.
 */
#include "economy/USER_DATA.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

std::vector<std::string> SplitAtCommas(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // For "a,b" this takes one character from 0, then starts again at 2. With no comma left
        // the length is larger than the rest, and substr stops at the end. A trailing comma would
        // give an empty last part.
        parts.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

TEST(USER_DATA, TheNamesSplitInto91EntriesWithThreeNamesTwice) {
    const std::vector<std::string> names = SplitAtCommas(USER_DATA::Name);
    ASSERT_EQ(names.size(), 91u);
    std::map<std::string, int> counts;
    for (const std::string& name : names) {
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find(' '), std::string::npos) << name;
        ++counts[name];
    }
    // Three names occur twice, so 91 entries leave 88 different ones.
    EXPECT_EQ(counts.size(), 88u);
    for (const char* twice : {"Eric", "Matthew", "Althea"}) EXPECT_EQ(counts[twice], 2) << twice;
    EXPECT_EQ(names.front(), "Henry");
    EXPECT_EQ(names.back(), "Whitney");
}

class SetLayerRecursively : public HeadlessFixture {};

TEST_F(SetLayerRecursively, ReachesEveryObjectBelowInactiveOnesIncludedAndNothingElse) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child");
    GameObject& hidden = GameObject::Create("hidden");
    GameObject& grandchild = GameObject::Create("grandchild");
    GameObject& outsider = GameObject::Create("outsider");
    child.transform().SetParent(&root.transform());
    hidden.transform().SetParent(&root.transform());
    grandchild.transform().SetParent(&hidden.transform());
    hidden.SetActive(false);
    // Layer 3 is neither of the layers set below, so a stray change to this object would show.
    outsider.SetLayer(3);

    USER_DATA::SetLayerRecursively(root, USER_DATA::layerTuto);
    for (GameObject* o : {&root, &child, &hidden, &grandchild}) {
        EXPECT_EQ(o->layer(), 9) << o->name();
    }
    EXPECT_EQ(outsider.layer(), 3);

    // Starting at the inner object changes only its branch: the grandchild returns to 0 while its
    // parent's sibling keeps 9.
    USER_DATA::SetLayerRecursively(hidden, USER_DATA::layerDefault);
    EXPECT_EQ(grandchild.layer(), 0);
    EXPECT_EQ(child.layer(), 9);
}

}  // namespace
}  // namespace hideout::test
