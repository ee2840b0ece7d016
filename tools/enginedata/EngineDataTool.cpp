/*
 * A command-line tool that turns a readable engines.dat or categories.dat into the scrambled form,
 * turns it back, or checks a scrambled file against a readable one. RunEngineDataTool parses the
 * arguments into Options and hands them to Encode, Decode or Check. Encode marks the lines that
 * stay plain with PlainRules and refuses plain lines the reader would misread before
 * CDataFileCoder::EncodeFile does the work. Check first asks the program's own reader for its
 * verdict, then compares the decoded text line by line. Exit code 0 means success, 1 a refused or
 * mismatching file, and 2 bad arguments or failed input or output.
 */
#include "tools/enginedata/EngineDataTool.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "engines/db/DataFile.h"
#include "engines/db/EngineDataKey.h"
#include "tools/enginedata/DataFileCoder.h"

namespace {

// Printed alone for an empty argument list, and after the error for an unknown command or option.
const char kUsage[] =
    "usage: enginedata encode [options] [INPUT [OUTPUT]]\n"
    "       enginedata decode [--key TEXT] [INPUT [OUTPUT]]\n"
    "       enginedata check [--key TEXT] SCRAMBLED READABLE\n"
    "\n"
    "Encodes a readable engines.dat or categories.dat into the scrambled form the program reads\n"
    "(each line scrambled with the key, then Base64), decodes it back, or checks that a scrambled\n"
    "file decodes to a readable one. Empty lines always stay empty. Each section that holds\n"
    "scrambled lines gets a scrambled check line (\"#check COUNT CRC\") after its header, and\n"
    "such a file ends with a scrambled closing comment after an empty line (\"#end of the file\n"
    "COUNT CRC\", over every scrambled line before it); the program verifies both, decode\n"
    "leaves them out, check verifies them.\n"
    "\n"
    "  --key TEXT           key of the data-file coder (default: the program's own key)\n"
    "  --plain-comments     leave comment lines (first character \"#\") plain\n"
    "  --plain-headers      leave section lines (first character \"[\") plain\n"
    "  --plain-section NAME leave the section NAME plain, its \"[NAME]\" line included "
    "(repeatable)\n"
    "  --plain-lines A[-B]  leave lines A to B plain, counted from 1 (repeatable)\n"
    "\n"
    "INPUT or OUTPUT missing or \"-\": standard input or output.\n";

// files holds the positional arguments in order: input first, then output. ParseArgs lets through
// at most two, and exactly two for check.
struct Options {
  std::string command;
  std::string key;
  bool plainComments = false;
  bool plainHeaders = false;
  std::vector<std::string> plainSections;
  std::vector<std::pair<long, long>> plainLines;
  std::vector<std::string> files;
};

struct Lines {
  std::vector<std::string> items;
  bool finalNewline = false;
};

// Lines without their ends; "\r\n" counts as one end, so files written on Windows read the same.
Lines SplitLines(const std::string& text) {
  Lines lines;
  size_t start = 0;
  // A final "\n" adds no empty last item because the loop stops when start reaches the end;
  // finalNewline records it instead. Example: "a\r\n\nb\n" gives {"a", "", "b"} with finalNewline
  // true.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.items.push_back(line);
    start = end + 1;
  }
  lines.finalNewline = !text.empty() && text.back() == '\n';
  return lines;
}

// Only spaces are trimmed, matching the coder's FirstCharacter; a tab counts as text.
std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// "3-7" gives {3, 7} and "5" gives {5, 5}. "7-3", "0", "3-" (the empty second number parses as 0)
// and trailing text such as "4x" are all refused.
bool ParseRange(const std::string& text, std::pair<long, long>& range) {
  char* end = nullptr;
  long from = strtol(text.c_str(), &end, 10);
  long to = from;
  if (*end == '-') to = strtol(end + 1, &end, 10);
  if (*end != '\0' || from < 1 || to < from) return false;
  range = {from, to};
  return true;
}

