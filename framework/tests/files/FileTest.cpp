// CFile and CStdioFile on real files in a temporary folder: open modes and sharing, reading,
// writing, seeking, status, and the exceptions of failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/core/Crc32.h"
#include "framework/files/FilePath.h"
#include "framework/files/StdioFile.h"
#include "tests/support/LongPath.h"

namespace {

// Each test gets its own new folder under the temporary path, named from the process id and tick
// count, so parallel or repeated runs do not meet each other's files. TearDown deletes the files
// directly inside it and then the folder.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends its result with a backslash, and so does this name. With temp "C:\T\",
    // process 42 and tick 1000, the folder is "C:\T\fwfile42-1000\", and Path can append a bare
    // file name.
    m_folder.Format("%sfwfile%lu-%lu\\", temp, GetCurrentProcessId(), GetTickCount());
    // An ASSERT failing in SetUp skips the test body, so no test runs without its folder.
    ASSERT_TRUE(CreateDirectoryA(m_folder, nullptr));
  }
  void TearDown() override {
    WIN32_FIND_DATAA data;
    // The "*" pattern also lists "." and ".."; DeleteFileA fails on those and the loop goes on.
    HANDLE h = FindFirstFileA(m_folder + "*", &data);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        CString path = m_folder + data.cFileName;
        // Attributes go back to normal first, so that a file left read-only can still be deleted.
        SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path);
      } while (FindNextFileA(h, &data));
      FindClose(h);
    }
    RemoveDirectoryA(m_folder);
  }
  CString Path(const char* name) const { return m_folder + name; }
  // Opens with shareDenyNone so a test may check a file it still holds open. Reads the whole
  // length in one call, so an empty file gives an empty string.
  std::string Contents(const char* name) const {
    CFile file(Path(name), CFile::modeRead | CFile::shareDenyNone);
    std::string text(static_cast<size_t>(file.GetLength()), '\0');
    file.Read(text.data(), static_cast<UINT>(text.size()));
    return text;
  }

  CString m_folder;
};

}  // namespace

// 11 bytes are written, and Seek(-5, end) lands at 6, so 5 bytes "world" come back. Writing "J"
// over the first byte and cutting to 5 bytes leaves "Jello".
TEST_F(FileTest, WriteSeekReadAndLength) {
  CFile file;
  ASSERT_TRUE(file.Open(Path("a.bin"), CFile::modeCreate | CFile::modeReadWrite));
  file.Write("hello world", 11);
  EXPECT_EQ(file.GetLength(), 11u);
  EXPECT_EQ(file.GetPosition(), 11u);
  EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);
  EXPECT_STREQ(buffer, "world");
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);  // at the end: no exception
  file.SeekToBegin();
  file.Write("J", 1);
  file.SetLength(5);
  EXPECT_EQ(file.SeekToEnd(), 5u);
  EXPECT_EQ(file.GetFileName(), "a.bin");
  EXPECT_EQ(file.GetFilePath(), Path("a.bin"));
  file.Close();
  // Close sets the handle back to hFileNull.
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);
  EXPECT_EQ(Contents("a.bin"), "Jello");
}

