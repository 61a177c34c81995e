/*
 * Turns an ROperation into its output line: operationtext gives plain text, operationjson gives a
 * JSON object, and printoperation picks one and adds the newline.
 */
#include "operationlines.h"

#include "json.h"

namespace kb::cli {

std::string operationtext(const ROperation& op) {
  // Example: a failed move from a to b with the reason r gives "FAILED move a -> b (r)".
  std::string text = op.ok ? "" : "FAILED ";
  (text += opname(op.art)) += ' ';
  text += op.von;
  if (!op.nach.empty()) (text += " -> ") += op.nach;
  if (!op.grund.empty()) ((text += " (") += op.grund) += ')';
  return text;
}

std::string operationjson(const ROperation& op, bool withstate) {
  TJson json;
  json.begin()
      .member("op", opname(op.art))
      .pathmember("from", op.von)
      .pathmember("to", op.nach)
      .member("reason", op.grund);
  if (withstate) json.member("ok", op.ok);
  return json.end().text();
}

void printoperation(const ROperation& op, bool json, bool withstate, std::FILE* out) {
  const std::string line = json ? operationjson(op, withstate) : operationtext(op);
  std::fprintf(out, "%s\n", line.c_str());
}

}  // namespace kb::cli
