/*
 * Checks that notification text is escaped so it shows as typed: &, < and > become entities,
 * quotes and non-ASCII UTF-8 pass unchanged, and an entity already in the text is escaped again
 * rather than kept.
 */
#include "platform/shell/notification_markup.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* text;
  const char* escaped;
};

TEST(NotificationMarkup, ShowsTheTextAsItself) {
  const Case cases[] = {
      {"In the beginning", "In the beginning"},
      {"Fish & chips", "Fish &amp; chips"},
      {"<b>bold</b>", "&lt;b&gt;bold&lt;/b&gt;"},
      {"&amp; stays as typed", "&amp;amp; stays as typed"},
      {"said \"the cook\" and 'he'", "said \"the cook\" and 'he'"},
      {"\xE2\x80\x9C" "curly\xE2\x80\x9D & \xC3\xA1", "\xE2\x80\x9C" "curly\xE2\x80\x9D &amp; \xC3\xA1"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(qm::EscapeNotificationMarkup(c.text), c.escaped) << c.text;
}

}  // namespace
