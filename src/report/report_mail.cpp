#include "report/report_mail.h"

#include <algorithm>

#include "common/cp1250.h"

namespace vistrel {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr std::string_view kEncodedLineFeed = "%0A";
// "(...)" as the body encodes it.
constexpr std::string_view kCutMark = "(%2E%2E%2E)";

// Characters the body and subject encode: the product's list, then those that would otherwise end
// the body early or be read as an escape by the mail program.
bool encoded(uint8_t c) {
  switch (c) {
    case ' ':
    case '!':
    case ',':
    case '.':
    case ':':
    case ';':
    case '?':
    case '%':
    case '&':
    case '#':
    case '+': return true;
    default: return false;
  }
}

void appendEscape(std::string& out, uint8_t c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

}  // namespace

std::string EncodeMailBody(std::string_view text) {
  const std::string bytes = utf8ToCp1250(text);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  bool inLineFeedRun = false;
  for (const char ch : bytes) {
    const auto c = static_cast<uint8_t>(ch);
    if (c == '\n') {
      if (!inLineFeedRun) out += kEncodedLineFeed;
      inLineFeedRun = true;
    } else if (encoded(c)) {
      appendEscape(out, c);
      inLineFeedRun = false;
    } else if (c >= 32 && c <= 126) {
      out += static_cast<char>(c);
      inLineFeedRun = false;
    }
    // Any other byte is dropped and leaves a run of line feeds going.
  }
  return out;
}

std::string mailBodyText(const ReportEntries& entries) {
  std::string text;
  for (const std::string& entry : entries) {
    text += entry;
    text += "\r\n";
  }
  return text;
}

std::string subjectIdentity(std::string_view identityText, size_t count) {
  const std::string bytes = utf8ToCp1250(identityText).substr(0, count);
  std::string out;
  for (const char ch : bytes) {
    const auto c = static_cast<uint8_t>(ch);
    if (c == '%' || c == '&' || c == '#' || c == '+')
      appendEscape(out, c);
    else if (c >= 32 && c <= 126)
      out += static_cast<char>(c);
  }
  return out;
}

std::string fitMailBody(const std::string& body, size_t limit) {
  if (body.size() <= limit) return body;
  if (limit < kCutMark.size() + kEncodedLineFeed.size()) return {};
  // The end of the last whole line that leaves room for the mark.
  const size_t room = limit - kCutMark.size();
  size_t end = body.rfind(kEncodedLineFeed, room - kEncodedLineFeed.size());
  if (end != std::string::npos) return body.substr(0, end + kEncodedLineFeed.size()) + std::string(kCutMark);
  // The first line alone is too long: cut inside it, never inside an escape, and end the line.
  size_t cut = room - kEncodedLineFeed.size();
  if (cut >= 1 && body[cut - 1] == '%')
    cut -= 1;
  else if (cut >= 2 && body[cut - 2] == '%')
    cut -= 2;
  return body.substr(0, cut) + std::string(kEncodedLineFeed) + std::string(kCutMark);
}

MailLink reportMailLink(std::string_view address, std::string_view serial, std::string_view identityText,
                        const ReportEntries& entries) {
  std::string head = "mailto:" + std::string(address) + "?subject=SN:%20" + subjectIdentity(serial, serial.size()) +
                     "%20-%20Raport%20z%20%20instalacji%20pojazdu%20" + subjectIdentity(identityText) + "&body=";
  const std::string body = EncodeMailBody(mailBodyText(entries));
  const size_t linkRoom = head.size() < kMaxMailLink ? kMaxMailLink - head.size() : 0;
  const size_t limit = std::min(kMaxMailBody, linkRoom);
  MailLink out;
  const std::string fitted = fitMailBody(body, limit);
  out.cut = fitted.size() != body.size();
  out.link = head + fitted;
  return out;
}

}  // namespace vistrel