bool ParseArgs(const std::vector<std::string>& args, Options& options, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return false;
  }
  options.command = args[0];
  if (options.command != "encode" && options.command != "decode" && options.command != "check") {
    err << "enginedata: unknown command \"" << options.command << "\"\n" << kUsage;
    return false;
  }
  bool keySet = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A value-taking option given as the last argument fails this test, falls through to the
    // unknown-option branch, and is reported there.
    bool hasValue = i + 1 < args.size();
    bool encodeOnly = false;
    if (arg == "--key" && hasValue) {
      options.key = args[++i];
      keySet = true;
    } else if (arg == "--plain-comments") {
      options.plainComments = encodeOnly = true;
    } else if (arg == "--plain-headers") {
      options.plainHeaders = encodeOnly = true;
    } else if (arg == "--plain-section" && hasValue) {
      options.plainSections.push_back(args[++i]);
      encodeOnly = true;
    } else if (arg == "--plain-lines" && hasValue) {
      std::pair<long, long> range;
      if (!ParseRange(args[++i], range)) {
        err << "enginedata: bad line range \"" << args[i] << "\"\n";
        return false;
      }
      options.plainLines.push_back(range);
      encodeOnly = true;
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      err << "enginedata: unknown option \"" << arg << "\"\n" << kUsage;
      return false;
    } else {
      options.files.push_back(arg);
    }
    // This is tested after the option is stored, so an encode-only option with decode or check
    // stops parsing with exit code 2.
    if (encodeOnly && options.command != "encode") {
      err << "enginedata: " << arg << " is an option of encode\n";
      return false;
    }
  }
  if (options.command == "check" && options.files.size() != 2) {
    err << "enginedata: check needs a scrambled and a readable file\n";
    return false;
  }
  if (options.files.size() > 2) {
    err << "enginedata: too many files\n";
    return false;
  }
  // The built-in key is used only when no --key was given; "--key" with an empty value still
  // counts as set.
  if (!keySet) options.key = BuildEngineDataKey().c_str();
  return true;
}

