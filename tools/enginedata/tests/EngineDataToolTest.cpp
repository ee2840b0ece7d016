#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engines/db/EngineDataKey.h"
#include "engines/db/FileStructure.h"
#include "tools/enginedata/DataFileCoder.h"
#include "tools/enginedata/EngineDataTool.h"

namespace {

struct ToolRun {
  int code;
  std::string out, err;
};

ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  int code = RunEngineDataTool(args, in, out, err);
  return {code, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The lines of an encoded file without the lines the encoder adds: the check line after each
// header of a section with encoded lines (`checks` counts them) and the closing comment.
std::vector<std::string> WrittenLines(const std::string& text, int* checks = nullptr) {
  CDataFileCoder coder(BuildEngineDataKey().c_str());
  std::vector<std::string> lines;
  std::string before;
  for (const std::string& line : Lines(text)) {
    std::string plain;
    long count = 0;
    uint32_t sum = 0;
    const bool decoded = coder.DecodeLine(line, plain);
    const bool check = decoded && CSectionCheck::Parse(plain.c_str(), count, sum);
    if (check) {
      EXPECT_EQ(before.rfind('[', 0), 0u) << "a check line follows a header";
      if (checks) ++*checks;
    } else {
      lines.push_back(line);
    }
    before = plain;
  }
  // The closing comment, and the empty line before it when the encoder wrote that too.
  std::string last;
  bool afterItsEmptyLine = false, figures = false;
  long count = 0;
  uint32_t sum = 0;
  if (!lines.empty() && coder.DecodeLine(lines.back(), last) &&
      CFileEnd::Parse(last.c_str(), afterItsEmptyLine, figures, count, sum)) {
    EXPECT_TRUE(figures);
    lines.pop_back();
    if (afterItsEmptyLine && !lines.empty() && lines.back().empty()) lines.pop_back();
  }
  return lines;
}

bool IsBase64Text(const std::string& line) {
  for (unsigned char c : line)
    if (!isalnum(c) && c != '+' && c != '/') return false;
  return !line.empty();
}

class TempDir {
 public:
  TempDir() {
    path_ =
        std::filesystem::temp_directory_path() /
        ("enginedata_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::string file = (path_ / name).string();
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  std::string Read(const std::string& name) const {
    std::ifstream file(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

const char kSample[] =
    "# Test engines\n"
    "[Icons]\n"
    "common=0\n"
    "\n"
    "[Alpha Search]\n"
    "enabled=1\n"
    "# markers\n"
    "startmarker1=<li class=\"r\">\n"
    "submitmailtobody=URL: #URL_WITH_PREFIX#\\nTitle: #TITLE#\n"
    "\n"
    "[Beta]\n"
    "enabled=0\n";

TEST(EngineDataKey, IsFourteenPrintableCharactersEveryTime) {
  CLibString key = BuildEngineDataKey();
  ASSERT_EQ(key.GetLength(), 14);
  for (int i = 0; i < key.GetLength(); ++i)
    EXPECT_TRUE(isprint(static_cast<unsigned char>(key.c_str()[i]))) << "character " << i;
  EXPECT_EQ(BuildEngineDataKey(), key);
}

TEST(DataFileCoder, LinesRoundTripAsBase64OfTheScrambledText) {
  CDataFileCoder coder(BuildEngineDataKey().c_str());
  std::string longLine = "legal=" + std::string(5000, 'x') + "end";
  // A megabyte on one line is coded in one pass over it; appended to a character at a time,
  // it once took half a minute.
  std::string hugeLine = "huge=" + std::string(1 << 20, 'y');
  const std::string lines[] = {
      "enabled=1",
      "[Alpha Search]",
      "startmarker1=<td class=\"hit\">\t<a href='x'>",
      "group\\tentry with \\n escapes",
      std::string("M\xe1laga latin-1 \x01\x02\xff bytes"),
      longLine,
      hugeLine,
      " leading and trailing blanks ",
  };
  for (const std::string& line : lines) {
    std::string encoded = coder.EncodeLine(line);
    EXPECT_TRUE(IsBase64Text(encoded)) << encoded;
    EXPECT_NE(encoded, line);
    std::string decoded;
    EXPECT_TRUE(coder.DecodeLine(encoded, decoded)) << line.substr(0, 40);
    EXPECT_EQ(decoded, line);

    // Another key fails the check, and the line is then taken as it stands.
    CDataFileCoder other("another key");
    EXPECT_FALSE(other.DecodeLine(encoded, decoded));
    EXPECT_EQ(decoded, encoded);
  }
}

TEST(DataFileCoder, PlainAndEmptyLinesPassThrough) {
  CDataFileCoder coder(BuildEngineDataKey().c_str());
  EXPECT_EQ(coder.EncodeLine(""), "");
  // "abcd" and "enabled" are valid Base64 but do not unscramble; the others are not Base64.
  for (const char* line : {"", "abcd", "enabled", "enabled=1", "[Icons]", "# comment"}) {
    std::string decoded;
    EXPECT_FALSE(coder.DecodeLine(line, decoded)) << line;
    EXPECT_EQ(decoded, line);
  }
}

TEST(EngineDataTool, EncodeThenDecodeGivesTheFileBack) {
  ToolRun encoded = RunTool({"encode"}, kSample);
  ASSERT_EQ(encoded.code, 0) << encoded.err;
  int checks = 0;
  std::vector<std::string> source = Lines(kSample), lines = WrittenLines(encoded.out, &checks);
  ASSERT_EQ(lines.size(), source.size());
  EXPECT_EQ(checks, 3) << "one check line for each section";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (source[i].empty())
      EXPECT_EQ(lines[i], "") << "line " << i + 1;
    else
      EXPECT_TRUE(IsBase64Text(lines[i])) << "line " << i + 1 << ": " << lines[i];
  }
  ToolRun decoded = RunTool({"decode"}, encoded.out);
  EXPECT_EQ(decoded.code, 0);
  EXPECT_EQ(decoded.out, kSample);

  // The default key is the program's key.
  ToolRun keyed = RunTool({"encode", "--key", BuildEngineDataKey().c_str()}, kSample);
  EXPECT_EQ(keyed.out, encoded.out);
  // Decoding with another key leaves every scrambled line as it is.
  EXPECT_EQ(RunTool({"decode", "--key", "abcdef"}, encoded.out).out, encoded.out);
  EXPECT_EQ(
      RunTool({"decode", "--key", "abcdef"}, RunTool({"encode", "--key", "abcdef"}, kSample).out)
          .out,
      kSample);
}

TEST(EngineDataTool, WindowsLineEndsAndAMissingLastNewline) {
  std::string crlf = "[A]\r\nenabled=1\r\n\r\n[B]\r\nkey=v";
  ToolRun encoded = RunTool({"encode"}, crlf);
  ASSERT_EQ(encoded.code, 0);
  EXPECT_EQ(RunTool({"decode"}, encoded.out).out, "[A]\nenabled=1\n\n[B]\nkey=v");
  // Scrambled files written with CRLF decode the same.
  std::string scrambledCrlf;
  for (const std::string& line : Lines(encoded.out)) scrambledCrlf += line + "\r\n";
  EXPECT_EQ(RunTool({"decode"}, scrambledCrlf).out, "[A]\nenabled=1\n\n[B]\nkey=v\n");
}

TEST(EngineDataTool, ChosenLinesStayPlainAndTheRestIsScrambled) {
  struct {
    std::vector<std::string> options;
    std::vector<int> plainLines;  // 1-based lines of kSample that must stay as they are
  } cases[] = {
      {{"--plain-comments"}, {1, 7}},
      {{"--plain-headers"}, {2, 5, 11}},
      {{"--plain-section", "Icons"}, {2, 3}},
      {{"--plain-section", "Alpha Search", "--plain-section", "Beta"}, {5, 6, 7, 8, 9, 11, 12}},
      {{"--plain-lines", "3"}, {3}},
      {{"--plain-lines", "8-9", "--plain-comments"}, {1, 7, 8, 9}},
  };
  std::vector<std::string> source = Lines(kSample);
  for (const auto& c : cases) {
    std::vector<std::string> args = {"encode"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ToolRun encoded = RunTool(args, kSample);
    ASSERT_EQ(encoded.code, 0) << encoded.err;
    std::vector<std::string> lines = WrittenLines(encoded.out);
    ASSERT_EQ(lines.size(), source.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      bool plain = source[i].empty();
      for (int n : c.plainLines) plain = plain || n == static_cast<int>(i) + 1;
      if (plain)
        EXPECT_EQ(lines[i], source[i]) << c.options[0] << ", line " << i + 1;
      else
        EXPECT_TRUE(IsBase64Text(lines[i])) << c.options[0] << ", line " << i + 1;
    }
    EXPECT_EQ(RunTool({"decode"}, encoded.out).out, kSample) << c.options[0];
  }
}

// A line left plain must read as plain: not as the scrambled form of another line, and not as
// a scrambled line that was changed (4 or more letters and digits only), which makes the
// program refuse the whole file. A plain line with another character stays, and so does a bare word in a file
// that is plain throughout, where nothing is taken for a changed scrambled line.
TEST(EngineDataTool, RefusesAPlainLineThatWouldNotReadAsPlain) {
  std::string trap = CDataFileCoder(BuildEngineDataKey().c_str()).EncodeLine("enabled=1");
  struct Case {
    const char* why;
    std::vector<std::string> args;
    std::string input;
    int code;
  } cases[] = {
      {"the scrambled form of another line", {"--plain-lines", "2"}, "[A]\n" + trap + "\n", 1},
      {"a bare word among scrambled lines", {"--plain-lines", "1"}, "generated\n[A]\nenabled=1\n", 1},
      {"a bare word of three letters among scrambled lines", {"--plain-lines", "3"},
       "[A]\nenabled=1\nnew\n", 0},
      {"a short key line among scrambled lines", {"--plain-lines", "3"},
       "[A]\nenabled=1\nicon=363\n", 0},
      {"words with a blank among scrambled lines", {"--plain-lines", "1"},
       "generated by tool v2\n[A]\nenabled=1\n", 0},
      {"a plain comment", {"--plain-comments"}, "# made by hand\n[A]\nenabled=1\n", 0},
      {"a bare word in a plain file", {"--plain-lines", "1-3"}, "flag\n[A]\nenabled=1\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args = {"encode"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ToolRun run = RunTool(args, c.input);
    EXPECT_EQ(run.code, c.code) << run.err;
    if (c.code == 1) {
      EXPECT_NE(run.err.find("line "), std::string::npos) << run.err;
    }
  }
}

// A structure the program refuses is not written: a section begun inside another (its empty
// line missing), and a line that would read as the encoder's own check line or closing comment,
// also one whose figures the program could not read. Lines outside
// any section, scrambled or not, are what files may hold: the program skips them.
TEST(EngineDataTool, RefusesAStructureTheProgramWouldRefuse) {
  struct Case {
    const char* why;
    std::vector<std::string> args;
    std::string input;
    const char* says;  // null: written
  } cases[] = {
      {"a header right after a section", {}, "[A]\nenabled=1\n[B]\nenabled=1\n",
       "line 3 begins a section"},
      {"a key line after a section's empty line", {}, "[A]\nenabled=1\n\nicon=2\n", nullptr},
      {"a comment that reads as the closing comment", {}, "[A]\nenabled=1\n\n#end of the file\n",
       "line 4 reads as a check line or the closing comment"},
      {"a comment that reads as a check line", {}, "[A]\nenabled=1\n#check 1 00000000\n",
       "line 3 reads as a check line"},
      {"a comment that reads as a check line past reading", {},
       "[A]\nenabled=1\n#check 1 0000ABCD\n", "line 3 reads as a check line"},
      {"a comment that reads as a closing comment past reading", {},
       "[A]\nenabled=1\n\n#end of the file 12345678901 00000000\n", "line 4 reads as a check line"},
      {"a comment of words after the check word", {}, "[A]\nenabled=1\n#check the next page\n",
       nullptr},
      {"that comment left plain", {"--plain-comments"}, "[A]\nenabled=1\n\n#end of the file\n",
       nullptr},
      {"that key line left plain", {"--plain-lines", "4"}, "[A]\nenabled=1\n\nicon=2\n", nullptr},
      {"scrambled comments around sections", {}, "# made\n[A]\nenabled=1\n\n# more\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> args = {"encode"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ToolRun run = RunTool(args, c.input);
    EXPECT_EQ(run.code, c.says ? 1 : 0) << run.err;
    if (c.says) {
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
  }
}

TEST(EngineDataTool, CheckComparesTheDecodedFileWithTheReadableOne) {
  TempDir dir;
  std::string readable = dir.Write("engines.src.dat", kSample);
  ASSERT_EQ(RunTool({"encode", "--plain-comments", readable, dir.Path("engines.dat")}).code, 0);
  std::string scrambled = dir.Path("engines.dat");
  EXPECT_EQ(Lines(dir.Read("engines.dat"))[0], "# Test engines");

  ToolRun ok = RunTool({"check", scrambled, readable});
  EXPECT_EQ(ok.code, 0) << ok.err;
  EXPECT_NE(ok.out.find("(8 of 12 lines scrambled)"), std::string::npos) << ok.out;

  std::string changed = kSample;
  changed.replace(changed.find("enabled=0"), 9, "enabled=1");
  ToolRun differs = RunTool({"check", scrambled, dir.Write("changed.src.dat", changed)});
  EXPECT_EQ(differs.code, 1);
  EXPECT_NE(differs.err.find(":12:"), std::string::npos) << differs.err;

  // A scrambled line of a section swapped for another line scrambled with the same key: every
  // line decodes, and the section's check tells.
  std::vector<std::string> lines = Lines(dir.Read("engines.dat"));
  const std::string swapped = CDataFileCoder(BuildEngineDataKey().c_str()).EncodeLine("enabled=0");
  std::string other;
  for (const std::string& line : lines)
    other += (line == CDataFileCoder(BuildEngineDataKey().c_str()).EncodeLine("enabled=1")
                  ? swapped
                  : line) + "\n";
  ToolRun unchecked = RunTool({"check", dir.Write("other.dat", other), readable});
  EXPECT_EQ(unchecked.code, 1);
  EXPECT_NE(unchecked.err.find("damaged"), std::string::npos) << unchecked.err;

  ToolRun shorter = RunTool({"check", scrambled, dir.Write("short.src.dat", "# Test engines\n")});
  EXPECT_EQ(shorter.code, 1);
  EXPECT_EQ(RunTool({"check", "--key", "wrong", scrambled, readable}).code, 1);
  EXPECT_EQ(RunTool({"check", dir.Path("missing.dat"), readable}).code, 2);
}

TEST(EngineDataTool, BadUsage) {
  const std::vector<std::string> cases[] = {
      {},
      {"scramble"},
      {"decode", "--plain-comments"},
      {"encode", "--plain-lines", "5-2"},
      {"encode", "--plain-lines", "x"},
      {"encode", "--frobnicate"},
      {"encode", "a", "b", "c"},
      {"check", "only-one"},
  };
  for (const auto& args : cases) {
    ToolRun run = RunTool(args);
    EXPECT_EQ(run.code, 2) << (args.empty() ? "(none)" : args[0]);
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