// The tally of a file passed straight through is the size and CRC-32 of its bytes, however they
// were cut into reads and writes; any seek that moves off the tallied end, and a change of the
// length, leave no tally rather than a wrong one (a wrong one would let a save replace a file
// another program changed, or ask about one nobody touched).
TEST_F(FileTest, ATallyIsTheCrcOfTheWholeFileOrNone) {
  // The byte values also depend on i / 256, so the same 256-byte run is not repeated.
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7 + i / 256);
  const DWORD crc = CCrc32::Of(bytes.data(), static_cast<long>(bytes.size()));
  ULONGLONG size = 0;
  DWORD tallied = 0;
  {
    CFile file(Path("t.bin"), CFile::modeCreate | CFile::modeWrite);
    EXPECT_FALSE(file.GetTally(size, tallied)) << "none was begun";
    file.BeginTally();
    // The piece sizes go 1, 4, 13, 40, 121, 364, 1093, 3280, 1643 and so on, never above 4099. The
    // last one is clipped by min to what is left.
    for (size_t done = 0, piece = 1; done < bytes.size(); done += piece, piece = piece * 3 % 4099 + 1)
      file.Write(bytes.data() + done, static_cast<UINT>(std::min(piece, bytes.size() - done)));
    ASSERT_TRUE(file.GetTally(size, tallied));
    EXPECT_EQ(size, bytes.size());
    EXPECT_EQ(tallied, crc);
  }
  const struct {
    const char* how;
    int seekTo;  // -1: none; else a seek to there after the first 1000 bytes
    bool tallied;
  } reads[] = {{"straight through", -1, true},
               {"a seek to where it stands", 1000, true},
               {"a seek back", 10, false},
               {"a seek ahead", 5000, false}};
  for (const auto& r : reads) {
    SCOPED_TRACE(r.how);
    CFile file(Path("t.bin"), CFile::modeRead);
    file.BeginTally();
    std::string back(bytes.size(), '\0');
    // After the first 1000 bytes, got becomes the position the seek returned, so the rest lands at
    // its own offset in back. A seek to 1000 stays on the tallied end. Seeks to 10 or 5000 move
    // off it.
    UINT got = file.Read(back.data(), 1000);
    if (r.seekTo >= 0) got = static_cast<UINT>(file.Seek(r.seekTo, CFile::begin));
    while (UINT n = file.Read(back.data() + got, 777)) got += n;
    EXPECT_EQ(file.GetTally(size, tallied), r.tallied);
    if (r.tallied) {
      EXPECT_EQ(size, bytes.size());
      EXPECT_EQ(tallied, crc);
    }
  }
  CFile file(Path("t.bin"), CFile::modeReadWrite);
  file.BeginTally();
  // Setting the length on a tallied file drops the tally even before anything is read or written.
  file.SetLength(3);
  EXPECT_FALSE(file.GetTally(size, tallied)) << "a new length";
}

