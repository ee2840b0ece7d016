// DocFileBench RUNS NAME=PROGRAM=DOCUMENT...: opens a document in each program and saves it,
// the programs taking turns run by run so that a change of the machine's load falls on all of
// them alike. For each: the time from starting the program with the document to its main window
// answering (the open), the program's own start-up marks of that open, and the time of its Save
// (the toolbar's command) until the document's file has been replaced; medians of the runs.
// Figures only; nothing passes or fails on time.
// CPU time comes only from the program's own marks (its count of itself at each mark, the open's
// to its last mark): under Wine the system's count for another process is not the program's (a
// save of 14 to 18 s of the program's CPU read as 210 ms, an open as twice its wall time), so
// none is taken from it, and the save, which has no mark, has no CPU figure.
// Every run opens the document as it was given: the save of the run before (which writes the
// program's own header, whatever the given one stated) is undone first.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/program/StartupPhases.h"
#include "framework/app/AppIds.h"
#include "tests/support/ProcessDriver.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

struct Program {
  std::string name, exe, document;
  std::vector<double> openWall, openCpu, saveWall;
  std::map<std::string, std::vector<double>> marks, markCpu;  // ms since the mark before
  std::vector<std::string> order;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

FILETIME LastWrite(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

// The save has replaced the file: it has a new time and no temporary file is left beside it.
bool Replaced(const std::string& document, const FILETIME& before) {
  const FILETIME now = LastWrite(document);
  if (CompareFileTime(&now, &before) == 0) return false;
  const std::string folder = document.substr(0, document.find_last_of('\\') + 1);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "zbs*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return true;
  FindClose(search);
  return false;
}

// The marks of one open; the program's CPU time at its last mark (0 without marks).
double ReadMarks(const std::string& path, Program& program) {
  FILE* file = fopen(path.c_str(), "r");
  if (!file) return 0;
  char line[256];
  double previous = 0, previousCpu = 0;
  while (fgets(line, sizeof line, file)) {
    char* tab = strchr(line, '\t');
    double wall = 0, cpu = 0;
    if (!tab || sscanf(tab + 1, "%lf %lf", &wall, &cpu) != 2) continue;
    const std::string name(line, tab);
    if (!program.marks.count(name)) program.order.push_back(name);
    program.marks[name].push_back(wall - previous);
    program.markCpu[name].push_back(cpu - previousCpu);
    previous = wall;
    previousCpu = cpu;
  }
  fclose(file);
  return previousCpu;
}

// The document as given, kept beside it for the runs.
std::string Given(const Program& program) {
  return program.document + ".given";
}

// One open and one save; false when the program showed no window or did not save.
bool Measure(Program& program, const std::string& markFile) {
  DeleteFileA(markFile.c_str());
  if (!CopyFileA(Given(program).c_str(), program.document.c_str(), FALSE)) return false;
  zbtest::ProcessDriver process;
  const Clock::time_point begin = Clock::now();
  if (!process.Start(program.exe, "\"" + program.document + "\"")) return false;
  HWND frame = process.WaitForWindow("ZBProMainFrame", 600000);
  DWORD_PTR ignored = 0;
  if (!frame || !SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &ignored))
    return false;
  program.openWall.push_back(Ms(begin));
  program.openCpu.push_back(ReadMarks(markFile, program));

  const FILETIME before = LastWrite(program.document);
  Sleep(50);  // a file time apart from the one it had
  const Clock::time_point saving = Clock::now();
  PostMessageA(frame, WM_COMMAND, ID_FILE_SAVE, 0);
  while (!Replaced(program.document, before)) {
    if (Ms(saving) > 600000) return false;
    Sleep(2);
  }
  program.saveWall.push_back(Ms(saving));
  PostMessageA(frame, WM_CLOSE, 0, 0);
  process.WaitForExit(60000);
  return true;
}

void Print(const Program& p) {
  printf("  %-6s open %8.0f ms (CPU to the last mark %8.0f)   save %8.0f ms   [%zu runs]\n",
         p.name.c_str(), Median(p.openWall), Median(p.openCpu), Median(p.saveWall),
         p.openWall.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || atoi(argv[1]) < 1) {
    fprintf(stderr, "usage: DocFileBench RUNS NAME=PROGRAM=DOCUMENT...\n");
    return 2;
  }
  const int runs = atoi(argv[1]);
  std::vector<Program> programs;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t first = arg.find('='), second = arg.find('=', first + 1);
    if (first == std::string::npos || second == std::string::npos) {
      fprintf(stderr, "DocFileBench: %s is not NAME=PROGRAM=DOCUMENT\n", argv[i]);
      return 2;
    }
    Program p;
    p.name = arg.substr(0, first);
    p.exe = arg.substr(first + 1, second - first - 1);
    p.document = arg.substr(second + 1);
    programs.push_back(p);
  }
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  const std::string markFile = std::string(folder) + "ZBProDocFileMarks.txt";
  SetEnvironmentVariableA("ZBPRO_STARTUP_PHASES", markFile.c_str());
  for (const Program& program : programs) {
    if (!CopyFileA(program.document.c_str(), Given(program).c_str(), FALSE)) {
      fprintf(stderr, "DocFileBench: cannot keep a copy of %s\n", program.document.c_str());
      return 1;
    }
  }
  struct GivenCopies {
    const std::vector<Program>& programs;
    ~GivenCopies() {
      for (const Program& program : programs) {
        CopyFileA(Given(program).c_str(), program.document.c_str(), FALSE);
        DeleteFileA(Given(program).c_str());
      }
    }
  } given{programs};
  for (int run = 0; run < runs; ++run) {
    for (size_t i = 0; i < programs.size(); ++i) {
      // Every other run the other program goes first.
      Program& program = programs[run % 2 ? programs.size() - 1 - i : i];
      if (!Measure(program, markFile)) {
        fprintf(stderr, "DocFileBench: %s did not open and save %s\n", program.exe.c_str(),
                program.document.c_str());
        return 1;
      }
      fprintf(stderr, "  run %d %s: open %.0f ms, save %.0f ms\n", run + 1, program.name.c_str(),
              program.openWall.back(), program.saveWall.back());
    }
  }
  printf("  medians of %d runs taken in turns (the open: from starting the program to its window\n"
         "  answering; the save: from the command to the file replaced):\n", runs);
  for (const Program& p : programs) Print(p);
  printf("  where the open goes (medians, ms since the mark before; wall, then the program's "
         "CPU):\n");
  printf("    %-40s", "");
  for (const Program& p : programs) printf(" %8s %8s", p.name.c_str(), "CPU");
  printf("\n");
  for (const std::string& mark : programs.front().order) {
    printf("    %-40s", mark.c_str());
    for (const Program& p : programs)
      printf(" %8.0f %8.0f", p.marks.count(mark) ? Median(p.marks.at(mark)) : -1.0,
             p.markCpu.count(mark) ? Median(p.markCpu.at(mark)) : -1.0);
    printf("\n");
  }
  DeleteFileA(markFile.c_str());
  return 0;
}
