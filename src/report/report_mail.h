// The e-mail of an installation report: a "mailto:" link to the report desk whose subject names the
// unit and whose body is the report text, encoded for the link.
//
// A mail link has a length limit: the body holds at most kMaxMailBody encoded characters and the
// whole link at most kMaxMailLink. A longer report is cut at the end of the last whole line that
// fits, and "(...)" on a line of its own says that the rest is missing; the full report file goes
// with the mail as an attachment where the desktop's mail helper can attach files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "report/report_text.h"

namespace vistrel {

inline constexpr size_t kMaxMailBody = 2999;
inline constexpr size_t kMaxMailLink = 3055;

// The report text as the body of a mail link, byte by byte (the text is taken as cp1250 bytes):
// - space ! , . : ; ? and the characters that would change the link's structure (% & # +) become
//   "%" and two upper-case hexadecimal digits;
// - a line feed becomes %0A, and further line feeds are dropped until some other character is
//   output, so a run of blank lines gives a single %0A;
// - other printable ASCII characters (32 to 126) are copied unchanged;
// - every other byte (carriage returns, letters with diacritics, control characters) is dropped,
//   and does not end a run of line feeds.
std::string EncodeMailBody(std::string_view text);

// The body text of a report: every entry followed by CR LF.
std::string mailBodyText(const ReportEntries& entries);

// The first `count` characters of the identification text as the subject shows them: the text is
// inserted as it is, except that characters outside printable ASCII are left out and % & # + are
// encoded, so that the link keeps its structure.
std::string subjectIdentity(std::string_view identityText, size_t count = 31);

// An encoded body cut to fit `limit` characters: at the end of the last whole line that fits,
// followed by the encoded "(...)". A body within the limit is returned unchanged.
std::string fitMailBody(const std::string& encodedBody, size_t limit);

struct MailLink {
  std::string link;
  bool cut = false;  // the body was cut to fit
};

// "mailto:<address>?subject=SN:%20<serial>%20-%20Raport%20z%20%20instalacji%20pojazdu%20<identity>
// &body=<encoded body>", the body cut to the limits above.
MailLink reportMailLink(std::string_view address, std::string_view serial, std::string_view identityText,
                        const ReportEntries& entries);

}  // namespace vistrel
