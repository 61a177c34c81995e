/*
 * Tests how the duplicate list groups its paths. record rebuilds the global list from pairs of
 * paths. groupsbypath reads each path's group number back from the grid, partition reduces that to
 * sets of paths, and dense checks that the numbers run from 1 without gaps. One test pins exact
 * numbers for joined groups. The other compares the grouping against a reference union-find over
 * random pairs added in shuffled orders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/texts.h"
#include "tables/workinglists.h"

namespace kb {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

void record(const Pairs& pairs) {
  // The list is global state, so every call starts from init. Numbering runs only after all pairs
  // are added.
  ar_doppelt_init();
  for (const auto& [a, b] : pairs) ar_doppelt_addpair(a, "", "", b, "", "", "", "");
  ar_doppelt_nummerieren();
}

// Path -> group number of the recorded list (the spare row left out); every path once.
std::map<std::string, std::string> groupsbypath() {
  std::map<std::string, std::string> result;
  const TdynGrid& grid = ar_doppelt();
  for (std::int32_t r = 0; r < grid.rowcount(); ++r) {
    const std::string path = grid.getcell(doppelt::pfad, r);
    // Skips the spare row with an empty path, which the first test expects as the last row.
    if (path.empty()) continue;
    // emplace fails for a path seen before, so a path appearing in two rows fails the test.
    EXPECT_TRUE(result.emplace(path, grid.getcell(doppelt::gruppe, r)).second) << path;
  }
  return result;
}

std::set<std::set<std::string>> partition() {
  std::map<std::string, std::set<std::string>> bygroup;
  // Group numbers are dropped here, so partition depends only on which paths share a group.
  for (const auto& [path, group] : groupsbypath()) bygroup[group].insert(path);
  std::set<std::set<std::string>> result;
  for (auto& [group, paths] : bygroup) result.insert(paths);
  return result;
}

// The group numbers in use are 1..n without a gap.
bool dense() {
  std::set<std::int64_t> numbers;
  // A group that does not parse becomes 0, which can never equal the expected 1.
  for (const auto& [path, group] : groupsbypath()) numbers.insert(parseint64(group).value_or(0));
  std::int64_t expected = 1;
  // The set is sorted. {1,2,3} passes, while {1,3} fails at 3 because 2 is expected there.
  for (const std::int64_t n : numbers)
    if (n != expected++) return false;
  return true;
}

struct RMergeCase {
  const char* name;
  Pairs pairs;
  std::map<std::string, std::string> groups;
};

TEST(DoppeltMerge, APairAcrossTwoGroupsJoinsThemUnderTheLowerNumber) {
  // Trace of "the later group moves down": the first three pairs make groups 1 {a,b}, 2 {c,d} and
  // 3 {e,f}. The pair {c,a} joins group 2 into group 1, so {e,f} is renumbered to 2.
  const std::vector<RMergeCase> cases{
      {"link of the first two groups",
       {{"a", "b"}, {"c", "d"}, {"b", "c"}},
       {{"a", "1"}, {"b", "1"}, {"c", "1"}, {"d", "1"}}},
      {"the later group moves down",
       {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"c", "a"}},
       {{"a", "1"}, {"b", "1"}, {"c", "1"}, {"d", "1"}, {"e", "2"}, {"f", "2"}}},
      {"joining the highest group",
       {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"f", "c"}},
       {{"a", "1"}, {"b", "1"}, {"c", "2"}, {"d", "2"}, {"e", "2"}, {"f", "2"}}},
      {"first and highest group",
       {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"b", "f"}},
       {{"a", "1"}, {"b", "1"}, {"c", "2"}, {"d", "2"}, {"e", "1"}, {"f", "1"}}},
      {"middle groups, the higher ones move down",
       {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}, {"i", "j"}, {"e", "c"}},
       {{"a", "1"},
        {"b", "1"},
        {"c", "2"},
        {"d", "2"},
        {"e", "2"},
        {"f", "2"},
        {"g", "3"},
        {"h", "3"},
        {"i", "4"},
        {"j", "4"}}},
      {"joins before a new group: the new one follows the joined ones",
       {{"a", "b"}, {"c", "d"}, {"b", "c"}, {"e", "f"}},
       {{"a", "1"}, {"b", "1"}, {"c", "1"}, {"d", "1"}, {"e", "2"}, {"f", "2"}}},
      {"a chain of links, then a new group after them",
       {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"d", "e"}, {"b", "c"}, {"x", "y"}},
       {{"a", "1"},
        {"b", "1"},
        {"c", "1"},
        {"d", "1"},
        {"e", "1"},
        {"f", "1"},
        {"x", "2"},
        {"y", "2"}}},
      {"two files of one group: nothing",
       {{"a", "b"}, {"c", "d"}, {"b", "a"}},
       {{"a", "1"}, {"b", "1"}, {"c", "2"}, {"d", "2"}}},
  };
  for (const auto& c : cases) {
    record(c.pairs);
    EXPECT_EQ(groupsbypath(), c.groups) << c.name;
    // The last row is the spare row, whose path stays empty.
    EXPECT_EQ(ar_doppelt().getcell(doppelt::pfad, ar_doppelt().rowcount() - 1), "") << c.name;
  }
}

// The connected sets of the pairs, by a plain union of sets.
std::set<std::set<std::string>> components(const Pairs& pairs) {
  std::map<std::string, std::string> parent;
  auto find = [&parent](std::string x) {
    while (parent[x] != x) x = parent[x];
    return x;
  };
  for (const auto& [a, b] : pairs) {
    parent.try_emplace(a, a);
    parent.try_emplace(b, b);
    // Points the root of a at the root of b, merging their sets. A pair inside one set points a
    // root at itself and changes nothing.
    parent[find(a)] = find(b);
  }
  std::map<std::string, std::set<std::string>> sets;
  for (const auto& [x, p] : parent) sets[find(x)].insert(x);
  std::set<std::set<std::string>> result;
  for (auto& [root, members] : sets) result.insert(members);
  return result;
}

// Whatever order the pairs come in, the groups are the connected sets and the numbers dense.
TEST(DoppeltMerge, GroupsDoNotDependOnThePairOrder) {
  // The fixed seed makes a failing round and order reproducible.
  std::mt19937 random(1512);
  for (int round = 0; round < 40; ++round) {
    const int files = 4 + round;
    std::uniform_int_distribution<int> pick(0, files - 1);
    Pairs pairs;
    // Round 0 has 4 files and 2 draws. Pairs with a == b are dropped, and files never drawn appear
    // in neither the reference nor the list.
    for (int i = 0; i < files * 2 / 3; ++i) {
      const int a = pick(random);
      const int b = pick(random);
      if (a != b) pairs.emplace_back("/f" + std::to_string(a), "/f" + std::to_string(b));
    }
    const auto expected = components(pairs);
    for (int order = 0; order < 5; ++order) {
      // Each order reshuffles the same pairs, so the expected sets stay valid.
      std::shuffle(pairs.begin(), pairs.end(), random);
      record(pairs);
      ASSERT_EQ(partition(), expected) << "round " << round << " order " << order;
      ASSERT_TRUE(dense()) << "round " << round << " order " << order;
    }
  }
}

}  // namespace
}  // namespace kb
