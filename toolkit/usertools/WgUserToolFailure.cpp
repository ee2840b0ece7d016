// Why a user tool could not be started, in words that point at what to mend in the tool's
// fields: the system's bare "file not found" does not say whether the program or the initial
// folder is missing.
#include "toolkit/usertools/WgUserTool.h"

#include <string>

#include "resources/ids/ToolkitControlsIds.h"
#include "toolkit/core/ToolkitHelpers.h"

namespace {

bool IsFolder(const CString& path) {
  const DWORD attributes = ::GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The text of the id with %1 and %2 replaced in one pass (a path's own "%2" stays as it is).
CString Formatted(UINT id, const CString& a1, const CString& a2 = CString()) {
  const std::string pattern = TkLoadString(id).GetString();
  std::string text;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (pattern[i] == '%' && (next == '1' || next == '2')) {
      text += (next == '1' ? a1 : a2).GetString();
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return CString(text.c_str());
}

CString SystemText(DWORD error) {
  char text[512] = {};
  ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, sizeof text, nullptr);
  CString result(text);
  result.TrimRight(" \r\n.");
  return result;
}

}  // namespace

CString CWgUserTool::ProgramOfCommand() const {
  CString command = m_strCommand;
  command.Trim();
  if (command.IsEmpty()) return command;
  if (command[0] == '"') {
    const int end = command.Find('"', 1);
    return end < 0 ? command.Mid(1) : command.Mid(1, end - 1);
  }
  const int blank = command.FindOneOf(" \t");
  return blank < 0 ? command : command.Left(blank);
}

CString CWgUserTool::StartFailureReason(DWORD nError) const {
  const CString program = ProgramOfCommand();
  if (program.IsEmpty()) return TkLoadString(IDS_WG_TOOL_NO_COMMAND);
  // A missing folder fails the start whatever the program: it is named first.
  if (!m_strInitialDir.IsEmpty() && !IsFolder(m_strInitialDir))
    return Formatted(IDS_WG_TOOL_NO_FOLDER, m_strInitialDir);
  // The system looks for "name.exe" beside a folder, or refuses it as access denied.
  if (IsFolder(program)) return Formatted(IDS_WG_TOOL_NOT_PROGRAM, program);
  switch (nError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return Formatted(IDS_WG_TOOL_NOT_FOUND, program);
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_BAD_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
      return Formatted(IDS_WG_TOOL_NOT_PROGRAM, program);
    case ERROR_ACCESS_DENIED:
      return Formatted(IDS_WG_TOOL_ACCESS_DENIED, program);
    default:
      return Formatted(IDS_WG_TOOL_SYSTEM_ERROR, std::to_string(nError).c_str(),
                       SystemText(nError));
  }
}
