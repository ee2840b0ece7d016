#include "ui/AutomatedRun.h"

#include <string>

#include "app/services/AppPaths.h"
#include "app/program/NQCommandLineInfo.h"
#include "app/program/ZubrinAppLog.h"
#include "app/document/ZubrinDoc.h"
#include "engines/sets/EngineSet.h"
#include "framework/files/FilePath.h"
#include "framework/threads/WinThread.h"
#include "framework/wnd/Wnd.h"
#include "reports/commands/ReportCommands.h"
#include "resources/resource.h"

namespace {

const char kChangedSavedBeside[] =
    "%1 was changed by another program during the run, so it was left as that program saved it. "
    "The results of this run were saved to %2.";
const char kChangedNotSaved[] =
    "%1 was changed by another program during the run, so it was left as that program saved it. "
    "The results of this run could not be saved beside it.";
const char kUnwritableSavedBeside[] =
    "%1 could not be written, so it was left as it is. The results of this run were saved to %2.";
const char kUnwritableNotSaved[] =
    "%1 could not be written, so it was left as it is. The results of this run could not be "
    "saved beside it either.";
const char kResultsInCsv[] = "The results of this run are in the CSV file %1.";
const char kResultsNotKept[] = "The results of this run were not kept.";
const char kResultsName[] = "%1 (results of %2)";
const char kResultsNameNumbered[] = "%1 (results of %2, %3)";

CString WithoutExtension(const CString& name) {
  int dot = name.ReverseFind('.');
  return dot > 0 ? name.Left(dot) : name;
}

CString FolderOf(const CString& path) {
  int slash = path.ReverseFind('\\');
  int forward = path.ReverseFind('/');
  if (forward > slash) slash = forward;
  return slash >= 0 ? path.Left(slash + 1) : CString();
}

CString Today() {
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  char day[16] = {};
  wsprintfA(day, "%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
  return CString(day);
}

// Where the results of a run whose document was not saved are: the CSV file it wrote, or nowhere
// (the reports show them, but cannot be opened again to go on).
CString WhereResultsAre(const CString& csvWritten) {
  return csvWritten.IsEmpty()
             ? AfxFormatFileMessage(IDS_AUTO_RESULTS_NOT_KEPT, kResultsNotKept, CString())
             : AfxFormatFileMessage(IDS_AUTO_RESULTS_IN_CSV, kResultsInCsv, csvWritten);
}

// The run's document could not take its results: another program wrote it during the run, or
// it could not be written at all (made read-only, a folder put in its place, held open). Its file
// stays as it is, and the run's results go to a file of their own beside it, which the log names.
void SaveBeside(CZubrinDoc& doc, const CString& path, const CString& csvWritten) {
  const bool changed = doc.GetChangedFile() != CDocument::ChangedFile::kNotMet;
  const CString beside = FreeResultsPath(path, Today());
  if (!beside.IsEmpty() && doc.OnSaveDocument(beside)) {
    const CString text =
        changed ? AfxFormatFileMessage(IDS_AUTO_DOC_CHANGED_SAVED_BESIDE, kChangedSavedBeside,
                                       path, beside)
                : AfxFormatFileMessage(IDS_AUTO_DOC_UNWRITABLE_SAVED_BESIDE,
                                       kUnwritableSavedBeside, path, beside);
    CZubrinAppLog::Fail("%s", text.GetString());
  } else {
    const CString text =
        changed ? AfxFormatFileMessage(IDS_AUTO_DOC_CHANGED_NOT_SAVED, kChangedNotSaved, path)
                : AfxFormatFileMessage(IDS_AUTO_DOC_UNWRITABLE_NOT_SAVED, kUnwritableNotSaved,
                                       path);
    CZubrinAppLog::Fail("%s %s", text.GetString(), WhereResultsAre(csvWritten).GetString());
  }
}

void SaveDocument(CZubrinDoc& doc, const CString& csvWritten) {
  CString path = doc.GetPathName();
  if (path.IsEmpty()) {
    CZubrinAppLog::Fail("The document was not saved: it has no file. %s",
                        WhereResultsAre(csvWritten).GetString());
  } else if (!doc.OnSaveDocument(path)) {
    // Whatever kept the file from taking a whole document, another name beside it may take it.
    // A full disk takes no file beside it either: the words say where the results are then.
    if (doc.GetChangedFile() != CDocument::ChangedFile::kNotMet || doc.WasTargetUnwritable())
      SaveBeside(doc, path, csvWritten);
    else
      CZubrinAppLog::Fail("The document %s could not be saved. %s", path.GetString(),
                          WhereResultsAre(csvWritten).GetString());
  }
  // What could not be saved is in the log; the close must not wait for a save question.
  doc.SetModifiedFlag(FALSE);
}

void FinishAuto(CZubrinDoc& doc, NQCommandLineInfo& commandLine) {
  if (commandLine.m_bCsv && commandLine.m_strCsvPath.IsEmpty())
    commandLine.m_strCsvPath = DefaultAutomatedCsvPath(doc.GetPathName(), doc.GetTitle());
  CString csvWritten;
  if (!RunAutomatedReports(&doc, &csvWritten))
    CZubrinAppLog::Fail("Not every CSV file, report or mail asked for was written or sent.");
  SaveDocument(doc, csvWritten);
}

void FinishDebug(CZubrinDoc& doc) {
  doc.m_reportsDir = GetDirectoryField();
  CString name = GetEngineField();
  CSearchEngine* engine = doc.m_currentSet && !name.IsEmpty()
                              ? doc.m_currentSet->FindEngine(name.GetString())
                              : nullptr;
  if (!engine)
    CZubrinAppLog::Fail("The detail report of the debug run was not written: no engine \"%s\".",
                        name.GetString());
  else if (!RunReportCommand(ReportKind::Detail, ReportAction::Write, engine, &doc))
    CZubrinAppLog::Fail("The detail report of %s was not written.", name.GetString());
  doc.SetModifiedFlag(FALSE);
}

}  // namespace

CString FreeResultsPath(const CString& documentPath, const CString& day) {
  const CString folder = FolderOf(documentPath);
  const CString file = documentPath.Mid(folder.GetLength());
  const int dot = file.ReverseFind('.');
  const CString name = dot > 0 ? file.Left(dot) : file;
  const CString extension = dot > 0 ? file.Mid(dot) : CString();
  for (int number = 1; number <= 999; ++number) {
    const std::string count = std::to_string(number);
    const CString candidate =
        folder +
        (number == 1 ? AfxFormatFileMessage(IDS_AUTO_RESULTS_NAME, kResultsName, name, day)
                     : AfxFormatFileMessage(IDS_AUTO_RESULTS_NAME_NUMBERED, kResultsNameNumbered,
                                            name, day, count.c_str())) +
        extension;
    if (GetFileAttributesA(candidate) == INVALID_FILE_ATTRIBUTES &&
        GetLastError() == ERROR_FILE_NOT_FOUND)
      return candidate;
  }
  return CString();
}

CString DefaultAutomatedCsvPath(const CString& documentPath, const CString& title) {
  CString folder = documentPath.IsEmpty() ? GetAppFolder() : FolderOf(documentPath);
  CString name = WithoutExtension(title);
  if (name.IsEmpty()) name = "ZBPro";
  return folder + name + ".csv";
}

void FinishAutomatedRun(CZubrinDoc* doc) {
  if (!CZubrinDoc::MarkAutomatedEnd()) return;
  if (!doc) doc = CZubrinDoc::GetDocument();
  NQCommandLineInfo* commandLine = GetCommandLineInfo();
  if (doc && commandLine) {
    if (commandLine->m_bAuto)
      FinishAuto(*doc, *commandLine);
    else if (commandLine->m_bDebug)
      FinishDebug(*doc);
  }
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
}