// The file is opened in binary mode so "\r" reaches SplitLines untouched and is stripped there,
// the same way on every platform.
bool ReadInput(const std::string& name, std::istream& in, std::string& text, std::ostream& err) {
  if (name.empty() || name == "-") {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    err << "enginedata: cannot read " << name << "\n";
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

bool WriteOutput(const std::string& name, const std::string& text, std::ostream& out,
                 std::ostream& err) {
  if (name.empty() || name == "-") {
    out << text;
    return static_cast<bool>(out);
  }
  // The stream is closed before it is tested so that a failure while flushing is also reported.
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    err << "enginedata: cannot write " << name << "\n";
    return false;
  }
  return true;
}

// Decides line by line whether a line of the readable file stays plain.
class PlainRules {
 public:
  explicit PlainRules(const Options& options) : m_options(options) {}

  bool KeepPlain(const std::string& line, long number) {
    std::string trimmed = Trim(line);
    // The reader ends a section at an empty line; a "[" line starts the next one.
    if (trimmed.empty()) {
      m_inPlainSection = false;
    } else if (trimmed[0] == '[') {
      std::string name = trimmed.substr(1);
      if (!name.empty() && name.back() == ']') name.pop_back();
      name = Trim(name);
      m_inPlainSection = false;
      for (const std::string& section : m_options.plainSections)
        if (section == name) m_inPlainSection = true;
      if (m_options.plainHeaders) return true;
    } else if (trimmed[0] == '#' && m_options.plainComments) {
      return true;
    }
    if (m_inPlainSection) return true;
    for (const auto& range : m_options.plainLines)
      if (number >= range.first && number <= range.second) return true;
    return false;
  }

 private:
  const Options& m_options;
  bool m_inPlainSection = false;
};

int Encode(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  std::string text;
  if (!ReadInput(options.files.size() > 0 ? options.files[0] : "", in, text, err)) return 2;
  CDataFileCoder coder(options.key);
  PlainRules rules(options);
  Lines lines = SplitLines(text);
  // There are two passes. The first fixes each line's plainness and notes whether any non-empty
  // line will be encoded. The second rejects plain lines that would clash with encoded ones.
  std::vector<bool> plain(lines.items.size());
  bool anyEncoded = false;
  for (size_t i = 0; i < lines.items.size(); ++i) {
    plain[i] = rules.KeepPlain(lines.items[i], static_cast<long>(i) + 1);
    if (!plain[i] && !Trim(lines.items[i]).empty()) anyEncoded = true;
  }
  for (size_t i = 0; i < lines.items.size(); ++i) {
    const std::string& line = lines.items[i];
    long number = static_cast<long>(i) + 1;
    if (!plain[i]) continue;
    // A plain line that happens to unscramble would be read as something else entirely, and
    // one that looks like a changed scrambled line makes the program refuse the whole file.
    std::string decoded;
    if (coder.DecodeLine(line, decoded)) {
      err << "enginedata: line " << number
          << " would be read as a scrambled line; it cannot stay plain\n";
      return 1;
    }
    // Only a file with encoded lines can be refused as damaged by the reader, so the look-alike
    // test applies only then.
    if (anyEncoded && LooksLikeChangedEncodedLine(line, coder.Key().c_str())) {
      err << "enginedata: line " << number
          << " would be taken for a damaged scrambled line; it cannot stay plain (give it a "
             "character other than letters, digits, \"+\" and \"/\")\n";
      return 1;
    }
  }
  std::string encoded;
  long badLine = 0;
  // The decisions are reused rather than asking PlainRules again, since its section state has
  // already run to the end; number is 1-based.
  auto keepPlain = [&plain](const std::string&, long number) { return plain[number - 1]; };
  if (!coder.EncodeFile(text, keepPlain, encoded, badLine)) {
    // The line at badLine is never blank: both refusals need a first character. So Trim(...)[0]
    // exists, and a "[" there means a header inside a section.
    err << "enginedata: line " << badLine
        << (Trim(lines.items[badLine - 1])[0] == '['
                ? " begins a section inside the section before it; put an empty line before it\n"
                : " reads as a check line or the closing comment, which the encoder writes "
                  "itself; reword it\n");
    return 1;
  }
  return WriteOutput(options.files.size() > 1 ? options.files[1] : "", encoded, out, err) ? 0 : 2;
}

std::string DecodeText(const std::string& text, const CDataFileCoder& coder) {
  return coder.DecodeFile(text);
}

// The reader's verdict on a scrambled file: its check lines and structure.
bool ReadsSound(const std::string& text, const std::string& key, const std::string& name,
                std::ostream& err) {
  CDataFile file;
  file.OpenText(text);
  CLibString line;
  // The lines are read to the end and thrown away; only the verdict gathered over the whole file
  // matters.
  while (file.ReadLine(line, key.c_str())) {
  }
  if (file.GetVerdict() == CDataFile::kSound) return true;
  err << name << ":" << file.GetBadLine() << ": the program takes the file for damaged (verdict "
      << file.GetVerdict() << ")\n";
  return false;
}

int Decode(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  std::string text;
  if (!ReadInput(options.files.size() > 0 ? options.files[0] : "", in, text, err)) return 2;
  // Nothing is verified here: lines that do not decode pass through as they stand, and check lines
  // and the closing comment are dropped.
  std::string plain = DecodeText(text, CDataFileCoder(options.key));
  return WriteOutput(options.files.size() > 1 ? options.files[1] : "", plain, out, err) ? 0 : 2;
}

int Check(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  std::string scrambled, readable;
  if (!ReadInput(options.files[0], in, scrambled, err) ||
      !ReadInput(options.files[1], in, readable, err))
    return 2;
  CDataFileCoder coder(options.key);
  // The reader's verdict comes before the comparison, so a file the program would refuse fails
  // even when its text matches.
  if (!ReadsSound(scrambled, options.key, options.files[0], err)) return 1;
  Lines decoded = SplitLines(DecodeText(scrambled, coder));
  Lines expected = SplitLines(readable);
  size_t common = std::min(decoded.items.size(), expected.items.size());
  // The shared lines are compared first so the first differing line is reported before any
  // difference in length. The number printed counts lines of the decoded text, which has no check
  // lines.
  for (size_t i = 0; i < common; ++i) {
    if (decoded.items[i] != expected.items[i]) {
      err << options.files[0] << ":" << i + 1 << ": decodes to\n  " << decoded.items[i] << "\nbut "
          << options.files[1] << ":" << i + 1 << " reads\n  " << expected.items[i] << "\n";
      return 1;
    }
  }
  if (decoded.items.size() != expected.items.size()) {
    err << options.files[0] << " has " << decoded.items.size() << " lines, " << options.files[1]
        << " has " << expected.items.size() << "\n";
    return 1;
  }
  // The check lines and the closing comment are the encoder's own, not lines of the readable
  // file.
  long scrambledLines = 0;
  // This second decode only counts encoded lines, and the encoder's own lines are not among them.
  // For example, it prints "(12 of 15 lines scrambled)".
  coder.DecodeFile(scrambled, &scrambledLines);
  out << options.files[0] << " decodes to " << options.files[1] << " (" << scrambledLines << " of "
      << decoded.items.size() << " lines scrambled)\n";
  return 0;
}

}  // namespace

int RunEngineDataTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& err) {
  Options options;
  // Any failure from ParseArgs gives 2. After it succeeds, the command is one of the three names,
  // so whatever is not encode or decode is check.
  if (!ParseArgs(args, options, err)) return 2;
  if (options.command == "encode") return Encode(options, in, out, err);
  if (options.command == "decode") return Decode(options, in, out, err);
  return Check(options, in, out, err);
}
