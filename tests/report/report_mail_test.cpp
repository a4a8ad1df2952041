// The e-mail of a report: the body encoding character by character, runs of line feeds, dropped
// bytes, the link with its subject, and a report longer than a mail link can carry.
#include <gtest/gtest.h>

#include "report/report_mail.h"

namespace vistrel {
namespace {

TEST(ReportMail, EncodeMailBodyCharacterByCharacter) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  for (const Case& c : {
           Case{" !,.:;?", "%20%21%2C%2E%3A%3B%3F"},
           Case{"AZaz09-_()[]=/*'\"<>@~", "AZaz09-_()[]=/*'\"<>@~"},
           // Characters that would end the body early or read as escapes are encoded as well.
           Case{"50% & #1 +2", "50%25%20%26%20%231%20%2B2"},
           Case{"a\nb", "a%0Ab"},
           Case{"a\n\n\n\nb", "a%0Ab"},
           Case{"a\r\n\r\n\r\n\r\nb", "a%0Ab"},
           // A dropped byte does not end a run of line feeds.
           Case{"a\n\xC5\x82\n\tb\n", "a%0Ab%0A"},
           Case{"Zażółć gęślą jaźń", "Za%20gl%20ja"},
           Case{"\n\nx", "%0Ax"},
           Case{"", ""},
       }) {
    EXPECT_EQ(EncodeMailBody(c.text), c.encoded) << c.text;
  }
}

TEST(ReportMail, ThreeBlankLinesInTheReportGiveOneEncodedLineFeed) {
  const ReportEntries entries{"x\n", "\n", "\n", "\n", "y\n"};
  EXPECT_EQ(EncodeMailBody(mailBodyText(entries)), "x%0Ay%0A");
  // Entries 4 and 5 arrive on lines of their own in the body (each entry is followed by CR LF).
  EXPECT_EQ(EncodeMailBody(mailBodyText({"; ", "; OPER=pc\n"})), "%3B%20%0A%3B%20OPER=pc%0A");
}

TEST(ReportMail, LinkNamesTheDeskTheSerialAndTheIdentification) {
  const MailLink m = reportMailLink("raporty@vistrel.example", "123456", "QT-600:3.55:486001002003:123456:Ciężarówka",
                                    {"Raport 1.\n"});
  EXPECT_FALSE(m.cut);
  EXPECT_EQ(m.link,
            "mailto:raporty@vistrel.example?subject=SN:%20123456%20-%20Raport%20z%20%20instalacji%20pojazdu%20"
            "QT-600:3.55:486001002003:123456&body=Raport%201%2E%0A");
  EXPECT_EQ(subjectIdentity("A&B#C%D+E\x01", 31), "A%26B%23C%25D%2BE");
}

TEST(ReportMail, LongReportIsCutAtALineEndAndSaysSo) {
  ReportEntries entries;
  for (int i = 0; i < 400; ++i) entries.push_back("linia " + std::to_string(i) + " z tekstem\n");
  const MailLink m = reportMailLink("raporty@vistrel.example", "123456", "QT-600:3.55", entries);
  EXPECT_TRUE(m.cut);
  EXPECT_LE(m.link.size(), kMaxMailLink);
  const std::string body = m.link.substr(m.link.find("&body=") + 6);
  EXPECT_LE(body.size(), kMaxMailBody);
  ASSERT_GT(body.size(), 2900u);
  const std::string mark = "%0A(%2E%2E%2E)";
  ASSERT_EQ(body.compare(body.size() - mark.size(), mark.size(), mark), 0) << body.substr(body.size() - 40);
  // The kept part is the start of the full body, ending with a whole line.
  const std::string full = EncodeMailBody(mailBodyText(entries));
  const std::string kept = body.substr(0, body.size() - std::string("(%2E%2E%2E)").size());
  EXPECT_EQ(full.compare(0, kept.size(), kept), 0);
  EXPECT_EQ(full.compare(kept.size() - 3, 3, "%0A"), 0);
}

TEST(ReportMail, FitNeverCutsInsideAnEscape) {
  const std::string body = "%20%20%20%20%20%20%20%20%20%20%20%20%20%20%20%20%20%20%20%20";  // one long line
  for (size_t limit = 14; limit < body.size(); ++limit) {
    const std::string fitted = fitMailBody(body, limit);
    EXPECT_LE(fitted.size(), limit);
    const std::string kept = fitted.substr(0, fitted.size() - std::string("%0A(%2E%2E%2E)").size());
    EXPECT_EQ(kept.size() % 3, 0u) << limit;
  }
  EXPECT_EQ(fitMailBody(body, 5), "");
  EXPECT_EQ(fitMailBody("short", 100), "short");
}

}  // namespace
}  // namespace vistrel
