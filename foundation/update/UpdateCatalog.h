// The update catalogue (versions.ini, published as ZBPro.cat) as both programs read it, and the
// update server list that comes with it. One reader for both programs, so that they agree on
// every default: "File List" with "Count" and "File%d"; a section per listed file with
// "Description", "Version", "Size", "HttpPath", "DateTime" and "IsResource"; "FTP Servers" with
// "Count" and "Server%d".
//
// The catalogue comes from the network: a listed name that could reach outside the program
// folder, or an entry whose size no archive of the program has, is refused (left out, and
// remembered in the refused list), and counts are bounded.
#pragma once

#include <string>
#include <vector>

#include "foundation/update/IniText.h"

struct CatalogueEntry {
  std::string name;  // relative to the program folder, as listed
  std::string description;
  std::string version;      // four dotted numbers
  std::string dateTime;     // when not empty, used in place of the version
  long size = 0;            // bytes, as the catalogue says (it may be wrong)
  bool sizeListed = false;  // false: the catalogue gave no "Size" (size is the default)
  std::string httpPath;     // the archive's path on the server
  int isResource = 0;       // 1: optional; a missing optional file is never updated

  // The version text the remote version is parsed from.
  const std::string& RemoteVersionText() const { return dateTime.empty() ? version : dateTime; }
  bool HasSize() const;
  bool IsOptional() const { return isResource == 1; }
};

// A listed file the catalogue's reader left out, and why: the update program tells the user.
struct RefusedEntry {
  enum Reason {
    kUnsafeName,  // the name could reach outside the program folder, or is no file name
    kAbsurdSize,  // the "Size" is one no archive of the program has
  };
  std::string name;  // as listed
  Reason reason = kUnsafeName;
  std::string sizeText;  // kAbsurdSize: the "Size" value as listed
  CatalogueEntry entry;  // kAbsurdSize: the rest of the entry, for the update decision
};

struct UpdateCatalog {
  static constexpr long kMaxFiles = 1000;
  static constexpr long kMaxServers = 64;
  // No catalogue is larger: a download of one stops there.
  static constexpr long kMaxCatalogueBytes = 1L << 20;
  // No archive of the program is larger: an entry whose "Size" is more than this, or below 0,
  // is refused (a download would otherwise run until this program's disk is full).
  static constexpr long kMaxArchiveBytes = 128L << 20;
  // An archive whose size the catalogue does not give (or gives as nothing) stops here.
  static constexpr long kMaxUnlistedArchiveBytes = kMaxArchiveBytes;
  // An archive download is bounded as a whole, so that a server trickling it just inside the
  // socket's time-out cannot hold the update for its size times that time-out: it must come
  // at no less than the least rate, 1 KB a second (slower than any dial-up line), with a
  // minute more for the connection and the answer's head.
  static constexpr long kLeastArchiveRate = 1024;  // bytes per second
  static constexpr long kArchiveStartSeconds = 60;
  // An archive the list gives no size has nothing to measure its rate against. It is bounded in
  // minutes, as the largest archive the program takes would be at a rate any line of today
  // gives (512 KB a second): a minute for the start and a little over four for the bytes, not
  // the day and a half the least rate would give it.
  static constexpr long kUnlistedArchiveRate = 512L * 1024;  // bytes per second

  std::vector<CatalogueEntry> entries;  // in listing order; a name listed twice: the later one
  // Listed names refused as unsafe or with absurd sizes; a name listed again later counts as
  // that later listing says.
  std::vector<RefusedEntry> refused;
  bool hasServerList = false;
  std::vector<std::string> servers;  // "Server0" .. "Server<Count-1>", defaults filled in
  // False for a text that is no catalogue at all: one holding NUL bytes (binary data, or text
  // saved as UTF-16) or without the "File List" section (whatever other sections it has). It
  // reads as a list of no files, which a reader that tells the user must not take for
  // "nothing is newer".
  bool readable = true;
};

// Whether the list gives an archive a size to count and bound it by: no archive has 0 bytes, so a
// "Size" of 0 (or one that reads as 0) gives no more than a missing one.
inline bool IsSizeGiven(bool listed, long size) {
  return listed && size > 0;
}
inline bool CatalogueEntry::HasSize() const {
  return IsSizeGiven(sizeListed, size);
}

// The default update host, for a catalogue or profile that names none.
extern const char* const kDefaultUpdateHost;

// Reads the catalogue's text (a UTF-8 mark before it is passed over). Missing values take their
// defaults.
UpdateCatalog ParseUpdateCatalog(const std::string& text);

// The decision for one entry, given what is known of the installed file.
bool CatalogueNeedsUpdate(const CatalogueEntry& entry, bool installed, bool localIsOlder);

// The file name an archive is stored under: the last "/"-separated part of its server path,
// in lower case ("latest" for "/zubrin/latest/", empty when there is none).
std::string LocalArchiveName(const std::string& httpPath);
// True when that name is a plain file name ending in ".arq": nothing else is ever downloaded.
bool IsDownloadableArchiveName(const std::string& name);

// The most bytes an entry's archive download may bring: the catalogue's size, when it gives a
// positive one.
long ArchiveDownloadLimit(const CatalogueEntry& entry);
// The seconds an entry's archive download may take as a whole: the start allowance and its
// download limit at the least rate, or, without a listed size, at the unlisted archives' rate.
long ArchiveTransferSeconds(const CatalogueEntry& entry);

// True for the engine data files ("engines.dat", "categories.dat", in any case).
bool IsEngineDataFile(const std::string& name);