// modeCreate alone empties an existing file. Adding modeNoTruncate keeps "123456", and writing
// after SeekToEnd gives "12345678".
TEST_F(FileTest, CreateTruncatesUnlessNoTruncate) {
  {
    CFile file(Path("t.txt"), CFile::modeCreate | CFile::modeWrite);
    file.Write("123456", 6);
  }
  {
    CFile file(Path("t.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    file.SeekToEnd();
    file.Write("78", 2);
  }
  EXPECT_EQ(Contents("t.txt"), "12345678");
  { CFile file(Path("t.txt"), CFile::modeCreate | CFile::modeWrite); }
  EXPECT_EQ(Contents("t.txt"), "");
}

// When given an exception object, Open returns FALSE and fills it in. The constructor form throws
// instead, as the try block below expects.
TEST_F(FileTest, OpenFailuresReportTheirCause) {
  CFileException error;
  CFile file;
  EXPECT_FALSE(file.Open(Path("missing.txt"), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(error.m_lOsError, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(error.m_strFileName, Path("missing.txt"));
  EXPECT_NE(error.GetErrorText().Find("missing.txt"), -1);

  EXPECT_FALSE(
      file.Open(Path("no\\such\\folder\\x.txt"), CFile::modeCreate | CFile::modeWrite, &error));
  EXPECT_EQ(error.m_cause, CFileException::badPath);
  // An empty name also fails; its cause is not checked here.
  EXPECT_FALSE(file.Open("", CFile::modeRead, &error));

  try {
    CFile thrown(Path("missing.txt"), CFile::modeRead);
    FAIL() << "no exception";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    char text[256];
    EXPECT_TRUE(e.GetErrorMessage(text, sizeof text));
    EXPECT_NE(strstr(text, "missing.txt"), nullptr);
  }
}

// The narrow file functions take a full path of at most 259 characters. A file at the limit
// opens and is made; one past it, though it exists, is refused before the system is asked, with
// a message that says why and names the whole path (the system itself says "incorrect path").
// A relative name counts below the current folder.
TEST_F(FileTest, PathsPastTheLimitAreRefusedAsTooLongNamingThemWhole) {
  // 259 is the largest length accepted and 260 the first refused. 349 is far past the limit, tried
  // for both reading and creating.
  const struct {
    size_t length;
    UINT mode;
    bool opens;
  } cases[] = {
      {259, CFile::modeRead, true},
      {259, CFile::modeCreate | CFile::modeWrite, true},
      {260, CFile::modeRead, false},
      {349, CFile::modeRead, false},
      {349, CFile::modeCreate | CFile::modeWrite, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " mode " + std::to_string(c.mode));
    zbtest::LongPath file(m_folder.GetString(), c.length, "site.zbt", "kept");
    // The helper must build a path of exactly the length asked for, and the file must exist.
    // Otherwise a refusal could come from a missing file and not from the length.
    ASSERT_EQ(file.Path().size(), c.length);
    ASSERT_TRUE(file.Exists());
    CFile opened;
    CFileException error;
    EXPECT_EQ(opened.Open(file.Path().c_str(), c.mode, &error), c.opens);
    if (c.opens) continue;
    EXPECT_EQ(error.m_cause, CFileException::badPath);
    EXPECT_EQ(error.m_lOsError, ERROR_FILENAME_EXCED_RANGE);
    const std::string text = error.GetErrorText().GetString();
    EXPECT_NE(text.find(file.Path()), std::string::npos) << text;
    // The message must carry the counted length; for the 260 case it holds "too long (260
    // characters".
    EXPECT_NE(text.find("too long (" + std::to_string(c.length) + " characters"), std::string::npos)
        << text;
  }

  char current[MAX_PATH];
  GetCurrentDirectoryA(sizeof current, current);
  SetCurrentDirectoryA(m_folder);
  // The folder name ends in a backslash, so these 'r's joined to it total 300 characters. For
  // example, a folder of 40 characters takes 260 'r's.
  const std::string relative(300 - m_folder.GetLength(), 'r');
  EXPECT_EQ(AfxFullPathLength(relative.c_str()), 300);
  EXPECT_FALSE(AfxCheckPathLength(relative.c_str()));
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  SetCurrentDirectoryA(current);
}

// In each case the first handle stays open while the second tries to open the file. The first
// closes at the end of its loop pass, so the cases do not affect each other. For example, a reader
// that denies writing lets another reader in but not a writer.
TEST_F(FileTest, ShareFlagsDecideWhoElseMayOpen) {
  struct Case {
    UINT first;
    UINT second;
    bool secondOpens;
  } cases[] = {
      {CFile::modeRead | CFile::shareDenyNone, CFile::modeReadWrite | CFile::shareDenyNone, true},
      {CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyNone, true},
      {CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone, false},
      {CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, false},
      {CFile::modeWrite | CFile::shareDenyRead, CFile::modeRead | CFile::shareDenyNone, false},
  };
  { CFile create(Path("s.txt"), CFile::modeCreate | CFile::modeWrite); }
  for (const Case& c : cases) {
    CFile first(Path("s.txt"), c.first);
    CFile second;
    CFileException error;
    // Open returns a BOOL, so it is compared with FALSE to get a bool to match secondOpens.
    EXPECT_EQ(second.Open(Path("s.txt"), c.second, &error) != FALSE, c.secondOpens);
    if (!c.secondOpens) {
      EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    }
  }
}

// A write through a read-only handle throws accessDenied, and a seek before the start throws too.
// Abort then closes the file without throwing and resets the handle.
TEST_F(FileTest, FailedReadsAndWritesThrow) {
  { CFile create(Path("r.txt"), CFile::modeCreate | CFile::modeWrite); }
  CFile readOnly(Path("r.txt"), CFile::modeRead);
  try {
    readOnly.Write("x", 1);
    FAIL() << "no exception";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
  }
  EXPECT_THROW(readOnly.Seek(-10, CFile::begin), CFileException);
  readOnly.Abort();
  EXPECT_EQ(readOnly.m_hFile, CFile::hFileNull);
}

TEST_F(FileTest, StatusRenameAndRemove) {
  {
    CFile file(Path("st.txt"), CFile::modeCreate | CFile::modeWrite);
    file.Write("12345", 5);
    CFileStatus open;
    ASSERT_TRUE(file.GetStatus(open));
    EXPECT_EQ(open.m_size, 5u);
  }
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(Path("st.txt"), status));
  EXPECT_EQ(status.m_size, 5u);
  EXPECT_EQ(status.m_attribute & CFile::directory, 0);
  // The modification time must be within 120 seconds of now, which allows for a slow run and
  // coarse file times.
  EXPECT_LE(llabs(status.m_mtime.GetTime() - CTime::GetCurrentTime().GetTime()), 120);
  EXPECT_STREQ(status.m_szFullName, Path("st.txt"));

  ASSERT_TRUE(CFile::GetStatus(m_folder, status));
  EXPECT_NE(status.m_attribute & CFile::directory, 0);
  EXPECT_FALSE(CFile::GetStatus(Path("none.txt"), status));
  // A wildcard is refused even though "st.txt" exists and would match it.
  EXPECT_FALSE(CFile::GetStatus(Path("*.txt"), status));

  CFile::Rename(Path("st.txt"), Path("moved.txt"));
  EXPECT_FALSE(CFile::GetStatus(Path("st.txt"), status));
  CFile::Remove(Path("moved.txt"));
  EXPECT_FALSE(CFile::GetStatus(Path("moved.txt"), status));
  // Removing or renaming a file that is already gone throws, rather than reporting through a
  // return value.
  EXPECT_THROW(CFile::Remove(Path("moved.txt")), CFileException);
  EXPECT_THROW(CFile::Rename(Path("moved.txt"), Path("x.txt")), CFileException);
}

// Text mode writes "\n" as "\r\n". ReadString gives each line without its end, and a
// 1500-character line comes back whole. The last line is returned even without a line end, and
// after the end ReadString returns false with the line empty.
TEST_F(FileTest, TextFilesTranslateLineEnds) {
  {
    CStdioFile file(Path("lines.txt"), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    file.WriteString("first\n");
    file.WriteString(CString('L', 1500) + "\n");
    file.WriteString("last without end");
  }
  EXPECT_EQ(Contents("lines.txt").substr(0, 7), "first\r\n");

  CStdioFile file(Path("lines.txt"), CFile::modeRead);
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, "first");
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line.GetLength(), 1500);
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, "last without end");
  EXPECT_FALSE(file.ReadString(line));
  EXPECT_TRUE(line.IsEmpty());

  file.SeekToBegin();
  char buffer[4];
  // The buffer form fills at most size - 1 characters and a terminator, so 4 bytes give "fir".
  ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
  EXPECT_STREQ(buffer, "fir");
  file.Close();
}

// Binary mode writes the bytes unchanged, so the length is 5, not 6.
TEST_F(FileTest, BinaryStdioFilesKeepBytes) {
  {
    CStdioFile file(Path("b.bin"), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.Write("a\nb\r\n", 5);
    EXPECT_EQ(file.GetLength(), 5u);
  }
  EXPECT_EQ(Contents("b.bin"), "a\nb\r\n");
  CStdioFile file(Path("b.bin"), CFile::modeRead | CFile::typeBinary);
  file.Seek(2, CFile::begin);
  char buffer[8] = {};
  // From offset 2 only 3 bytes remain, so asking for 8 returns 3 and leaves the position at 5.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "b\r\n");
  EXPECT_EQ(file.GetPosition(), 5u);
}
