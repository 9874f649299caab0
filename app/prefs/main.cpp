// pelmora-prefs: reads and writes the game's preference store from a shell.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/data_dir.h"
#include "engine/store/pref_store.h"
#include "game/save/transfer_code.h"

namespace {

constexpr const char* kUsage =
    "usage: pelmora-prefs [--data-dir DIR] [--text] list|get KEY|set KEY VALUE|del KEY|export|import CODE\n"
    "  list           one line per key, sorted: KEY<TAB>int|text<TAB>VALUE\n"
    "                 (tab, newline, carriage return and backslash shown as \\t \\n \\r \\\\)\n"
    "  get KEY        prints the value; exit 1 when the key is missing\n"
    "  set KEY VALUE  a decimal 32-bit integer is stored as int, anything else as text;\n"
    "                 --text stores it as text whatever it looks like; a key the game\n"
    "                 reads as an int (intMeat) takes only a decimal 32-bit integer\n"
    "  del KEY        removes the key; exit 1 when it is missing\n"
    "  export         prints the saved game as a transfer code; exit 1 when there is none\n"
    "  import CODE    replaces the saved game with the code's; a code that does not\n"
    "                 decode or fails its check changes nothing (exit 1)\n"
    "  --data-dir DIR the data folder (default $XDG_DATA_HOME/pelmora or ~/.local/share/pelmora)\n";

// Status 2 marks a malformed command line, while main returns 1 for a request that was well formed
// but failed. The text goes to stderr, so piped output never contains it.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The integer that VALUE spells in plain decimal ("-12", "0", "7"), so that get
// prints back exactly what set was given; "+7", "007", "-0" and out-of-range
// numbers stay texts.
bool ParseInt(std::string_view text, int32_t& out) {
  bool negative = !text.empty() && text[0] == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  // Ten digits are enough for each 32-bit magnitude (2147483648) and keep v far inside int64_t, so
  // the loop cannot overflow. The zero test turns away "007" by its length and "-0" by its sign
  // but lets "0" through; a lone "-" leaves no digits.
  if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && (digits.size() > 1 || negative))) return false;
  int64_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  // Checked after the sign is applied because the range is lopsided: "-2147483648" passes and
  // "2147483648" does not. A failed parse leaves out untouched.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Keys that the game reads back only as an int: a text there would be lost.
bool IsIntKey(std::string_view key) { return key == "intMeat"; }

// Keeps each list entry on one line with two real tabs as separators. The backslash is escaped as
// well, so a value with a backslash followed by n prints differently from one with a real newline.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

// Whatever is not an int32_t is taken as a string; std::get would throw if PrefValue gained a
// third type.
std::string ValueText(const pel::PrefValue& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  return std::get<std::string>(value);
}

// Written by length, so a zero byte inside a value does not cut the line short.
void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string dataDir;
  bool forceText = false;
  size_t i = 0;
  // Options count only before the command word: "set KEY --text" stores the text "--text". A
  // trailing --data-dir without a folder fails the first test and ends in the usage text.
  for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
    if (args[i] == "--data-dir" && i + 1 < args.size()) {
      dataDir = args[++i];
    } else if (args[i] == "--text") {
      forceText = true;
    } else {
      return Usage();
    }
  }
  std::vector<std::string> command(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  static const std::pair<const char*, size_t> kArity[] = {{"list", 1}, {"get", 2}, {"set", 3}, {"del", 2},
                                                      {"export", 1}, {"import", 2}};
  bool known = false;
  // The counts include the command word, so "set KEY VALUE" is 3. The exact match is what makes
  // the later reads of command[1] and command[2] valid.
  for (const auto& [name, count] : kArity) known = known || (!command.empty() && command[0] == name && command.size() == count);
  if (!known || (forceText && command[0] != "set")) return Usage();

  pel::PrefStore& store = pel::Prefs();
  if (!store.OpenDir(dataDir.empty() ? pel::DefaultDataDir() : dataDir)) return 1;
  const std::string& verb = command[0];
  if (verb == "list") {
    for (const auto& [key, value] : store.Values()) {
      Print(Escape(key) + (std::holds_alternative<int32_t>(value) ? "\tint\t" : "\ttext\t") + Escape(ValueText(value)));
    }
    return 0;
  }
  if (verb == "export") {
    std::optional<std::string> code = game::ExportTransferCode(store);
    if (!code) {
      std::fputs("pelmora-prefs: no saved game to export\n", stderr);
      return 1;
    }
    Print(*code);
    return 0;
  }
  if (verb == "import") {
    // On failure this returns without a Commit, so a rejected code is never written out.
    game::TransferImport result = game::ImportTransferCode(command[1], store);
    if (!result.ok) {
      std::fprintf(stderr, "pelmora-prefs: %s\n", result.message.c_str());
      return 1;
    }
    Print(result.message);
    return store.Commit() ? 0 : 1;
  }
  // list, export and import have returned by now; the verbs left all take a key as their first
  // argument.
  const std::string& key = command[1];
  if (verb == "get") {
    const pel::PrefValue* value = store.Find(key);
    if (!value) {
      std::fprintf(stderr, "pelmora-prefs: no key %s\n", key.c_str());
      return 1;
    }
    Print(ValueText(*value));
    return 0;
  }
  if (verb == "set") {
    int32_t number = 0;
    // With --text the parse is skipped, so "12" stays a text. The number is used only when isInt
    // is true.
    const bool isInt = !forceText && ParseInt(command[2], number);
    // Refused before the store is touched: intMeat keeps its old value when given "007" or "lots".
    if (IsIntKey(key) && !isInt) {
      if (forceText) {
        std::fprintf(stderr, "pelmora-prefs: the game reads %s as an int; --text would store a text it cannot read\n",
                     key.c_str());
      } else {
        std::fprintf(stderr, "pelmora-prefs: the game reads %s as a decimal 32-bit integer; \"%s\" is not one\n",
                     key.c_str(), command[2].c_str());
      }
      return 1;
    }
    if (isInt) {
      store.SetInt(key, number);
    } else {
      store.SetString(key, command[2]);
    }
  } else if (!store.DeleteKey(key)) {
    std::fprintf(stderr, "pelmora-prefs: no key %s\n", key.c_str());
    return 1;
  }
  // Shared by set and del; a failed Commit turns into exit status 1.
  return store.Commit() ? 0 : 1;
}
