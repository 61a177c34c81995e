#pragma once

#include <string>
#include <string_view>

// The feedback mail: a prepared message to the product's feedback address, opened in the user's
// mail program through a mailto: address.
namespace kb {

// "<user id>_U<starts>_D<days since the first start of this version>".
std::string benutzerkennung();
// The message body with system, version and user; `report` is appended when not empty.
std::string feedbackbody(std::string_view report);
// Replaces every character with a code of 32 or less, and "%", by "%" and two hex digits.
std::string mailtoescape(std::string_view text);
std::string feedbackmailto(std::string_view recipient, std::string_view subject,
                           std::string_view report);

}  // namespace kb
