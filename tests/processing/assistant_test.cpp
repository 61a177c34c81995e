/*
 * Tests the assistant's shared page-value store, the step status tracker and the chosen-function
 * state. Page values are kept per page and key, an = in a key reads back as _, and a later set
 * replaces the earlier value. TStepStatus::dynrefresh recomputes its five step states from an
 * RStepInput, and the sequence below traces one run from choosing an action to the evaluation
 * page.
 */
#include "processing/assistant.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

using namespace assistant;

TEST(Assistant, PageValuesReplaceTheSeparator) {
  // Clears first, since the store is shared with other tests.
  clearpagevalues();
  setpagevalue("TDI_x", "a=b", "1");
  setpagevalue("TDI_x", "a=b", "2");
  EXPECT_EQ(getpagevalue("TDI_x", "a_b"), "2");
  EXPECT_EQ(getpagevalue("TDI_y", "a_b"), "");
  clearpagevalues();
  EXPECT_EQ(getpagevalue("TDI_x", "a_b"), "");
}

TEST(Assistant, StepStatusesFollowTheRun) {
  TStepStatus steps;
  RStepInput in;
  in.contentpage = std::string(seite_aktionsauswahl);
  steps.dynrefresh(in);
  EXPECT_EQ(steps.all(), (std::array<std::uint8_t, 5>{1, 0, 0, 0, 0}));

  in.functionchosen = true;
  in.contentpage = std::string(seite_verzeichniswahl);
  steps.dynrefresh(in);
  EXPECT_EQ(steps.all(), (std::array<std::uint8_t, 5>{2, 1, 0, 0, 0}));

  in.filesselected = true;
  in.contentpage = "TDI_funktion_dpkopien";
  in.contentisfunction = true;
  steps.dynrefresh(in);
  EXPECT_EQ(steps.all(), (std::array<std::uint8_t, 5>{2, 2, 1, 0, 0}));

  in.functionactive = true;
  steps.dynrefresh(in);
  // While a function runs, the third step changes from 1 to 3 and the fourth becomes 1.
  EXPECT_EQ(steps.all(), (std::array<std::uint8_t, 5>{2, 2, 3, 1, 0}));

  in.functionactive = false;
  in.contentpage = std::string(seite_dpauswerten);
  in.contentisfunction = false;
  steps.dynrefresh(in);
  EXPECT_EQ(steps.all(), (std::array<std::uint8_t, 5>{2, 2, 3, 3, 1}));

  in.contentpage.clear();
  steps.dynrefresh(in);
  // An empty content page after the evaluation page sets the last step to 2.
  EXPECT_EQ(steps.all(), (std::array<std::uint8_t, 5>{2, 2, 3, 3, 2}));

  steps.reset();
  EXPECT_EQ(steps.all(), (std::array<std::uint8_t, 5>{0, 0, 0, 0, 0}));
}

TEST(Assistant, FunctionActiveFlag) {
  functionstarted();
  EXPECT_TRUE(functionactive());
  functionended();
  EXPECT_FALSE(functionactive());
  setchosenfunction("TDI_funktion_dpkopien");
  EXPECT_EQ(chosenfunction(), "TDI_funktion_dpkopien");
}

}  // namespace
}  // namespace kb
